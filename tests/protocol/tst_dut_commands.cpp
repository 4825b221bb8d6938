// Every command of the sensor object against a scripted sensor on an in-memory port: the exact
// request bytes (password guard and change stamp included), and what success, a refusal, a reply of
// the wrong length and no reply do to the result, the object and the status line.

#include "DutFrames.h"
#include "MemoryPort.h"
#include "RecordingHost.h"
#include "codec/Commands.h"
#include "codec/SensorDefaults.h"
#include "protocol/SensorLink.h"
#include "protocol/TDUT.h"

#include <QDate>
#include <QTest>

#include <functional>
#include <vector>

using namespace orsa;

namespace {

// The sensor's address before each command. It is not the 7 that WriteAddress sets, so a stamp
// sent to the old address after that change would not match the expected frame.
constexpr uint8_t kAddress = 3;
// The four bytes differ from one another, so verifyStamp also sees their order: a stamp carries
// them high byte first, as 11 22 33 44.
constexpr uint32_t kPcId = 0x11223344;
const QString kDataErr = QStringLiteral("Ошибка в полученных данных");

// One command with its expected traffic and effects. The entries in cases() are filled by
// position, so a new field belongs at the end with a default; inserting or moving one shifts the
// values of the entries below. The byte strings hold command and payload or reply data alone, and
// requestFrame and replyFrame add the rest.
struct OpCase {
    const char *name;
    std::function<bool(TDUT &)> run;
    bool guarded = false;
    QByteArray request;          // command byte and payload
    QByteArray okData;           // reply data of success
    QByteArray refuseData;       // reply data of a refusal; empty: the command has no status
    QByteArray stamp;            // change bytes of the stamp after success; empty: none
    QStringList successMessages; // reports on success
    QString refusalMessage;      // report on a refusal; empty: silent
    // Expected after a reply of the wrong length and, while noReplyMessage is "=fail", after
    // silence too. An empty string means the command fails without a report, as Identify does.
    QString failMessage = kDataErr;
    std::function<void(const TDUT &)> check; // what success stores
    // Where the stamp is expected to go and to be answered from. It differs from kAddress just for
    // WriteAddress, whose sensor already listens at the new address when the stamp follows.
    uint8_t addressAfter = kAddress;
    // A marker instead of an empty string, because empty already stands for a silent failure in
    // the message fields.
    QString noReplyMessage = QStringLiteral("=fail"); // "=fail": as failMessage
};

// Type 07, then 21: the high half goes with the speed, the low half is output mode 1. Then come 02
// and 03 for the two intervals and 07D0 = 2000, high byte first. The values come from the host and
// not from the object, so the stamp after WriteOutInterval(5) still says 2 s, and the one after
// WriteSpeed(57600) still says 19200.
QByteArray settingsStamp() {
    return hexBytes("0721020307D0"); // the host's selection: 19200 binary, 2 s, 3 s, 2000 Hz
}

// Takes the code from the current defaults instead of spelling it out, so the expected request
// follows the defaults when they change.
QByteArray restartRequest() {
    QByteArray request(1, char(CmdRestart));
    for (uint8_t byte : CurrentSensorDefaults().restartCode)
        request.append(char(byte));
    return request;
}

// Built once, on the first call, and handed out by reference. commands_data stores just an index
// into this list and commands looks it up again, so the order must stay the same between the two
// calls.
const std::vector<OpCase> &cases() {
    static const std::vector<OpCase> all = [] {
        std::vector<OpCase> c;
        // The frequency limit arrives high byte first: 07D0 = 2000. The empty failMessage means
        // that neither a wrong length nor silence is reported to the host.
        c.push_back({"Identify",
                     [](TDUT &d) { return d.Identify(); },
                     false,
                     hexBytes("93"),
                     hexBytes("01020F07D001"),
                     {},
                     {},
                     {},
                     {},
                     QString(),
                     [](const TDUT &d) {
                         QCOMPARE(d.OutMode, 1);
                         QCOMPARE(int(d.OutInterval), 2);
                         QCOMPARE(int(d.FilterInterval), 15);
                         QCOMPARE(int(d.FreqOutMax), 2000);
                         QCOMPARE(int(d.BootMode), 1);
                     }});
        // Temperature is one signed byte, F6 = -10. Level and frequency come low byte first: 0F 08
        // is 0x080F = 2063 and F7 03 is 0x03F7 = 1015. The case is a named variable because one
        // field past the positional ones is changed before it is stored.
        OpCase live{"ReadLiveData",
                    [](TDUT &d) { return d.ReadLiveData(); },
                    false,
                    hexBytes("06"),
                    hexBytes("F60F08F703"),
                    {},
                    {},
                    {},
                    {},
                    kDataErr,
                    [](const TDUT &d) {
                        QCOMPARE(int(d.Temperature), -10);
                        QCOMPARE(int(d.LevelN), 2063);
                        QCOMPARE(int(d.FreqF), 1015);
                    }};
        // Silence has its own text here, while a reply of the wrong length is still reported as a
        // data error.
        live.noReplyMessage = QStringLiteral("Датчик не ответил");
        c.push_back(live);
        // The frequency takes four bytes, high byte first: 00015F90 = 90000. The fifth byte, 37,
        // has to read as a stable level.
        c.push_back({"ReadRawFreq",
                     [](TDUT &d) { return d.ReadRawFreq(); },
                     false,
                     hexBytes("6E"),
                     hexBytes("00015F9037"),
                     {},
                     {},
                     {},
                     {},
                     kDataErr,
                     [](const TDUT &d) {
                         QCOMPARE(d.RawFreq, 90000u);
                         QVERIFY(d.LevelStable);
                     }});
        // The date is packed in two bytes, low byte first: 87 22 is 0x2287, whose top seven bits
        // give 17 (year 2017), the next four give 4 (April) and the last five give 7. The version
        // is 03, 02 and 0x11 = 17, written in decimal as 3.2.17.
        c.push_back({"ReadFirmwareInfo",
                     [](TDUT &d) { return d.ReadFirmwareInfo(); },
                     false,
                     hexBytes("94"),
                     hexBytes("872203021100"),
                     {},
                     {},
                     {},
                     {},
                     kDataErr,
                     [](const TDUT &d) {
                         QCOMPARE(d.FwDate, QStringLiteral("20170407"));
                         QCOMPARE(d.FwVersion, QStringLiteral("3.2.17"));
                     }});
        // Four bytes, high byte first: 001D09A9 = 1903017. WriteSerialNumber below sends the same
        // number in the same order.
        c.push_back({"ReadSerialNumber",
                     [](TDUT &d) { return d.ReadSerialNumber(); },
                     false,
                     hexBytes("B0"),
                     hexBytes("001D09A9"),
                     {},
                     {},
                     {},
                     {},
                     kDataErr,
                     [](const TDUT &d) { QCOMPARE(d.SerialNumber, 1903017u); }});
        // The reply is 02 and not 01, so the flag must not be read by comparing with 1.
        c.push_back({"ReadPullUp",
                     [](TDUT &d) { return d.ReadPullUp(); },
                     false,
                     hexBytes("B5"),
                     hexBytes("02"),
                     {},
                     {},
                     {},
                     {},
                     kDataErr,
                     [](const TDUT &d) { QVERIFY(d.PullUp); }});
        // The stamp repeats the new address after its type byte 01. The change has taken effect by
        // then, so the stamp is framed for address 7 while the password and the command itself
        // went to 3.
        OpCase address{"WriteAddress",
                       [](TDUT &d) { return d.WriteAddress(7); },
                       true,
                       hexBytes("8007"),
                       hexBytes("00"),
                       hexBytes("01"),
                       hexBytes("0107"),
                       {},
                       {},
                       kDataErr,
                       [](const TDUT &d) { QCOMPARE(int(d.Address), 7); }};
        address.addressAfter = 7;
        c.push_back(address);
        // The status is the other way round from most writes here: 05 means done and 00 means
        // refused. The request carries a code for the speed, 06 for 57600, not the speed itself.
        c.push_back({"WriteSpeed",
                     [](TDUT &d) { return d.WriteSpeed(57600); },
                     true,
                     hexBytes("B106"),
                     hexBytes("05"),
                     hexBytes("00"),
                     settingsStamp(),
                     {},
                     {},
                     kDataErr,
                     [](const TDUT &d) { QCOMPARE(d.Speed, 57600u); }});
        c.push_back({"WriteOutMode",
                     [](TDUT &d) { return d.WriteOutMode(2); },
                     true,
                     hexBytes("1702"),
                     hexBytes("00"),
                     hexBytes("01"),
                     settingsStamp(),
                     {},
                     {},
                     kDataErr,
                     [](const TDUT &d) { QCOMPARE(d.OutMode, 2); }});
        c.push_back({"WriteOutInterval",
                     [](TDUT &d) { return d.WriteOutInterval(5); },
                     true,
                     hexBytes("1305"),
                     hexBytes("00"),
                     hexBytes("01"),
                     settingsStamp(),
                     {},
                     {},
                     kDataErr,
                     [](const TDUT &d) { QCOMPARE(int(d.OutInterval), 5); }});
        // The filter interval is 0A = 10, then the limit high byte first, 05DC = 1500, then the
        // third argument as it is.
        c.push_back({"WriteFilterAndFreqMax",
                     [](TDUT &d) { return d.WriteFilterAndFreqMax(10, 1500, 0); },
                     true,
                     hexBytes("920A05DC00"),
                     hexBytes("00"),
                     hexBytes("01"),
                     settingsStamp(),
                     {},
                     {},
                     kDataErr,
                     [](const TDUT &d) {
                         QCOMPARE(int(d.FilterInterval), 10);
                         QCOMPARE(int(d.FreqOutMax), 1500);
                     }});
        // The stamp carries the new value after its type: 0C for the pull-up, then 01 for on.
        c.push_back({"WritePullUp",
                     [](TDUT &d) { return d.WritePullUp(true); },
                     true,
                     hexBytes("B601"),
                     hexBytes("00"),
                     hexBytes("01"),
                     hexBytes("0C01"),
                     {},
                     {},
                     kDataErr,
                     [](const TDUT &d) { QVERIFY(d.PullUp); }});
        // State 3 comes first, the row count 5 second and the error code 2 last. The bytes between
        // them are not compared here.
        c.push_back({"ReadCalibState",
                     [](TDUT &d) { return d.ReadCalibState(); },
                     false,
                     hexBytes("96"),
                     hexBytes("0305010000000002"),
                     {},
                     {},
                     {},
                     {},
                     kDataErr,
                     [](const TDUT &d) {
                         QCOMPARE(int(d.CalibState), 3);
                         QCOMPARE(int(d.TableRows), 5);
                         QCOMPARE(int(d.CalibError), 2);
                     }});
        // The reply is status, state, error. Success is not read from the status alone: the
        // refusal here also starts with 00, but its state stayed 0 where an empty calibration
        // should have led to 1.
        c.push_back({"Calibrate empty",
                     [](TDUT &d) { return d.Calibrate(CalibEmpty); },
                     true,
                     hexBytes("9701"),
                     hexBytes("000100"),
                     hexBytes("000000"),
                     hexBytes("05"),
                     {},
                     {},
                     kDataErr,
                     [](const TDUT &d) { QCOMPARE(int(d.CalibState), 1); }});
        // Full calibration is done when the state comes back as 3. The refusal shows status 00
        // with the state still 1 and error 2.
        c.push_back({"Calibrate full",
                     [](TDUT &d) { return d.Calibrate(CalibFull); },
                     true,
                     hexBytes("9702"),
                     hexBytes("000300"),
                     hexBytes("000102"),
                     hexBytes("06"),
                     {},
                     {},
                     kDataErr,
                     [](const TDUT &d) { QCOMPARE(int(d.CalibState), 3); }});
        // For a reset the wanted state is 0, so a reply that still shows state 3 is a refusal even
        // with status 00 and error 00.
        c.push_back({"Calibrate reset",
                     [](TDUT &d) { return d.Calibrate(CalibReset); },
                     true,
                     hexBytes("9703"),
                     hexBytes("000000"),
                     hexBytes("000300"),
                     hexBytes("04"),
                     {},
                     {},
                     kDataErr,
                     [](const TDUT &d) { QCOMPARE(int(d.CalibState), 0); }});
        // Two numbers of three bytes each, high byte first, the full one before the empty one:
        // 013880 = 80000 and 0186A0 = 100000.
        c.push_back({"ReadCalibFreqs",
                     [](TDUT &d) { return d.ReadCalibFreqs(); },
                     false,
                     hexBytes("B2"),
                     hexBytes("0138800186A0"),
                     {},
                     {},
                     {},
                     {},
                     kDataErr,
                     [](const TDUT &d) {
                         QCOMPARE(d.FreqFull, 80000u);
                         QCOMPARE(d.FreqEmpty, 100000u);
                     }});
        // The point is sent as its index plus one, so 0 goes out as 01. The frequency follows in
        // four bytes, low byte first: 12345 = 0x3039 becomes 39 30 00 00. The stamp repeats these
        // five bytes after type 0F. Unlike Calibrate, the refusal here has a status other than 00.
        c.push_back({"WriteManualCalib",
                     [](TDUT &d) { return d.WriteManualCalib(0, 12345); },
                     true,
                     hexBytes("BB0139300000"),
                     hexBytes("000100"),
                     hexBytes("010004"),
                     hexBytes("0F0139300000"),
                     {},
                     {},
                     kDataErr,
                     [](const TDUT &d) { QCOMPARE(int(d.CalibError), 0); }});
        // The password travels as its character codes, "4321" as 34 33 32 31. The stamp is the
        // bare type 02, so the log learns that the password changed but not what it became. This
        // is the one case that reports its success to the host.
        c.push_back({"ChangePassword",
                     [](TDUT &d) { return d.ChangePassword(QStringLiteral("4321")); },
                     true,
                     hexBytes("AB34333231"),
                     hexBytes("00"),
                     hexBytes("01"),
                     hexBytes("02"),
                     {QStringLiteral("Новый пароль сохранен!")},
                     {},
                     kDataErr,
                     {}});
        // Carries its own password in the payload, so no password check goes ahead of it. A
        // refusal therefore has a message of its own and does not count as a refused settings
        // password.
        c.push_back({"MasterReset",
                     [](TDUT &d) { return d.MasterReset(QStringLiteral("1234")); },
                     false,
                     hexBytes("AC31323334"),
                     hexBytes("00"),
                     hexBytes("01"),
                     hexBytes("03"),
                     {},
                     QStringLiteral("Неверный мастер-пароль"),
                     kDataErr,
                     {}});
        // Neither guarded nor stamped: the code in the payload takes the place of the password,
        // and a successful restart must be the last thing sent.
        c.push_back({"Restart",
                     [](TDUT &d) { return d.Restart(); },
                     false,
                     restartRequest(),
                     hexBytes("00"),
                     hexBytes("01"),
                     {},
                     {},
                     QStringLiteral("Неверные коды для перезагрузки"),
                     kDataErr,
                     {}});
        // The stamp, type 0x10, still goes to address 3 after the reset. Failure has its own short
        // text instead of the data error.
        c.push_back({"FactoryReset",
                     [](TDUT &d) { return d.FactoryReset(); },
                     true,
                     hexBytes("BC"),
                     hexBytes("00"),
                     hexBytes("01"),
                     hexBytes("10"),
                     {},
                     {},
                     QStringLiteral("ошибка"),
                     [](const TDUT &d) { QCOMPARE(d.Speed, 19200u); }});
        // The arguments are supply, maximum, minimum, but the request sends supply, minimum,
        // maximum, each low byte first: 8813 = 5000, F401 = 500, 9411 = 4500. The stamp packs
        // three 13-bit numbers into five bytes, low bits first. Read as 0x4E203E9194, bits 0 to 12
        // give 4500, bits 13 to 25 give 500 and bits 26 to 38 give 5000.
        c.push_back({"WriteAnalogOutput",
                     [](TDUT &d) { return d.WriteAnalogOutput(5000, 4500, 500); },
                     true,
                     hexBytes("B88813F4019411"),
                     hexBytes("00"),
                     hexBytes("01"),
                     hexBytes("0D94913E204E"),
                     {},
                     {},
                     kDataErr,
                     [](const TDUT &d) {
                         QCOMPARE(int(d.DacVdd), 5000);
                         QCOMPARE(int(d.DacVMax), 4500);
                         QCOMPARE(int(d.DacVMin), 500);
                     }});
        // Done is 05 in the first of three bytes, as with WriteSpeed. A full-length reply that
        // starts with anything else tried here is an unexpected answer, not a data error; a short
        // one is a data error, as serialNumberShortReplyIsADataError shows.
        c.push_back({"WriteSerialNumber",
                     [](TDUT &d) { return d.WriteSerialNumber(1903017); },
                     false,
                     hexBytes("AF001D09A9"),
                     hexBytes("050000"),
                     hexBytes("000000"),
                     {},
                     {},
                     QStringLiteral("Неожиданный ответ"),
                     kDataErr,
                     {}});
        // Low byte first: 2C 01 is 0x012C = 300. WriteDeltaStab uses the same order.
        c.push_back({"ReadDeltaStab",
                     [](TDUT &d) { return d.ReadDeltaStab(); },
                     false,
                     hexBytes("B3"),
                     hexBytes("2C01"),
                     {},
                     {},
                     {},
                     {},
                     kDataErr,
                     [](const TDUT &d) { QCOMPARE(int(d.DeltaStab), 300); }});
        c.push_back({"WriteDeltaStab",
                     [](TDUT &d) { return d.WriteDeltaStab(300); },
                     false,
                     hexBytes("B42C01"),
                     hexBytes("00"),
                     hexBytes("01"),
                     {},
                     {},
                     {},
                     kDataErr,
                     [](const TDUT &d) { QCOMPARE(int(d.DeltaStab), 300); }});
        // One request moves four rows, each a volume and a value of two bytes, low byte first: DC
        // 05 is 1500 and 1E 00 is 30. Row 124 (7C) is the last possible start, since the group
        // then ends at row 127. The reply does not repeat the row number.
        c.push_back({"ReadTableRows",
                     [](TDUT &d) { return d.ReadTableRows(124); },
                     false,
                     hexBytes("917C"),
                     hexBytes("DC051E000100020004030605FFFFFFFF"),
                     {},
                     {},
                     {},
                     {},
                     kDataErr,
                     [](const TDUT &d) {
                         QCOMPARE(int(d.Table[124].Volume), 1500);
                         QCOMPARE(int(d.Table[124].Value), 30);
                         QCOMPARE(int(d.Table[126].Volume), 0x0304);
                         QCOMPARE(int(d.Table[127].Value), 0xFFFF);
                     }});
        // The data comes from rows 4 to 7 of the object's table, which init fills; the two must be
        // changed together. Although this is a write it counts as repeatable, so without a reply
        // it is expected three times.
        c.push_back({"WriteTableRows",
                     [](TDUT &d) { return d.WriteTableRows(4); },
                     false,
                     hexBytes("8C04DC051E000100020004030605FFFFFFFF"),
                     hexBytes("00"),
                     hexBytes("01"),
                     {},
                     {},
                     {},
                     kDataErr,
                     {}});
        // 128 (80) is the largest count accepted; tableChecksBeforeSending covers the first one
        // beyond it.
        c.push_back({"CommitTable",
                     [](TDUT &d) { return d.CommitTable(128); },
                     true,
                     hexBytes("8F80"),
                     hexBytes("00"),
                     hexBytes("01"),
                     hexBytes("09"),
                     {},
                     {},
                     kDataErr,
                     {}});
        c.push_back({"ClearTable",
                     [](TDUT &d) { return d.ClearTable(); },
                     true,
                     hexBytes("8E"),
                     hexBytes("00"),
                     hexBytes("01"),
                     hexBytes("08"),
                     {},
                     {},
                     kDataErr,
                     {}});
        c.push_back({"WriteUseTable",
                     [](TDUT &d) { return d.WriteUseTable(true); },
                     true,
                     hexBytes("BA01"),
                     hexBytes("00"),
                     hexBytes("01"),
                     hexBytes("0E01"),
                     {},
                     {},
                     kDataErr,
                     [](const TDUT &d) { QVERIFY(d.UseTable); }});
        // The byte order changes within one reply: the two counters come high byte first, 0025 =
        // 37 and 012C = 300, but the working time comes low byte first in three bytes, 39 30 00 =
        // 12345.
        c.push_back({"ReadLogSummary",
                     [](TDUT &d) { return d.ReadLogSummary(); },
                     false,
                     hexBytes("99"),
                     hexBytes("0025012C393000"),
                     {},
                     {},
                     {},
                     {},
                     kDataErr,
                     [](const TDUT &d) {
                         QCOMPARE(int(d.PowerOnCount), 37);
                         QCOMPARE(int(d.ChangeCount), 300);
                         QCOMPARE(d.WorkTime, 12345u);
                     }});
        // The record has the layout of a stamp's payload: six bytes of date and time, four of the
        // PC number, the type and its data. The last six bytes are the very stamp of the
        // WriteAnalogOutput case, type 0D = 13.
        c.push_back({"ReadLogRecord",
                     [](TDUT &d) { return d.ReadLogRecord(45); },
                     false,
                     hexBytes("9A2D"),
                     hexBytes("1303050E02071F2E3D4C0D94913E204E"),
                     {},
                     {},
                     {},
                     {},
                     kDataErr,
                     [](const TDUT &d) {
                         const LogRecord record = d.LastLogRecord();
                         QCOMPARE(int(record.type), 13);
                         QCOMPARE(record.pcId, 0x1F2E3D4Cu);
                     }});
        return c;
    }();
    return all;
}

// The fields a failed command must leave alone.
QList<qlonglong> storedFields(const TDUT &d) {
    // CalibError is absent because a refused calibration does store its error code, which other
    // tests below check. The two texts count by their length. A new field that a command fills
    // should be added here, or a failed command could change it unnoticed.
    QList<qlonglong> fields{d.Speed,      d.Address,       d.Temperature,     d.LevelN,       d.FreqF,
                            d.OutMode,    d.OutInterval,   d.FilterInterval,  d.FreqOutMax,   d.BootMode,
                            d.DacVdd,     d.DacVMax,       d.DacVMin,         d.PowerOnCount, d.ChangeCount,
                            d.WorkTime,   d.SerialNumber,  d.DeltaStab,       d.RawFreq,      d.LevelStable,
                            d.CalibState, d.PullUp,        d.UseTable,        d.TableRows,    d.FreqFull,
                            d.FreqEmpty,  d.FwDate.size(), d.FwVersion.size()};
    // The whole table is included, so a reply that is rejected after some of its rows were stored
    // would show up.
    for (const TableRow &row : d.Table)
        fields << row.Volume << row.Value;
    return fields;
}

// The exact check that must precede a guarded command. The object gets the password from its host,
// so these frames match as long as the recording host offers the factory password.
QByteArray passwordRequest() {
    return QByteArray(1, char(CmdCheckPassword)) + CurrentSensorDefaults().factoryPassword.toUtf8();
}

} // namespace

