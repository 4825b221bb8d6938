// A stand-in for orsa-sheet-reader that misbehaves on purpose, so that the tests can show what the
// caller makes of a reader that crashes, hangs, floods or answers nonsense. It takes the real
// reader's command line; the first line of the workbook file names what it does:
//   answer      a proper answer with one row "1500;30"
//   abort       ends by abort()
//   exit 3      a proper answer, then exit status 3
//   hang        writes its process id to "<file>.pid" and sleeps until killed
//   answer hang a proper answer, then sleeps until killed
//   garbage     bytes that are no answer
//   truncated   a proper answer without its last byte
//   flood       writes without end
//   silent      nothing at all

#include "tare/SheetReaderProtocol.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>

#include <cstdio>
#include <cstdlib>

using namespace orsa;

namespace {

QByteArray properAnswer() {
    TareFileResult result;
    result.ok = true;
    result.table = TareTable::fromRows({TareRow{QStringLiteral("1500"), QStringLiteral("30")}});
    result.rowsRead = 1;
    result.fileRows = {2};
    return encodeSheetReaderAnswer(result);
}

void put(const QByteArray &bytes) {
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

[[noreturn]] void sleepUntilKilled() {
    for (;;)
        QThread::sleep(60);
}

QByteArray firstLine(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readLine().trimmed();
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const SheetReaderCommand command = parseSheetReaderArguments(QCoreApplication::arguments());
    if (command.kind != SheetReaderCommand::Read)
        return 2;
    const QString path = command.request.path;
    const QByteArray mode = firstLine(path);
    if (mode == "answer") {
        put(properAnswer());
    } else if (mode == "abort") {
        std::abort();
    } else if (mode == "exit 3") {
        put(properAnswer());
        return 3;
    } else if (mode == "hang") {
        QFile pid(path + QStringLiteral(".pid"));
        if (pid.open(QIODevice::WriteOnly))
            pid.write(QByteArray::number(QCoreApplication::applicationPid()));
        pid.close();
        sleepUntilKilled();
    } else if (mode == "answer hang") {
        put(properAnswer());
        sleepUntilKilled();
    } else if (mode == "garbage") {
        put(QByteArray("\x01\x02 no answer \xff\xfe", 16));
    } else if (mode == "truncated") {
        put(properAnswer().chopped(1));
    } else if (mode == "flood") {
        const QByteArray block(64 * 1024, '\x5a');
        for (;;)
            put(block);
    }
    return 0;
}
