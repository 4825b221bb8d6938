// The simulated sensor driven directly with request frames.

#include "SimTestUtil.h"
#include "codec/Frame.h"
#include "codec/LevelCalc.h"
#include "sim/SensorModel.h"
#include "sim/StateJson.h"

#include <QTest>

using namespace orsa::sim;
using simtest::Request;
using simtest::StampRequest;

namespace {

// The default password is four ASCII characters, 30 30 30 30 on the wire, not four zero bytes.
const Bytes kPassword{'0', '0', '0', '0'};

// "CC PP PP ..." (command and payload in hex) as a request to address.
Bytes Hex(const char *hex, uint8_t address = 1) {
    // For "1305" this gives command 13 with payload 05, framed for the address. The text must hold
    // at least the command byte, or at() throws. The tests rely on the command being at index 2 of
    // the finished frame.
    const Bytes bytes = simtest::FromQt(QByteArray::fromHex(hex));
    return Request(address, bytes.at(0), Bytes(bytes.begin() + 1, bytes.end()));
}

// Sends the default password to address 1 and then the request, since a guarded command is
// accepted directly after the password. An unanswered or refused password gives nullopt, which
// looks the same as silence to the request itself. It stops working once a test changes the
// password or the address.
std::optional<Bytes> Unlocked(SensorModel &sensor, const Bytes &request) {
    const auto unlock = sensor.handle(Request(1, 0xAA, kPassword));
    if (!unlock || unlock->at(3) != 0)
        return std::nullopt;
    return sensor.handle(request);
}

// The reply's data bytes in hex.
QByteArray DataHex(const std::optional<Bytes> &reply) {
    // Cuts off prefix, address and command in front and the checksum at the end, so a reply of 10
    // bytes gives 6 data bytes. Silence and replies too short to hold a frame both become "none",
    // which the tables use as an expected value.
    if (!reply || reply->size() < 4)
        return "none";
    return simtest::ToQt(Bytes(reply->begin() + 3, reply->end() - 1)).toHex(' ');
}

// Turns a setting into text, so that one table can check fields of different types. A misspelt
// name gives a text that matches no expected value, and the row fails instead of passing
// unnoticed.
QString Field(const SensorState &s, const QString &name) {
    const OutputSettings &o = s.output;
    if (name == "address")
        return QString::number(s.address);
    if (name == "baud")
        return QString::number(s.baud);
    if (name == "outMode")
        return QString::number(o.outMode);
    if (name == "outInterval")
        return QString::number(o.outInterval);
    if (name == "filterTime")
        return QString::number(o.filterTime);
    if (name == "freqOutMax")
        return QString::number(o.freqOutMax);
    if (name == "pullUp")
        return QString::number(o.pullUp);
    if (name == "useTable")
        return QString::number(s.useTable);
    if (name == "deltaStab")
        return QString::number(s.deltaStab);
    if (name == "serialNumber")
        return QString::number(s.serialNumber);
    if (name == "dacVdd")
        return QString::number(o.dacVdd);
    // The length is passed because the password is four plain characters with no terminating zero
    // to rely on.
    if (name == "password")
        return QString::fromLatin1(reinterpret_cast<const char *>(s.password.data()), 4);
    return "unknown field " + name;
}

} // namespace

// The tests hand complete request frames to SensorModel::handle() and look at the reply and at
// state(), with no bus, port or timing between. Every test function builds its own sensor, so each
// row starts from the factory state. The functions ending in _data fill the table from which Qt
// Test runs the function of the same name row by row.
class TestSensorModel : public QObject {
    Q_OBJECT
private slots:
    void answersEveryCommand_data();
    void answersEveryCommand();
    void guardedCommandsNeedPassword_data();
    void guardedCommandsNeedPassword();
    void guardRule_data();
    void guardRule();
    void addressing_data();
    void addressing();
    void ignoresMalformedRequests_data();
    void ignoresMalformedRequests();
    void refusals_data();
    void refusals();
    void refusalAfterAcceptedRequests();
    void settingsWrites_data();
    void settingsWrites();
    void addressChangeRepliesFromOldAddress();
    void reads_data();
    void reads();
    void liveData_data();
    void liveData();
    void calibration_data();
    void calibration();
    void manualCalibration_data();
    void manualCalibration();
    void tableTakesEffectOnCommit();
    void tableLimits_data();
    void tableLimits();
    void stampLengths_data();
    void stampLengths();
    void logRingWrapsAfter256();
    void factoryResetRestoresSettingsAt19200();
    void passwords();
    void restartCode_data();
    void restartCode();
    void bootloaderFlow();
    void bootloaderOption();
    void bootloaderRules_data();
    void bootloaderRules();
};

void TestSensorModel::answersEveryCommand_data() {
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<bool>("unlock");
    // The length of the whole frame: prefix, address, command and checksum are 4 bytes, the rest
    // is data. Live data with 5 data bytes makes 9.
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("status"); // -1: a read without status byte

    QTest::newRow("06 live data") << QByteArray("06") << false << 9 << -1;
    QTest::newRow("13 out interval") << QByteArray("1305") << true << 5 << 0;
    QTest::newRow("17 out mode") << QByteArray("1701") << true << 5 << 0;
    QTest::newRow("40 bootloader start") << QByteArray("40") << false << 5 << 0;
    QTest::newRow("6E raw frequency") << QByteArray("6E") << false << 9 << -1;
    QTest::newRow("80 address") << QByteArray("8007") << true << 5 << 0;
    // A first row number of 0 and 32 hex digits, which are 16 bytes or four table rows of 4 bytes.
    // Staging rows needs no password; committing them does.
    QTest::newRow("8C table rows") << QByteArray("8C00" + QByteArray(32, 'F')) << false << 5 << 0;
    QTest::newRow("8E clear table") << QByteArray("8E") << true << 5 << 0;
    QTest::newRow("8F commit table") << QByteArray("8F04") << true << 5 << 0;
    QTest::newRow("91 read table") << QByteArray("9100") << false << 20 << -1;
    QTest::newRow("92 filter and max") << QByteArray("920A03E800") << true << 5 << 0;
    QTest::newRow("93 identify") << QByteArray("93") << false << 10 << -1;
    QTest::newRow("94 firmware") << QByteArray("94") << false << 10 << -1;
    QTest::newRow("95 restart") << QByteArray("95525354") << false << 5 << 0;
    QTest::newRow("96 calib state") << QByteArray("96") << false << 12 << -1;
    QTest::newRow("97 calibrate reset") << QByteArray("9703") << true << 7 << 0;
    QTest::newRow("99 log summary") << QByteArray("99") << false << 11 << -1;
    QTest::newRow("9A log record") << QByteArray("9A00") << false << 20 << -1;
    // Year 19, month 3, day 5, then hour, minute and second, four more bytes, the change type 0C
    // and its one value. The hour is hex 12, so 18.
    QTest::newRow("9B change stamp") << QByteArray("9B130305120000010203040C01") << false << 5 << 0;
    QTest::newRow("AA check password") << QByteArray("AA30303030") << false << 5 << 0;
    QTest::newRow("AB change password") << QByteArray("AB31323334") << true << 5 << 0;
    QTest::newRow("AC master reset") << QByteArray("AC31323334") << false << 5 << 0;
    // Serial number and speed writes report success with status 5, not 0. The serial number reply
    // also carries two bytes behind the status, hence 7.
    QTest::newRow("AF write serial") << QByteArray("AF00003039") << false << 7 << 5;
    QTest::newRow("B0 read serial") << QByteArray("B0") << false << 8 << -1;
    QTest::newRow("B1 speed") << QByteArray("B104") << true << 5 << 5;
    QTest::newRow("B2 calib freqs") << QByteArray("B2") << false << 10 << -1;
    QTest::newRow("B3 read delta") << QByteArray("B3") << false << 6 << -1;
    QTest::newRow("B4 write delta") << QByteArray("B41000") << false << 5 << 0;
    QTest::newRow("B5 read pull-up") << QByteArray("B5") << false << 5 << -1;
    QTest::newRow("B6 write pull-up") << QByteArray("B601") << true << 5 << 0;
    // Three numbers with the low byte first: 88 13 is 5000, F4 01 is 500 and 94 11 is 4500. The
    // first of them is the supply voltage that the settings test reads back as dacVdd.
    QTest::newRow("B8 analog output") << QByteArray("B88813F4019411") << true << 5 << 0;
    QTest::newRow("BA use table") << QByteArray("BA01") << true << 5 << 0;
    // Point 2 is the full mark, followed by a frequency of four bytes with the low byte first: 50
    // C3 00 00 is 50000.
    QTest::newRow("BB manual calib") << QByteArray("BB0250C30000") << true << 7 << 0;
    QTest::newRow("BC factory reset") << QByteArray("BC") << true << 5 << 0;
}

