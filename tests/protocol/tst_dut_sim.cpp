// The sensor object against the simulated sensor bus over a pseudo-terminal: what the sensor ends up
// holding after each kind of change, where the change stamps land, the whole-table and log
// transfers, the device search and the firmware transfer.

#include "RecordingHost.h"
#include "protocol/ChangeLogLoad.h"
#include "protocol/DeviceSearch.h"
#include "protocol/FirmwareUpdate.h"
#include "protocol/SensorLink.h"
#include "protocol/TDUT.h"
#include "serial/SerialLink.h"
#include "sim/PtyBus.h"
#include "tests/support/FirmwareImages.h"
#include "tests/support/ModelPort.h"
#include "tests/support/SimBus.h"

#include <QTest>

#include <memory>

using namespace orsa;
using orsa::sim::PtyBus;
using orsa::sim::SensorConfig;
using orsa::sim::SensorModel;
using orsa::sim::SensorState;

namespace {

// All four bytes differ, so a swapped byte order in a stamp would show up in the comparisons.
constexpr uint32_t kPcId = 0xA1B2C3D4;

// The newest record of the sensor's change log.
orsa::sim::LogRecord newestRecord(const SensorState &state) {
    // The count is one ahead of the newest slot: count 5 gives slot 4. Adding the capacity before
    // taking one off keeps the dividend from going below zero, so count 0 lands on the last slot.
    return state.log[(state.changeCount + orsa::sim::kLogCapacity - 1) % orsa::sim::kLogCapacity];
}

// The change itself starts at byte 10 of a record, with its code first and the new values after
// it. QByteArray copies the bytes here, so the result stays valid when the record was a temporary.
// The caller must keep 10 + count within the record.
QByteArray changeBytes(const orsa::sim::LogRecord &record, int count) {
    return QByteArray(reinterpret_cast<const char *>(record.data() + 10), count);
}

// A firmware file of blocks blocks with a correct trailer.
QByteArray firmwareFile(int blocks) {
    return orsa::testing::patternFirmwareFile(blocks, 13, 1);
}

} // namespace

// Tests put sensors on a simulated bus, act through m_dut and then look into the sensor's model,
// so a result is judged by what the sensor holds and not just by what the object believes. The
// link lives through all the tests, while the object, the host and the bus are renewed.
class DutSimTest : public QObject {
    Q_OBJECT

private:
    // Null until a test calls startBus, and again after cleanup; the missing port test runs
    // without a bus.
    std::unique_ptr<PtyBus> m_bus;
    SensorLink m_link{std::make_unique<SerialLink>()};
    RecordingHost m_host;
    // Built from m_link, so it has to stay declared after it: members are initialised in the order
    // of declaration.
    TDUT m_dut{m_link};

    // Each pair is an address and a speed, in that order.
    void startBus(const QList<QPair<int, int>> &sensors) {
        QList<SensorConfig> configs;
        for (const auto &sensor : sensors)
            configs.append(testing::sensorAt(uint8_t(sensor.first), uint32_t(sensor.second)));
        m_bus = testing::startSimBus(configs);
        QVERIFY(m_bus);
    }
    // Connects the object to the sensor at address and speed.
    void connectTo(int address, int speed) {
        QVERIFY(testing::openOnBus(m_link.port(), *m_bus, uint32_t(speed)));
        // Address and speed go in before Identify, which is the first exchange with the sensor.
        // Connected is set by hand, and only after the sensor has answered.
        m_dut.Address = uint8_t(address);
        m_dut.Speed = uint32_t(speed);
        QVERIFY(m_dut.Identify());
        m_dut.Connected = true;
    }
    // Returns a copy taken inside the callback, so a state read before an action can be compared
    // with one read after it. The model is read directly, without a request on the line, and
    // faults set on the bus do not affect it. An unknown address gives a warning and a default
    // state.
    SensorState sensorState(int address) {
        SensorState state;
        const bool found = m_bus->withSensor(uint8_t(address), [&](SensorModel &s) { state = s.state(); });
        if (!found)
            qWarning("no sensor at address %d", address);
        return state;
    }

private slots:
    void init() {
        // A fresh object drops the address, speed and table left by the test before. Its PC id and
        // host have to be set again after this assignment.
        m_dut = TDUT(m_link);
        m_dut.PcId = kPcId;
        // A search opens the port itself, with the timing the link holds.
        m_link.port().setTiming(testing::patientTiming());
        m_host = RecordingHost{};
        m_dut.setHost(&m_host);
    }
    // Qt Test runs this after each test function and each data row, also when one has failed. The
    // port is closed while the pseudo-terminal still exists, and the bus goes after it.
    void cleanup() {
        if (m_link.port().isOpen())
            m_link.port().close();
        m_bus.reset();
    }

