// The simulator's pure parts: request framing, fault shapes, the demo fill, options and control.

#include "SimTestUtil.h"
#include "sim/Faults.h"
#include "sim/FillProfile.h"
#include "sim/PtyPort.h"
#include "sim/RequestFraming.h"
#include "sim/SimControl.h"
#include "sim/SimOptions.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace orsa::sim;

namespace {

// QByteArray::fromHex skips characters that aren't hex digits, so spaced and unspaced text both
// work.
Bytes FromHex(const QByteArray &hex) {
    return simtest::FromQt(QByteArray::fromHex(hex));
}

QByteArray ToHex(const Bytes &bytes) {
    return simtest::ToQt(bytes).toHex(' ');
}

// A stamp frame with a correct checksum and the given change bytes.
QByteArray StampHex(const QByteArray &change) {
    // The spaces go so that one byte is two characters, which the left() calls in framing_data
    // count on.
    return ToHex(simtest::StampRequest(1, FromHex(change))).replace(' ', "");
}

QJsonObject Json(const std::string &text) {
    return QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
}

} // namespace

class TestSimLogic : public QObject {
    Q_OBJECT
private slots:
    void baudFromSpeed_data();
    void baudFromSpeed();
    void framing_data();
    void framing();
    void faultShapes_data();
    void faultShapes();
    void collision();
    void wireTime();
    void fill_data();
    void fill();
    void options_data();
    void options();
    void control_data();
    void control();
    void stateJson();
    void tableFromControl();
    void faultFromControl();
};

// The "length" column is what the caller takes off the front: the whole request for Frame, the
// bytes to throw away for Garbage, 0 for NeedMore.
void TestSimLogic::framing_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("gap");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("length");
    const QByteArray identify = ToHex(simtest::Request(1, 0x93)).replace(' ', "");
    const QByteArray block = ToHex(simtest::Request(1, 0x41, Bytes(66, 0))).replace(' ', "");
    QTest::newRow("nothing") << QByteArray() << false << int(FrameScan::NeedMore) << 0;
    QTest::newRow("whole request") << identify << false << int(FrameScan::Frame) << 4;
    QTest::newRow("request and more") << identify + identify << false << int(FrameScan::Frame) << 4;
    QTest::newRow("half a request") << identify.left(4) << false << int(FrameScan::NeedMore) << 0;
    // Two of four bytes have arrived. While the line is busy the rest may follow; once it is quiet
    // they can't be completed and both are dropped.
    QTest::newRow("half a request, line quiet") << identify.left(4) << true << int(FrameScan::Garbage) << 2;
    QTest::newRow("noise in front") << "00" + identify << false << int(FrameScan::Garbage) << 1;
    // Only the prefix is dropped, not all three bytes, since a real request may begin right behind
    // it.
    QTest::newRow("prefix and unknown command")
        << QByteArray("310150") << false << int(FrameScan::Garbage) << 1;
    // 60 digits are 30 bytes of the block's 70 (66 of payload and 4 around them).
    QTest::newRow("long block, part") << block.left(60) << false << int(FrameScan::NeedMore) << 0;
    QTest::newRow("long block") << block << false << int(FrameScan::Frame) << 70;
    // Framing goes by length alone; the checksum isn't judged here.
    QTest::newRow("wrong checksum still frames")
        << QByteArray("31019300") << false << int(FrameScan::Frame) << 4;
    // 26 digits are 13 bytes: start, address, command and the 10 stamp bytes. The type, which
    // decides the length, would be the 14th.
    QTest::newRow("stamp before its type")
        << StampHex("0C01").left(26) << false << int(FrameScan::NeedMore) << 0;
    QTest::newRow("stamp type 12") << StampHex("0C01") << false << int(FrameScan::Frame) << 16;
    QTest::newRow("stamp type 7") << StampHex("0721050A03E8") << false << int(FrameScan::Frame) << 20;
    // A stamp takes 14 bytes plus its change bytes: one here gives 15, two for type 12 give 16,
    // six for type 7 give 20. The request behind it stays in the buffer.
    QTest::newRow("stamp type 2") << StampHex("02") + identify << false << int(FrameScan::Frame) << 15;
    // The length of an unknown type can't be told from its bytes, so 17 bytes aren't taken for a
    // whole frame until the line goes quiet.
    QTest::newRow("stamp unknown type, line busy")
        << StampHex("0A0102") << false << int(FrameScan::NeedMore) << 0;
    QTest::newRow("stamp unknown type, line quiet")
        << StampHex("0A0102") << true << int(FrameScan::Frame) << 17;
    // At 20 bytes, the longest stamp, an unknown type is taken without waiting for a quiet line.
    QTest::newRow("stamp unknown type, longest")
        << StampHex("0A0102030405") << false << int(FrameScan::Frame) << 20;
}