void TestSensorModel::answersEveryCommand() {
    QFETCH(QByteArray, request);
    QFETCH(bool, unlock);
    QFETCH(int, length);
    QFETCH(int, status);
    SensorModel sensor;
    const Bytes frame = Hex(request.constData());
    const auto reply = unlock ? Unlocked(sensor, frame) : sensor.handle(frame);
    QVERIFY(reply.has_value());
    QCOMPARE(int(reply->size()), length);
    // CheckReply() returns the frame length when the checksum, the address and the echoed command
    // are right, so this one comparison covers all three.
    QCOMPARE(int(orsa::CheckReply(reply->data(), reply->size(), 1, frame[2])), length);
    if (status >= 0)
        QCOMPARE(int(reply->at(3)), status);
}

// Every payload here has to differ from the state that the test prepares, because the test also
// demands that the accepted command changes something. A new row must keep to that.
void TestSensorModel::guardedCommandsNeedPassword_data() {
    QTest::addColumn<QByteArray>("request");
    QTest::newRow("80 address") << QByteArray("8007");
    QTest::newRow("B1 speed") << QByteArray("B104");
    QTest::newRow("17 out mode") << QByteArray("1702");
    QTest::newRow("13 out interval") << QByteArray("130A");
    QTest::newRow("92 filter and max") << QByteArray("920A03E800");
    QTest::newRow("B6 pull-up") << QByteArray("B601");
    QTest::newRow("97 calibrate") << QByteArray("9703");
    QTest::newRow("BB manual calib") << QByteArray("BB0250C30000");
    QTest::newRow("AB change password") << QByteArray("AB31323334");
    QTest::newRow("BC factory reset") << QByteArray("BC");
    QTest::newRow("B8 analog output") << QByteArray("B88813F4019411");
    QTest::newRow("8F commit table") << QByteArray("8F01");
    QTest::newRow("8E clear table") << QByteArray("8E");
    QTest::newRow("BA use table") << QByteArray("BA01");
}

void TestSensorModel::guardedCommandsNeedPassword() {
    QFETCH(QByteArray, request);
    SensorModel sensor;
    sensor.state().output.outMode = 1; // so that every write above changes something
    // 5000 is the factory value and also what the B8 row writes. Without another value here that
    // write would leave the state as it was.
    sensor.state().output.dacVdd = 4800;
    // Stages four equal rows of 1500 and 30, so the commit row has a real table row to take over.
    sensor.handle(Hex("8C00DC051E00DC051E00DC051E00DC051E00"));
    const Bytes frame = Hex(request.constData());
    // Ties the table to the model's own list of guarded commands; a row for an unguarded command
    // fails here with a clear cause.
    QVERIFY(IsGuardedCommand(frame[2]));
    const std::string before = StateToJson(sensor);

    // A locked command is answered with a status, not with silence, and must leave the whole state
    // untouched, which the JSON text covers in one comparison.
    const auto refused = sensor.handle(frame);
    QVERIFY(refused.has_value());
    QCOMPARE(int(refused->at(3)), int(StatusLocked));
    QCOMPARE(StateToJson(sensor), before);

    const auto accepted = Unlocked(sensor, frame);
    QVERIFY(accepted.has_value());
    // Not compared with 0, because a speed change reports success as 5.
    QVERIFY(accepted->at(3) != StatusLocked);
    QVERIFY(StateToJson(sensor) != before);
}

// The rows spell out one rule: a correct password opens the very next request that this sensor
// hears, whatever that request is. Frames with a bad checksum or for another address are not heard
// and leave the permission in place.
void TestSensorModel::guardRule_data() {
    QTest::addColumn<QStringList>("steps"); // "ADDR HEX", "bad" for a frame with a wrong checksum
    QTest::addColumn<int>("lastStatus");
    QTest::newRow("password, then the command") << QStringList{"1 AA30303030", "1 B601"} << 0;
    QTest::newRow("no password") << QStringList{"1 B601"} << int(StatusLocked);
    QTest::newRow("wrong password") << QStringList{"1 AA30303031", "1 B601"} << int(StatusLocked);
    QTest::newRow("a read in between consumes it")
        << QStringList{"1 AA30303030", "1 06", "1 B601"} << int(StatusLocked);
    QTest::newRow("a stamp in between consumes it")
        << QStringList{"1 AA30303030", "1 9B130305120000010203040C01", "1 B601"} << int(StatusLocked);
    // The first write uses the permission up, so the second one is locked although nothing else
    // came in between.
    QTest::newRow("one command per password")
        << QStringList{"1 AA30303030", "1 B601", "1 B600"} << int(StatusLocked);
    QTest::newRow("a later wrong password locks again")
        << QStringList{"1 AA30303030", "1 AA31313131", "1 B601"} << int(StatusLocked);
    // The second password frame consumes the first permission but grants a new one.
    QTest::newRow("password twice") << QStringList{"1 AA30303030", "1 AA30303030", "1 B601"} << 0;
    QTest::newRow("request for another sensor is not heard")
        << QStringList{"1 AA30303030", "2 06", "1 B601"} << 0;
    QTest::newRow("broken frame is not heard") << QStringList{"1 AA30303030", "bad", "1 B601"} << 0;
    // Broadcast frames count as heard, both for the password and for the command that follows.
    QTest::newRow("broadcast password") << QStringList{"255 AA30303030", "1 B601"} << 0;
    QTest::newRow("broadcast command") << QStringList{"1 AA30303030", "255 B601"} << 0;
}

