// The records the sensor commands hand to an installed change sink, against the simulated sensor's
// model on a port in memory: one record per command outside a scope, one per scope, the result
// made from the commands' ends, nothing for what reached no sensor.

#include "RecordingHost.h"
#include "protocol/ChangeSink.h"
#include "protocol/SensorLink.h"
#include "protocol/TDUT.h"
#include "tests/support/ModelPort.h"
#include "tests/support/SimBus.h"

#include <QTest>

#include <functional>
#include <memory>

using namespace orsa;
using orsa::sim::SensorModel;
using orsa::sim::SensorState;

namespace {

// Keeps a copy of each record and counts the BeforeChange calls, so a test can check afterwards
// what was reported and how often the sink was asked.
class RecordingSink : public IChangeSink {
public:
    void ChangeRecorded(const TDUT &, const ChangeRecord &record) override { records.append(record); }
    void BeforeChange(TDUT &) override { ++beforeCalls; }
    QList<ChangeRecord> records;
    int beforeCalls = 0;
};

// Flattens each change to "key:before:after" so a whole record compares with a plain string list:
// outMode going from 0 to 2 becomes "outMode:0:2". Empty values leave their place empty, as in
// "password::". The three-argument arg() fills all the places in one pass, so a percent sign
// inside a value is not taken for a place marker.
QStringList changesOf(const ChangeRecord &record) {
    QStringList changes;
    for (const ValueChange &change : record.changes)
        changes << QStringLiteral("%1:%2:%3").arg(change.key, change.before, change.after);
    return changes;
}

using Operation = std::function<void(TDUT &)>;

} // namespace

// Lets QTest carry the std::function through addColumn and QFETCH. The macro has to stand at
// global scope, hence after the unnamed namespace closes.
Q_DECLARE_METATYPE(Operation)

class ChangeSinkTest : public QObject {
    Q_OBJECT

private slots:
    void records_data();
    void records();
    void nothingWithoutSink();
    void skippedTransactionRecordsNothing();

private:
    // Member order matters: destruction runs in reverse, so dut goes before the host and the link
    // it was given, and the link before the model that answers its port.
    struct Bench {
        Bench() : model(orsa::sim::FactoryState(testing::sensorAt(3, 19200))) {
            port = new MemoryPort;
            testing::answerWithModel(*port, model);
            // The link takes ownership of the port here. The raw pointer stays only for the tests
            // to reach it and is valid as long as link lives.
            link = std::make_unique<SensorLink>(std::unique_ptr<PortAccess>(port));
            port->open(QStringLiteral("memory"), 19200);
            dut = std::make_unique<TDUT>(*link);
            dut->setHost(&host);
            // Address and speed must match those the model was built with. The address row also
            // relies on the 3, as the "before" value in "address:3:9".
            dut->Address = 3;
            dut->Speed = 19200;
            // Runs before a test installs its sink, so nothing done while connecting can show up
            // among the records.
            dut->Identify();
            dut->Connected = true;
        }
        SensorModel model;
        MemoryPort *port = nullptr;
        std::unique_ptr<SensorLink> link;
        RecordingHost host;
        std::unique_ptr<TDUT> dut;
    };
};

