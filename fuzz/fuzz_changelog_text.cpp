// The change-log text from any record and summary the sensor may send: lines of every change type,
// damaged records, and operating times in the locales the program runs under.

#include "FuzzBytes.h"
#include "prototext/ChangeLogText.h"

#include <QLocale>

using namespace orsa;
using orsa::fuzz::FuzzBytes;

namespace {

QLocale pickLocale(uint8_t selector) {
    static const QLocale locales[] = {QLocale::c(), QLocale(QLocale::Russian, QLocale::Russia),
                                      QLocale(QLocale::English, QLocale::UnitedStates),
                                      QLocale(QLocale::German, QLocale::Germany)};
    return locales[selector % std::size(locales)];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
    FuzzBytes in(data, size);
    const QLocale locale = pickLocale(in.byte());
    uint8_t summaryBytes[7];
    in.fill(summaryBytes, sizeof summaryBytes);
    const QStringList header = ChangeLogHeader(DecodeLogSummary(summaryBytes), locale);
    ORSA_FUZZ_CHECK(header.size() == 9);
    const int lineNumber = static_cast<int>(in.word());
    do {
        uint8_t recordBytes[kLogRecordBytes];
        in.fill(recordBytes, sizeof recordBytes);
        const LogRecord record = DecodeLogRecord(recordBytes);
        const QString line = ChangeLogLine(lineNumber, record);
        ORSA_FUZZ_CHECK(line.startsWith(QLatin1Char(' ')));
        ORSA_FUZZ_CHECK(!line.contains(QLatin1Char('\n')) && !line.contains(QLatin1Char('\r')));
        if (!record.damaged())
            ORSA_FUZZ_CHECK(line.contains(PcIdText(record.pcId)));
    } while (!in.empty());
    return 0;
}