void TestSensorModel::guardRule() {
    QFETCH(QStringList, steps);
    SensorModel sensor;
    std::optional<Bytes> reply;
    for (const QString &step : steps) {
        if (step == "bad") {
            Bytes frame = Hex("06");
            // Flipping the lowest bit of the checksum spoils the frame and leaves the rest valid,
            // so the checksum is the sole reason to drop it.
            frame.back() ^= 1;
            reply = sensor.handle(frame);
            continue;
        }
        const QStringList parts = step.split(' ');
        // Each step overwrites the reply, so just the last one is judged. A row must therefore end
        // with a request that gets an answer.
        reply = sensor.handle(Hex(parts[1].toLatin1().constData(), static_cast<uint8_t>(parts[0].toInt())));
    }
    QVERIFY(reply.has_value());
    QTEST(int(reply->at(3)), "lastStatus");
}

void TestSensorModel::addressing_data() {
    QTest::addColumn<int>("sensorAddress");
    QTest::addColumn<int>("requestAddress");
    QTest::addColumn<bool>("answers");
    QTest::newRow("own address") << 1 << 1 << true;
    QTest::newRow("broadcast") << 1 << 255 << true;
    QTest::newRow("other address") << 1 << 2 << false;
    // Address 0 is an ordinary address and no second broadcast: the next row shows that such a
    // sensor stays silent when 1 is asked for.
    QTest::newRow("address 0") << 0 << 0 << true;
    QTest::newRow("address 0, asked for 1") << 0 << 1 << false;
    QTest::newRow("address 254 by broadcast") << 254 << 255 << true;
}

void TestSensorModel::addressing() {
    QFETCH(int, sensorAddress);
    QFETCH(int, requestAddress);
    QFETCH(bool, answers);
    SensorConfig config;
    config.address = static_cast<uint8_t>(sensorAddress);
    SensorModel sensor(config);
    const auto reply = sensor.handle(Request(static_cast<uint8_t>(requestAddress), 0x93));
    QCOMPARE(reply.has_value(), answers);
    // The reply to a broadcast carries the sensor's own address, not 255, which is how a client
    // learns the address.
    if (answers)
        QCOMPARE(int(reply->at(1)), sensorAddress);
}

void TestSensorModel::ignoresMalformedRequests_data() {
    QTest::addColumn<QByteArray>("frame"); // complete frame in hex; "*" is replaced by the right checksum
    // The control row shows that a frame put together this way is accepted. Without it the other
    // rows could be silent because of a mistake in the test itself.
    QTest::newRow("control: well formed") << QByteArray("310193*");
    QTest::newRow("wrong checksum") << QByteArray("31019300");
    // The checksum is right for the longer frame, so what must give it away is the length, which
    // does not suit command 93.
    QTest::newRow("extra byte") << QByteArray("31019300*");
    QTest::newRow("missing payload") << QByteArray("310113*");
    QTest::newRow("unknown command") << QByteArray("310150*");
    QTest::newRow("reply prefix") << QByteArray("3E0193*");
    QTest::newRow("stamp of type 1 with 2 value bytes") << QByteArray("31019B130305120000010203040107 07*");
    // Eight value bytes follow the type. stampLengths() has unknown types accepted with none, two
    // and five.
    QTest::newRow("stamp of unknown type, 17 bytes")
        << QByteArray("31019B13030512000001020304 0A0102030405060708*");
    // The stamp ends after its tenth byte, before the change type, so there is nothing to record.
    QTest::newRow("stamp of unknown type, 10 bytes") << QByteArray("31019B130305120000010203 04*");
    QTest::newRow("truncated") << QByteArray("3101*");
}

void TestSensorModel::ignoresMalformedRequests() {
    QFETCH(QByteArray, frame);
    // The expected result hangs on the row name: a row that should be answered must have a name
    // starting with "control".
    const bool control = QByteArray(QTest::currentDataTag()).startsWith("control");
    // Must be read before the next statement, since replace() changes the frame in place and
    // removes the star.
    const bool withChecksum = frame.endsWith('*');
    Bytes bytes = simtest::FromQt(QByteArray::fromHex(frame.replace(' ', "").replace("*", "")));
    // The checksum covers everything from the prefix on, so a row ending in a star has no other
    // fault than the one it is named for.
    if (withChecksum)
        bytes.push_back(orsa::Crc8(bytes.data(), bytes.size()));
    SensorModel sensor;
    QCOMPARE(sensor.handle(bytes).has_value(), control);
}

void TestSensorModel::refusals_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("status"); // -1: ignore
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("reply"); // data bytes, or "none"
    QTest::newRow("password refused") << 0xAA << 1 << QByteArray("AA30303030") << QByteArray("01");
    QTest::newRow("stamp refused") << 0x9B << 3 << QByteArray("9B130305120000010203040C01")
                                   << QByteArray("03");
    // The three data bytes are the status, the unchanged calibration state 3 and the error, which
    // repeats the status: 0d is 13.
    QTest::newRow("calibration refused, reason 13")
        << 0x97 << 13 << QByteArray("9703") << QByteArray("0d 03 0d");
    // The two bytes behind the status are sent as zero, so a refused write has the same length as
    // an accepted one.
    QTest::newRow("serial number refused") << 0xAF << 2 << QByteArray("AF00003039") << QByteArray("02 00 00");
    // A read reply has no status byte that could carry a refusal, so the sensor says nothing.
    QTest::newRow("read refused means silence") << 0x06 << 1 << QByteArray("06") << QByteArray("none");
    QTest::newRow("ignored write") << 0xB4 << -1 << QByteArray("B41000") << QByteArray("none");
    QTest::newRow("block refused") << 0x40 << 4 << QByteArray("40") << QByteArray("04");
}

void TestSensorModel::refusals() {
    QFETCH(int, command);
    QFETCH(int, status);
    QFETCH(QByteArray, request);
    SensorModel sensor;
    // A negative status selects ignore(), which gives no reply at all. With refuse() the given
    // status is sent back, or silence for a read.
    if (status < 0)
        sensor.ignore(static_cast<uint8_t>(command));
    else
        sensor.refuse(static_cast<uint8_t>(command), static_cast<uint8_t>(status));
    // Taken once the refusal is set, so that a later difference can come from the request alone. A
    // refused or ignored command must not change the state, and for guarded commands the password
    // sent first must leave no trace either.
    const std::string before = StateToJson(sensor);
    const Bytes frame = Hex(request.constData());
    const auto reply = IsGuardedCommand(frame[2]) ? Unlocked(sensor, frame) : sensor.handle(frame);
    QTEST(DataHex(reply), "reply");
    QCOMPARE(StateToJson(sensor), before);

    sensor.allow(static_cast<uint8_t>(command));
    // Checks that the sensor answers again, not that it obeys: the guarded calibration command is
    // sent without a password here and may well be reported as locked.
    QVERIFY(sensor.handle(frame).has_value());
}

