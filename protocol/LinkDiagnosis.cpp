#include "LinkDiagnosis.h"

#include "catalog/uresstr.h"

#include <QStringList>

#include <algorithm>

namespace orsa {

SpeedSeen &LinkSeen::at(uint32_t speed) {
    const auto found = std::find_if(speeds.begin(), speeds.end(),
                                    [speed](const SpeedSeen &seen) { return seen.speed == speed; });
    if (found != speeds.end())
        return *found;
    speeds.append(SpeedSeen{});
    speeds.last().speed = speed;
    return speeds.last();
}

int LinkSeen::total(int SpeedSeen::*count) const {
    int sum = 0;
    for (const SpeedSeen &seen : speeds)
        sum += seen.*count;
    return sum;
}

namespace {

// The speeds at which the count is above zero, as "9600, 19200"; all speeds asked when none is; "?"
// when the port was opened past the link, which then does not know its speed.
QString speedsWith(const LinkSeen &seen, int SpeedSeen::*count) {
    QStringList with;
    QStringList asked;
    for (const SpeedSeen &speed : seen.speeds) {
        if (speed.speed == 0 || speed.requests == 0)
            continue;
        asked << QString::number(speed.speed);
        if (speed.*count > 0)
            with << QString::number(speed.speed);
    }
    const QStringList named = with.isEmpty() ? asked : with;
    return named.isEmpty() ? QStringLiteral("?") : named.join(QStringLiteral(", "));
}

// The old speed was asked and answered nothing valid, the new one was not asked.
bool atTheOldSpeed(const LinkSeen &seen) {
    if (seen.changedFrom == 0 || seen.changedFrom == seen.changedTo)
        return false;
    bool oldAsked = false;
    for (const SpeedSeen &speed : seen.speeds) {
        if (speed.requests == 0)
            continue;
        if (speed.speed == seen.changedTo || speed.validReplies > 0)
            return false;
        oldAsked = oldAsked || speed.speed == seen.changedFrom;
    }
    return oldAsked;
}

} // namespace

LinkCause DiagnoseCause(const LinkSeen &seen) {
    // A port that failed is reported as such, never as something the sensor or the line did.
    if (seen.total(&SpeedSeen::portFailures) > 0)
        return LinkCause::None;
    if (seen.fastFellBackOnWrite)
        return LinkCause::FastFallbackWrite;
    if (atTheOldSpeed(seen))
        return LinkCause::OldSpeed;
    if (seen.total(&SpeedSeen::severalAnswers) > 0)
        return LinkCause::SeveralSensors;
    if (seen.total(&SpeedSeen::collisions) > 0)
        return LinkCause::AddressShared;
    // Past here a valid reply means the line and the sensor work: a lost reply now and then is
    // the repeats' business, not a cause to name.
    if (seen.total(&SpeedSeen::validReplies) > 0)
        return LinkCause::None;
    if (seen.total(&SpeedSeen::broadcastFaulty) > 0 && seen.total(&SpeedSeen::addressedFaulty) == 0)
        return LinkCause::BroadcastGarbled;
    if (seen.total(&SpeedSeen::bytes) > 0)
        return LinkCause::NoValidReply;
    if (seen.total(&SpeedSeen::echoOnly) > 0)
        return LinkCause::EchoOnly;
    if (seen.total(&SpeedSeen::requests) > 0)
        return LinkCause::Silent;
    return LinkCause::None;
}

LinkDiagnosis DiagnoseLink(const LinkSeen &seen, bool cli) {
    const LinkCause cause = DiagnoseCause(seen);
    QString text;
    switch (cause) {
    case LinkCause::None:
        break;
    case LinkCause::Silent:
        text = msg(msg_diag_silent).arg(speedsWith(seen, &SpeedSeen::requests));
        break;
    case LinkCause::NoValidReply:
        text = msg(msg_diag_no_valid_reply).arg(speedsWith(seen, &SpeedSeen::bytes));
        break;
    case LinkCause::BroadcastGarbled:
        text = msg(msg_diag_broadcast_garbled).arg(speedsWith(seen, &SpeedSeen::broadcastFaulty));
        break;
    case LinkCause::AddressShared:
        text = msg(msg_diag_address_shared);
        break;
    case LinkCause::EchoOnly:
        text = msg(msg_diag_echo_only);
        break;
    case LinkCause::SeveralSensors:
        // The window's search lists them one by one only over a range of addresses.
        text = msg(cli ? msg_diag_several_cli : msg_diag_broadcast_garbled)
                   .arg(speedsWith(seen, &SpeedSeen::severalAnswers));
        break;
    case LinkCause::OldSpeed:
        text =
            msg(cli ? msg_diag_old_speed_cli : msg_diag_old_speed).arg(seen.changedFrom).arg(seen.changedTo);
        break;
    case LinkCause::FastFallbackWrite:
        text = msg(cli ? msg_diag_fast_write_cli : msg_diag_fast_write);
        break;
    }
    return LinkDiagnosis{cause, text};
}

} // namespace orsa
