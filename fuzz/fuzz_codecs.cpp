// The pure decoders of reply data and the texts made from them: every byte pattern a reply can
// carry, with the round trips the sensor's side relies on.

#include "FuzzBytes.h"
#include "codec/Codecs.h"
#include "prototext/ProtocolTexts.h"

#include <QLocale>

using namespace orsa;
using orsa::fuzz::FuzzBytes;

namespace {

// Decoding and encoding again must give back every byte, so no bit of a row group may be dropped
// or normalised by the decoder.
void rowGroups(FuzzBytes &in) {
    uint8_t bytes[kRowGroupBytes];
    in.fill(bytes, sizeof bytes);
    TableRow rows[kRowsPerGroup];
    DecodeRowGroup(bytes, rows);
    uint8_t again[kRowGroupBytes];
    EncodeRowGroup(rows, again);
    for (int i = 0; i < kRowGroupBytes; ++i)
        ORSA_FUZZ_CHECK(again[i] == bytes[i]);
}

void analogOutput(FuzzBytes &in) {
    uint8_t bytes[5];
    in.fill(bytes, sizeof bytes);
    const AnalogOutput value = UnpackAnalogOutput(bytes);
    // Each field has 13 bits, hence the limit 0x2000; three of them make the 39 bits packed below.
    ORSA_FUZZ_CHECK(value.vdd < 0x2000 && value.vmin < 0x2000 && value.vmax < 0x2000);
    // Only the low 39 bits carry fields; packing what was unpacked gives them back.
    const std::array<uint8_t, 5> packed = PackAnalogOutput(value);
    for (int i = 0; i < 4; ++i)
        ORSA_FUZZ_CHECK(packed[i] == bytes[i]);
    // Four whole bytes hold 32 of the 39 bits, leaving seven for the last byte; its top bit is
    // masked because packing does not carry it.
    ORSA_FUZZ_CHECK(packed[4] == (bytes[4] & 0x7F));
    (void)AnalogOutputValid(value);
}

void logValues(FuzzBytes &in) {
    uint8_t record[kLogRecordBytes];
    in.fill(record, sizeof record);
    const LogRecord decoded = DecodeLogRecord(record);
    // The third byte alone decides: 0xFF there marks a damaged record, whatever the other bytes
    // hold.
    ORSA_FUZZ_CHECK(decoded.damaged() == (record[2] == 0xFF));
    uint8_t summary[7];
    in.fill(summary, sizeof summary);
    const LogSummary counters = DecodeLogSummary(summary);
    ORSA_FUZZ_CHECK(counters.workTime < (1u << 24));
    const LogWindow window = ChangeLogWindow(counters.changeCount);
    ORSA_FUZZ_CHECK(window.count >= 0 && window.count <= 256);
    // A window may start past zero only when it is full: with fewer than 256 entries it has to
    // begin at the first one.
    ORSA_FUZZ_CHECK(window.count == 256 || window.first == 0);
}

void texts(FuzzBytes &in) {
    const QString date = FirmwareDateText(in.word());
    ORSA_FUZZ_CHECK(date.size() == 8);
    (void)FirmwareVersionText(in.byte(), in.byte(), in.word());
    const int percent = LevelPercent(in.word());
    // Holds for all 65536 level words, so out-of-scale readings must be clamped.
    ORSA_FUZZ_CHECK(percent >= 0 && percent <= 100);
    const LiveDataTexts live = FormatLiveData(static_cast<int8_t>(in.byte()), in.word(), in.word());
    ORSA_FUZZ_CHECK(!live.level.isEmpty() && !live.frequency.isEmpty() && !live.temperature.isEmpty());
    (void)CalibErrorText(in.byte());
    // The casts let negative and zero counts through, and done may exceed total; the text function
    // has to survive them all.
    const int done = static_cast<int>(in.dword());
    const int total = static_cast<int>(in.dword());
    (void)FirmwareProgressText(done, total, QLocale(QLocale::Russian));
    (void)SearchRowText(static_cast<int>(in.byte()), QStringLiteral("ttyUSB0"), in.byte(), in.dword());
}

} // namespace

// The steps share one reader, so their order fixes which input bytes each gets; changing it gives
// saved inputs another meaning. A short input leaves the later steps with zeros.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
    FuzzBytes in(data, size);
    rowGroups(in);
    analogOutput(in);
    logValues(in);
    texts(in);
    // Whatever is left is the text of a machine-id file.
    const QByteArray machineId = in.take(in.remaining());
    const uint32_t id = PcIdFromMachineId(machineId);
    // An implication: a blank text must give id 0, while any other text may give any id.
    ORSA_FUZZ_CHECK(!machineId.trimmed().isEmpty() || id == 0);
    return 0;
}