// Qt runs init before each data row. A test queues the sensor's replies first, then calls one
// command on the object, then compares what the port recorded, what the host was told and what the
// object holds. Commands run synchronously, so a reply queued after the call would come too late.
class DutCommandsTest : public QObject {
    Q_OBJECT

private:
    // A plain pointer kept for scripting and inspecting the port. The link below owns the port
    // through its unique_ptr, so it must not be deleted here. Members are initialised in the order
    // they are declared, so this one has to stay above the link, and the link above the object.
    MemoryPort *m_port = new MemoryPort;
    SensorLink m_link{std::unique_ptr<PortAccess>(m_port)};
    // Declared before the object that points to it, and therefore destroyed after it.
    RecordingHost m_host;
    TDUT m_dut{m_link};

    // Queues one well-formed reply. Replies must be queued in the order the requests will go out:
    // password check, command, stamp.
    void answer(uint8_t address, uint8_t command, const QByteArray &data) {
        m_port->answerNext(replyFrame(address, command, data));
    }

    // The bytes a command sends before its stamp.
    QByteArray commandFrames(const OpCase &op, bool withCommand = true) const {
        // For a guarded command this is the password frame and then the command frame. Without the
        // command it is what remains when the password is refused: the command must never follow.
        QByteArray frames;
        if (op.guarded)
            frames += requestFrame(kAddress, passwordRequest());
        if (withCommand)
            frames += requestFrame(kAddress, op.request);
        return frames;
    }

