// A profile taken from one sensor and put into another, on in-memory links to two simulated sensors
// (no pseudo-terminal, no timing): what the second sensor holds afterwards, which commands went out
// in which order, the change stamps, and what a refused password or a refused write leaves.

#include "MemoryPort.h"
#include "codec/Commands.h"
#include "protocol/SensorLink.h"
#include "protocol/TDUT.h"
#include "service/ProfileApply.h"
#include "sim/SensorModel.h"
#include "tests/protocol/RecordingHost.h"

#include <QTest>

#include <memory>

using namespace orsa;
namespace sim = orsa::sim;

namespace {

// This list is used only to tell writes from reads and from the password check. Its order carries
// no meaning here; the order test has its own list.
const QList<uint8_t> kWriteCommands{CmdWriteAddress,          CmdWriteSpeed,   CmdWriteOutInterval,
                                    CmdWriteFilterAndFreqMax, CmdWriteOutMode, CmdWritePullUp,
                                    CmdWriteTableRows,        CmdCommitTable};

// A simulated sensor behind a port in memory, with the sensor object that talks to it, selected.
struct MemorySensor {
    // Members are initialised in the order of their declaration, so the port exists before the
    // link takes it over, and the link before dut refers to it. The responder keeps this, so the
    // object must stay where it was built; the tests hold it as a local variable.
    explicit MemorySensor(const sim::SensorState &state)
        : model(state), port(new MemoryPort), link(std::unique_ptr<PortAccess>(port)), dut(link) {
        port->setResponder([this](const QByteArray &request) -> std::optional<QByteArray> {
            const auto reply = model.handle(reinterpret_cast<const uint8_t *>(request.constData()),
                                            std::size_t(request.size()));
            if (!reply)
                return std::nullopt;
            return QByteArray(reinterpret_cast<const char *>(reply->data()), qsizetype(reply->size()));
        });
        port->open(QStringLiteral("memory"), state.baud);
        dut.setHost(&host);
        dut.Address = state.address;
        dut.Speed = state.baud;
        // The host is set and the address and speed are filled in first, because Identify already
        // talks to the sensor. Its result becomes the connection state that the tests check.
        dut.Connected = dut.Identify();
        // Dropping the requests made by Identify lets commands() start with whatever a test does
        // next.
        port->clearRecord();
    }

    // The commands sent since the last clearRecord, in order.
    QList<uint8_t> commands() const {
        // The command code is the third byte of each request, at index 2. Requests shorter than
        // three bytes are not expected here.
        QList<uint8_t> result;
        for (const QByteArray &request : port->requests())
            result << uint8_t(request.at(2));
        return result;
    }

