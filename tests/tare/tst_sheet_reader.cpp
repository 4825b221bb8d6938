// The workbook reader process as the programs use it: a good workbook read through it, in the
// caller's language and under its memory limit, and the same clear refusal, within the time limit,
// from a reader that crashes, hangs, floods or answers nonsense; a missing reader or one that does
// not start is named in the refusal. A stand-in reader (FakeSheetReader.cpp) plays the faults.

#include "SheetFixture.h"
#include "lang/LanguageSwitch.h"
#include "tare/IsolatedRead.h"
#include "tare/TareFile.h"
#include "tare/WorkbookRead.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#if defined(Q_OS_UNIX)
#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#endif
#if defined(Q_OS_WIN)
#include <windows.h>
#endif

using namespace orsa;

// Test data columns are stored by meta type, so the enum is declared as one before addColumn and
// QFETCH use it.
Q_DECLARE_METATYPE(orsa::TareFileFormat)

namespace {

// The refusal expected for every faulty mode, in Russian, the language cleanup() sets again after
// each test.
const QString kDamaged = QStringLiteral("файл повреждён: чтение оборвалось");

// No two rows are alike, so a lost or swapped row breaks a comparison: three rows are 0/100,
// 10/101 and 20/102.
TareTable risingTable(int rows) {
    QList<TareRow> items;
    for (int i = 0; i < rows; ++i)
        items.append(TareRow{QString::number(i * 10), QString::number(100 + i)});
    return TareTable::fromRows(items);
}

QString fakeReader() {
    // The reader is looked for as a file, and on Windows that file is the .exe.
#if defined(Q_OS_WIN)
    const QString name = QStringLiteral("fake-sheet-reader.exe");
#else
    const QString name = QStringLiteral("fake-sheet-reader");
#endif
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

bool writeFile(const QString &path, const QByteArray &content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Wine accepts a job object's memory limit but lets the reader past it (Wine's ntdll names its
// version).
bool underWine() {
#if defined(Q_OS_WIN)
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
#else
    return false;
#endif
}

#if defined(Q_OS_UNIX)
bool processGone(qint64 pid) {
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}
#endif

} // namespace

class TestSheetReader : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const QString &name) const { return m_dir.filePath(name); }

    // The table exported as .xls, converted to `name`'s format where that is another.
    QString workbook(const QString &name, const TareTable &table) {
        // For "good.ods" this writes good.xls and converts it to good.ods. Failures here are just
        // warnings, because QVERIFY cannot be used in a function that returns a value; the test's
        // own checks decide.
        const QString xls = path(QFileInfo(name).completeBaseName() + QStringLiteral(".xls"));
        if (const Outcome written = writeTareFileAs(xls, TareFileFormat::Xls, table); !written)
            qWarning() << written.error;
        if (name.endsWith(QStringLiteral(".xls")))
            return xls;
        if (!ssconvert(xls, path(name)))
            qWarning() << "ssconvert failed on" << xls;
        return path(name);
    }

private slots:
    // When this check fails, Qt Test runs none of the test functions.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // Runs after a failed test too, so a test that stops while the language is English does not
    // affect the next.
    void cleanup() { switchLanguage(QStringLiteral("ru")); }

    void readerIsBesideTheProgram() {
        const QFileInfo reader(sheetReaderProgram());
        QCOMPARE(reader.absolutePath(), QFileInfo(QCoreApplication::applicationDirPath()).absoluteFilePath());
        QVERIFY2(reader.isExecutable(), qPrintable(reader.filePath()));
    }

