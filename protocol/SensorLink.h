#pragma once

// The sensor protocol's side of a link: the request and reply frames and the one transaction routine,
// over the port access calls of one port. Sensor objects (TDUT) are bound to a link; every sensor on
// the same port uses the same link.
//
// One transaction at a time. The port calls keep the link's thread processing events while they
// wait, so a timer or a click can ask for a transaction while one is still waiting for its reply. It
// is refused with kTrLinkBusy without touching the line, and the refusal is written to the port log;
// its caller treats it as skipped. A multi-frame transfer (firmware, tare table, change log) holds
// the link for its whole run, so that exchanges started by timers skip themselves until it ends.

#include "codec/Frame.h"
#include "protocol/LinkDiagnosis.h"
#include "serial/PortAccess.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace orsa {

class SensorLink {
public:
    explicit SensorLink(std::unique_ptr<PortAccess> port);
    SensorLink(const SensorLink &) = delete;
    SensorLink &operator=(const SensorLink &) = delete;

    PortAccess &port() const { return *m_port; }

    // Opens the port, or changes its speed, through the link, so that what the line gives back is
    // counted at the speed it came at (seen). Results as open and setSpeed.
    uint8_t open(const QString &portName, uint32_t speed);
    uint8_t setSpeed(uint32_t speed);
    // The user changed the sensor's speed: a later silence at the old one is told as such.
    void noteSpeedChange(uint32_t from, uint32_t to);

    // What the line gave back since the last clearSeen, for a diagnosis of why nothing answered.
    const LinkSeen &seen() const { return m_seen; }
    // The same since the last valid reply: why a sensor that answered before has stopped.
    const LinkSeen &seenSinceAnswer() const { return m_sinceAnswer; }
    // Starts counting anew; a speed change noted stays known.
    void clearSeen();
    // Seeds the counts (a speed change remembered from an earlier run).
    void setSeen(const LinkSeen &seen) { m_seen = seen; }

    // A command routine writes its command byte and payload into request() (the frame from its
    // command byte on: the address, length and checksum are the link's), calls Transact, and reads
    // the reply, the whole frame as it came, from reply().
    uint8_t *request() { return TxFrame + 2; }
    const uint8_t *reply() const { return RxFrame; }

    // Completes the request of n (1..252) command-and-payload bytes in request() for the address,
    // sends it, reads the reply into reply() and checks it against what was sent. Returns the reply
    // length or a TransactResult. Bytes of the request that must not appear in the port log (a
    // password) are named by mask.
    //
    // A line loses or spoils a reply now and then. A request that may be sent again without changing
    // anything (IsRepeatableCommand: the reads, the staged table rows) is repeated up to kLineRepeats
    // times after no reply or a faulty one, each repeat said in the port log; a request that changes
    // the sensor is sent once, and its caller finds out by reading back what became of it.
    //
    // With the fast exchange on, the first request without a reply or with a faulty one also puts the
    // link back on the protocol's timing until the fast exchange is chosen again (a sensor that needs
    // more time than the short turnaround must not lose request after request); the repeats go out on
    // the protocol's timing.
    uint16_t Transact(uint8_t address, std::size_t n, LogMask mask = {});

    // No reply, or one that a line fault spoilt: what a repeat may mend.
    static bool LostOrSpoilt(uint16_t result);

    // Told once when a failed fast exchange puts the link back on the protocol's timing, with the
    // text the port log got; the main window shows it in its status line.
    void setFallbackNotice(std::function<void(const QString &)> notice) {
        m_fallbackNotice = std::move(notice);
    }

    // A transaction is in progress, a port call waits, or a transfer holds the link: exchanges that
    // nobody asked for now (timer ticks) skip themselves, clicks wait for their turn.
    bool Busy() const;
    // Only a transaction or a port call in progress: another transaction now would be refused.
    bool InTransaction() const;

    // Holds the link for a transfer of several transactions, for as long as it lives. Holds nest.
    class Hold {
    public:
        explicit Hold(SensorLink &link);
        ~Hold();
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;

    private:
        SensorLink &m_link;
    };
    bool Held() const { return m_holds > 0; }

    // While it lives, the link only probes for sensors: silence is an answer then, not a fault, and
    // the next request goes to another sensor, so nothing falls back.
    class Probing {
    public:
        explicit Probing(SensorLink &link);
        ~Probing();
        Probing(const Probing &) = delete;
        Probing &operator=(const Probing &) = delete;

    private:
        SensorLink &m_link;
    };

private:
    uint8_t TxFrame[kFrameSize] = {};
    uint8_t RxFrame[kFrameSize] = {};

    // Sends the request as it went out (m_sent) and reads and checks its reply.
    uint16_t exchange(LogMask mask);
    // A fast exchange that failed this way puts the link back on the protocol's timing.
    bool fastExchangeFailed(uint16_t result) const;
    void fallBack();
    void logRepeat(uint16_t result, int repeat);
    // Counts one exchange's read: received bytes (0xFFFF: the port failed) and the result.
    void count(uint16_t received, uint16_t result);
    void count(LinkSeen &seen, uint16_t received, uint16_t result) const;

    // Refuses a transaction asked for during another: logs it and returns kTrLinkBusy.
    uint16_t refuseBusy();

    std::unique_ptr<PortAccess> m_port;
    // The request as it went out: the reply is checked against it, not against TxFrame, which a
    // refused caller may have written meanwhile.
    uint8_t m_sent[kFrameSize] = {};
    uint8_t m_sentLength = 0;
    uint8_t m_sentAddress = 0;
    uint8_t m_sentCommand = 0;
    bool m_inTransaction = false;
    int m_holds = 0;
    int m_probes = 0;
    std::function<void(const QString &)> m_fallbackNotice;
    uint32_t m_speed = 0;
    LinkSeen m_seen;
    LinkSeen m_sinceAnswer;
};

// How often a repeatable request is sent again after a lost or spoilt reply.
constexpr int kLineRepeats = 2;

// Where a password travels in a request: the four bytes after the command byte.
constexpr LogMask kPasswordMask{3, 4};

} // namespace orsa