void TestSimLogic::framing() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, gap);
    const Bytes data = FromHex(bytes);
    const FrameScan scan = ScanRequest(data.data(), data.size(), gap);
    QTEST(int(scan.kind), "kind");
    QTEST(int(scan.length), "length");
}

void TestSimLogic::faultShapes_data() {
    QTest::addColumn<QString>("spec");
    QTest::addColumn<QStringList>("chunks"); // "GAP:HEX"
    QTest::newRow("none") << "off" << QStringList{"0:3e 01 93 00"};
    QTest::newRow("silence") << "silence" << QStringList{};
    QTest::newRow("bad checksum") << "badcrc" << QStringList{"0:3e 01 93 5a"};
    // Without "at" the 4 bytes are cut at half, 2 and 2; the gap is counted before the second
    // chunk.
    QTest::newRow("split in half") << "split gap=40" << QStringList{"0:3e 01", "40:93 00"};
    QTest::newRow("split after 1 byte") << "split gap=10 at=1" << QStringList{"0:3e", "10:01 93 00"};
    // A point past the end is pulled back to 3, so that the second chunk still has a byte and the
    // gap shows.
    QTest::newRow("split point beyond the end") << "split gap=10 at=9" << QStringList{"0:3e 01 93", "10:00"};
    // Without given bytes the last 4 of the previous reply's 5 are repeated, in the same chunk as
    // the reply.
    QTest::newRow("stale tail of the previous reply") << "stale" << QStringList{"0:aa bb cc dd 3e 01 93 00"};
    QTest::newRow("stale bytes given") << "stale bytes=0102" << QStringList{"0:01 02 3e 01 93 00"};
}

void TestSimLogic::faultShapes() {
    QFETCH(QString, spec);
    QFETCH(QStringList, chunks);
    FaultSpec fault;
    std::string error;
    QVERIFY(ParseFaultSpec(SplitWords(spec.toStdString()), fault, error));
    const std::vector<WireChunk> shaped = ShapeReply(FromHex("3e019300"), fault, FromHex("11aabbccdd"));
    QStringList actual;
    for (const WireChunk &chunk : shaped)
        actual << QString::number(chunk.gapBeforeMs) + ":" + QString::fromLatin1(ToHex(chunk.bytes));
    QCOMPARE(actual, chunks);
}

void TestSimLogic::collision() {
    // Bytes are combined with AND, as when a zero wins on a shared line: 01 & 02 = 00 and f0 & 0f
    // = 00. The longer reply's last byte has no partner and passes as it is.
    QCOMPARE(ToHex(MergeCollision({FromHex("3e01f0"), FromHex("3e020f11")})), QByteArray("3e 00 00 11"));
    QCOMPARE(ToHex(MergeCollision({FromHex("3e01")})), QByteArray("3e 01"));
}

void TestSimLogic::wireTime() {
    // A byte takes 10 bits on the line: 960 bits at 9600 baud are 100 ms.
    QCOMPARE(WireTimeMs(96, 9600), 100.0);
    QCOMPARE(WireTimeMs(5, 19200), 50.0 / 19.2);
    // A speed of 0 gives no time instead of a division by zero.
    QCOMPARE(WireTimeMs(5, 0), 0.0);
}

