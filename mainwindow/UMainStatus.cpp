// The main window's status line: reports, the progress bar and the TX/RX lamps.

#include "UMain.h"

#include "ui_UMain.h"

#include "protocol/SensorLink.h"
#include "serial/PortLog.h"

#include <QCoreApplication>
#include <QTimer>

namespace orsa {

namespace {
constexpr int kLampCheckMs = 10;
} // namespace

void TFMain::StatMsg(int kind, const QString &text) {
    // The hold learns of the report's kind here; the polling tick later asks it whether to put the
    // page's own text back.
    m_hold.report(kind);
    m_status->show(kind, text);
    // Repaint now: reports often come from the middle of an exchange.
    QCoreApplication::processEvents();
}

void TFMain::ProgressSetRange(int minimum, int maximum) {
    m_status->progressSetRange(minimum, maximum);
}

void TFMain::ProgressSetValue(int value) {
    m_status->progressSetValue(value);
}

void TFMain::ProgressAdvance(int step) {
    m_status->progressAdvance(step);
}

void TFMain::ProgressHide() {
    m_status->progressHide();
}

// Follows the frame signals of the main sensor's port log. The timer is not started here: the
// first frame does that.
void TFMain::setUpLamps() {
    m_txRxLedTimer = new QTimer(this);
    m_txRxLedTimer->setObjectName(QStringLiteral("TXRXLEDTimer"));
    m_txRxLedTimer->setInterval(kLampCheckMs);
    connect(m_txRxLedTimer, &QTimer::timeout, this, &TFMain::TXRXLEDTimerTimer);
    PortLog &log = m_dut.link().port().log();
    connect(&log, &PortLog::txIndicated, this, &TFMain::frameSent);
    connect(&log, &PortLog::rxIndicated, this, &TFMain::frameReceived);
}

// Restarts the lamp timing from the present moment, so that frames seen earlier cannot light a
// lamp again.
void TFMain::darkenLamps() {
    m_lamps = LampTiming(m_clock.elapsed());
    ui->LedTX->setLit(false);
    ui->LedRX->setLit(false);
    m_txRxLedTimer->stop();
}

void TFMain::frameSent() {
    m_lamps.frameSent(m_clock.elapsed());
    ui->LedTX->setLit(true);
    // A running timer is left alone: restarting it would begin its 10 ms anew, and frames arriving
    // faster than that would keep the lamps from being checked.
    if (!m_txRxLedTimer->isActive())
        m_txRxLedTimer->start();
}

void TFMain::frameReceived() {
    m_lamps.frameReceived(m_clock.elapsed());
    ui->LedRX->setLit(true);
    if (!m_txRxLedTimer->isActive())
        m_txRxLedTimer->start();
}

void TFMain::TXRXLEDTimerTimer() {
    const bool bothDark = m_lamps.check(m_clock.elapsed());
    ui->LedTX->setLit(m_lamps.txLit());
    ui->LedRX->setLit(m_lamps.rxLit());
    // With both lamps out there is nothing left to time; the next frame in either direction starts
    // the timer again.
    if (bothDark)
        m_txRxLedTimer->stop();
}

} // namespace orsa