// A refusal may start in the middle of a transfer: the first requests are still served.
void TestSensorModel::refusalAfterAcceptedRequests() {
    SensorModel sensor;
    // The last argument is the number of requests still served, so the first two reads are
    // answered and the third and fourth are not.
    sensor.refuse(0x06, 1, 2);
    const Bytes frame = Hex("06");
    QVERIFY(sensor.handle(frame).has_value());
    QVERIFY(sensor.handle(frame).has_value());
    QVERIFY(!sensor.handle(frame).has_value());
    QVERIFY(!sensor.handle(frame).has_value());
    // Without a count the refusal holds from the next request on.
    sensor.refuse(0x06, 1);
    QVERIFY(!sensor.handle(frame).has_value());
}

// Refused rows expect status 1 and the factory value in the field, so they also prove that nothing
// was stored. They show the factory values along the way: address 1, 19200 baud, interval 1,
// filter 15 and maximum 2000.
void TestSensorModel::settingsWrites_data() {
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::newRow("address 7") << QByteArray("8007") << 0 << "address"
                               << "7";
    QTest::newRow("address 0") << QByteArray("8000") << 0 << "address"
                               << "0";
    // 255 is the broadcast address and cannot belong to one sensor.
    QTest::newRow("address 255 refused") << QByteArray("80FF") << 1 << "address"
                                         << "1";
    // The payload is a code, not the speed: 1 means 9600, 6 means 57600 and hex 0C, 12, means
    // 115200.
    QTest::newRow("speed 9600") << QByteArray("B101") << 5 << "baud"
                                << "9600";
    QTest::newRow("speed 57600") << QByteArray("B106") << 5 << "baud"
                                 << "57600";
    QTest::newRow("speed 115200") << QByteArray("B10C") << 5 << "baud"
                                  << "115200";
    QTest::newRow("speed code 3 refused") << QByteArray("B103") << 1 << "baud"
                                          << "19200";
    QTest::newRow("mode 2") << QByteArray("1702") << 0 << "outMode"
                            << "2";
    QTest::newRow("mode 3 refused") << QByteArray("1703") << 1 << "outMode"
                                    << "0";
    QTest::newRow("interval 60") << QByteArray("133C") << 0 << "outInterval"
                                 << "60";
    QTest::newRow("interval 61 refused") << QByteArray("133D") << 1 << "outInterval"
                                         << "1";
    // The first payload byte is the filter time, hex 3C for 60. The next two are the frequency
    // maximum with the high byte first, so 03 E8 is 1000.
    QTest::newRow("filter 60") << QByteArray("923C03E800") << 0 << "filterTime"
                               << "60";
    QTest::newRow("frequency maximum 1000") << QByteArray("920A03E800") << 0 << "freqOutMax"
                                            << "1000";
    QTest::newRow("frequency maximum 2047") << QByteArray("920A07FF00") << 0 << "freqOutMax"
                                            << "2047";
    // Hex 01F3 is 499, just too low. At the upper end 07FF, 2047, is accepted and 0800, 2048, is
    // refused.
    QTest::newRow("frequency maximum 499 refused") << QByteArray("920A01F300") << 1 << "freqOutMax"
                                                   << "2000";
    QTest::newRow("frequency maximum 2048 refused") << QByteArray("920A080000") << 1 << "freqOutMax"
                                                    << "2000";
    QTest::newRow("filter 0 refused") << QByteArray("920003E800") << 1 << "filterTime"
                                      << "15";
    QTest::newRow("pull-up on") << QByteArray("B601") << 0 << "pullUp"
                                << "1";
    QTest::newRow("pull-up 2 refused") << QByteArray("B602") << 1 << "pullUp"
                                       << "0";
    QTest::newRow("use table on") << QByteArray("BA01") << 0 << "useTable"
                                  << "1";
    QTest::newRow("use table 2 refused") << QByteArray("BA02") << 1 << "useTable"
                                         << "0";
    // The bytes 34 12 are read as hex 1234, which is 4660. The serial number below goes the other
    // way round: 00 12 D6 87 is 1234567.
    QTest::newRow("delta, least significant first") << QByteArray("B43412") << 0 << "deltaStab"
                                                    << "4660";
    QTest::newRow("serial, most significant first") << QByteArray("AF0012D687") << 5 << "serialNumber"
                                                    << "1234567";
    QTest::newRow("change password") << QByteArray("AB61626364") << 0 << "password"
                                     << "abcd";
    // The sensor starts with 5000 already, so this row really tests the status.
    // guardedCommandsNeedPassword() starts from 4800 and shows that the write changes the state.
    QTest::newRow("analog output") << QByteArray("B88813F4019411") << 0 << "dacVdd"
                                   << "5000";
    // The bytes 93 11 are hex 1193, which is 4499.
    QTest::newRow("analog output, Vdd 4499") << QByteArray("B89311F4019411") << 1 << "dacVdd"
                                             << "5000";
}

void TestSensorModel::settingsWrites() {
    QFETCH(QByteArray, request);
    QFETCH(QString, field);
    SensorModel sensor;
    const Bytes frame = Hex(request.constData());
    // Guarded commands get the password first; the others go out alone, which also shows that they
    // do not need it.
    const auto reply = IsGuardedCommand(frame[2]) ? Unlocked(sensor, frame) : sensor.handle(frame);
    QVERIFY(reply.has_value());
    QTEST(int(reply->at(3)), "status");
    QTEST(Field(sensor.state(), field), "value");
}

void TestSensorModel::addressChangeRepliesFromOldAddress() {
    SensorModel sensor;
    const auto reply = Unlocked(sensor, Hex("8009"));
    QVERIFY(reply.has_value());
    // The reply still comes from address 1, where the client is waiting for it. The new address
    // counts from the next request on, and the old one falls silent.
    QCOMPARE(int(reply->at(1)), 1);
    QVERIFY(!sensor.handle(Request(1, 0x93)).has_value());
    const auto identify = sensor.handle(Request(9, 0x93));
    QVERIFY(identify.has_value());
    QCOMPARE(int(identify->at(1)), 9);
}

