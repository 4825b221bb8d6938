#pragma once

// Page 6 "Логирование": two sensors at addresses 3 and 5 logged side by side into "OrsaLOG.txt".
// Offered in the menu only in service mode.

#include "mainwindow/Page.h"

#include <QDateTime>

#include <array>
#include <functional>
#include <memory>

class QLabel;

namespace Ui {
class TTarirLogPage;
}

namespace orsa {

class TLevelGauge;
struct LoggedSensor;

class TTarirLogPage : public TPage {
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

    explicit TTarirLogPage(IPageHost &host, QWidget *parent = nullptr);
    ~TTarirLogPage() override;

    // MBtnTarirLogClick: polls both sensors once and starts the log with a start line.
    void MenuClick(QObject *sender) override;
    // One tare-logging tick.
    void PollTick() override { TarirLogToFile(); }
    void TarirLogToFile();

    void setClock(Clock clock) { m_clock = std::move(clock); }

protected:
    void changeEvent(QEvent *event) override;

private:
    // The controls of one logged sensor's panel.
    struct SensorPanel {
        QLabel *level;
        QLabel *freq;
        QLabel *temp;
        QLabel *rawFreq;
        QLabel *serial;
        QLabel *emptyFreq;
        QLabel *fullFreq;
        QLabel *percent;
        TLevelGauge *gauge;
    };

    TDUT &sensor(int index) const;
    void resetSensor(int index);
    void readSerialNumber(int index);
    void readCalibFreqs(int index);
    void showReading(int index);
    bool appendLine(const QString &line);

    std::unique_ptr<Ui::TTarirLogPage> ui;
    std::array<SensorPanel, 2> m_panels;
    Clock m_clock;
};

// What a logged sensor object holds, as the log lines take it.
LoggedSensor LoggedValues(const TDUT &sensor);

} // namespace orsa