    // Checks one stamp frame: two leading bytes, the command, six bytes of date and time, four of
    // the PC number, the change and one closing byte. That is 14 bytes plus the change, so 16 for
    // the change 0107. The size is compared first because the checks below index into the frame,
    // and a failed QCOMPARE leaves this function at once.
    void verifyStamp(const QByteArray &frame, uint8_t address, const QByteArray &change) {
        QCOMPARE(frame.size(), 14 + change.size());
        // Cuts off the two leading bytes and the closing one and builds the frame again from the
        // rest. If both agree, the address and the framing are right whatever time the stamp
        // carries.
        QCOMPARE(frame, requestFrame(address, frame.mid(2, frame.size() - 3)));
        QCOMPARE(uint8_t(frame[2]), uint8_t(CmdSendChangeStamp));
        // Year and month are compared with the clock; the four bytes after them, 5 to 8, are left
        // out because they may change between sending and checking.
        const QDate today = QDate::currentDate();
        QCOMPARE(int(uint8_t(frame[3])), today.year() - 2000);
        QCOMPARE(int(uint8_t(frame[4])), today.month());
        QCOMPARE(frame.mid(9, 4), hexBytes("11223344"));
        QCOMPARE(frame.mid(13, change.size()), change);
    }

private slots:
    // Gives each data row the same start. The port goes first so that no recorded bytes or queued
    // replies are left from the row before.
    void init() {
        m_port->reset();
        QCOMPARE(m_port->open(QStringLiteral("memory"), 19200), uint8_t{0});
        // Replaces the whole object, so values stored by an earlier row are gone. The fields and
        // the host have to be set after this line, or the assignment would overwrite them.
        m_dut = TDUT(m_link);
        m_dut.Address = kAddress;
        m_dut.Speed = 19200;
        m_dut.PcId = kPcId;
        m_dut.Table[4] = {1500, 30}; // the group WriteTableRows(4) sends
        // Rows 5 to 7 complete the group. Their bytes differ within each number, 0x0304 going out
        // as 04 03, so a swapped byte order would not pass.
        m_dut.Table[5] = {1, 2};
        m_dut.Table[6] = {0x0304, 0x0506};
        m_dut.Table[7] = {0xFFFF, 0xFFFF};
        m_dut.setHost(&m_host);
        // Clears the recorded messages and marks and restores the password some tests change. The
        // host stays the same variable, so the pointer given to the object remains valid.
        m_host = RecordingHost{};
    }

