#pragma once

// Page 5 "Служебно", the technological page: serial number, calibration frequencies, averaging
// delta and the choice of the data-log file. Offered in the menu only in service mode. The page also
// keeps single-sensor data logging, which the polling tick runs whatever page is shown.

#include "logging/DataLogFile.h"
#include "mainwindow/DataLog.h"
#include "mainwindow/Page.h"

#include <QDateTime>

#include <functional>
#include <memory>
#include <optional>

namespace Ui {
class TConfigPage;
}

namespace orsa {

class TConfigPage : public TPage, public IDataLog {
    Q_OBJECT

public:
    // Asks for a file; an empty path means the user cancelled. filter is in Qt's form.
    using FileChooser = std::function<QString(QWidget *parent, const QString &filter)>;
    // The standard message box with an OK button.
    using MessageBox = std::function<void(QWidget *parent, const QString &text)>;
    using Clock = std::function<QDateTime()>;

    explicit TConfigPage(IPageHost &host, QWidget *parent = nullptr);
    ~TConfigPage() override;

    void MenuClick(QObject *sender) override;
    void Relabel() override;
    void ShowSerialNumber(uint32_t serialNumber) override;

    // IDataLog
    bool LoggingOn() const override;
    void GetAndSaveLogData() override;
    void CloseDataLog() override;
    bool DataLogOpen() const { return m_dataLog.isOpen(); }

    // Replace the system's save dialog `SaveDlgLog`, message box and clock (tests).
    void setFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }
    void setMessageBox(MessageBox box) { m_messageBox = std::move(box); }
    void setClock(Clock clock) { m_clock = std::move(clock); }

protected:
    void changeEvent(QEvent *event) override;

private:
    void MBtnNewSNClick();
    void MBtnSNMinusClick();
    void MBtnSNPlusClick();
    void EdNewSNKeyPress();
    void MBtnNewDeltaStabClick();
    void MBtnSNPlus1Click();

    void readSensorValues();
    void showReadings();
    // The serial number in EdNewSN; marks the field and reports when there is none.
    std::optional<uint32_t> newSerialNumber();
    void stepSerialNumber(int step);

    std::unique_ptr<Ui::TConfigPage> ui;
    // The calibration frequencies and the delta last read (nothing: not read), shown again in the
    // language of the moment.
    struct CalibFreqs {
        uint32_t full = 0;
        uint32_t empty = 0;
    };
    std::optional<CalibFreqs> m_calibFreqs;
    std::optional<uint16_t> m_delta;
    TDataLogFile m_dataLog;
    FileChooser m_chooseFile;
    MessageBox m_messageBox;
    Clock m_clock;
};

} // namespace orsa