void TestSensorModel::reads_data() {
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("data");
    // Output mode 0, interval 1, filter 15, then the frequency maximum with the high byte first,
    // 07 D0 for 2000. The last byte is 1 while the bootloader runs.
    QTest::newRow("identify") << QByteArray("93") << QByteArray("00 01 0f 07 d0 00");
    // The date is packed into two bytes, low byte first: hex 2665 is 19 times 512 plus 3 times 32
    // plus 5, so year 19, month 3, day 5. The version follows as 3, 2 and hex 11, which is 17.
    QTest::newRow("firmware 3.2.17 of 5 March 2019") << QByteArray("94") << QByteArray("65 26 03 02 11 00");
    QTest::newRow("serial number") << QByteArray("B0") << QByteArray("00 1d 09 a9");
    // Two frequencies of three bytes with the high byte first, the full one before the empty one:
    // 01 38 80 is 80000 and 01 86 A0 is 100000.
    QTest::newRow("calibration frequencies") << QByteArray("B2") << QByteArray("01 38 80 01 86 a0");
    // The first byte is the calibration state, the second the number of committed table rows and
    // the last the latest calibration error.
    QTest::newRow("calibration state") << QByteArray("96") << QByteArray("03 00 00 00 00 00 00 00");
    QTest::newRow("delta") << QByteArray("B3") << QByteArray("14 00");
    QTest::newRow("pull-up") << QByteArray("B5") << QByteArray("00");
    // The first two bytes are the power-on count, hex 25 for 37, and the next two the number of
    // log records, 3. Both have the high byte first.
    QTest::newRow("log summary") << QByteArray("99") << QByteArray("00 25 00 03 39 30 00");
    // A record has 16 bytes: six for date and time, four more, the change type and up to five
    // values. Places without a value hold FF.
    QTest::newRow("first log record")
        << QByteArray("9A00") << QByteArray("13 03 05 0a 0f 00 1f 2e 3d 4c 05 ff ff ff ff ff");
    QTest::newRow("settings log record")
        << QByteArray("9A02") << QByteArray("13 03 06 09 03 00 1f 2e 3d 4c 07 20 01 0f 07 d0");
    // The factory leaves records 0 to 2, so index 3 is the first one that was never written and
    // reads as erased.
    QTest::newRow("erased log record")
        << QByteArray("9A03") << QByteArray("ff ff ff ff ff ff ff ff ff ff ff ff ff ff ff ff");
    QTest::newRow("empty table") << QByteArray("9100") << QByteArray(QByteArray(16, '\xff').toHex(' '));
}

void TestSensorModel::reads() {
    QFETCH(QByteArray, request);
    SensorModel sensor;
    QTEST(DataHex(sensor.handle(Hex(request.constData()))), "data");
    QCOMPARE(FirmwareDateText(sensor.state().fwDate), std::string("20190305"));
}

void TestSensorModel::liveData_data() {
    QTest::addColumn<int>("calibState");
    QTest::addColumn<int>("temperature");
    QTest::addColumn<uint>("raw");
    QTest::addColumn<bool>("stable");
    QTest::addColumn<QByteArray>("live");
    QTest::addColumn<QByteArray>("rawReply");
    // Temperature, N and output frequency, the last two with the low byte first: 2C 07 is 1836 and
    // 89 03 is 905. They fit a line over 1/f from 30 at 100000 Hz to 4095, or 2000, at 80000 Hz.
    // At 90000 Hz the share is 0.444, and 30 + 4065 * 0.444 gives 1836.
    QTest::newRow("mid level") << 3 << 21 << 90000u << true << QByteArray("15 2c 07 89 03")
                               << QByteArray("00 01 5f 90 37");
    // The temperature is a signed byte, so -10 goes out as F6.
    QTest::newRow("minus ten degrees")
        << 3 << -10 << 90000u << true << QByteArray("f6 2c 07 89 03") << QByteArray("00 01 5f 90 37");
    // At the empty frequency both values are at their lower end, 1E for 30. The raw reply ends in
    // 00 here and in 37 when the level is stable.
    QTest::newRow("unstable") << 3 << 0 << 100000u << false << QByteArray("00 1e 00 1e 00")
                              << QByteArray("00 01 86 a0 00");
    // Without a calibration there is no line to place the frequency on; the reply holds 2048 and
    // 1000 instead, although the raw frequency is the same as in the first row.
    QTest::newRow("not calibrated") << 0 << 25 << 90000u << true << QByteArray("19 00 08 e8 03")
                                    << QByteArray("00 01 5f 90 37");
    // The line would give about 37970 and 18416 at 30000 Hz. The reply holds 6000 and 2100, so
    // values far beyond full are capped.
    QTest::newRow("far below full") << 3 << 25 << 30000u << true << QByteArray("19 70 17 34 08")
                                    << QByteArray("00 00 75 30 37");
}

void TestSensorModel::liveData() {
    QFETCH(int, calibState);
    QFETCH(int, temperature);
    QFETCH(uint, raw);
    QFETCH(bool, stable);
    SensorModel sensor;
    sensor.state().calibState = static_cast<uint8_t>(calibState);
    sensor.state().temperature = static_cast<int8_t>(temperature);
    sensor.state().rawFreq = raw;
    sensor.state().stable = stable;
    // Both commands read the same state, so the computed values and the raw frequency are checked
    // against each other.
    QTEST(DataHex(sensor.handle(Hex("06"))), "live");
    QTEST(DataHex(sensor.handle(Hex("6E"))), "rawReply");
}

void TestSensorModel::calibration_data() {
    // The state is made of two bits: 1 for a calibrated empty mark, 2 for a full one and 3 for
    // both.
    QTest::addColumn<int>("state");
    QTest::addColumn<uint>("empty");
    QTest::addColumn<uint>("full");
    QTest::addColumn<uint>("raw");
    QTest::addColumn<bool>("stable");
    QTest::addColumn<int>("kind");
    // The data bytes are the status, the state after the command and the error, which equals the
    // status in every row.
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("stateAfter");
    QTest::addColumn<uint>("emptyAfter");
    QTest::addColumn<uint>("fullAfter");
    QTest::newRow("empty on a new sensor")
        << 0 << 0u << 0u << 100000u << true << 1 << QByteArray("00 01 00") << 1 << 100000u << 0u;
    QTest::newRow("full on a new sensor")
        << 0 << 0u << 0u << 80000u << true << 2 << QByteArray("00 02 00") << 2 << 0u << 80000u;
    // An unstable level is refused with 1, and neither the state nor the frequencies change.
    QTest::newRow("level not stable")
        << 0 << 0u << 0u << 100000u << false << 1 << QByteArray("01 00 01") << 0 << 0u << 0u;
    QTest::newRow("full after empty")
        << 1 << 100000u << 0u << 80000u << true << 2 << QByteArray("00 03 00") << 3 << 100000u << 80000u;
    // The frequency falls as the tank fills, so a full mark at 101000 above an empty mark at
    // 100000 is refused with 2.
    QTest::newRow("full above empty is reversed")
        << 1 << 100000u << 0u << 101000u << true << 2 << QByteArray("02 01 02") << 1 << 100000u << 0u;
    QTest::newRow("empty below full is reversed")
        << 2 << 0u << 80000u << 79000u << true << 1 << QByteArray("02 02 02") << 2 << 0u << 80000u;
    // The marks must be at least 2000 apart: 100000 - 98001 is 1999 and is refused with 3, while
    // the next row has exactly 2000 and passes.
    QTest::newRow("difference too small")
        << 1 << 100000u << 0u << 98001u << true << 2 << QByteArray("03 01 03") << 1 << 100000u << 0u;
    QTest::newRow("difference just enough")
        << 1 << 100000u << 0u << 98000u << true << 2 << QByteArray("00 03 00") << 3 << 100000u << 98000u;
    // Equal marks count as too close, error 3, and not as reversed, error 2. The comparison for
    // reversed marks has to stay strict.
    QTest::newRow("equal frequencies")
        << 1 << 100000u << 0u << 100000u << true << 2 << QByteArray("03 01 03") << 1 << 100000u << 0u;
    // With both marks set a new one is checked against the other that stays: 101000 against the
    // full mark at 80000.
    QTest::newRow("recalibrate empty")
        << 3 << 100000u << 80000u << 101000u << true << 1 << QByteArray("00 03 00") << 3 << 101000u << 80000u;
    // The reset is accepted although the level is not stable, since it measures nothing.
    QTest::newRow("reset") << 3 << 100000u << 80000u << 90000u << false << 3 << QByteArray("00 00 00") << 0
                           << 0u << 0u;
    QTest::newRow("unknown kind") << 3 << 100000u << 80000u << 90000u << true << 4 << QByteArray("04 03 04")
                                  << 3 << 100000u << 80000u;
}