void ChangeSinkTest::records_data() {
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("refusedCommand"); // the sensor refuses this command code; 0 none
    QTest::addColumn<int>("records");
    // Rows that expect no record put 0 in kind and result as filler; records() returns before it
    // compares them.
    QTest::addColumn<int>("kind");   // ChangeOperation of the last record
    QTest::addColumn<int>("result"); // ChangeResult of the last record
    QTest::addColumn<QStringList>("changes");
    const QString factory = CurrentSensorDefaults().factoryPassword;
    QTest::newRow("one command, one record")
        << Operation([](TDUT &d) { d.WriteOutMode(2); }) << factory << 0 << 1
        << int(ChangeOperation::Settings) << int(ChangeResult::Done) << QStringList{"outMode:0:2"};
    // The scope ends with the lambda, so its single record is already with the sink when the
    // operation returns.
    QTest::newRow("a scope of two commands, one record") << Operation([](TDUT &d) {
        ChangeScope scope(d, ChangeOperation::Settings);
        d.WriteOutMode(1);
        d.WriteOutInterval(7);
    }) << factory << 0 << 1 << int(ChangeOperation::Settings)
                                                         << int(ChangeResult::Done)
                                                         << QStringList{"outMode:0:1", "outInterval:1:7"};
    QTest::newRow("the password refused: refused, nothing written")
        << Operation([](TDUT &d) { d.WriteOutMode(2); }) << QStringLiteral("9876") << 0 << 1
        << int(ChangeOperation::Settings) << int(ChangeResult::Refused) << QStringList{};
    // The model refuses 0x13, the command behind WriteOutInterval. The mode write has landed by
    // then, so the result is Partial and the record lists only outMode, without the interval that
    // never changed.
    QTest::newRow("a failure after a write: partly done, with the write") << Operation([](TDUT &d) {
        ChangeScope scope(d, ChangeOperation::Settings);
        if (d.WriteOutMode(1))
            d.WriteOutInterval(7);
    }) << factory << 0x13 << 1 << int(ChangeOperation::Settings) << int(ChangeResult::Partial)
                                                                          << QStringList{"outMode:0:1"};
    QTest::newRow("the first command refused: failed")
        << Operation([](TDUT &d) { d.WriteOutInterval(7); }) << factory << 0x13 << 1
        << int(ChangeOperation::Settings) << int(ChangeResult::Failed) << QStringList{};
    // The inner scope is destroyed first and gives no record of its own. The one record carries
    // the outer ProfileApply, not TareClear, and clearing the table adds no entry to its changes.
    QTest::newRow("a scope inside another adds to it") << Operation([](TDUT &d) {
        ChangeScope outer(d, ChangeOperation::ProfileApply);
        d.WriteOutMode(1);
        ChangeScope inner(d, ChangeOperation::TareClear);
        d.ClearTable();
    }) << factory << 0 << 1 << int(ChangeOperation::ProfileApply)
                                                       << int(ChangeResult::Done)
                                                       << QStringList{"outMode:0:1"};
    QTest::newRow("a scope without commands records nothing")
        << Operation([](TDUT &d) { ChangeScope scope(d, ChangeOperation::Settings); }) << factory << 0 << 0
        << 0 << 0 << QStringList{};
    QTest::newRow("an outcome of nothing records nothing") << Operation([](TDUT &d) {
        ChangeScope scope(d, ChangeOperation::ProfileApply);
        scope.setOutcome(SensorOutcome::Nothing);
    }) << factory << 0 << 0 << 0 << 0 << QStringList{};
    QTest::newRow("a value refused before sending records nothing")
        << Operation([](TDUT &d) { d.CommitTable(0); }) << factory << 0 << 0 << 0 << 0 << QStringList{};
    QTest::newRow("the password change, never the password")
        << Operation([](TDUT &d) { d.ChangePassword(QStringLiteral("4321")); }) << factory << 0 << 1
        << int(ChangeOperation::PasswordChange) << int(ChangeResult::Done) << QStringList{"password::"};
    QTest::newRow("address") << Operation([](TDUT &d) { d.WriteAddress(9); }) << factory << 0 << 1
                             << int(ChangeOperation::Address) << int(ChangeResult::Done)
                             << QStringList{"address:3:9"};
}

void ChangeSinkTest::records() {
    QFETCH(Operation, operation);
    QFETCH(QString, password);
    QFETCH(int, refusedCommand);
    QFETCH(int, records);
    QFETCH(int, kind);
    QFETCH(int, result);
    QFETCH(QStringList, changes);
    // A fresh bench for each row puts the model back in its factory state, which the "before"
    // values in the table rely on.
    Bench bench;
    RecordingSink sink;
    bench.dut->setChangeSink(&sink);
    bench.host.password = password;
    if (refusedCommand != 0)
        bench.model.refuse(uint8_t(refusedCommand), 1);
    operation(*bench.dut);
    QCOMPARE(bench.dut->changeScope(), nullptr);
    // Checked ahead of last(), which must not be called on an empty list.
    QCOMPARE(sink.records.size(), records);
    if (records == 0)
        return;
    const ChangeRecord &record = sink.records.last();
    QCOMPARE(int(record.operation), kind);
    QCOMPARE(int(record.result), result);
    QCOMPARE(changesOf(record), changes);
    // Asked once before the operation's first request.
    QCOMPARE(sink.beforeCalls, 1);
}

void ChangeSinkTest::nothingWithoutSink() {
    Bench bench;
    QVERIFY(bench.dut->WriteOutMode(2));
    {
        ChangeScope scope(*bench.dut, ChangeOperation::Settings);
        QVERIFY(bench.dut->WriteOutInterval(4));
    }
    QCOMPARE(bench.dut->changeScope(), nullptr);
    // Read from the model itself, so the write is proved to have reached the sensor and not merely
    // to have returned true.
    QCOMPARE(bench.model.state().output.outInterval, uint8_t(4));
}

// A command whose transaction the busy link skipped asked nothing of the sensor: no record.
void ChangeSinkTest::skippedTransactionRecordsNothing() {
    Bench bench;
    RecordingSink sink;
    bench.dut->setChangeSink(&sink);
    bool ran = false;
    // The callback runs while ReadRawFreq waits for its reply, so the write inside it finds the
    // link busy. A QVERIFY failing in here leaves only the lambda, though the test is still marked
    // as failed.
    bench.port->duringNextRead([&] {
        ran = true;
        QVERIFY(!bench.dut->WriteOutMode(2));
        QVERIFY(bench.dut->Skipped());
    });
    QVERIFY(bench.dut->ReadRawFreq());
    // Without this check the test would also pass if the callback had never run, since no write
    // would then have been tried.
    QVERIFY(ran);
    QCOMPARE(sink.records.size(), 0);
}

QTEST_GUILESS_MAIN(ChangeSinkTest)
#include "tst_change_sink.moc"