void TestSimLogic::fill_data() {
    QTest::addColumn<double>("elapsed");
    QTest::addColumn<uint>("freq");
    QTest::addColumn<bool>("stable");
    // 40 s from 100000 to 80000 Hz: 10 steps of 2000 Hz, 4 s each, the last second of each pouring.
    QTest::newRow("start") << 0.0 << 100000u << true;
    QTest::newRow("holding the first level") << 2.9 << 100000u << true;
    // Half a second into the pour from 3 to 4 s: half of the 2000 Hz is gone.
    QTest::newRow("pouring") << 3.5 << 99000u << false;
    QTest::newRow("second level") << 4.0 << 98000u << true;
    // Step 5, counted from 0, begins at 20 s: 100000 - 5 * 2000.
    QTest::newRow("middle") << 20.5 << 90000u << true;
    // The tenth step starts at 36 s from 82000 Hz and pours from 39 s, so half of it leaves 81000.
    QTest::newRow("last pour") << 39.5 << 81000u << false;
    QTest::newRow("full") << 40.0 << 80000u << true;
    // The fill stops at the end value and doesn't start over.
    QTest::newRow("after the fill") << 500.0 << 80000u << true;
}

void TestSimLogic::fill() {
    QFETCH(double, elapsed);
    const FillPoint point = FillAt(elapsed, 40, 100000, 80000);
    QTEST(uint(point.freq), "freq");
    QTEST(point.stable, "stable");
}

// Errors are compared by their beginning only. Accepted sensors are written as address:speed, with
// the delay added where one was given.
void TestSimLogic::options_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("error"); // empty: accepted
    QTest::addColumn<QString>("sensors");
    QTest::newRow("defaults") << QStringList{} << ""
                              << "1:19200";
    // Both spellings of an option work, and naming a sensor replaces the default one.
    QTest::newRow("two sensors") << QStringList{"--sensor", "3:19200", "--sensor=5:9600"} << ""
                                 << "3:19200 5:9600";
    QTest::newRow("address only") << QStringList{"--sensor", "7"} << ""
                                  << "7:19200";
    // A delay of 0 is a setting of its own; a negative value marks one not given.
    QTest::newRow("own reply delays") << QStringList{"--sensor", "3:19200:40", "--sensor", "5:9600:0"} << ""
                                      << "3:19200:40 5:9600:0";
    QTest::newRow("bad delay") << QStringList{"--sensor", "3:19200:x"} << "bad reply delay in 3:19200:x"
                               << "";
    QTest::newRow("delay too long") << QStringList{"--sensor", "3:19200:10001"}
                                    << "bad reply delay in 3:19200:10001"
                                    << "";
    QTest::newRow("bad speed") << QStringList{"--sensor", "3:12345"} << "bad line speed in 3:12345"
                               << "";
    // 255 is the address that calls all sensors, so none may have it.
    QTest::newRow("bad address") << QStringList{"--sensor", "255:9600"} << "bad sensor address in 255:9600"
                                 << "";
    QTest::newRow("short password") << QStringList{"--password", "123"} << "--password needs exactly 4 bytes"
                                    << "";
    QTest::newRow("missing value") << QStringList{"--link"} << "--link needs a value"
                                   << "";
    QTest::newRow("unknown option") << QStringList{"--frobnicate", "1"} << "unknown option --frobnicate"
                                    << "";
    QTest::newRow("bad fault") << QStringList{"--fault", "melt"} << "unknown fault"
                               << "";
    QTest::newRow("one reply in 20 spoilt") << QStringList{"--fault", "badcrc rate=1/20 seed=3"} << ""
                                            << "1:19200";
    QTest::newRow("rate not one in N")
        << QStringList{"--fault", "badcrc rate=20"} << "bad fault argument rate=20"
        << "";
    // -1 is taken as the option's value and refused as such, not read as another option.
    QTest::newRow("bad turnaround") << QStringList{"--turnaround", "-1"} << "bad --turnaround -1"
                                    << "";
    // --bootloader takes no value, so the option behind it has to be parsed as one. The fault is
    // written with commas here and with blanks above; both forms are split alike.
    QTest::newRow("everything") << QStringList{"--link",   "/tmp/x",  "--password",   "abcd",
                                               "--master", "9999",    "--bootloader", "--reply-delay",
                                               "0",        "--fill",  "60",           "--broadcast",
                                               "first",    "--fault", "split,gap=10", "--turnaround",
                                               "30"}
                                << ""
                                << "1:19200";
}