void TestSensorModel::calibration() {
    QFETCH(int, state);
    QFETCH(uint, empty);
    QFETCH(uint, full);
    QFETCH(uint, raw);
    QFETCH(bool, stable);
    QFETCH(int, kind);
    SensorModel sensor;
    // A reference into the sensor, so the checks after the command see the new state and not a
    // copy from before.
    SensorState &s = sensor.state();
    s.calibState = static_cast<uint8_t>(state);
    s.freqEmpty = empty;
    s.freqFull = full;
    s.rawFreq = raw;
    s.stable = stable;
    const auto reply = Unlocked(sensor, Request(1, 0x97, {static_cast<uint8_t>(kind)}));
    QTEST(DataHex(reply), "reply");
    QTEST(int(s.calibState), "stateAfter");
    QTEST(uint(s.freqEmpty), "emptyAfter");
    QTEST(uint(s.freqFull), "fullAfter");
    QCOMPARE(int(s.calibError), int(reply->at(5)));
    // The error outlives the command: the last byte of the calibration state read, two hex digits,
    // must equal the one just reported.
    QCOMPARE(DataHex(sensor.handle(Hex("96"))).right(2), DataHex(reply).right(2));
}

void TestSensorModel::manualCalibration_data() {
    QTest::addColumn<int>("state");
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<uint>("emptyAfter");
    QTest::addColumn<uint>("fullAfter");
    // The bytes 39 30 00 00 are 12345 with the low byte first. A new sensor has no full mark, so
    // there is nothing to compare it with.
    QTest::newRow("empty 12345 Hz on a new sensor")
        << 0 << QByteArray("BB0139300000") << QByteArray("00 01 00") << 12345u << 0u;
    QTest::newRow("full 50000 Hz") << 3 << QByteArray("BB0250C30000") << QByteArray("00 03 00") << 100000u
                                   << 50000u;
    // The same 12345 Hz is refused here, because it lies below the full mark of 80000 that the
    // sensor comes with.
    QTest::newRow("empty below full")
        << 3 << QByteArray("BB0139300000") << QByteArray("02 03 02") << 100000u << 80000u;
    QTest::newRow("point 3") << 3 << QByteArray("BB0350C30000") << QByteArray("04 03 04") << 100000u
                             << 80000u;
    QTest::newRow("zero Hz") << 0 << QByteArray("BB0100000000") << QByteArray("04 00 04") << 0u << 0u;
    // The bytes 00 00 00 01 are 16777216, one more than three bytes can hold, and the calibration
    // frequencies are read back in three bytes each. It shares error 4 with zero and with an
    // unknown point.
    QTest::newRow("more than 24 bits")
        << 0 << QByteArray("BB0100000001") << QByteArray("04 00 04") << 0u << 0u;
}

void TestSensorModel::manualCalibration() {
    QFETCH(int, state);
    QFETCH(QByteArray, request);
    SensorModel sensor;
    // Only 0 is acted on. Any other state in the table means the factory sensor, which is
    // calibrated at 100000 and 80000 Hz.
    if (state == 0) {
        sensor.state().calibState = 0;
        sensor.state().freqEmpty = sensor.state().freqFull = 0;
    }
    QTEST(DataHex(Unlocked(sensor, Hex(request.constData()))), "reply");
    QTEST(uint(sensor.state().freqEmpty), "emptyAfter");
    QTEST(uint(sensor.state().freqFull), "fullAfter");
}

void TestSensorModel::tableTakesEffectOnCommit() {
    SensorModel sensor;
    // Four rows from row 0, two numbers of two bytes each with the low byte first: 1500 and 30,
    // 1000 and 200, 2000 and 500, 3000 and 800. They are not in rising order and must come back
    // just as they were sent.
    QCOMPARE(DataHex(sensor.handle(Hex("8C00DC051E00E803C800D007F401B80B2003"))), QByteArray("00"));
    // Continues at row 4 with 4000 and 900, then 999 and 0 as row 5, and two blank rows.
    QCOMPARE(DataHex(sensor.handle(Hex("8C04A00F8403E7030000FFFFFFFFFFFFFFFF"))), QByteArray("00"));
    // Staged rows are not the table yet.
    QCOMPARE(DataHex(sensor.handle(Hex("9100"))), QByteArray(QByteArray(16, '\xff').toHex(' ')));
    QCOMPARE(int(sensor.state().tableRows), 0);

    // The commit carries the number of rows that become valid, counted from row 0. Rows 0 to 4 are
    // taken and row 5 is left out.
    QCOMPARE(DataHex(Unlocked(sensor, Hex("8F05"))), QByteArray("00"));
    QCOMPARE(DataHex(sensor.handle(Hex("9100"))),
             QByteArray("dc 05 1e 00 e8 03 c8 00 d0 07 f4 01 b8 0b 20 03"));
    // Row 5 was staged but lies beyond the five committed rows.
    QCOMPARE(DataHex(sensor.handle(Hex("9104"))),
             QByteArray("a0 0f 84 03 ff ff ff ff ff ff ff ff ff ff ff ff"));
    // Three characters in is the second data byte, the number of committed rows.
    QCOMPARE(DataHex(sensor.handle(Hex("96"))).mid(3, 2), QByteArray("05"));
    QCOMPARE(sensor.state().table[0], (TableRow{1500, 30}));

    // An interrupted rewrite leaves the committed table as it was.
    sensor.handle(Hex("8C0001000100010001000100010001000100"));
    QCOMPARE(sensor.state().table[0], (TableRow{1500, 30}));

    // Clearing is guarded like the commit. Afterwards the rows read as FF, from the first to the
    // last group of four, which starts at row 124, hex 7C.
    QCOMPARE(DataHex(Unlocked(sensor, Hex("8E"))), QByteArray("00"));
    QCOMPARE(int(sensor.state().tableRows), 0);
    QCOMPARE(DataHex(sensor.handle(Hex("9100"))), QByteArray(QByteArray(16, '\xff').toHex(' ')));
    QCOMPARE(DataHex(sensor.handle(Hex("917C"))), QByteArray(QByteArray(16, '\xff').toHex(' ')));
}