    // Makes one row for each command and outcome. A guarded command with a status gets five rows,
    // while a plain read such as Identify gets three, as it can neither refuse nor ask for a
    // password.
    void commands_data() {
        QTest::addColumn<int>("op");
        QTest::addColumn<QString>("outcome");
        for (int i = 0; i < int(cases().size()); ++i) {
            const OpCase &op = cases()[std::size_t(i)];
            QStringList outcomes{"success", "wrong length", "no reply"};
            // Without refusal data the reply has no status, so there is nothing a refusal could
            // look like.
            if (!op.refuseData.isEmpty())
                outcomes << "refusal";
            if (op.guarded)
                outcomes << "password refused";
            for (const QString &outcome : outcomes)
                QTest::addRow("%s: %s", op.name, qPrintable(outcome)) << i << outcome;
        }
    }

    // Plays one outcome of one command. The replies are queued up to the point where the outcome
    // departs from success; for "no reply" that is just the password's, so the command itself
    // meets silence.
    void commands() {
        QFETCH(int, op);
        QFETCH(QString, outcome);
        const OpCase &c = cases()[std::size_t(op)];
        const uint8_t command = uint8_t(c.request[0]);
        // A copy taken before the command runs, to prove at the end that a failure stored nothing.
        const TDUT before = m_dut;

        if (c.guarded)
            answer(kAddress, CmdCheckPassword,
                   outcome == "password refused" ? hexBytes("01") : hexBytes("00"));
        if (outcome == "success") {
            answer(kAddress, command, c.okData);
            // Answered from the address the sensor has after the change; for WriteAddress a reply
            // from 3 would come from the wrong address.
            if (!c.stamp.isEmpty())
                answer(c.addressAfter, CmdSendChangeStamp, hexBytes("00"));
        } else if (outcome == "refusal") {
            answer(kAddress, command, c.refuseData);
        } else if (outcome == "wrong length") {
            // The data of success with one byte added, so the length is the only thing wrong with
            // it.
            answer(kAddress, command, c.okData + hexBytes("00"));
        }

        const bool result = c.run(m_dut);
        const QByteArray sent = m_port->sent();

        if (outcome == "success") {
            QVERIFY(result);
            QCOMPARE(m_host.texts(), c.successMessages);
            const QByteArray frames = commandFrames(c);
            // Compares just the beginning, because the stamp that may follow holds the current
            // time and needs verifyStamp. Without a stamp the equal size shows that nothing else
            // was sent.
            QCOMPARE(sent.left(frames.size()), frames);
            if (c.stamp.isEmpty())
                QCOMPARE(sent.size(), frames.size());
            else
                verifyStamp(sent.mid(frames.size()), c.addressAfter, c.stamp);
            if (c.check)
                c.check(m_dut);
            return;
        }

        QVERIFY(!result);
        QString message;
        if (outcome == "refusal")
            message = c.refusalMessage;
        else if (outcome == "password refused")
            message = QStringLiteral("Неверный пароль для изменения настроек");
        else if (outcome == "no reply" && c.noReplyMessage != "=fail")
            message = c.noReplyMessage;
        else
            message = c.failMessage;
        // An empty expected text means no report at all, not a report with an empty text.
        QCOMPARE(m_host.texts(), message.isEmpty() ? QStringList{} : QStringList{message});
        // The host is told to mark the password as refused just for the password's own refusal,
        // never because the command behind it failed.
        QCOMPARE(m_host.refusedMarks, outcome == "password refused" ? 1 : 0);
        const QByteArray frames = commandFrames(c, outcome != "password refused");
        if (outcome == "no reply" && IsRepeatableCommand(command)) {
            // A request that may be repeated goes out twice more before the read gives up.
            const QByteArray request = requestFrame(kAddress, c.request);
            // With the request already in frames this makes three in total. The password check is
            // not repeated with them.
            QCOMPARE(sent, frames + request + request);
        } else if (outcome == "no reply") {
            // A write is never sent again: what follows it only reads back what the sensor holds.
            QCOMPARE(sent.left(frames.size()), frames);
            // Skips the command itself, and the password before it if guarded, then looks each
            // remaining request up in the command table. Any number of reads is accepted, but a
            // second write or a stamp fails the test.
            for (const QByteArray &request : m_port->requests().mid(c.guarded ? 2 : 1))
                QVERIFY2(FindCommand(uint8_t(request[2]))->readOnly, request.toHex().constData());
        } else {
            // Exact equality: after a refusal or a bad reply there is no repeat, no read back and
            // no stamp.
            QCOMPARE(sent, frames);
        }
        QCOMPARE(storedFields(m_dut), storedFields(before));
    }