void TestSimLogic::options() {
    QFETCH(QStringList, args);
    QFETCH(QString, error);
    std::vector<std::string> arguments;
    for (const QString &arg : args)
        arguments.push_back(arg.toStdString());
    SimOptions options;
    const auto result = ParseSimOptions(arguments, options);
    // With an empty expected error this compares two empty strings and passes whatever came back;
    // the next line is what holds accepted rows to having no error.
    QCOMPARE(QString::fromStdString(result.value_or("")).left(error.size()), error);
    QCOMPARE(result.has_value(), !error.isEmpty());
    if (result)
        return;
    QStringList sensors;
    for (const SimSensor &sensor : options.sensors) {
        QString text = QString("%1:%2").arg(sensor.config.address).arg(sensor.config.baud);
        if (sensor.replyDelayMs >= 0)
            text += QString(":%1").arg(sensor.replyDelayMs);
        sensors << text;
    }
    QTEST(sensors.join(' '), "sensors");
    if (QByteArray(QTest::currentDataTag()) == "everything") {
        QCOMPARE(options.linkPath, std::string("/tmp/x"));
        QCOMPARE(options.sensors[0].config.password, std::string("abcd"));
        QCOMPARE(options.sensors[0].config.masterPassword, std::string("9999"));
        QVERIFY(options.sensors[0].config.bootloader);
        QCOMPARE(options.replyDelayMs, 0);
        QCOMPARE(options.turnaroundMs, 30);
        QCOMPARE(options.fillSeconds, 60.0);
        QVERIFY(options.broadcast == BroadcastMode::First);
        QVERIFY(options.fault && options.fault->kind == FaultKind::Split && options.fault->splitGapMs == 10);
    } else {
        QCOMPARE(options.linkPath, DefaultLinkPath());
    }
}

// Each row runs its commands on a fresh bus with sensors 1 and 3; just the last answer is
// compared, and by its beginning.
void TestSimLogic::control_data() {
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<QString>("answer"); // expected start of the last answer
    QTest::newRow("sensors") << QStringList{"sensors"}
                             << R"([{"address":1,"baud":19200},{"address":3,"baud":9600}])";
    QTest::newRow("state of the first") << QStringList{"state"} << R"({"address":1,)";
    QTest::newRow("state by address") << QStringList{"state 3"} << R"({"address":3,"baud":9600,)";
    QTest::newRow("state of nobody") << QStringList{"state 9"} << "ERR no sensor at address 9";
    QTest::newRow("set") << QStringList{"set 1 rawfreq 78000"} << "OK";
    QTest::newRow("set unknown key") << QStringList{"set 1 colour 3"} << "ERR unknown key colour";
    QTest::newRow("set bad value") << QStringList{"set 1 stable 2"} << "ERR bad value 2";
    QTest::newRow("set short password") << QStringList{"set 1 password 123"} << "ERR bad value 123";
    QTest::newRow("set for nobody") << QStringList{"set 9 rawfreq 1"} << "ERR no sensor at address 9";
    // 65535 is the largest value for either word of a row; hex is accepted too.
    QTest::newRow("table") << QStringList{"table 3 0:30 60000:40 65535:0xFFFF"} << "OK";
    // An address without rows is a valid command that empties the table, whereas no address at all
    // is a usage error.
    QTest::newRow("table emptied") << QStringList{"table 1"} << "OK";
    QTest::newRow("table bad row") << QStringList{"table 1 0:30 10"} << "ERR bad row 10";
    QTest::newRow("table row above a word") << QStringList{"table 1 65536:1"} << "ERR bad row 65536:1";
    QTest::newRow("table of nobody") << QStringList{"table 9 0:30"} << "ERR no sensor at address 9";
    QTest::newRow("table without address") << QStringList{"table"} << "ERR usage: table ADDR";
    QTest::newRow("refuse") << QStringList{"refuse 0xAA 1"} << "OK";
    // The arguments are command, status and, optionally, the address of the one sensor that
    // refuses.
    QTest::newRow("refuse one sensor") << QStringList{"refuse 0x97 13 3"} << "OK";
    QTest::newRow("refuse silently") << QStringList{"refuse 0x06 silent"} << "OK";
    QTest::newRow("refuse bad status") << QStringList{"refuse 0x06 loud"} << "ERR bad status loud";
    QTest::newRow("refuse nobody") << QStringList{"refuse 0x06 1 9"} << "ERR no sensor at address 9";
    QTest::newRow("refuse off") << QStringList{"refuse off"} << "OK";
    QTest::newRow("allow") << QStringList{"allow 0xAA 1"} << "OK";
    QTest::newRow("fault") << QStringList{"fault split gap=10 count=2"} << "OK";
    QTest::newRow("bad fault argument")
        << QStringList{"fault split wide=3"} << "ERR bad fault argument wide=3";
    QTest::newRow("fault off") << QStringList{"fault off"} << "OK";
    QTest::newRow("delay") << QStringList{"delay 20"} << "OK";
    QTest::newRow("broadcast") << QStringList{"broadcast collide"} << "OK";
    QTest::newRow("bad broadcast") << QStringList{"broadcast some"}
                                   << "ERR usage: broadcast all|first|collide";
    QTest::newRow("fill") << QStringList{"fill 60"} << "OK";
    QTest::newRow("unknown") << QStringList{"dance"} << "ERR unknown command dance";
    QTest::newRow("help") << QStringList{"help"} << "commands: help";
    QTest::newRow("quit") << QStringList{"quit"} << "OK";
}