void TestSensorModel::tableLimits_data() {
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("status");
    // A commit needs 1 to 128 rows. An empty table is made with the clear command, not with a
    // commit of 0.
    QTest::newRow("commit 0") << QByteArray("8F00") << 1;
    QTest::newRow("commit 1") << QByteArray("8F01") << 0;
    QTest::newRow("commit 128") << QByteArray("8F80") << 0;
    QTest::newRow("commit 129") << QByteArray("8F81") << 1;
    // A write covers four rows, so the last start that fits is 124, up to row 127. From 125 the
    // fourth row would be number 128, beyond the table.
    QTest::newRow("rows from 124") << QByteArray("8C7C" + QByteArray(32, '0')) << 0;
    QTest::newRow("rows from 125") << QByteArray("8C7D" + QByteArray(32, '0')) << 1;
}

void TestSensorModel::tableLimits() {
    QFETCH(QByteArray, request);
    SensorModel sensor;
    const Bytes frame = Hex(request.constData());
    const auto reply = IsGuardedCommand(frame[2]) ? Unlocked(sensor, frame) : sensor.handle(frame);
    QVERIFY(reply.has_value());
    QTEST(int(reply->at(3)), "status");
}

void TestSensorModel::stampLengths_data() {
    QTest::addColumn<QByteArray>("change");
    QTest::addColumn<bool>("stored");
    QTest::newRow("type 2") << QByteArray("02") << true;
    QTest::newRow("type 1 with the address") << QByteArray("0107") << true;
    QTest::newRow("type 7 with five values") << QByteArray("07210F0A03E8") << true;
    QTest::newRow("type 13 with five values") << QByteArray("0794913E204E") << true;
    // A type the sensor knows must come with its exact number of values: type 2 has none and type
    // 12 needs one. Unknown types are stored with whatever they bring, here none, two or five
    // values.
    QTest::newRow("type 2 with a value too many") << QByteArray("0201") << false;
    QTest::newRow("type 12 without value") << QByteArray("0C") << false;
    QTest::newRow("unknown type 10 alone") << QByteArray("0A") << true;
    QTest::newRow("unknown type 11 with five values") << QByteArray("0B0102030405") << true;
    QTest::newRow("unknown type 200 with two") << QByteArray("C80102") << true;
}

void TestSensorModel::stampLengths() {
    QFETCH(QByteArray, change);
    QFETCH(bool, stored);
    SensorModel sensor;
    const Bytes changeBytes = simtest::FromQt(QByteArray::fromHex(change));
    const auto reply = sensor.handle(StampRequest(1, changeBytes));
    QCOMPARE(reply.has_value(), stored);
    // The sensor starts with three records, so a stored stamp makes four and a dropped one leaves
    // three.
    QCOMPARE(int(sensor.state().changeCount), stored ? 4 : 3);
    // A stamp of the wrong length gets no reply, so there is nothing to look into and no new
    // record to read.
    if (!stored)
        return;
    QCOMPARE(int(reply->at(3)), 0);
    // The time and the four bytes after it are those that StampRequest() puts in front of the
    // change. They must match that helper, or every stored row fails.
    QByteArray record = "13 03 05 0c 00 00 01 02 03 04 " + change.toLower();
    Bytes expected = simtest::FromQt(QByteArray::fromHex(record));
    // Ten bytes of header, one of type and up to five values fill the 16 bytes of a record;
    // whatever is missing is FF.
    expected.resize(16, 0xFF);
    // The fourth record has index 3.
    QCOMPARE(DataHex(sensor.handle(Hex("9A03"))), simtest::ToQt(expected).toHex(' '));
}

void TestSensorModel::logRingWrapsAfter256() {
    SensorModel sensor; // leaves the factory with 3 records
    for (int i = 0; i < 300; ++i) {
        Bytes stamp = StampRequest(1, {0x0E, static_cast<uint8_t>(i & 1)});
        stamp[7] = static_cast<uint8_t>(i / 60); // minute and second tell the records apart
        stamp[8] = static_cast<uint8_t>(i % 60);
        // The frame was complete before minute and second were put in, so its checksum has to be
        // computed again or the sensor would drop it. The last byte is left out of the sum.
        stamp.back() = orsa::Crc8(stamp.data(), stamp.size() - 1);
        QVERIFY(sensor.handle(stamp).has_value());
    }
    QCOMPARE(int(sensor.state().changeCount), 303);
    // Characters 6 to 10 are the third and fourth data bytes, the record count: hex 012F is 303.
    // The count goes on past 256 while the records wrap.
    QCOMPARE(DataHex(sensor.handle(Hex("99"))).mid(6, 5), QByteArray("01 2f"));
    // Record 302 (the last) sits at 302 mod 256 = 46; record 47 at index 47 is the oldest kept.
    QCOMPARE(DataHex(sensor.handle(Hex("9A2E"))).mid(12, 5), QByteArray("04 3b"));
    // Three factory records come first, so record 47 was written in round 44, which is 0 minutes
    // and hex 2C seconds. Characters 12 to 16 of a record are its minute and second.
    QCOMPARE(DataHex(sensor.handle(Hex("9A2F"))).mid(12, 5), QByteArray("00 2c"));
    // Index 2 held a factory record until record 258 replaced it. That was round 255, so 4 minutes
    // and 15 seconds.
    QCOMPARE(DataHex(sensor.handle(Hex("9A02"))).mid(12, 5), QByteArray("04 0f")); // record 258
}

void TestSensorModel::factoryResetRestoresSettingsAt19200() {
    SensorModel sensor;
    // The password change has to be last, because Unlocked() sends the default password and would
    // fail for any write after it.
    for (const char *write : {"B10C", "1702", "B601", "920A03E800", "B88813F4019411", "AB61626364"})
        QVERIFY(Unlocked(sensor, Hex(write)).has_value() || std::string(write) == "AB61626364");
    QCOMPARE(sensor.state().baud, 115200u);
    // Put back directly in the state, so that Unlocked() can open the reset below.
    sensor.state().password = {'0', '0', '0', '0'};
    // The write above stored 5000, which is the factory value. With 4800 the reset has something
    // to restore here too.
    sensor.state().output.dacVdd = 4800;
    sensor.state().tableRows = 2;
    QCOMPARE(DataHex(Unlocked(sensor, Hex("BC"))), QByteArray("00"));
    QCOMPARE(sensor.state().baud, 19200u);
    // All output settings are compared at once with a default OutputSettings, so a new field with
    // a default is covered as well.
    QVERIFY(sensor.state().output == OutputSettings{});
    // Calibration, the table, the log and the address are the sensor's, not settings.
    QCOMPARE(int(sensor.state().calibState), 3);
    QCOMPARE(int(sensor.state().tableRows), 2);
    QCOMPARE(int(sensor.state().address), 1);
}