    void speedChangeMovesPortAndStamp() {
        startBus({{3, 19200}});
        connectTo(3, 19200);
        // The factory log need not be empty, so the test counts from here: one change must add
        // exactly one record.
        const uint16_t changes = sensorState(3).changeCount;
        // The values come from the host's edited settings and are all different, so each can be
        // told apart in the stamp.
        m_host.settings = SettingsEdit{
            .speed = 57600, .outInterval = 2, .filterInterval = 3, .freqOutMax = 2000, .outMode = 1};
        QVERIFY(m_dut.WriteSpeed(57600));
        const SensorState state = sensorState(3);
        QCOMPARE(state.baud, 57600u);
        QCOMPARE(m_dut.Speed, 57600u);
        QCOMPARE(int(state.changeCount), changes + 1);
        // After the code 07 the stamp carries the edited settings along with the speed: 02 and 03
        // are the two intervals, and 07D0 is 2000 with the high byte first.
        QCOMPARE(changeBytes(newestRecord(state), 6), QByteArray::fromHex("0761020307D0"));
        QVERIFY(m_dut.Identify()); // the object talks at the new speed
        QVERIFY(m_host.messages.isEmpty());
    }

    void addressChangeIsStampedAtTheNewAddress() {
        startBus({{3, 19200}});
        connectTo(3, 19200);
        QVERIFY(m_dut.WriteAddress(7));
        // The model is looked up at 7 because it no longer answers to 3. The record found there
        // shows that the stamp was sent after the move, to the new address.
        const SensorState state = sensorState(7);
        QCOMPARE(int(state.address), 7);
        const auto record = newestRecord(state);
        QCOMPARE(changeBytes(record, 2), QByteArray::fromHex("0107"));
        // The PC id takes bytes 6 to 9, high byte first, just ahead of the change bytes at 10.
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(record.data() + 6), 4),
                 QByteArray::fromHex("A1B2C3D4"));
    }

    void factoryResetReturnsTo19200() {
        // The start speed differs from 19200, otherwise a reset that left the speed alone would
        // pass.
        startBus({{3, 115200}});
        connectTo(3, 115200);
        QVERIFY(m_dut.FactoryReset());
        QCOMPARE(m_dut.Speed, 19200u);
        const SensorState state = sensorState(3);
        QCOMPARE(state.baud, 19200u);
        QCOMPARE(changeBytes(newestRecord(state), 1), QByteArray::fromHex("10"));
        // An answer here proves that the port has followed the sensor to 19200 too.
        QVERIFY(m_dut.Identify());
    }

    void wrongPasswordChangesNothing() {
        startBus({{3, 19200}});
        connectTo(3, 19200);
        m_host.password = QStringLiteral("9999");
        const SensorState before = sensorState(3);
        QVERIFY(!m_dut.WriteOutMode(2));
        QVERIFY(!m_dut.Calibrate(CalibReset));
        QVERIFY(!m_dut.ClearTable());
        const SensorState after = sensorState(3);
        QCOMPARE(after.output, before.output);
        QCOMPARE(int(after.calibState), int(before.calibState));
        QCOMPARE(after.changeCount, before.changeCount);
        // Each of the three refused calls leaves its own mark, 1 + 1 + 1 = 3.
        QCOMPARE(m_host.refusedMarks, 3);
    }

    // A damaged reply to the password check says nothing of the password: it is not marked as wrong.
    // Silence still ends in the refusal's message.
    void passwordCheckReplyFaults_data() {
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("marks");
        QTest::newRow("bad checksum") << int(orsa::sim::FaultKind::BadChecksum)
                                      << "Ответ на проверку пароля пришёл с ошибкой, пароль не проверен" << 0;
        QTest::newRow("stale bytes") << int(orsa::sim::FaultKind::Stale)
                                     << "Ответ на проверку пароля пришёл с ошибкой, пароль не проверен" << 0;
        QTest::newRow("silence") << int(orsa::sim::FaultKind::Silence)
                                 << "Неверный пароль для изменения настроек" << 1;
    }
    void passwordCheckReplyFaults() {
        QFETCH(int, fault);
        QFETCH(QString, text);
        QFETCH(int, marks);
        startBus({{3, 19200}});
        connectTo(3, 19200);
        orsa::sim::FaultSpec spec;
        spec.kind = orsa::sim::FaultKind(fault);
        // The fault is tied to the password check and set after connecting, so Identify gets a
        // good reply and only the check is disturbed.
        spec.command = 0xAA;
        m_bus->setFault(spec);
        const SensorState before = sensorState(3);
        QVERIFY(!m_dut.WriteOutMode(2));
        QCOMPARE(m_host.texts(), QStringList{text});
        QCOMPARE(m_host.refusedMarks, marks);
        // The write must not go out when the check has not succeeded, whatever the reason.
        QCOMPARE(sensorState(3).output, before.output);
    }

    void sensorRefusalIsSilent_data() {
        QTest::addColumn<int>("command");
        QTest::newRow("out mode") << 0x17;
        QTest::newRow("use table") << 0xBA;
    }
    void sensorRefusalIsSilent() {
        QFETCH(int, command);
        startBus({{3, 19200}});
        connectTo(3, 19200);
        // The sensor answers with a refusal here, which is not the same as silence: the call
        // returns false but the host gets no message.
        m_bus->withSensor(3, [&](SensorModel &s) { s.refuse(uint8_t(command), 1); });
        const uint16_t changes = sensorState(3).changeCount;
        // The row's command picks the method that sends it: 0x17 belongs to the output mode and
        // 0xBA to the table switch.
        QVERIFY(command == 0x17 ? !m_dut.WriteOutMode(1) : !m_dut.WriteUseTable(true));
        QVERIFY(m_host.messages.isEmpty());
        QCOMPARE(sensorState(3).changeCount, changes);
    }

    void silentSensorIsADataError() {
        startBus({{3, 19200}});
        connectTo(3, 19200);
        // 0xB3 is the request behind ReadDeltaStab. Unlike a refusal, a missing reply is reported
        // to the host.
        m_bus->withSensor(3, [](SensorModel &s) { s.ignore(0xB3); });
        QVERIFY(!m_dut.ReadDeltaStab());
        QCOMPARE(m_host.texts(), QStringList{QStringLiteral("Ошибка в полученных данных")});
    }

    void tableRoundTrip() {
        startBus({{3, 19200}});
        connectTo(3, 19200);
        // 0xFFFF marks a row as empty, so rows past the five real ones must not keep other values.
        for (TableRow &row : m_dut.Table)
            row = TableRow{0xFFFF, 0xFFFF};
        // Row i gets volume 100 * (i + 1) and value 500 + 700 * i, so row 4 holds 500 and 3300,
        // the numbers checked after reading back.
        for (int i = 0; i < 5; ++i)
            m_dut.Table[std::size_t(i)] = TableRow{uint16_t(100 * (i + 1)), uint16_t(500 + 700 * i)};
        // The argument is the first row of a group; the fifth filled row, number 4, goes with the
        // second group.
        QVERIFY(m_dut.WriteTableRows(0));
        QVERIFY(m_dut.WriteTableRows(4));
        QCOMPARE(int(sensorState(3).tableRows), 0); // rows take effect only with the commit
        QVERIFY(m_dut.CommitTable(5));
        const SensorState state = sensorState(3);
        QCOMPARE(int(state.tableRows), 5);
        QCOMPARE(changeBytes(newestRecord(state), 1), QByteArray::fromHex("09"));

        // Wiping the local table makes sure that the values checked below came from the sensor.
        m_dut.Table.fill(TableRow{});
        QVERIFY(m_dut.ReadCalibState());
        QCOMPARE(int(m_dut.TableRows), 5);
        QVERIFY(m_dut.ReadTableRows(0));
        QVERIFY(m_dut.ReadTableRows(4));
        QCOMPARE(int(m_dut.Table[4].Volume), 500);
        QCOMPARE(int(m_dut.Table[4].Value), 3300);
        QVERIFY(m_dut.Table[5].Volume >= kEmptyRowVolume);
        // 124 is still accepted as a starting row, 125 is refused.
        QVERIFY(m_dut.ReadTableRows(124));
        QVERIFY(!m_dut.ReadTableRows(125));

        QVERIFY(m_dut.ClearTable());
        QCOMPARE(int(sensorState(3).tableRows), 0);
    }

    void changeLogLoad() {
        startBus({{3, 19200}});
        connectTo(3, 19200);
        // Gives the log a known newest record, which the last line is checked against.
        QVERIFY(m_dut.WritePullUp(true));
        QStringList lines;
        const SensorOutcome result = LoadChangeLog(
            m_dut, [&](const QString &line) { lines << line; }, {}, QLocale::c());
        QCOMPARE(result, SensorOutcome::Done);
        const SensorState state = sensorState(3);
        // Nine heading lines come before the records, then one line per change while the ring has
        // not wrapped.
        QCOMPARE(lines.size(), 9 + int(state.changeCount));
        QVERIFY(lines[5].endsWith(QString::number(state.changeCount)));
        QVERIFY(lines.last().startsWith(QStringLiteral(" %1").arg(state.changeCount)));
        QVERIFY(lines.last().contains(QStringLiteral("  A1B2C3D4  Подтяжка частотного выхода: вкл")));
    }

    // The load of a ring that has wrapped: 256 records, each a request of its own, so the sensor's
    // model answers on a port in memory rather than over the line.
    void changeLogOfAWrappedRing() {
        SensorState state = orsa::sim::FactoryState(testing::sensorAt(3, 19200));
        // 300 changes are more than the 256 slots, so the count can no longer serve as the number
        // of records to load.
        state.changeCount = 300;
        for (std::size_t i = 0; i < state.log.size(); ++i) {
            state.log[i].fill(0);
            state.log[i][1] = 1;
            state.log[i][2] = 1;
            // Code 01 is the address change and the byte after it the new address, so the slot
            // number is printed at the end of the record's line.
            state.log[i][10] = 1;
            state.log[i][11] = uint8_t(i); // the address value tells the index
        }
        SensorModel model(state);
        // The link below takes ownership; the bare pointer is kept to read the requests afterwards
        // and must not be deleted here. The model is declared before the link and so outlives the
        // port that answers from it.
        auto *port = new MemoryPort;
        testing::answerWithModel(*port, model);
        SensorLink link{std::unique_ptr<PortAccess>(port)};
        QCOMPARE(port->open(QStringLiteral("memory"), 19200), uint8_t{0});
        TDUT dut(link);
        dut.setHost(&m_host);
        dut.PcId = kPcId;
        dut.Address = 3;
        dut.Speed = 19200;
        QVERIFY(dut.Identify());
        dut.Connected = true;
        QStringList lines;
        QCOMPARE(LoadChangeLog(dut, [&](const QString &line) { lines << line; }), SensorOutcome::Done);
        QCOMPARE(lines.size(), 9 + 256);
        // The expected order runs from slot 45 to 255, which is 210 lines further on, then from 0
        // to 44: 211 + 45 = 256 lines.
        QVERIFY(lines[9].endsWith(QStringLiteral(": 45")));
        QVERIFY(lines[9 + 210].endsWith(QStringLiteral(": 255")));
        QVERIFY(lines[9 + 211].endsWith(QStringLiteral(": 0")));
        QVERIFY(lines.last().endsWith(QStringLiteral(": 44")));
        // One summary and every record of the ring, each asked once.
        QCOMPARE(port->requests().size(), 1 + 1 + 256);
    }

    void changeLogStopsAtAFailedRecord() {
        startBus({{3, 19200}});
        connectTo(3, 19200);
        // 0x9A asks for a single record. The summary is still answered, so the nine heading lines
        // arrive before the load stops.
        m_bus->withSensor(3, [](SensorModel &s) { s.ignore(0x9A); });
        QStringList lines;
        QCOMPARE(LoadChangeLog(m_dut, [&](const QString &line) { lines << line; }), SensorOutcome::Partial);
        QCOMPARE(lines.size(), 9);
    }

    void broadcastSearchFindsTheSensor() {
        startBus({{7, 19200}});
        int steps = 0;
        QList<int> numbers;
        // The port is not opened first, as the search does that itself. The callbacks are filled
        // by position: after each step, on a found sensor, the check for aborting, and one left
        // empty.
        const SearchOutcome outcome =
            SearchSensors(m_dut, testing::portPath(*m_bus), 255, 255,
                          {[&] { ++steps; }, [&](const SearchResult &, int n) { numbers << n; }, {}, {}});
        QVERIFY(!outcome.portFailed);
        // One broadcast request for each of five speeds. The result carries the sensor's own
        // address, 7, and not the 255 that was asked.
        QCOMPARE(steps, 5);
        QCOMPARE(outcome.results.size(), 1);
        QCOMPARE(int(outcome.results[0].address), 7);
        QCOMPARE(outcome.results[0].speed, 19200u);
        QCOMPARE(numbers, QList<int>{1});
    }

    // Nothing found: the outcome tells a bus where replies came damaged from a silent one.
    void searchCountsFaultyReplies_data() {
        QTest::addColumn<int>("fault");
        QTest::addColumn<bool>("faulty");
        QTest::newRow("stale bytes before every reply") << int(orsa::sim::FaultKind::Stale) << true;
        QTest::newRow("every reply's checksum wrong") << int(orsa::sim::FaultKind::BadChecksum) << true;
        QTest::newRow("silence") << int(orsa::sim::FaultKind::Silence) << false;
    }
    void searchCountsFaultyReplies() {
        QFETCH(int, fault);
        QFETCH(bool, faulty);
        startBus({{7, 19200}});
        orsa::sim::FaultSpec spec;
        spec.kind = orsa::sim::FaultKind(fault);
        m_bus->setFault(spec);
        // The range includes address 7, so the sensor is asked at its own address and speed, and
        // the list stays empty only because of the fault.
        const SearchOutcome outcome = SearchSensors(m_dut, testing::portPath(*m_bus), 6, 7);
        QVERIFY(outcome.results.isEmpty());
        QCOMPARE(outcome.faultyReplies > 0, faulty);
    }

    // Shares the rows of the search test, so a row added there has to hold for Identify as well.
    void identifyFailureTellsFaultFromSilence_data() { searchCountsFaultyReplies_data(); }
    void identifyFailureTellsFaultFromSilence() {
        QFETCH(int, fault);
        QFETCH(bool, faulty);
        startBus({{7, 19200}});
        // Connecting comes before the fault, because connectTo needs a good reply to its own
        // Identify.
        connectTo(7, 19200);
        orsa::sim::FaultSpec spec;
        spec.kind = orsa::sim::FaultKind(fault);
        m_bus->setFault(spec);
        QVERIFY(!m_dut.Identify());
        QCOMPARE(m_dut.ReplyArrived(), faulty);
        QCOMPARE(m_dut.NoValidReplyText(), faulty
                                               ? QStringLiteral("Датчик ответил, но ответ пришёл с ошибкой")
                                               : QStringLiteral("Датчик не ответил"));
    }

    void rangeSearchListsEverySpeedItAnswersAt() {
        // The sensor at 9 lies outside the range 3 to 5, so two of the three are found.
        startBus({{3, 9600}, {4, 115200}, {9, 19200}});
        const SearchOutcome outcome = SearchSensors(m_dut, testing::portPath(*m_bus), 3, 5);
        QCOMPARE(outcome.results.size(), 2);
        QCOMPARE(outcome.results[0].speed, 9600u);
        QCOMPARE(int(outcome.results[1].address), 4);
        // Three addresses at five speeds each: 3 * 5 = 15.
        QCOMPARE(SearchRequestCount(3, 5), 15);
    }

    void searchStopsAtEightAndOnAbort() {
        // Nine sensors answer, one more than the result list takes, so the limit ends the search
        // and not the end of the range.
        startBus({{1, 19200},
                  {2, 19200},
                  {3, 19200},
                  {4, 19200},
                  {5, 19200},
                  {6, 19200},
                  {7, 19200},
                  {8, 19200},
                  {9, 19200}});
        const QString port = testing::portPath(*m_bus);
        QCOMPARE(SearchSensors(m_dut, port, 1, 9).results.size(), kMaxSearchResults);
        int asked = 0;
        // The abort check turns true after the second step, and a count still at 2 shows that no
        // third request followed.
        const SearchOutcome aborted =
            SearchSensors(m_dut, port, 1, 9, {[&] { ++asked; }, {}, [&] { return asked == 2; }, {}});
        QVERIFY(aborted.aborted);
        QCOMPARE(asked, 2);
    }

    void searchOnAMissingPort() {
        const SearchOutcome outcome = SearchSensors(m_dut, QStringLiteral("/nonexistent/orsa"), 255, 255);
        QVERIFY(outcome.portFailed);
        // A failed search must not leave the shared link open for the next user.
        QVERIFY(!m_link.port().isOpen());
    }

    void firmwareTransfer() {
        startBus({{3, 115200}});
        connectTo(3, 115200);
        const auto load = LoadFirmwareFile(firmwareFile(65));
        QVERIFY(load.ok);
        int last = 0;
        const FirmwareUpdateOutcome outcome = UpdateFirmware(m_dut, load.value, [&](int done, int total) {
            // The file has 65 blocks, but the progress counts to 64.
            QCOMPARE(total, 64);
            last = done;
        });
        QCOMPARE(outcome.result, FirmwareUpdateResult::Done);
        QCOMPARE(last, 64);
        const SensorState state = sensorState(3);
        // The complete image alone is not enough: the sensor must also have left its bootloader.
        QVERIFY(state.boot.imageComplete);
        QVERIFY(!state.boot.active);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(state.boot.image.data()),
                            qsizetype(state.boot.image.size())),
                 load.value.data);
    }

    void firmwareBlockRefused() {
        startBus({{3, 115200}});
        connectTo(3, 115200);
        // 0x41 carries a block. The bootloader still starts, and the failure names the first
        // block, counted from 0.
        m_bus->withSensor(3, [](SensorModel &s) { s.refuse(0x41, 1); });
        const FirmwareUpdateOutcome outcome = UpdateFirmware(m_dut, LoadFirmwareFile(firmwareFile(65)).value);
        QCOMPARE(outcome.result, FirmwareUpdateResult::BlockFailed);
        QCOMPARE(outcome.failedBlock, 0);
    }

    void firmwareWithoutBootloader() {
        startBus({{3, 115200}});
        connectTo(3, 115200);
        // 0x40 starts the bootloader. Its silence is told apart from a failed block.
        m_bus->withSensor(3, [](SensorModel &s) { s.ignore(0x40); });
        QCOMPARE(UpdateFirmware(m_dut, LoadFirmwareFile(firmwareFile(65)).value).result,
                 FirmwareUpdateResult::NoBootloader);
        // One frame for the Identify in connectTo plus the start attempts, so no block was sent to
        // a sensor that never entered the bootloader.
        QCOMPARE(m_bus->framesSeen(), uint64_t{1 + kBootStartAttempts});
    }
};

// Runs the tests with a QCoreApplication and needs no display. The moc output is included below
// because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(DutSimTest)
#include "tst_dut_sim.moc"
