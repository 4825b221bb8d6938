#pragma once

// Page 0 "Общие": selecting a sensor, its identity and live values with the level gauge, the
// settings password, the network address and the operating settings. The page is also where the
// sensor objects take the settings password and the settings a change stamp reports.

#include "GeneralView.h"
#include "catalog/uresstr.h"
#include "mainwindow/Page.h"
#include "mainwindow/SettingsSource.h"
#include "mainwindow/logic/LevelTrend.h"

#include <functional>
#include <memory>
#include <optional>

namespace Ui {
class TGeneralPage;
}

namespace orsa {

class TGeneralPage : public TPage, public ISettingsSource {
    Q_OBJECT

public:
    // Shows the search dialog modally; the dialog leaves the sensor object selected or not.
    using SensorChooser = std::function<void()>;

    explicit TGeneralPage(IPageHost &host, QWidget *parent = nullptr);
    ~TGeneralPage() override;

    // MBtnGeneralClick.
    void MenuClick(QObject *sender) override;
    void PollTick() override;
    void ReadingsLost() override;
    void StartUp() override;
    void Relabel() override;
    void ShowSerialNumber(uint32_t serialNumber) override;

    // ISettingsSource.
    QString SettingsPassword() const override;
    void SetSettingsPassword(const QString &text) override;
    void MarkPasswordRefused() override;
    SettingsEdit CurrentSettings() const override;

    // The search dialog of the program, unless something else was set here.
    void SetSensorChooser(SensorChooser chooser) { m_chooseSensor = std::move(chooser); }
    // The clock the trend's readings are timed by, in milliseconds; a monotonic one by default.
    void SetTrendClock(std::function<qint64()> clock) { m_trendClock = std::move(clock); }
    const LevelTrend &Trend() const { return m_trend; }

    void MBtnDevSelClick();
    void MBtnPwdCheckClick();
    void MBtnNewAddrClick();
    void MBtnParamSaveClick();

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void setUpControls();
    void connectHandlers();
    void fillOutModeList();
    void enableSettingsEditors();
    void showSettingsOfSensor();
    // Reports the first settings editor that holds a value outside its range (the editor shows it
    // marked); false when every one is in range.
    bool reportValueOutOfRange();
    void readIdentity();
    void showLiveTexts();
    void updateGauge();
    // Greys what the last tick could not read again (and gives back the colours of what it could), so
    // that values of a sensor that stopped answering are not taken for live ones.
    void showFreshness(bool liveRead, bool gaugeRead);
    void addTrendSample();
    void showCurrentAddress(MsgId prefix);
    void showReadingsAgain();
    bool writeSettingsStep(SettingsStep step, const SettingsEdit &wanted);
    bool speedMustChangeOnServer(const std::vector<SettingsStep> &steps, const SettingsEdit &wanted) const;
    void chooseSensorWithDialog();
    void ChBPwdHideClick();
    void EdDUTPwdKeyPress();
    void setPasswordBackground(const QColor &colour);

    std::unique_ptr<Ui::TGeneralPage> ui;
    SensorChooser m_chooseSensor;
    // What the value labels show beyond their start-up texts, for showing it in another language.
    bool m_liveShown = false;
    bool m_gaugeShown = false;
    int m_gaugePercent = 0;
    std::optional<MsgId> m_addressPrefix;
    std::function<qint64()> m_trendClock;
    LevelTrend m_trend;
};

} // namespace orsa
