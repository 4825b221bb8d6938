#include "IsolatedRead.h"

#include "SheetReaderProtocol.h"
#include "WorkbookRead.h"
#include "files/RegularFile.h"
#include "lang/LanguageSwitch.h"
#include "lang/PoTranslator.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <atomic>
#include <optional>

namespace orsa {

namespace {

std::atomic<bool> g_isolated{true};

// No answer is nearly this long (128 short rows and a message); a reader that writes more is faulty
// and is stopped before it fills the caller's memory.
constexpr qsizetype kMaxAnswerBytes = 1 << 20;

// How long a killed reader is waited for; it cannot refuse SIGKILL or TerminateProcess.
constexpr int kKilledReaderWaitMs = 5000;

QString damagedText() {
    return QCoreApplication::translate("TareFile", "файл повреждён: чтение оборвалось");
}

QString missingText(const QString &program) {
    return QCoreApplication::translate("TareFile",
                                       "нет программы чтения таблиц %1: установка программы неполная")
        .arg(QDir::toNativeSeparators(program));
}

QString notStartedText(const QString &program) {
    return QCoreApplication::translate("TareFile", "программа чтения таблиц %1 не запускается")
        .arg(QDir::toNativeSeparators(program));
}

// The reader answers in the language the user sees.
QString currentCatalogue() {
    const PoTranslator *translator = currentTranslator();
    return translator ? translator->cataloguePath() : QString();
}

// Takes the reader's output until it ends by itself; false when the time is up or the output grows
// beyond any answer first.
bool collectAnswer(QProcess &reader, const QDeadlineTimer &deadline, QByteArray *answer) {
    while (reader.state() != QProcess::NotRunning) {
        if (deadline.hasExpired() || answer->size() > kMaxAnswerBytes)
            return false;
        reader.waitForReadyRead(int(deadline.remainingTime()));
        answer->append(reader.readAllStandardOutput());
    }
    answer->append(reader.readAllStandardOutput());
    return answer->size() <= kMaxAnswerBytes;
}

void stop(QProcess &reader) {
    reader.kill();
    reader.waitForFinished(kKilledReaderWaitMs);
}

std::optional<TareFileResult> runReader(QProcess &reader, const QDeadlineTimer &deadline) {
    QByteArray answer;
    if (!collectAnswer(reader, deadline, &answer)) {
        stop(reader);
        return std::nullopt;
    }
    if (reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0)
        return std::nullopt;
    return decodeSheetReaderAnswer(answer);
}

} // namespace

QString sheetReaderProgram() {
    if (!QCoreApplication::instance())
        return {};
#ifdef Q_OS_WIN
    const QString name = QLatin1String(kSheetReaderName) + QLatin1String(".exe");
#else
    const QString name = QLatin1String(kSheetReaderName);
#endif
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

TareFileResult readInSheetReader(const QString &path, TareFileFormat format, const QString &program,
                                 const SheetReaderLimits &limits) {
    const QFileInfo programFile(program);
    if (program.isEmpty() || !programFile.isAbsolute() || !programFile.isFile())
        return TareFileResult::failure(
            missingText(program.isEmpty() ? QLatin1String(kSheetReaderName) : program));
    // Refused here with its reason rather than started for: the reader would only say it is damaged.
    if (const Outcome readable = CheckRegularFile(path); !readable)
        return TareFileResult::failure(readable.error);
    const QDeadlineTimer deadline(limits.timeMs);
    QProcess reader;
    reader.setProgram(program);
    reader.setArguments(sheetReaderArguments({path, format, limits.memoryMiB, currentCatalogue()}));
    reader.setStandardInputFile(QProcess::nullDevice());
    // A library's complaints and a sanitizer's report stay visible where the program's own go.
    reader.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    reader.start(QIODevice::ReadOnly);
    if (!reader.waitForStarted(int(deadline.remainingTime())))
        return TareFileResult::failure(notStartedText(program));
    if (const std::optional<TareFileResult> result = runReader(reader, deadline))
        return *result;
    return TareFileResult::failure(damagedText());
}

TareFileResult readWorkbookIsolated(const QString &path, TareFileFormat format) {
    if (!g_isolated)
        return readWorkbook(path, format);
    return readInSheetReader(path, format, sheetReaderProgram());
}

void setIsolatedReading(bool on) {
    g_isolated = on;
}

bool isolatedReading() {
    return g_isolated;
}

} // namespace orsa