void TestSimLogic::control() {
    QFETCH(QStringList, commands);
    QFETCH(QString, answer);
    // Never started, so no terminal or link is made; SimControl works on the bus's sensors and
    // settings all the same.
    PtyBus bus(PtyBus::Options{});
    bus.addSensor(SensorModel());
    SensorConfig second;
    second.address = 3;
    second.baud = 9600;
    bus.addSensor(SensorModel(second));
    SimControl control(bus);
    std::string last;
    for (const QString &command : commands)
        last = control.execute(command.toStdString());
    QCOMPARE(QString::fromStdString(last).left(answer.size()), answer);
    // Checked for all rows, so it also shows that none of the other commands asks to quit.
    QCOMPARE(control.quitRequested(), commands.last() == "quit");
}

void TestSimLogic::stateJson() {
    PtyBus bus(PtyBus::Options{});
    bus.addSensor(SensorModel());
    SimControl control(bus);
    for (const char *command :
         {"set 1 rawfreq 78000", "set 1 temperature -5", "set 1 password a\"b\\", "set 1 bootloader 1"})
        QCOMPARE(control.execute(command), std::string("OK"));
    bus.withSensor(1, [](SensorModel &sensor) {
        // Rows 0 and 1 stay unset, yet the JSON lists 3 staging rows: it runs up to the last one
        // used, so that positions are kept. The table is cut by tableRows instead, which is why
        // that has to be set along with the row.
        sensor.state().staging[2] = TableRow{10, 20};
        sensor.state().table[0] = TableRow{1500, 30};
        sensor.state().tableRows = 1;
    });
    const QJsonObject state = Json(control.execute("state 1"));
    QCOMPARE(state["rawFreq"].toInt(), 78000);
    QCOMPARE(state["temperature"].toInt(), -5);
    QCOMPARE(state["password"].toString(), QString("a\"b\\"));
    QCOMPARE(state["fwVersion"].toString(), QString("3.2.17"));
    QCOMPARE(state["fwDate"].toString(), QString("20190305"));
    QCOMPARE(state["level"].toObject()["n"].toInt(), 5000);
    // One row: the inner array as a value, since QJsonArray{QJsonArray{...}} is a copy under clang.
    QCOMPARE(state["table"].toArray(), (QJsonArray{QJsonValue(QJsonArray{1500, 30})}));
    QCOMPARE(state["staging"].toArray().size(), 3);
    QCOMPARE(state["staging"].toArray()[2], (QJsonValue(QJsonArray{10, 20})));
    QCOMPARE(state["log"].toArray().size(), 3);
    QCOMPARE(state["log"].toArray()[0].toString(), QString("1303050A0F001F2E3D4C05FFFFFFFFFF"));
    QCOMPARE(state["boot"].toObject()["active"].toBool(), true);
    QCOMPARE(state["changeCount"].toInt(), 3);
}