    sim::SensorModel model;
    MemoryPort *port; // owned by the link
    SensorLink link;
    RecordingHost host;
    // Declared last so that it is built after the link and the host it uses, and destroyed before
    // them.
    TDUT dut;
};

// The address is the only thing that sets one factory sensor apart from another here, which lets a
// test see whether an apply moved it.
sim::SensorState factory(uint8_t address) {
    sim::SensorConfig config;
    config.address = address;
    return sim::FactoryState(config);
}

// A sensor set up for one tank: its own settings and a committed tare table.
sim::SensorState configured() {
    // The order test expects a write of every kind, and an apply sends nothing when the sensors
    // are equal. The settings below therefore have to differ from the factory ones, or the
    // matching command would disappear from that test.
    sim::SensorState state = factory(3);
    state.baud = 57600;
    state.output.outMode = 2;
    state.output.outInterval = 7;
    state.output.filterTime = 9;
    state.output.freqOutMax = 1500;
    state.output.pullUp = true;
    // Both columns rise from row to row. The round trip sends this table through a profile file,
    // whose reader refuses a volume or value that does not rise. The count of six and the last
    // volume of 300 are repeated in the table-read tests.
    const uint16_t rows[][2] = {{0, 40}, {50, 700}, {120, 1500}, {200, 2300}, {260, 3100}, {300, 3900}};
    state.tableRows = uint8_t(std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i)
        state.table[i] = {rows[i][0], rows[i][1]};
    return state;
}

// A failed read does not fail the test here but gives a default profile, so the trouble shows up
// in the caller's own checks.
SensorProfile profileOf(MemorySensor &sensor) {
    SensorSetup setup;
    if (ReadSensorSetup(sensor.dut, setup) != SensorOutcome::Done)
        return {};
    return ProfileOf(sensor.dut, setup.table);
}

// The setup is read afresh for each apply, because ApplyProfile needs the sensor's present values
// to work out what to change. A setup that cannot be read gives Failed, the same outcome as a
// refused write.
SensorOutcome apply(MemorySensor &sensor, const SensorProfile &profile, bool withAddress) {
    SensorSetup setup;
    if (ReadSensorSetup(sensor.dut, setup) != SensorOutcome::Done)
        return SensorOutcome::Failed;
    // The reads above are dropped from the record, so that commands() holds only what ApplyProfile
    // itself sends.
    sensor.port->clearRecord();
    return ApplyProfile(sensor.dut, profile, setup, withAddress);
}

// The newest change-log record of a type.
std::optional<LogRecord> newestOfType(const sim::SensorState &state, uint8_t type) {
    // The change count can be larger than the log can hold, so it is capped before it is used as
    // an index.
    const int records = std::min<int>(state.changeCount, int(sim::kLogCapacity));
    // The search goes from the highest index down, taking the last record as the newest. With
    // three records it tries 2, 1 and 0, and an empty log falls through to no value.
    for (int i = records - 1; i >= 0; --i) {
        const LogRecord record = DecodeLogRecord(state.log[std::size_t(i)].data());
        if (record.type == type)
            return record;
    }
    return std::nullopt;
}

} // namespace

class ProfileApplyTest : public QObject {
    Q_OBJECT

private slots:
    void roundTripMakesTheSensorsEqual() {
        MemorySensor source(configured());
        MemorySensor target(factory(5));
        QVERIFY(source.dut.Connected && target.dut.Connected);
        // The profile passes through its JSON text on the way, so a value lost or changed in the
        // file would show up as a difference between the two sensors.
        const auto profile = ProfileFromJson(ProfileToJson(profileOf(source)));
        QVERIFY2(profile, qPrintable(profile.error));

        QCOMPARE(apply(target, *profile, false), SensorOutcome::Done);

        const sim::SensorState &want = source.model.state();
        const sim::SensorState &got = target.model.state();
        QCOMPARE(got.baud, want.baud);
        QCOMPARE(got.output.outMode, want.output.outMode);
        QCOMPARE(got.output.outInterval, want.output.outInterval);
        QCOMPARE(got.output.filterTime, want.output.filterTime);
        QCOMPARE(got.output.freqOutMax, want.output.freqOutMax);
        QCOMPARE(got.output.pullUp, want.output.pullUp);
        QCOMPARE(got.tableRows, want.tableRows);
        // This compares the whole stored table and not just the first six rows, so the unused rows
        // have to match as well.
        QVERIFY(got.table == want.table);
        QCOMPARE(got.address, uint8_t(5)); // not asked for
        // The object went along with the speed change and still reaches the sensor.
        QCOMPARE(target.port->speed(), 57600u);
        QVERIFY(target.dut.Identify());
    }

    // The address is asked for here, so all eight kinds of write are due: address first, commit of
    // the table last.
    void passwordFirstThenTheWritesInOrder() {
        MemorySensor source(configured());
        MemorySensor target(factory(5));
        QCOMPARE(apply(target, profileOf(source), true), SensorOutcome::Done);
        QList<uint8_t> writes;
        // Other commands are left out, and neighbouring repeats of one write count once. A table
        // sent as several blocks of rows thus appears as a single CmdWriteTableRows, whatever the
        // size of a block.
        for (const uint8_t command : target.commands())
            if (kWriteCommands.contains(command) && (writes.isEmpty() || writes.last() != command))
                writes << command;
        // value(0) gives 0 for an empty list, so an apply that sent nothing fails the comparison
        // instead of reading out of range.
        QCOMPARE(target.commands().value(0), uint8_t(CmdCheckPassword));
        const QList<uint8_t> expected{CmdWriteAddress,          CmdWriteSpeed,   CmdWriteOutInterval,
                                      CmdWriteFilterAndFreqMax, CmdWriteOutMode, CmdWritePullUp,
                                      CmdWriteTableRows,        CmdCommitTable};
        QCOMPARE(writes, expected);
        QCOMPARE(target.model.state().address, uint8_t(3));
    }