void TestSensorModel::passwords() {
    SensorModel sensor;
    // The new password is "abcd". From here on the default is refused, so the rest of the test
    // sends its passwords itself instead of using Unlocked().
    QCOMPARE(DataHex(Unlocked(sensor, Hex("AB61626364"))), QByteArray("00"));
    QCOMPARE(DataHex(sensor.handle(Hex("AA30303030"))), QByteArray("01"));
    QCOMPARE(DataHex(sensor.handle(Hex("AA61626364"))), QByteArray("00"));
    // "9999" is not the master password, so the reply is 1 and the password stays "abcd".
    QCOMPARE(DataHex(sensor.handle(Hex("AC39393939"))), QByteArray("01"));
    QCOMPARE(Field(sensor.state(), "password"), QString("abcd"));
    // The master password "1234" sets the password back to "0000" without the current one being
    // known.
    QCOMPARE(DataHex(sensor.handle(Hex("AC31323334"))), QByteArray("00"));
    QCOMPARE(Field(sensor.state(), "password"), QString("0000"));
    QCOMPARE(DataHex(sensor.handle(Hex("AA30303030"))), QByteArray("00"));

    SensorConfig config;
    config.password = "4321";
    config.masterPassword = "9876";
    SensorModel custom(config);
    QCOMPARE(DataHex(custom.handle(Hex("AA34333231"))), QByteArray("00"));
    // A configured master password replaces the default one instead of adding to it.
    QCOMPARE(DataHex(custom.handle(Hex("AC31323334"))), QByteArray("01"));
    QCOMPARE(DataHex(custom.handle(Hex("AC39383736"))), QByteArray("00"));
    // The reset goes to "0000" and not to the "4321" that this sensor was configured with.
    QCOMPARE(Field(custom.state(), "password"), QString("0000"));
}

void TestSensorModel::restartCode_data() {
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("powerOns");
    // The payload is "RST" in ASCII. The power-on count goes from 37 to 38, while the wrong code
    // leaves it alone.
    QTest::newRow("right code") << QByteArray("95525354") << 0 << 38;
    QTest::newRow("wrong code") << QByteArray("95525355") << 1 << 37;
}

void TestSensorModel::restartCode() {
    QFETCH(QByteArray, request);
    SensorModel sensor;
    const auto reply = sensor.handle(Hex(request.constData()));
    QVERIFY(reply.has_value());
    QTEST(int(reply->at(3)), "status");
    QTEST(int(sensor.state().powerOnCount), "powerOns");
}

void TestSensorModel::bootloaderFlow() {
    SensorModel sensor;
    QCOMPARE(DataHex(sensor.handle(Hex("40"))), QByteArray("00"));
    // The last byte of the identify reply turns to 1. Identify is still answered in the
    // bootloader, but live data and even the password check are not.
    QCOMPARE(DataHex(sensor.handle(Hex("93"))).right(2), QByteArray("01"));
    QVERIFY(!sensor.handle(Hex("06")).has_value());
    QVERIFY(!sensor.handle(Hex("AA30303030")).has_value());

    for (int block = 0; block < 3; ++block) {
        // A block is its number, in the first of two bytes here, and 64 bytes of content, 66 in
        // all. Each block is filled with its own value, A0, A1 or A2, so the order in the image
        // can be checked.
        Bytes payload{static_cast<uint8_t>(block), 0};
        payload.resize(66, static_cast<uint8_t>(0xA0 + block));
        QCOMPARE(DataHex(sensor.handle(Request(1, 0x41, payload))), QByteArray("00"));
    }
    QCOMPARE(int(sensor.state().boot.blocksReceived), 3);
    QCOMPARE(DataHex(sensor.handle(Hex("4200"))), QByteArray("00"));
    const BootloaderState &boot = sensor.state().boot;
    QVERIFY(!boot.active);
    QVERIFY(boot.imageComplete);
    // The block numbers are not part of the image: three blocks give 192 bytes.
    QCOMPARE(int(boot.image.size()), 3 * 64);
    // Index 64 is the first byte of the second block, so A1 there shows that the blocks lie one
    // behind the other without a gap.
    QCOMPARE(int(boot.image[64]), 0xA1);
    QCOMPARE(int(boot.image.back()), 0xA2);
    // After the finish the sensor is back in normal operation, with the flag at 0 and live data
    // answered again.
    QCOMPARE(DataHex(sensor.handle(Hex("93"))).right(2), QByteArray("00"));
    QVERIFY(sensor.handle(Hex("06")).has_value());
}

void TestSensorModel::bootloaderOption() {
    SensorConfig config;
    // The sensor starts in the bootloader without a start command. Identify differs from a normal
    // sensor in its last byte alone, and a start command is still accepted.
    config.bootloader = true;
    SensorModel sensor(config);
    QCOMPARE(DataHex(sensor.handle(Hex("93"))), QByteArray("00 01 0f 07 d0 01"));
    QVERIFY(!sensor.handle(Hex("06")).has_value());
    QVERIFY(!sensor.handle(Hex("94")).has_value());
    QCOMPARE(DataHex(sensor.handle(Hex("40"))), QByteArray("00"));
}

void TestSensorModel::bootloaderRules_data() {
    QTest::addColumn<QStringList>("steps"); // "start", "block N", "finish"
    QTest::addColumn<QByteArray>("lastReply");
    // Outside the bootloader, block and finish are treated like unknown commands: silence, not a
    // status.
    QTest::newRow("block before start is unknown") << QStringList{"block 0"} << QByteArray("none");
    QTest::newRow("finish before start is unknown") << QStringList{"finish"} << QByteArray("none");
    // Blocks must come in order from 0. A wrong first number, a gap and a repeat are all refused
    // with status 1.
    QTest::newRow("first block must be 0") << QStringList{"start", "block 1"} << QByteArray("01");
    QTest::newRow("skipped block") << QStringList{"start", "block 0", "block 2"} << QByteArray("01");
    QTest::newRow("repeated block") << QStringList{"start", "block 0", "block 0"} << QByteArray("01");
    QTest::newRow("finish without blocks") << QStringList{"start", "finish"} << QByteArray("01");
    // A second start sets the expected number back to 0, so block 0 is right again where block 2
    // would have been due.
    QTest::newRow("start again restarts the count")
        << QStringList{"start", "block 0", "block 1", "start", "block 0"} << QByteArray("00");
}

void TestSensorModel::bootloaderRules() {
    QFETCH(QStringList, steps);
    SensorModel sensor;
    std::optional<Bytes> reply;
    for (const QString &step : steps) {
        if (step == "start")
            reply = sensor.handle(Hex("40"));
        else if (step == "finish")
            reply = sensor.handle(Hex("4200"));
        else {
            // section() takes what follows the first blank, so "block 2" gives 2. Any step that is
            // neither "start" nor "finish" ends up here.
            Bytes payload{static_cast<uint8_t>(step.section(' ', 1).toInt()), 0};
            payload.resize(66, 0x55);
            reply = sensor.handle(Request(1, 0x41, payload));
        }
    }
    // The reply to the last step decides; the replies before it are not checked.
    QTEST(DataHex(reply), "lastReply");
}

QTEST_GUILESS_MAIN(TestSensorModel)
#include "tst_sensor_model.moc"