    void goodWorkbookThroughTheReader_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<TareFileFormat>("format");
        QTest::newRow("xls") << "good.xls" << TareFileFormat::Xls;
        QTest::newRow("xlsx") << "good.xlsx" << TareFileFormat::Xlsx;
        QTest::newRow("ods") << "good.ods" << TareFileFormat::Ods;
    }

    void goodWorkbookThroughTheReader() {
        QFETCH(QString, name);
        QFETCH(TareFileFormat, format);
        // The .xls row needs no conversion and runs without gnumeric.
        if (format != TareFileFormat::Xls && !toolAvailable(QStringLiteral("ssconvert")))
            QSKIP("ssconvert (gnumeric) is not installed");
        const TareTable table = risingTable(kTareMaxRows);
        const QString file = workbook(name, table);
        const TareFileResult result = readInSheetReader(file, format, sheetReaderProgram());
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(result.table, table);
        QCOMPARE(result.rowsRead, kTareMaxRows);
        QCOMPARE(result.fileRows.value(0), 2);
        QCOMPARE(result.fileRows.size(), kTareMaxRows);
        // The programs' own way in gives the same.
        QCOMPARE(readTareFile(file).table, table);
    }

    // A refusal of the reader comes back as the reader put it, in the language the caller shows.
    void readerSpeaksTheCallersLanguage() {
        const QString file = path(QStringLiteral("junk.xls"));
        QVERIFY(writeFile(file, QByteArray(2048, '\x11')));
        const TareFileResult russian = readInSheetReader(file, TareFileFormat::Xls, sheetReaderProgram());
        QVERIFY(!russian.ok);
        // One Cyrillic letter is enough: the language is checked here, not the wording.
        QVERIFY2(russian.error.contains(QRegularExpression(QStringLiteral("[а-я]"))),
                 qPrintable(russian.error));
        QVERIFY(switchLanguage(QStringLiteral("en")));
        const TareFileResult english = readInSheetReader(file, TareFileFormat::Xls, sheetReaderProgram());
        QVERIFY(!english.ok);
        // readWorkbook runs in this process, so equal texts show that the reader process used the
        // language set here.
        QCOMPARE(english.error, readWorkbook(file, TareFileFormat::Xls).error);
        // The comparison above would also hold if both texts had stayed Russian; this check rules
        // that out.
        QVERIFY2(!english.error.contains(QRegularExpression(QStringLiteral("[а-яА-Я]"))),
                 qPrintable(english.error));
    }

    // A reader that may not have the memory it needs fails; the same file reads without the limit.
    void memoryLimitReachesTheReader() {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("AddressSanitizer's shadow memory leaves no room for a memory limit");
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
        QSKIP("AddressSanitizer's shadow memory leaves no room for a memory limit");
#endif
#endif
        if (underWine())
            QSKIP("Wine does not enforce the reader's memory limit");
        const QString file = workbook(QStringLiteral("limited.xls"), risingTable(kTareMaxRows));
        const TareFileResult starved =
            readInSheetReader(file, TareFileFormat::Xls, sheetReaderProgram(), SheetReaderLimits{20000, 1});
        QVERIFY(!starved.ok);
        QCOMPARE(starved.table, TareTable::cleared());
        const TareFileResult fed = readInSheetReader(file, TareFileFormat::Xls, sheetReaderProgram());
        QVERIFY2(fed.ok, qPrintable(fed.error));
    }

    void properAnswerOfAnyReaderIsTaken() {
        const QString file = path(QStringLiteral("answer.xls"));
        QVERIFY(writeFile(file, "answer\n"));
        const TareFileResult result = readInSheetReader(file, TareFileFormat::Xls, fakeReader());
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(result.table, TareTable::fromRows({TareRow{QStringLiteral("1500"), QStringLiteral("30")}}));
    }

    // The modes "exit 3" and "answer hang" deliver a complete answer first, so a caller that
    // looked at the output alone would wrongly accept them.
    void faultyReaderMeansADamagedFile_data() {
        QTest::addColumn<QByteArray>("mode");
        QTest::newRow("crashes") << QByteArray("abort");
        QTest::newRow("answers, then fails") << QByteArray("exit 3");
        QTest::newRow("hangs") << QByteArray("hang");
        QTest::newRow("answers, then hangs") << QByteArray("answer hang");
        QTest::newRow("answers garbage") << QByteArray("garbage");
        QTest::newRow("answer cut short") << QByteArray("truncated");
        QTest::newRow("writes without end") << QByteArray("flood");
        QTest::newRow("says nothing") << QByteArray("silent");
    }

    void faultyReaderMeansADamagedFile() {
        QFETCH(QByteArray, mode);
        // Each mode gets its own file: "answer hang" becomes answer-hang.xls.
        const QString file = path(QString::fromLatin1(mode).replace(u' ', u'-') + QStringLiteral(".xls"));
        QVERIFY(writeFile(file, mode + '\n'));
        // The mode "hang" gives no sign before this limit, so the limit is short to keep the test
        // quick. The bound checked below is 20 * 1500 = 30000 ms.
        constexpr int kLimitMs = 1500;
        QElapsedTimer clock;
        clock.start();
        const TareFileResult result =
            readInSheetReader(file, TareFileFormat::Xls, fakeReader(), {kLimitMs, 0});
        // The stand-in sleeps for good when it hangs: returning at all shows it was stopped. The bound
        // is far above the limit, for a loaded machine.
        QVERIFY2(clock.elapsed() < 20 * kLimitMs, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(!result.ok);
        QCOMPARE(result.error, kDamaged);
        QCOMPARE(result.table, TareTable::cleared());
        // "exit 3" and "answer hang" had reported one row, so 0 shows that their answer was
        // dropped as a whole.
        QCOMPARE(result.rowsRead, 0);
#if defined(Q_OS_UNIX)
        QFile pid(file + QStringLiteral(".pid"));
        // Just the mode "hang" writes this file; for the others the open fails and the check is
        // passed over.
        if (pid.open(QIODevice::ReadOnly))
            QVERIFY2(processGone(pid.readAll().toLongLong()), "the hanging reader was left running");
#endif
    }

    // What is no regular file is refused with its reason before a reader is started for it, and by
    // what the reader process runs: a device is not read, a pipe is not waited on until the time
    // limit calls the file damaged.
    void noRegularFileReachesAReader_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
#ifdef Q_OS_UNIX
        // /dev/zero and named pipes exist only on a Unix system.
        QTest::newRow("link to /dev/zero") << "link"
                                           << "это не обычный файл (устройство)";
        QTest::newRow("pipe without a writer") << "pipe"
                                               << "это не обычный файл (канал)";
#endif
        QTest::newRow("folder") << "folder"
                                << "это папка, а не файл";
    }
    void noRegularFileReachesAReader() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        const QString file = path(kind + QStringLiteral("-not-regular.xls"));
        if (kind == u"folder")
            QVERIFY(QDir().mkpath(file));
