// The command table against the simulated sensor: every command the table lists, sent with the
// payload length the table gives it, is answered by the sensor's model with the reply length the table
// expects, and the table's read-only mark is the model's own idea of which commands only read. The
// sensor object builds every request from this table, so a wrong row would fail every routine that
// sends that command.

#include "codec/Commands.h"
#include "codec/Frame.h"
#include "sim/SensorModel.h"

#include <QTest>

using namespace orsa;
using orsa::sim::Bytes;
using orsa::sim::SensorModel;

Q_DECLARE_METATYPE(orsa::sim::Bytes)

namespace {

// A request of the command with payload, the frame completed for the model's address.
Bytes request(uint8_t address, uint8_t command, const Bytes &payload) {
    uint8_t frame[kFrameSize] = {};
    frame[2] = command;
    std::copy(payload.begin(), payload.end(), frame + 3);
    const std::size_t length = CompleteRequest(frame, address, 1 + payload.size());
    return Bytes(frame, frame + length);
}

// A payload of the table's length; the change stamp's with one change of a type it knows.
Bytes payloadOf(const CommandInfo &info) {
    Bytes payload(info.payloadBytes, 0);
    if (info.variablePayload)
        payload.push_back(2); // a change of one byte: its type alone
    if (info.code == CmdReadTableRows || info.code == CmdReadLogRecord)
        payload[0] = 0; // the first group, the first record
    return payload;
}

} // namespace

class CommandTableTest : public QObject {
    Q_OBJECT

private slots:
    void everyCommandAsTheModelAnswersIt_data() {
        QTest::addColumn<int>("row");
        for (const CommandInfo *info = CommandTableBegin(); info != CommandTableEnd(); ++info)
            QTest::newRow(QByteArray::number(info->code, 16).toUpper().constData())
                << int(info - CommandTableBegin());
    }
    void everyCommandAsTheModelAnswersIt() {
        QFETCH(int, row);
        const CommandInfo info = CommandTableBegin()[row];
        QVERIFY(FindCommand(info.code).has_value());
        SensorModel model;
        const uint8_t address = model.state().address;
        const bool boot = info.code == CmdBootBlock || info.code == CmdBootFinish;
        if (boot)
            QVERIFY(model.handle(request(address, CmdBootStart, {})));
        if (sim::IsGuardedCommand(info.code)) {
            const sim::Password &password = model.state().password;
            QVERIFY(
                model.handle(request(address, CmdCheckPassword, Bytes(password.begin(), password.end()))));
        }
        const Bytes payload = payloadOf(info);
        const std::optional<Bytes> reply = model.handle(request(address, info.code, payload));
        QVERIFY(reply.has_value());
        QCOMPARE(int(reply->size()), int(info.replyLength));
        QCOMPARE(int(CheckReply(reply->data(), reply->size(), address, info.code)), int(info.replyLength));
        // Only reads carry no status byte; only they may be repeated freely.
        QCOMPARE(info.readOnly, !sim::CarriesStatus(info.code));
        QCOMPARE(IsRepeatableCommand(info.code),
                 info.readOnly || info.code == CmdWriteTableRows || info.code == CmdCheckPassword);
        // One byte more than the table gives is no request of this command: the sensor stays silent,
        // and the sensor object refuses to send it.
        Bytes longer = payload;
        longer.push_back(0);
        QVERIFY(!PayloadFits(info, longer.data(), longer.size()));
        SensorModel fresh;
        QVERIFY(!fresh.handle(request(address, info.code, longer)).has_value());
        QVERIFY(PayloadFits(info, payload.data(), payload.size()));
    }

    // The change stamp's length is its type's: a change of another length is not sent.
    void stampLengthFollowsTheChangeType_data() {
        QTest::addColumn<Bytes>("change");
        QTest::addColumn<bool>("fits");
        QTest::newRow("address, one byte") << Bytes{2} << true;
        QTest::newRow("address with a value too many") << Bytes{2, 7} << false;
        QTest::newRow("settings, six bytes") << Bytes{7, 1, 2, 3, 4, 5} << true;
        QTest::newRow("settings cut short") << Bytes{7, 1, 2} << false;
        QTest::newRow("a type of its own, any length") << Bytes{10, 1, 2} << true;
        QTest::newRow("nothing after the fixed part") << Bytes{} << false;
        QTest::newRow("seven change bytes") << Bytes{10, 1, 2, 3, 4, 5, 6} << false;
    }
    void stampLengthFollowsTheChangeType() {
        QFETCH(Bytes, change);
        QFETCH(bool, fits);
        const CommandInfo info = *FindCommand(CmdSendChangeStamp);
        Bytes payload(info.payloadBytes, 0);
        payload.insert(payload.end(), change.begin(), change.end());
        QCOMPARE(PayloadFits(info, payload.data(), payload.size()), fits);
    }
};

QTEST_GUILESS_MAIN(CommandTableTest)
#include "tst_command_table.moc"
