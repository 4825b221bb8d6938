#pragma once

// Why nothing answered, in plain words. Today's messages ("Датчик не ответил", "Датчики не найдены")
// end a silent line, a wrong speed, two sensors at one address, an echoing adapter and a wrong cable
// alike; the link sees the difference. It counts what came back at each line speed (LinkSeen), and
// after a search that found nothing, a command without reply or a fast exchange that fell back, one
// diagnosis is made of those counts, with what to check. The rule is a pure function of the counts,
// so it is tested on recorded counts without a line.

#include <QList>
#include <QString>

#include <cstdint>

namespace orsa {

// What came back at one line speed.
struct SpeedSeen {
    uint32_t speed = 0; // 0: not known (the port was opened past the link)
    int requests = 0;
    int bytes = 0;         // received, the echo of the request aside
    int validReplies = 0;  // replies that checked
    int faultyReplies = 0; // reads with bytes but no valid reply
    int echoOnly = 0;      // reads where the request came back and nothing else
    int broadcasts = 0;
    int broadcastFaulty = 0; // broadcast reads with bytes but no valid reply
    int addressedFaulty = 0; // the same for requests to one address
    int severalAnswers = 0;  // a broadcast read held whole replies of more than one sensor
    int collisions = 0;      // a read for one address held whole replies of more than one sensor
    int portFailures = 0;    // the port failed at a send or a read
};

struct LinkSeen {
    QList<SpeedSeen> speeds; // in the order the speeds were first used
    // A speed change the user made (set speed=), this session or remembered from an earlier one.
    uint32_t changedFrom = 0;
    uint32_t changedTo = 0;
    // The fast exchange fell back at a request that changes the sensor (which is never repeated).
    bool fastFellBackOnWrite = false;

    SpeedSeen &at(uint32_t speed);
    int total(int SpeedSeen::*count) const;
};

enum class LinkCause {
    None,              // nothing to say beyond the message already given
    Silent,            // not one byte came back at any speed
    NoValidReply,      // bytes came back, never a valid reply
    BroadcastGarbled,  // only the broadcast's replies came garbled
    AddressShared,     // two sensors answer one address
    EchoOnly,          // the requests came back as echo, nothing else
    SeveralSensors,    // several sensors answered a broadcast meant to find one
    OldSpeed,          // the sensor's speed was changed and the old one was used
    FastFallbackWrite, // the fast exchange fell back during a write
};

struct LinkDiagnosis {
    LinkCause cause = LinkCause::None;
    QString text; // what happened and what to check; empty for None
};

LinkCause DiagnoseCause(const LinkSeen &seen);
// The cause with its text in the program's language; cli names the remedies as orsa-cli options.
LinkDiagnosis DiagnoseLink(const LinkSeen &seen, bool cli = false);

} // namespace orsa
