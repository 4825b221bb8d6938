// orsa-sheet-reader: reads the tare table of one workbook for the program that started it and
// writes what it read to its standard output (tare/SheetReaderProtocol.h). The parsing
// libraries run here, in a process of their own, so that their faults end this process only; it
// limits its own memory before it opens the file, and the program that started it limits its time.

#include "OwnLimits.h"
#include "lang/LanguageSwitch.h"
#include "tare/SheetReaderProtocol.h"
#include "tare/WorkbookRead.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

using namespace orsa;

namespace {

bool writeAll(std::FILE *stream, const QByteArray &bytes) {
    const bool written =
        std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream) == std::size_t(bytes.size());
    return std::fflush(stream) == 0 && written;
}

// The catalogue "<folder>/<code>.po" the caller showed; the built-in texts when it cannot be read.
void speakLike(const QString &catalogue) {
    if (catalogue.isEmpty())
        return;
    const QFileInfo file(catalogue);
    switchLanguage(file.completeBaseName(), file.absolutePath());
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const SheetReaderCommand command = parseSheetReaderArguments(QCoreApplication::arguments());
    switch (command.kind) {
    case SheetReaderCommand::Help:
    case SheetReaderCommand::Version:
        return writeAll(stdout, command.text.toUtf8()) ? 0 : 1;
    case SheetReaderCommand::Refused:
        writeAll(stderr, (QLatin1String(kSheetReaderName) + QStringLiteral(": ") + command.text).toUtf8());
        return 2;
    case SheetReaderCommand::Read:
        break;
    }
    // Where the system cannot limit memory, the caller's time limit alone guards the machine.
    limitOwnMemory(command.request.memoryLimitMiB);
    speakLike(command.request.catalogue);
    useBinaryStandardOutput();
    const TareFileResult result = readWorkbook(command.request.path, command.request.format);
    return writeAll(stdout, encodeSheetReaderAnswer(result)) ? 0 : 1;
}
