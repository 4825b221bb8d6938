// Every command of the sensor object against replies made of the fuzzer's bytes: any length, any
// content, with and without a valid frame around the data, missing replies and port failures, in
// any order of commands. Whatever comes back, a command must only succeed on a reply of its own
// length, never read or write outside the frames or the object, and leave the object usable.

#include "FakeLink.h"
#include "FuzzBytes.h"
#include "codec/Commands.h"
#include "protocol/ChangeLogLoad.h"
#include "protocol/DeviceSearch.h"
#include "protocol/FirmwareUpdate.h"
#include "protocol/SensorLink.h"
#include "protocol/TDUT.h"
#include "prototext/ChangeLogText.h"

#include <QLocale>

#include <functional>
#include <vector>

using namespace orsa;
using orsa::fuzz::FuzzBytes;

namespace {

// Takes what the sensor object reports and checks it instead of showing it, so a bad message kind
// or an empty level text stops the run at the command that caused it.
class QuietHost : public IDutHost {
public:
    void StatMsg(int kind, const QString &) override { ORSA_FUZZ_CHECK(kind >= 0 && kind <= 2); }
    QString SettingsPassword() const override { return password; }
    void MarkPasswordRefused() override {}
    SettingsEdit CurrentSettings() const override {
        return {.speed = 19200, .outInterval = 2, .filterInterval = 3, .freqOutMax = 2000, .outMode = 1};
    }
    void LiveDataShown(const LiveDataTexts &texts) override { ORSA_FUZZ_CHECK(!texts.level.isEmpty()); }
    QString password = QStringLiteral("0000");
};

// Characters and bytes are told apart here: "пар" is three characters but six bytes in UTF-8,
// while the last text is three characters and exactly four bytes.
QString passwordText(FuzzBytes &in) {
    // Lengths around the four bytes a password has, Cyrillic included.
    static const QString texts[] = {QStringLiteral("0000"), QStringLiteral("12"), QStringLiteral("12345"),
                                    QStringLiteral("пар"), QStringLiteral("ab\u0434")};
    return texts[in.byte() % std::size(texts)];
}

using Operation = std::function<void(TDUT &, FuzzBytes &)>;

// An input byte modulo the table's size picks the entry, so adding, removing or moving one changes
// what inputs saved earlier do. Arguments come from the same input as the replies, which lets the
// fuzzer vary both together.
const std::vector<Operation> &operations() {
    static const std::vector<Operation> all = {
        [](TDUT &d, FuzzBytes &) { d.Identify(); },
        [](TDUT &d, FuzzBytes &) { d.ReadLiveData(); },
        [](TDUT &d, FuzzBytes &) { d.ReadRawFreq(); },
        [](TDUT &d, FuzzBytes &) {
            // Only a success promises texts of this shape: a date of eight characters and a
            // version of three parts parted by two dots.
            if (d.ReadFirmwareInfo())
                ORSA_FUZZ_CHECK(d.FwDate.size() == 8 && d.FwVersion.count(QLatin1Char('.')) == 2);
        },
        [](TDUT &d, FuzzBytes &) { d.ReadSerialNumber(); },
        [](TDUT &d, FuzzBytes &) { d.ReadPullUp(); },
        [](TDUT &d, FuzzBytes &in) { d.CheckPassword(passwordText(in)); },
        [](TDUT &d, FuzzBytes &in) { d.WriteAddress(in.byte()); },
        [](TDUT &d, FuzzBytes &in) {
            const uint32_t speeds[] = {9600, 19200, 38400, 57600, 115200, 4800, 0};
            // Whichever speed was asked for, a success must leave the object at one that has a
            // nonzero code.
            if (d.WriteSpeed(speeds[in.byte() % std::size(speeds)]))
                ORSA_FUZZ_CHECK(SpeedCode(d.Speed) != 0);
        },
        [](TDUT &d, FuzzBytes &in) { d.WriteOutMode(in.byte()); },
        [](TDUT &d, FuzzBytes &in) { d.WriteOutInterval(in.byte()); },
        [](TDUT &d, FuzzBytes &in) { d.WriteFilterAndFreqMax(in.byte(), in.word(), in.byte()); },
        [](TDUT &d, FuzzBytes &in) { d.WritePullUp(in.byte() & 1); },
        [](TDUT &d, FuzzBytes &) { d.StampSettingsChange(); },
        [](TDUT &d, FuzzBytes &) { d.ReadCalibState(); },
        [](TDUT &d, FuzzBytes &in) { d.Calibrate(in.byte()); },
        [](TDUT &d, FuzzBytes &) { d.ReadCalibFreqs(); },
        [](TDUT &d, FuzzBytes &in) { d.WriteManualCalib(in.byte(), in.dword()); },
        [](TDUT &d, FuzzBytes &in) { d.ChangePassword(passwordText(in)); },
        [](TDUT &d, FuzzBytes &in) { d.MasterReset(passwordText(in)); },
        [](TDUT &d, FuzzBytes &) { d.Restart(); },
        [](TDUT &d, FuzzBytes &) { d.FactoryReset(); },
        [](TDUT &d, FuzzBytes &in) { d.WriteAnalogOutput(in.word(), in.word(), in.word()); },
        [](TDUT &d, FuzzBytes &in) { d.WriteSerialNumber(in.dword()); },
        [](TDUT &d, FuzzBytes &) { d.ReadDeltaStab(); },
        [](TDUT &d, FuzzBytes &in) { d.WriteDeltaStab(in.word()); },
        [](TDUT &d, FuzzBytes &in) { d.ReadTableRows(in.byte()); },
        [](TDUT &d, FuzzBytes &in) { d.WriteTableRows(in.byte()); },
        [](TDUT &d, FuzzBytes &in) { d.CommitTable(in.byte()); },
        [](TDUT &d, FuzzBytes &) { d.ClearTable(); },
        [](TDUT &d, FuzzBytes &in) { d.WriteUseTable(in.byte() & 1); },
        [](TDUT &d, FuzzBytes &) { d.ReadLogSummary(); },
        [](TDUT &d, FuzzBytes &in) {
            if (d.ReadLogRecord(in.byte()))
                ORSA_FUZZ_CHECK(!ChangeLogLine(1, d.LastLogRecord()).isEmpty());
        },
        [](TDUT &d, FuzzBytes &) {
            int lines = 0;
            int lastDone = 0;
            const SensorOutcome result = LoadChangeLog(
                d, [&](const QString &) { ++lines; },
                [&](int done, int total) {
                    // Progress must rise by exactly one from 1, without gaps or repeats, and never
                    // pass the total.
                    ORSA_FUZZ_CHECK(done == lastDone + 1 && done <= total && total <= 256);
                    lastDone = done;
                },
                QLocale(QLocale::Russian));
            // A finished load gives nine header lines and one line for each record reported: 12
            // records make 21 lines. A load that stopped early may have given any number.
            ORSA_FUZZ_CHECK(result != SensorOutcome::Done || lines == 9 + lastDone);
        },
        [](TDUT &d, FuzzBytes &) { BootStart(d); },
        [](TDUT &d, FuzzBytes &in) {
            // Near the end of the input fewer bytes are left, so zeros fill the block up to its
            // full size.
            const QByteArray block = in.take(kFirmwareBlockSize).leftJustified(kFirmwareBlockSize, '\0');
            BootBlock(d, in.word(), block);
        },
        [](TDUT &d, FuzzBytes &) { BootFinish(d); },
        [](TDUT &d, FuzzBytes &) {
            const SearchOutcome outcome = SearchSensors(d, QStringLiteral("fuzz"), 255, 255);
            ORSA_FUZZ_CHECK(outcome.results.size() <= kMaxSearchResults && !outcome.portFailed);
        },
    };
    return all;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
    // The port keeps a reference to this object and the operations draw from it too, so it is
    // declared before the link and outlives it.
    FuzzBytes in(data, size);
    SensorLink link(std::make_unique<fuzz::FakeLink>(in));
    link.port().open(QStringLiteral("fuzz"), 19200);
    QuietHost host;
    TDUT sensor(link);
    sensor.Address = in.byte();
    sensor.Speed = 19200;
    // Set directly, so that commands run from the first byte on without a successful
    // identification before them.
    sensor.Connected = true;
    // With an even byte no host is set, so the commands are also run without one.
    if (in.byte() & 1)
        sensor.setHost(&host);
    const auto &ops = operations();
    // Each pass takes at least the byte that picks the operation, so the loop ends. Bytes 7 and
    // 0x12 call WriteAddress(0x12), and what follows serves as its replies. If the input runs out
    // inside an operation, further arguments are zero and further replies are missing.
    while (!in.empty())
        ops[in.byte() % ops.size()](sensor, in);
    return 0;
}