// The table a sensor holds, any words in its rows: what the table read must cope with.
void TestSimLogic::tableFromControl() {
    PtyBus bus(PtyBus::Options{});
    bus.addSensor(SensorModel());
    SimControl control(bus);
    QCOMPARE(control.execute("table 1 0:30 59999:40 60000:50 65535:65535"), std::string("OK"));
    // A failed check in here leaves the lambda only; the test goes on, but counts as failed.
    bus.withSensor(1, [](SensorModel &sensor) {
        QCOMPARE(int(sensor.state().tableRows), 4);
        QCOMPARE(sensor.state().table[1], (TableRow{59999, 40}));
        QCOMPARE(sensor.state().table[2], (TableRow{60000, 50}));
        QCOMPARE(sensor.state().table[3], (TableRow{65535, 65535}));
        QCOMPARE(sensor.state().table[4], TableRow{});
    });
    std::string rows = "table 1";
    // 0 to 128 are 129 rows, one over the limit.
    for (int i = 0; i < 129; ++i)
        rows += " " + std::to_string(i) + ":1";
    QCOMPARE(control.execute(rows), std::string("ERR at most 128 rows"));
    QCOMPARE(control.execute("table 1"), std::string("OK"));
    bus.withSensor(1, [](SensorModel &sensor) {
        QCOMPARE(int(sensor.state().tableRows), 0);
        // The rows themselves are wiped, not just the count set to 0.
        QCOMPARE(sensor.state().table[0], TableRow{});
    });
}

void TestSimLogic::faultFromControl() {
    PtyBus bus(PtyBus::Options{});
    // Faults belong to the bus, so no sensor is needed.
    SimControl control(bus);
    QCOMPARE(control.execute("fault stale count=3 bytes=3E01"), std::string("OK"));
    const FaultSpec fault = bus.fault();
    QVERIFY(fault.kind == FaultKind::Stale);
    QCOMPARE(fault.remaining, 3);
    QCOMPARE(ToHex(fault.staleBytes), QByteArray("3e 01"));
    QCOMPARE(control.execute("fault drop after=2"), std::string("OK"));
    QVERIFY(bus.fault().kind == FaultKind::Drop);
    QCOMPARE(bus.fault().dropAfter, 2);
    QCOMPARE(control.execute("fault badcrc rate=1/50 seed=12"), std::string("OK"));
    QVERIFY(bus.fault().kind == FaultKind::BadChecksum);
    QCOMPARE(bus.fault().oneIn, 50);
    QCOMPARE(bus.fault().seed, 12u);
    // -1 means no limit. The count of 3 given with the first command is gone: each command builds
    // a whole new fault.
    QCOMPARE(bus.fault().remaining, -1);
    QCOMPARE(control.execute("fault silence,rate=1/20"), std::string("OK"));
    QCOMPARE(bus.fault().oneIn, 20);
    QCOMPARE(bus.fault().seed, 1u); // the default seed
    // A rate is 1/N with N above 0; the loop compares the first 22 characters, the length of the
    // expected text.
    for (const char *bad :
         {"fault badcrc rate=1/0", "fault badcrc rate=2/50", "fault badcrc seed=x", "fault badcrc rate=1/"})
        QCOMPARE(control.execute(bad).substr(0, 22), std::string("ERR bad fault argument"));
    QCOMPARE(control.execute("fault off"), std::string("OK"));
    QVERIFY(bus.fault().kind == FaultKind::None);
}

// The speed a client sets on the pseudo-terminal, as the simulator and the tests' scripted peer read it.
void TestSimLogic::baudFromSpeed_data() {
    QTest::addColumn<uint>("speed");
    QTest::addColumn<uint>("baud");
    // The B constants are codes that need not equal the rate (on Linux they don't), so the values
    // differ from the numbers next to them. The casts keep the type the column was declared with.
    QTest::newRow("1200") << uint(B1200) << 1200u;
    QTest::newRow("4800") << uint(B4800) << 4800u;
    QTest::newRow("19200") << uint(B19200) << 19200u;
    QTest::newRow("115200") << uint(B115200) << 115200u;
    QTest::newRow("230400") << uint(B230400) << 230400u;
    // B0 asks for a hang-up and isn't a rate; it maps to 0, for which WireTimeMs gives no time.
    QTest::newRow("no standard rate") << uint(B0) << 0u;
}

void TestSimLogic::baudFromSpeed() {
    QFETCH(uint, speed);
    QFETCH(uint, baud);
    QCOMPARE(uint(BaudFromSpeed(speed_t(speed))), baud);
}

QTEST_GUILESS_MAIN(TestSimLogic)
#include "tst_sim_logic.moc"
