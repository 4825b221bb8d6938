// What every command routine of the sensor object shares: the transaction, the reply checks, the
// reports and the settings-password guard.

#include "catalog/uresstr.h"
#include "codec/Commands.h"
#include "codec/SensorDefaults.h"
#include "protocol/SensorLink.h"
#include "protocol/TDUT.h"
#include "serial/PortLog.h"

#include <QCoreApplication>

namespace orsa {

namespace {

// Stands in for a program that gave the object no host.
class SilentHost : public IDutHost {
public:
    void StatMsg(int, const QString &) override {}
    QString SettingsPassword() const override { return CurrentSensorDefaults().factoryPassword; }
    void MarkPasswordRefused() override {}
    SettingsEdit CurrentSettings() const override { return {}; }
};

} // namespace

const uint8_t *TDUT::replyData() const {
    return m_link->reply() + 3;
}

bool TDUT::Skipped() const {
    return m_lastResult == kTrLinkBusy;
}

bool TDUT::ReplyArrived() const {
    switch (m_lastResult) {
    case kTrNoReply:
    case kTrLinkBusy:
    case kTrBadRequest:
    case kTrPortFailure:
        return false;
    default:
        return true; // kTrBadFrame, kTrBadChecksum, or a reply of some length
    }
}

QString TDUT::NoValidReplyText() const {
    return msg(ReplyArrived() ? msg_dutcmd_reply_faulty : msg_dutcmd_not_ack);
}

TDUT::Reply TDUT::transact(Command command, const uint8_t *payload, std::size_t bytes, bool secret) const {
    const std::optional<CommandInfo> info = FindCommand(command);
    if (!info || !PayloadFits(*info, payload, bytes)) {
        m_lastResult = kTrBadRequest; // a routine's mistake: nothing goes out
        return {};
    }
    uint8_t *request = m_link->request();
    request[0] = command;
    std::copy(payload, payload + bytes, request + 1);
    ++m_transactions;
    m_lastResult = m_link->Transact(Address, 1 + bytes, secret ? kPasswordMask : LogMask{});
    if (m_lastResult != info->replyLength)
        return {};
    return Reply{replyData()};
}

TDUT::Reply TDUT::run(Command command, const uint8_t *payload, std::size_t bytes) const {
    return transact(command, payload, bytes, false);
}

TDUT::Reply TDUT::run(Command command, std::initializer_list<uint8_t> payload) const {
    return transact(command, payload.begin(), payload.size(), false);
}

TDUT::Reply TDUT::runSecret(Command command, const QByteArray &password) const {
    return transact(command, reinterpret_cast<const uint8_t *>(password.constData()),
                    std::size_t(password.size()), true);
}

// The result is false in every case, so a caller can report and leave in one return statement.
bool TDUT::dataError() const {
    reportFailure(msg(msg_dutcmd_data_err));
    return false;
}

void TDUT::reportFailure(const QString &text) const {
    if (!failureTold())
        report(StatError, text);
}

// True when the failure needs no further message: the link was busy, or the port failed and the
// host answers that it has dealt with it. The host is asked only after a port failure.
bool TDUT::failureTold() const {
    if (Skipped())
        return true;
    return m_lastResult == kTrPortFailure && m_host && m_host->PortFailed();
}

void TDUT::report(int kind, const QString &text) const {
    if (m_host)
        m_host->StatMsg(kind, text);
}

bool TDUT::passwordGuard() {
    static SilentHost silent;
    IDutHost &host = m_host ? *m_host : silent;
    const int check = CheckPassword(host.SettingsPassword());
    m_guardRefused = check == PwdRefused;
    if (check == PwdAccepted)
        return true;
    if (check == PwdNoReply && failureTold())
        return false;
    // A reply came, but a damaged one: the password was never judged, so it is not marked as wrong.
    if (check == PwdNoReply && ReplyArrived()) {
        host.StatMsg(StatError, msg(msg_dutcmd_pwd_reply_faulty));
        return false;
    }
    host.MarkPasswordRefused();
    host.StatMsg(StatError, msg(msg_dutcmd_pwd_err));
    return false;
}

bool TDUT::statusWrite(Command command, std::initializer_list<uint8_t> payload, uint8_t success,
                       const ReadBack &holds) {
    return statusWrite(command, payload.begin(), payload.size(), success, holds);
}

bool TDUT::statusWrite(Command command, const uint8_t *payload, std::size_t bytes, uint8_t success,
                       const ReadBack &holds) {
    if (const Reply reply = run(command, payload, bytes))
        return reply[0] == success;
    const uint16_t result = m_lastResult;
    if (!holds || !SensorLink::LostOrSpoilt(result))
        return dataError();
    // The write may or may not have reached the sensor: sending it again could apply it twice (and
    // its change stamp after it), so the sensor is asked what it holds now.
    const QString code = QStringLiteral("%1").arg(uint8_t(command), 2, 16, QLatin1Char('0')).toUpper();
    // The read-back's own failure is this write's failure: one report, below.
    IDutHost *const host = m_host;
    m_host = nullptr;
    const bool held = holds(*this);
    m_host = host;
    PortLog &log = m_link->port().log();
    if (held) {
        log.appendTimed(QCoreApplication::translate("TDUT", "Запрос %1: ответ потерян, прочитано обратно: "
                                                            "датчик принял запись")
                            .arg(code));
        return true;
    }
    log.appendTimed(QCoreApplication::translate("TDUT", "Запрос %1: ответ потерян, прочитано обратно: "
                                                        "запись не принята, не повторяется")
                        .arg(code));
    m_lastResult = result;
    return dataError();
}

bool TDUT::guardedByteWrite(Command command, uint8_t value, uint8_t success, const ReadBack &holds) {
    if (!passwordGuard())
        return false;
    return statusWrite(command, {value}, success, holds);
}

} // namespace orsa
