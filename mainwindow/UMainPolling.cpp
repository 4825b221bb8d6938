// The main window's polling tick, the handler prologue and the deferred-action sequencer.

#include "UMain.h"

#include "DataLog.h"
#include "Page.h"
#include "SettingsSource.h"
#include "catalog/uresstr.h"
#include "protocol/SensorLink.h"

#include <QCoreApplication>
#include <QTimer>

namespace orsa {

namespace {

constexpr int kPollMs = 1000;
constexpr int kSequencerMs = 50;

// Keeps the polling timer off while a tick exchanges with the sensor, so that the message
// processing inside the exchanges cannot enter the tick again; the timer runs again when the tick
// ends, however it ends.
class PollPause {
public:
    explicit PollPause(QTimer *timer) : m_timer(timer) { m_timer->stop(); }
    ~PollPause() { m_timer->start(); }
    PollPause(const PollPause &) = delete;
    PollPause &operator=(const PollPause &) = delete;

private:
    QTimer *m_timer;
};

} // namespace

void TFMain::setUpTimers() {
    m_timerExch = new QTimer(this);
    m_timerExch->setObjectName(QStringLiteral("TimerExch"));
    m_timerExch->setInterval(kPollMs);
    connect(m_timerExch, &QTimer::timeout, this, &TFMain::TimerExchTimer);
    m_timerExch->start();

    m_timerNextAct = new QTimer(this);
    m_timerNextAct->setObjectName(QStringLiteral("TimerNextAct"));
    m_timerNextAct->setInterval(kSequencerMs);
    connect(m_timerNextAct, &QTimer::timeout, this, &TFMain::TimerNextActTimer);
}

// --- sequencer ---

bool TFMain::BeginHandler(int action) {
    const ActionSequencer::Prologue decision = m_seq.prologue(action);
    syncSequencerTimer();
    return decision == ActionSequencer::Prologue::Proceed;
}

void TFMain::QueueAction(int action) {
    m_seq.QueueAction(action);
    syncSequencerTimer();
}

void TFMain::RegisterAction(int action, ActionHandler handler) {
    if (IsDeferredAction(action))
        m_actions[static_cast<std::size_t>(action)] = std::move(handler);
}

void TFMain::syncSequencerTimer() {
    if (m_seq.armed() && !m_timerNextAct->isActive())
        m_timerNextAct->start();
    else if (!m_seq.armed())
        m_timerNextAct->stop();
}

void TFMain::TimerNextActTimer() {
    const int action = m_seq.takeDue();
    syncSequencerTimer();
    if (action == ActNone)
        return;
    runAction(action);
    m_seq.actionDone();
}

void TFMain::runAction(int action) {
    if (!IsDeferredAction(action))
        return;
    // A copy: the handler may register actions itself.
    const ActionHandler handler = m_actions[static_cast<std::size_t>(action)];
    if (handler)
        handler(this);
}

// --- polling tick ---

void TFMain::restoreStatusAfterHold() {
    if (m_hold.tick() && PageRestoresStatus(m_curPage))
        StatMsg(StatInfo, PageStatusText(m_curPage));
}

// Steps that report the state of the connection; false ends the tick.
bool TFMain::pollPreconditions() {
    if (m_dut.BootMode == 1) {
        StatMsg(StatInfo, msg(msg_mfsc_sensinbldr));
        return false;
    }
    if (!m_dut.Connected || !linkFreeForPolling())
        return false;
    if (!m_dut.link().port().PortOpen()) {
        StatMsg(StatError, msg(msg_mfsc_porterr));
        if (TPage *page = Page(m_curPage))
            page->ReadingsLost();
        return false;
    }
    return true;
}

// A tick that comes while a transaction or a transfer runs is skipped as a whole, data log included:
// its requests would land in the middle of another exchange. (A search holds the link with the port
// closed for a moment: no "port error" then either.)
bool TFMain::linkFreeForPolling() {
    SensorLink &link = m_dut.link();
    if (!link.Busy())
        return true;
    link.port().log().appendTimed(
        QCoreApplication::translate("TFMain", "Такт опроса пропущен: идёт обмен с датчиком"));
    return false;
}

void TFMain::TimerExchTimer() {
    restoreStatusAfterHold();
    if (!pollPreconditions())
        return;
    const PollPause pause(m_timerExch);
    if (m_dataLog && m_dataLog->LoggingOn())
        m_dataLog->GetAndSaveLogData();
    if (!m_seq.PollEnabled)
        return;
    if (TPage *page = Page(m_curPage))
        page->PollTick();
}

} // namespace orsa
