// The main window's polling tick, the handler prologue and the deferred-action sequencer.

#include "UMain.h"

#include "DataLog.h"
#include "Page.h"
#include "SettingsSource.h"
#include "mainwindow/logic/PollTick.h"
#include "protocol/SensorLink.h"

#include <QTimer>

namespace orsa {

namespace {

constexpr int kPollMs = 1000;
constexpr int kSequencerMs = 50;

// The polling tick's questions answered and its steps carried out by the window's sensor object,
// its page on show, the technological page's data log and the polling timer. The page and the
// sequencer's flag are asked when a step needs them: the data log's exchanges process events, and a
// click then may change either.
class WindowPoll : public IPollTarget {
public:
    WindowPoll(TFMain &window, TDUT &dut, IDataLog *dataLog, QTimer *timer)
        : m_window(window), m_dut(dut), m_dataLog(dataLog), m_timer(timer) {}

    bool InBootloader() const override { return m_dut.BootMode == 1; }
    bool Connected() const override { return m_dut.Connected; }
    bool LinkBusy() const override { return m_dut.link().Busy(); }
    bool isOpen() const override { return m_dut.link().port().isOpen(); }
    bool LoggingOn() const override { return m_dataLog && m_dataLog->LoggingOn(); }
    bool PollEnabled() const override { return m_window.PollEnabled(); }

    void StatMsg(int kind, const QString &text) override { m_window.StatMsg(kind, text); }
    void LogLine(const QString &text) override { m_dut.link().port().log().appendTimed(text); }
    void ReadingsLost() override {
        if (TPage *page = m_window.Page(m_window.CurrentPage()))
            page->ReadingsLost();
    }
    void PauseTimer(bool paused) override {
        if (paused)
            m_timer->stop();
        else
            m_timer->start();
    }
    void LogData() override { m_dataLog->GetAndSaveLogData(); }
    void PollPage() override {
        if (TPage *page = m_window.Page(m_window.CurrentPage()))
            page->PollTick();
    }

private:
    TFMain &m_window;
    TDUT &m_dut;
    IDataLog *m_dataLog;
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

void TFMain::TimerExchTimer() {
    restoreStatusAfterHold();
    WindowPoll poll(*this, m_dut, m_dataLog, m_timerExch);
    RunPollTick(poll);
}

} // namespace orsa
