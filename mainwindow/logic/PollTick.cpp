#include "PollTick.h"

#include "catalog/StatKind.h"
#include "catalog/uresstr.h"

#include <QCoreApplication>

namespace orsa {

namespace {

// The timer runs again when the tick ends, however it ends.
class TimerPause {
public:
    explicit TimerPause(IPollTarget &target) : m_target(target) { m_target.PauseTimer(true); }
    ~TimerPause() { m_target.PauseTimer(false); }
    TimerPause(const TimerPause &) = delete;
    TimerPause &operator=(const TimerPause &) = delete;

private:
    IPollTarget &m_target;
};

// Steps that report the state of the connection; false ends the tick.
bool preconditions(IPollTarget &target) {
    if (target.InBootloader()) {
        target.StatMsg(StatInfo, msg(msg_mfsc_sensinbldr));
        return false;
    }
    if (!target.Connected())
        return false;
    if (target.LinkBusy()) {
        target.LogLine(QCoreApplication::translate("TFMain", "Такт опроса пропущен: идёт обмен с датчиком"));
        return false;
    }
    if (!target.isOpen()) {
        target.StatMsg(StatError, msg(msg_mfsc_porterr));
        target.ReadingsLost();
        return false;
    }
    return true;
}

} // namespace

void RunPollTick(IPollTarget &target) {
    if (!preconditions(target))
        return;
    const TimerPause pause(target);
    if (target.LoggingOn())
        target.LogData();
    if (target.PollEnabled())
        target.PollPage();
}

} // namespace orsa