    void settingsStampsReportTheProfile() {
        MemorySensor source(configured());
        MemorySensor target(factory(5));
        const SensorProfile profile = profileOf(source);
        QCOMPARE(apply(target, profile, false), SensorOutcome::Done);
        const auto stamp = newestOfType(target.model.state(), ChangeSettings);
        QVERIFY(stamp);
        const SettingsEdit &s = profile.settings;
        // The settings record packs speed code and output mode into one byte, followed by the
        // interval, the filter and the frequency maximum with its high byte first. For 1500, which
        // is 0x05DC, the last two bytes are 0x05 and 0xDC.
        const std::array<uint8_t, 5> expected{SettingsValueByte(SpeedCode(s.speed), s.outMode), s.outInterval,
                                              s.filterInterval, uint8_t(s.freqOutMax >> 8),
                                              uint8_t(s.freqOutMax)};
        QVERIFY(stamp->values == expected);
        // The pull-up and the table commit leave records of their own types, apart from the
        // settings record.
        QVERIFY(newestOfType(target.model.state(), ChangePullUp));
        QVERIFY(newestOfType(target.model.state(), ChangeTableCommitted));
    }

    // The simulated sensor does not accept this password, so the apply has to end as Refused, with
    // the host told once and the sensor unchanged.
    void refusedPasswordWritesNothing() {
        MemorySensor source(configured());
        MemorySensor target(factory(5));
        target.host.password = QStringLiteral("9999");
        // This has to be a copy. A reference would follow the model, and the comparisons below
        // would then check the state against itself.
        const sim::SensorState before = target.model.state();
        QCOMPARE(apply(target, profileOf(source), true), SensorOutcome::Refused);
        // The password check itself may appear among the commands; only the writes are ruled out.
        // On failure the message gives the command in hexadecimal.
        for (const uint8_t command : target.commands())
            QVERIFY2(!kWriteCommands.contains(command), qPrintable(QString::number(command, 16)));
        const sim::SensorState &after = target.model.state();
        QVERIFY(after.output == before.output);
        QVERIFY(after.staging == before.staging);
        QCOMPARE(after.baud, before.baud);
        QCOMPARE(after.changeCount, before.changeCount);
        QCOMPARE(target.host.refusedMarks, 1);
        QVERIFY(target.host.texts().contains(QStringLiteral("Неверный пароль для изменения настроек")));
    }

    // The profile comes from the same sensor, so even with the address asked for there is no
    // difference. The empty command list shows that the password is not checked either when there
    // is nothing to write.
    void anEqualSensorGetsNothing() {
        MemorySensor source(configured());
        const SensorProfile profile = profileOf(source);
        QCOMPARE(apply(source, profile, true), SensorOutcome::Nothing);
        QVERIFY(source.commands().isEmpty());
    }

    // The output mode comes in the middle of the write order. Pull-up and table follow it, so
    // their absence shows that the apply stops at the first refusal, and the factory sensor still
    // has no table rows.
    void aRefusedWriteStopsTheRest() {
        MemorySensor source(configured());
        MemorySensor target(factory(5));
        target.model.refuse(CmdWriteOutMode, 1);
        QCOMPARE(apply(target, profileOf(source), false), SensorOutcome::Failed);
        const QList<uint8_t> sent = target.commands();
        QVERIFY(sent.contains(CmdWriteOutMode));
        QVERIFY(!sent.contains(CmdWritePullUp));
        QVERIFY(!sent.contains(CmdWriteTableRows));
        QCOMPARE(target.model.state().tableRows, uint8_t(0));
    }

