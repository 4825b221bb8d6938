#include "SensorLink.h"

#include "codec/Commands.h"

#include <QCoreApplication>

#include <algorithm>

namespace orsa {

namespace {

// Marks a transaction as in progress for as long as it lives, however the transaction ends.
class InProgress {
public:
    explicit InProgress(bool &flag) : m_flag(flag) { m_flag = true; }
    ~InProgress() { m_flag = false; }
    InProgress(const InProgress &) = delete;
    InProgress &operator=(const InProgress &) = delete;

private:
    bool &m_flag;
};

// A command that is not found gives 0, the same value exchange() uses for a broadcast: no known
// length to stop at.
uint8_t expectedReplyLength(uint8_t command) {
    const std::optional<CommandInfo> info = FindCommand(command);
    return info ? info->replyLength : 0;
}

QString hexByte(uint8_t byte) {
    return QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
}

} // namespace

SensorLink::SensorLink(std::unique_ptr<PortAccess> port) : m_port(std::move(port)) {}

bool SensorLink::InTransaction() const {
    return m_inTransaction || m_port->isBusy();
}

bool SensorLink::Busy() const {
    return InTransaction() || m_holds > 0;
}

uint16_t SensorLink::Transact(uint8_t address, std::size_t n, LogMask mask) {
    if (n < 1 || n > kMaxCommandBytes)
        return kTrBadRequest;
    if (InTransaction())
        return refuseBusy();
    const InProgress inProgress(m_inTransaction);
    m_sentLength = static_cast<uint8_t>(CompleteRequest(TxFrame, address, n));
    std::copy(TxFrame, TxFrame + m_sentLength, m_sent);
    m_sentAddress = m_sent[1];
    m_sentCommand = m_sent[2];
    uint16_t result = exchange(mask);
    // Searching, silence is an answer and the next request asks another sensor: nothing is repeated.
    const bool repeatable = IsRepeatableCommand(m_sentCommand) && m_probes == 0;
    for (int repeat = 1; LostOrSpoilt(result); ++repeat) {
        if (fastExchangeFailed(result))
            fallBack();
        if (!repeatable || repeat > kLineRepeats)
            break;
        logRepeat(result, repeat);
        result = exchange(mask);
    }
    return result;
}

bool SensorLink::LostOrSpoilt(uint16_t result) {
    return result == kTrNoReply || result == kTrBadChecksum || result == kTrBadFrame;
}

uint8_t SensorLink::open(const QString &portName, uint32_t speed) {
    const bool wasOpen = m_port->isOpen();
    const uint8_t result = m_port->open(portName, speed);
    // A new session counts anew: what an earlier one saw tells nothing of this one.
    if (result == 0 && !wasOpen) {
        m_speed = speed;
        clearSeen();
    }
    return result;
}

uint8_t SensorLink::setSpeed(uint32_t speed) {
    const uint8_t result = m_port->setSpeed(speed);
    if (result == 0)
        m_speed = speed;
    return result;
}

void SensorLink::noteSpeedChange(uint32_t from, uint32_t to) {
    for (LinkSeen *seen : {&m_seen, &m_sinceAnswer}) {
        seen->changedFrom = from;
        seen->changedTo = to;
    }
}

void SensorLink::clearSeen() {
    LinkSeen fresh;
    fresh.changedFrom = m_seen.changedFrom;
    fresh.changedTo = m_seen.changedTo;
    m_seen = fresh;
    m_sinceAnswer = fresh;
}

void SensorLink::count(uint16_t received, uint16_t result) {
    count(m_seen, received, result);
    count(m_sinceAnswer, received, result);
    if (m_sinceAnswer.total(&SpeedSeen::validReplies) > 0) {
        const LinkSeen kept = m_sinceAnswer;
        m_sinceAnswer = LinkSeen{};
        m_sinceAnswer.changedFrom = kept.changedFrom;
        m_sinceAnswer.changedTo = kept.changedTo;
    }
}

void SensorLink::count(LinkSeen &all, uint16_t received, uint16_t result) const {
    SpeedSeen &seen = all.at(m_speed);
    const bool broadcast = m_sentAddress == kBroadcastAddress;
    ++seen.requests;
    seen.broadcasts += broadcast ? 1 : 0;
    if (received == 0xFFFF) {
        ++seen.portFailures;
        return;
    }
    if (received == 0)
        return;
    if (received == m_sentLength && result == kTrNoReply) {
        ++seen.echoOnly;
        return;
    }
    seen.bytes += received;
    // Whole replies of the expected length back to back (which even check as one long reply): more
    // than one sensor answered, to a broadcast or to one address. Anything else longer than a reply
    // (an earlier reply's tail in front, noise) is only a faulty read.
    const uint8_t length = expectedReplyLength(m_sentCommand);
    bool several = length > 0 && received > length && received % length == 0;
    for (uint16_t at = 0; several && at < received; at += length)
        several = CheckReply(RxFrame + at, length, m_sentAddress, m_sentCommand) == length;
    if (!several && !LostOrSpoilt(result)) {
        ++seen.validReplies;
        return;
    }
    ++seen.faultyReplies;
    ++(broadcast ? seen.broadcastFaulty : seen.addressedFaulty);
    if (several)
        ++(broadcast ? seen.severalAnswers : seen.collisions);
}

uint16_t SensorLink::exchange(LogMask mask) {
    if (m_port->send(m_sent, m_sentLength, mask) != 0) {
        count(0xFFFF, kTrPortFailure);
        return kTrPortFailure;
    }
    // A broadcast may draw several replies, one after the other: only silence ends its read, or the
    // later replies would be taken for the reply to the next request.
    const uint8_t expected = m_sentAddress == kBroadcastAddress ? 0 : expectedReplyLength(m_sentCommand);
    const ReplyWait wait{m_port->timing().replyTimeoutMs, expected,
                         QByteArray(reinterpret_cast<const char *>(m_sent), m_sentLength)};
    const uint16_t received = m_port->read(RxFrame, wait);
    uint16_t result = kTrPortFailure;
    if (received == 0xFFFF)
        result = kTrPortFailure;
    else if (received == m_sentLength && std::equal(m_sent, m_sent + m_sentLength, RxFrame))
        result = kTrNoReply; // the line handed back the request and nothing else: the sensor was silent
    else
        result = CheckReply(RxFrame, received, m_sentAddress, m_sentCommand);
    count(received, result);
    return result;
}

bool SensorLink::fastExchangeFailed(uint16_t result) const {
    return LostOrSpoilt(result) && m_port->timing().fastReply && m_probes == 0;
}

void SensorLink::logRepeat(uint16_t result, int repeat) {
    const QString text =
        result == kTrNoReply
            ? QCoreApplication::translate("SensorLink", "Запрос %1: нет ответа, повтор %2 из %3")
            : QCoreApplication::translate("SensorLink", "Запрос %1: ответ с ошибкой, повтор %2 из %3");
    m_port->log().appendTimed(text.arg(hexByte(m_sentCommand)).arg(repeat).arg(kLineRepeats));
}

void SensorLink::fallBack() {
    m_port->setTiming(m_port->timing().protocol());
    if (!IsRepeatableCommand(m_sentCommand))
        m_seen.fastFellBackOnWrite = m_sinceAnswer.fastFellBackOnWrite = true;
    const QString text =
        QCoreApplication::translate("SensorLink", "Запрос %1: нет ответа или ответ с ошибкой, быстрый "
                                                  "обмен выключен до конца сеанса")
            .arg(hexByte(m_sentCommand));
    m_port->log().appendTimed(text);
    if (m_fallbackNotice)
        m_fallbackNotice(text);
}

uint16_t SensorLink::refuseBusy() {
    // The command byte is the refused caller's own: it wrote it before asking.
    m_port->log().appendTimed(
        QCoreApplication::translate("SensorLink", "Запрос %1 не отправлен: идёт другой обмен")
            .arg(hexByte(TxFrame[2])));
    return kTrLinkBusy;
}

SensorLink::Hold::Hold(SensorLink &link) : m_link(link) {
    ++m_link.m_holds;
}

SensorLink::Hold::~Hold() {
    --m_link.m_holds;
}

SensorLink::Probing::Probing(SensorLink &link) : m_link(link) {
    ++m_link.m_probes;
}

SensorLink::Probing::~Probing() {
    --m_link.m_probes;
}

} // namespace orsa
