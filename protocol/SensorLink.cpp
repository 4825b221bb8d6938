#include "SensorLink.h"

#include "protocol/Commands.h"

#include <QCoreApplication>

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

uint8_t expectedReplyLength(uint8_t command) {
    const std::optional<CommandInfo> info = FindCommand(command);
    return info ? info->replyLength : 0;
}

} // namespace

SensorLink::SensorLink(std::unique_ptr<PortAccess> port) : m_port(std::move(port)) {}

bool SensorLink::InTransaction() const {
    return m_inTransaction || m_port->PortBusy();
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
    const std::size_t length = CompleteRequest(TxFrame, address, n);
    m_sentAddress = TxFrame[1];
    m_sentCommand = TxFrame[2];
    if (m_port->rs232send(TxFrame, static_cast<uint8_t>(length), mask) != 0)
        return kTrPortFailure;
    const ReplyWait wait{m_port->timing().replyTimeoutMs, expectedReplyLength(m_sentCommand)};
    const uint16_t received = m_port->rs232rd(RxFrame, wait);
    if (received == 0xFFFF)
        return kTrPortFailure;
    return CheckReply(RxFrame, received, m_sentAddress, m_sentCommand);
}

uint16_t SensorLink::refuseBusy() {
    // The command byte is the refused caller's own: it wrote it before asking.
    const QString command = QStringLiteral("%1").arg(TxFrame[2], 2, 16, QLatin1Char('0')).toUpper();
    m_port->log().appendTimed(
        QCoreApplication::translate("SensorLink", "Запрос %1 не отправлен: идёт другой обмен").arg(command));
    return kTrLinkBusy;
}

SensorLink::Hold::Hold(SensorLink &link) : m_link(link) {
    ++m_link.m_holds;
}

SensorLink::Hold::~Hold() {
    --m_link.m_holds;
}

} // namespace orsa