    // The protocol needs exactly four bytes of UTF-8, not four characters. A Cyrillic letter takes
    // two bytes, so two of them fit while four make eight and are too long.
    void checkPasswordCountsBytes_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("sent");
        QTest::newRow("three characters") << "123" << int(PwdTooShort) << false;
        QTest::newRow("empty") << "" << int(PwdTooShort) << false;
        QTest::newRow("five characters") << "12345" << int(PwdTooLong) << false;
        QTest::newRow("four Cyrillic letters are eight bytes") << "абвг" << int(PwdTooLong) << false;
        QTest::newRow("two Cyrillic letters are four bytes") << "аб" << int(PwdAccepted) << true;
        QTest::newRow("four ASCII characters") << "a1b2" << int(PwdAccepted) << true;
    }
    void checkPasswordCountsBytes() {
        QFETCH(QString, password);
        QFETCH(int, result);
        QFETCH(bool, sent);
        // Queued for the rejected passwords as well, so it is the empty port and not a missing
        // reply that shows they were stopped before sending.
        answer(kAddress, CmdCheckPassword, hexBytes("00"));
        QCOMPARE(m_dut.CheckPassword(password), result);
        if (sent)
            QCOMPARE(m_port->sent(),
                     requestFrame(kAddress, QByteArray(1, char(CmdCheckPassword)) + password.toUtf8()));
        else
            QVERIFY(m_port->sent().isEmpty());
        // CheckPassword reports through its result alone. The message about a wrong password comes
        // from the guard of the commands that use it.
        QVERIFY(m_host.messages.isEmpty());
    }

    void checkPasswordResults_data() {
        QTest::addColumn<QByteArray>("reply"); // empty: none
        QTest::addColumn<int>("result");
        QTest::newRow("accepted") << replyFrame(kAddress, CmdCheckPassword, hexBytes("00"))
                                  << int(PwdAccepted);
        // The status is 07 here and 01 in the guard's tests, so a refusal is not tied to one
        // value.
        QTest::newRow("refused") << replyFrame(kAddress, CmdCheckPassword, hexBytes("07")) << int(PwdRefused);
        QTest::newRow("wrong length")
            << replyFrame(kAddress, CmdCheckPassword, hexBytes("0000")) << int(PwdNoReply);
        // Silence and a reply of the wrong length give the same result, so a caller cannot tell
        // them apart.
        QTest::newRow("no reply") << QByteArray() << int(PwdNoReply);
    }
    void checkPasswordResults() {
        QFETCH(QByteArray, reply);
        QFETCH(int, result);
        if (!reply.isEmpty())
            m_port->answerNext(reply);
        QCOMPARE(m_dut.CheckPassword(QStringLiteral("0000")), result);
        QVERIFY(m_host.messages.isEmpty());
    }

    // A password that cannot be sent fails the guard before anything goes out.
    void guardWithUnsendablePassword_data() {
        QTest::addColumn<QString>("password");
        QTest::newRow("three characters") << "123";
        QTest::newRow("four Cyrillic letters") << "абвг";
    }
    // For the user this looks the same as a refusal by the sensor, with the same message and mark,
    // though the port stays empty and the address keeps its old value.
    void guardWithUnsendablePassword() {
        QFETCH(QString, password);
        m_host.password = password;
        QVERIFY(!m_dut.WriteAddress(7));
        QCOMPARE(m_host.texts(), QStringList{QStringLiteral("Неверный пароль для изменения настроек")});
        QCOMPARE(m_host.refusedMarks, 1);
        QCOMPARE(int(m_dut.Address), int(kAddress));
        QVERIFY(m_port->sent().isEmpty());
    }

    // The port log shows the masked bytes as "**" (the serial link's test); here: every request that
    // carries a password names those bytes, and no other request hides anything.
    void passwordBytesAreMaskedForThePortLog_data() {
        QTest::addColumn<int>("command");
        QTest::newRow("check") << int(CmdCheckPassword);
        QTest::newRow("change") << int(CmdChangePassword);
        QTest::newRow("master reset") << int(CmdMasterReset);
    }
    void passwordBytesAreMaskedForThePortLog() {
        QFETCH(int, command);
        m_host.password = QStringLiteral("7391");
        // Enough replies for the longest exchange: check, change, stamp. The results of the calls
        // are not compared, since the requests and their masks are what matters; MasterReset, for
        // one, sends no password check and meets the reply queued for it.
        answer(kAddress, CmdCheckPassword, hexBytes("00"));
        answer(kAddress, uint8_t(command), hexBytes("00"));
        answer(kAddress, CmdSendChangeStamp, hexBytes("00"));
        if (command == CmdCheckPassword)
            m_dut.CheckPassword(QStringLiteral("7391"));
        else if (command == CmdChangePassword)
            m_dut.ChangePassword(QStringLiteral("5826"));
        else
            m_dut.MasterReset(QStringLiteral("5826"));
        const QList<QByteArray> &requests = m_port->requests();
        QVERIFY(!requests.isEmpty());
        for (qsizetype i = 0; i < requests.size(); ++i) {
            const uint8_t sentCommand = uint8_t(requests[i].at(2));
            const bool secret = sentCommand == CmdCheckPassword || sentCommand == CmdChangePassword ||
                                sentCommand == CmdMasterReset;
            // The password starts at byte 3, after the two leading bytes and the command, and is
            // four bytes long. Masks and requests are matched by index, so each request needs its
            // own mask, with 0 and 0 for nothing hidden.
            QCOMPARE(int(m_port->masks()[i].offset), secret ? 3 : 0);
            QCOMPARE(int(m_port->masks()[i].length), secret ? 4 : 0);
        }
        // Without this the loop could pass on the guard's password check alone, with the command
        // under test never sent.
        QVERIFY(std::any_of(requests.cbegin(), requests.cend(),
                            [command](const QByteArray &r) { return uint8_t(r.at(2)) == command; }));
    }

    // The state in the reply is 1, as after a success, but the error code is 1 too, and that is
    // enough to refuse. The error is stored while the state keeps its old 0.
    void calibrateEmptyWithErrorIsRefused() {
        answer(kAddress, CmdCheckPassword, hexBytes("00"));
        answer(kAddress, CmdCalibrate, hexBytes("000101"));
        QVERIFY(!m_dut.Calibrate(CalibEmpty));
        QCOMPARE(int(m_dut.CalibError), 1);
        QCOMPARE(int(m_dut.CalibState), 0);
        QVERIFY(m_host.messages.isEmpty());
        // The password frame has 2 + 1 + 4 + 1 = 8 bytes and the command frame 2 + 1 + 1 + 1 = 5.
        QCOMPARE(m_port->sent().size(), 8 + 5); // password and command, no stamp
    }

    // For a reset the state decides alone: 0 means done even with error 5, which is still stored.
    // The state starts at 3 so that the 0 afterwards is a real change.
    void calibrateResetIgnoresTheErrorCode() {
        m_dut.CalibState = 3;
        answer(kAddress, CmdCheckPassword, hexBytes("00"));
        answer(kAddress, CmdCalibrate, hexBytes("000005"));
        answer(kAddress, CmdSendChangeStamp, hexBytes("00"));
        QVERIFY(m_dut.Calibrate(CalibReset));
        QCOMPARE(int(m_dut.CalibState), 0);
        QCOMPARE(int(m_dut.CalibError), 5);
        // 8 bytes of password and 5 of command come before the stamp, and its type is at byte 13,
        // so this is byte 26 of the traffic.
        QCOMPARE(uint8_t(m_port->sent().at(8 + 5 + 13)), uint8_t(ChangeCalibReset));
    }

    // The last of the three reply bytes is kept although the status is a refusal. The request
    // shows index 1 sent as 02 and 50000 = 0xC350 as 50 C3 00 00.
    void manualCalibStoresTheErrorOfARefusal() {
        answer(kAddress, CmdCheckPassword, hexBytes("00"));
        answer(kAddress, CmdWriteManualCalib, hexBytes("010002"));
        QVERIFY(!m_dut.WriteManualCalib(1, 50000));
        QCOMPARE(int(m_dut.CalibError), 2);
        QCOMPARE(m_port->sent().mid(8), requestFrame(kAddress, hexBytes("BB0250C30000")));
    }

    // Values out of range still cost the password transaction, then nothing more and no message.
    void analogOutputOutOfRange_data() {
        // Each row breaks one limit and keeps the others: supply below 4500, supply above 5500,
        // maximum less than 1000 above the minimum (1499 - 500 = 999), and maximum not below the
        // supply.
        QTest::addColumn<int>("vdd");
        QTest::addColumn<int>("vmax");
        QTest::addColumn<int>("vmin");
        QTest::newRow("vdd 4499") << 4499 << 3000 << 500;
        QTest::newRow("vdd 5501") << 5501 << 4500 << 500;
        QTest::newRow("span 999") << 5000 << 1499 << 500;
        QTest::newRow("vmax equal to vdd") << 5000 << 5000 << 500;
    }
    void analogOutputOutOfRange() {
        QFETCH(int, vdd);
        QFETCH(int, vmax);
        QFETCH(int, vmin);
        answer(kAddress, CmdCheckPassword, hexBytes("00"));
        QVERIFY(!m_dut.WriteAnalogOutput(uint16_t(vdd), uint16_t(vmax), uint16_t(vmin)));
        QVERIFY(m_host.messages.isEmpty());
        // The range check comes after the guard, so the password frame is the whole traffic. The
        // table commands work the other way round and check first.
        QCOMPARE(m_port->sent(), requestFrame(kAddress, passwordRequest()));
        QCOMPARE(int(m_dut.DacVdd), 0);
    }

    // The one byte is the 05 of a success, but the length is judged before the status.
    void serialNumberShortReplyIsADataError() {
        answer(kAddress, CmdWriteSerialNumber, hexBytes("05"));
        QVERIFY(!m_dut.WriteSerialNumber(1));
        QCOMPARE(m_host.texts(), QStringList{kDataErr});
    }

    // Five data bytes make a frame of 2 + 1 + 5 + 1 = 9, one short of a full reply.
    void identifyOfNineBytesIsSilent() {
        answer(kAddress, CmdIdentify, hexBytes("0102030405"));
        QVERIFY(!m_dut.Identify());
        QVERIFY(m_host.messages.isEmpty());
    }

    // The host gets finished texts and not numbers, so wording and spacing are compared exactly.
    // The values are those of the ReadLiveData case.
    void liveDataHandsTheLabelsToTheHost() {
        answer(kAddress, CmdReadLiveData, hexBytes("F60F08F703"));
        QVERIFY(m_dut.ReadLiveData());
        QCOMPARE(m_host.live.size(), 1);
        QCOMPARE(m_host.live[0].level, QStringLiteral("Уровень (N) : 2063"));
        QCOMPARE(m_host.live[0].frequency, QStringLiteral("Частота (F) : 1015"));
        QCOMPARE(m_host.live[0].temperature, QStringLiteral("Температура : -10°С"));
    }

    // Four rows are moved at a time, so 125 would reach row 128, past the last one, 127. A commit
    // takes a count and not a row, so its range is 1 to 128. 255 is the largest start a byte can
    // hold, where adding 3 in eight bits would wrap to 2.
    void tableChecksBeforeSending_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("argument");
        QTest::addColumn<QString>("message");
        const QString line = QStringLiteral("Неверный номер строки тарировочной таблицы");
        const QString count = QStringLiteral("Неверное количество записей в таблице");
        QTest::newRow("read from 125") << "read" << 125 << line;
        QTest::newRow("read from 255") << "read" << 255 << line;
        QTest::newRow("write from 125") << "write" << 125 << line;
        QTest::newRow("commit 0") << "commit" << 0 << count;
        QTest::newRow("commit 129") << "commit" << 129 << count;
    }
    void tableChecksBeforeSending() {
        QFETCH(QString, operation);
        QFETCH(int, argument);
        QFETCH(QString, message);
        const uint8_t value = uint8_t(argument);
        const bool result = operation == "read"    ? m_dut.ReadTableRows(value)
                            : operation == "write" ? m_dut.WriteTableRows(value)
                                                   : m_dut.CommitTable(value);
        QVERIFY(!result);
        QCOMPARE(m_host.texts(), QStringList{message});
        // CommitTable is a guarded command, yet not even its password is sent: the count is
        // checked before the guard.
        QVERIFY(m_port->sent().isEmpty());
    }

    // A stamp that fails never fails the change it records.
    void failedStampStillCountsAsDone() {
        answer(kAddress, CmdCheckPassword, hexBytes("00"));
        answer(kAddress, CmdWritePullUp, hexBytes("00"));
        answer(kAddress, CmdSendChangeStamp, hexBytes("01"));
        QVERIFY(m_dut.WritePullUp(false));
        QVERIFY(m_host.messages.isEmpty());
        QVERIFY(!m_dut.PullUp);
    }

    // A speed without a code falls back to code 01, which is 9600. The object and the port must
    // both follow what was sent and not the 14400 asked for, or the next request would go out at a
    // speed the sensor does not use. No reply is queued for the stamp, and the change counts all
    // the same.
    void unknownSpeedGoesOutAsCodeOne() {
        answer(kAddress, CmdCheckPassword, hexBytes("00"));
        answer(kAddress, CmdWriteSpeed, hexBytes("05"));
        QVERIFY(m_dut.WriteSpeed(14400));
        // Skips the 8 bytes of the password frame and takes the 5 of the command; the stamp lies
        // behind them.
        QCOMPARE(m_port->sent().mid(8, 5), requestFrame(kAddress, hexBytes("B101")));
        QCOMPARE(m_dut.Speed, 9600u);
        QCOMPARE(m_port->speed(), 9600u);
    }

    // With no host to ask, the stamp is built from the object's own fields: C2 for 115200 and mode
    // 2, 3C = 60, 01, and 01F4 = 500. The stamp is sent directly here, with no password before it,
    // so the port holds nothing else.
    void settingsStampWithoutHostReportsTheObject() {
        m_dut.setHost(nullptr);
        m_dut.Speed = 115200;
        m_dut.OutMode = 2;
        m_dut.OutInterval = 60;
        m_dut.FilterInterval = 1;
        m_dut.FreqOutMax = 500;
        answer(kAddress, CmdSendChangeStamp, hexBytes("00"));
        QVERIFY(m_dut.StampSettingsChange());
        verifyStamp(m_port->sent(), kAddress, hexBytes("07C23C0101F4"));
    }
};

// Runs the tests on a QCoreApplication, so they need no display.
QTEST_GUILESS_MAIN(DutCommandsTest)
#include "tst_dut_commands.moc"