    void tableReadSkipsNothingAndReadsNoMore() {
        MemorySensor source(configured());
        SensorSetup setup;
        QCOMPARE(ReadSensorSetup(source.dut, setup), SensorOutcome::Done);
        QCOMPARE(setup.table.size(), 6);
        QCOMPARE(setup.table.last().Volume, uint16_t(300));
        // Six rows take two block reads. A third would mean that the reader went on past the count
        // the sensor reports.
        QCOMPARE(source.commands().count(CmdReadTableRows), 2);
    }

    // Rows within the sensor's count that come back empty make the read damaged: no rows are handed
    // on, and the status line names the row. Rows past the count in the last block are taken when
    // they hold a volume, as the tare page takes them.
    void tableReadOfRowsReturnedEmpty_data() {
        QTest::addColumn<int>("row"); // table row given the volume
        QTest::addColumn<int>("volume");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("rows");      // rows read when done
        QTest::addColumn<QString>("error"); // the status line when damaged
        const int damaged = int(SensorOutcome::Damaged);
        const int done = int(SensorOutcome::Done);
        // The row column counts from 0 and the message from 1, so index 1 is reported as row 2. A
        // volume of 60000 is the first that marks a row as empty.
        QTest::newRow("row 2 at 60000")
            << 1 << 60000 << damaged << 0
            << "Ошибка в полученных данных: датчик сообщает о таблице из 6 строк, "
               "но строка 2 пришла пустой (объём 60000 — метка пустой строки)";
        QTest::newRow("the last row at 65535")
            << 5 << 65535 << damaged << 0
            << "Ошибка в полученных данных: датчик сообщает о таблице из 6 строк, но строка 6 пришла "
               "пустой (объём 65535 — метка пустой строки)";
        // 59999 is the largest volume that still counts as a real one, so the same row is now
        // accepted.
        QTest::newRow("the last row at 59999") << 5 << 59999 << done << 6 << "";
        // Index 6 is the seventh row, one past the reported count of six. It arrives with the last
        // block and is kept because its volume is real, which makes seven rows.
        QTest::newRow("a row past the count") << 6 << 400 << done << 7 << "";
        QTest::newRow("an empty row past the count") << 6 << 60000 << done << 6 << "";
    }
    void tableReadOfRowsReturnedEmpty() {
        QFETCH(int, row);
        QFETCH(int, volume);
        QFETCH(int, outcome);
        QFETCH(int, rows);
        QFETCH(QString, error);
        sim::SensorState state = configured();
        state.table[std::size_t(row)].volume = uint16_t(volume);
        // A row past the six configured ones may still hold the empty mark in its value. Giving it
        // a real value leaves the volume as the only thing that decides whether the row is empty.
        if (state.table[std::size_t(row)].value == sim::kEmptyRowField)
            state.table[std::size_t(row)].value = 4000;
        MemorySensor source(state);
        SensorSetup setup;
        QCOMPARE(int(ReadSensorSetup(source.dut, setup)), outcome);
        QCOMPARE(setup.table.size(), qsizetype(rows));
        if (outcome == int(SensorOutcome::Done)) {
            // For the row that was left out, value(row) lies past the end of the list and gives a
            // default row, whose volume is 0.
            QCOMPARE(setup.table.value(row).Volume, row < rows ? uint16_t(volume) : uint16_t(0));
            return;
        }
        QVERIFY(!source.host.messages.isEmpty());
        // A damaged read must end with an error in the status line, and its text is compared in
        // full, row number and volume included.
        QCOMPARE(source.host.messages.last(), (QPair<int, QString>{StatError, error}));
    }
};

// These tests need an event loop at most and no windows, so the application object is created
// without a GUI.
QTEST_GUILESS_MAIN(ProfileApplyTest)
#include "tst_profile_apply.moc"