#ifdef Q_OS_UNIX
        else if (kind == u"link")
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), file));
        else
            QVERIFY(::mkfifo(QFile::encodeName(file).constData(), 0600) == 0);
#endif
        // The stand-in would answer a table for any file it could read.
        const TareFileResult isolated = readInSheetReader(file, TareFileFormat::Xls, fakeReader());
        QVERIFY(!isolated.ok);
        QCOMPARE(isolated.error, reason);
        for (const TareFileFormat format : {TareFileFormat::Xls, TareFileFormat::Xlsx, TareFileFormat::Ods}) {
            const TareFileResult inProcess = readWorkbook(file, format);
            QVERIFY(!inProcess.ok);
            QCOMPARE(inProcess.error, reason);
        }
    }

    void missingReaderIsNamed_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("named");
        // Nothing creates this path. The refusal is expected to show paths with native separators,
        // hence the second column.
        const QString absent = path(QStringLiteral("bin/orsa-sheet-reader"));
        QTest::newRow("not there") << absent << QDir::toNativeSeparators(absent);
        QTest::newRow("a folder") << m_dir.path() << QDir::toNativeSeparators(m_dir.path());
        // A bare name would be looked for on PATH, which holds a reader here: it must not be used.
        QTest::newRow("bare name") << "fake-sheet-reader"
                                   << "fake-sheet-reader";
        QTest::newRow("none") << QString() << "orsa-sheet-reader";
    }

    void missingReaderIsNamed() {
        QFETCH(QString, program);
        QFETCH(QString, named);
        const QString file = path(QStringLiteral("for-missing.xls"));
        QVERIFY(writeFile(file, "answer\n"));
        // From here on the name means the old PATH value and hides the path() method, so the
        // file's path is built before it.
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH",
                QFile::encodeName(QCoreApplication::applicationDirPath() + QDir::listSeparator()) + path);
        const TareFileResult result = readInSheetReader(file, TareFileFormat::Xls, program);
        // Restored before the checks, because a failing check returns at once and would leave the
        // changed PATH to later tests.
        qputenv("PATH", path);
        QVERIFY(!result.ok);
        QCOMPARE(result.error,
                 QStringLiteral("нет программы чтения таблиц %1: установка программы неполная").arg(named));
        QCOMPARE(result.table, TareTable::cleared());
    }

    void readerThatDoesNotStartIsNamed() {
        const QString program = path(QStringLiteral("not-a-program"));
        QVERIFY(writeFile(program, "these are no instructions\n"));
        // The file exists but has no execute permission, so this is a failed start and not a
        // missing reader, and the message expected below differs accordingly.
        QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner));
        const QString file = path(QStringLiteral("for-not-started.xls"));
        QVERIFY(writeFile(file, "answer\n"));
        const TareFileResult result = readInSheetReader(file, TareFileFormat::Xls, program);
        QVERIFY(!result.ok);
        QCOMPARE(result.error, QStringLiteral("программа чтения таблиц %1 не запускается")
                                   .arg(QDir::toNativeSeparators(program)));
    }
};

// Creates a QCoreApplication, which applicationDirPath() needs, and requires no display.
QTEST_GUILESS_MAIN(TestSheetReader)
#include "tst_sheet_reader.moc"
