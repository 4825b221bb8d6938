// Saving over a file the user already has: the change-log text, the printed tare table as PDF and
// the tare table as CSV or XLS either replace the old file whole or leave it exactly as it was, also when the
// disk fills up on the way or the file may not be written.

#include "files/TextLines.h"
#include "tare/TareCsv.h"
#include "tare/TareFile.h"
#include "tare/print/TareReport.h"
#include "tests/support/FullDevice.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>

#include <csignal>
#include <optional>

using namespace orsa;

namespace {

enum class Save { ChangeLogText, ReportPdf, TareCsv, TareXls };
enum class Obstacle { None, DiskFull, ReadOnlyFile };

const QByteArray kOldContent = QByteArrayLiteral("the file the user had\r\n");
// Far below what either save writes, far above the old content.
constexpr rlim_t kRoomLeft = 512;

// Files of this process may not grow beyond `bytes` while the object lives: a write past it fails as
// it would on a full disk (the signal the kernel sends instead is ignored meanwhile).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        limit.rlim_cur = std::min(bytes, m_saved.rlim_max);
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_saved{};
    void (*m_handler)(int) = SIG_DFL;
};

QStringList longLog() {
    QStringList lines;
    for (int i = 1; i <= 100; ++i)
        lines << QStringLiteral(" %1  05.03.2019 14:02:07  A1B2C3D4  Калибровка по пустому баку").arg(i, -5);
    return lines;
}

TareTable longTable() {
    QList<TareRow> rows;
    for (int i = 1; i <= 128; ++i)
        rows.append(TareRow{QString::number(10 * i), QString::number(30 + 30 * i)});
    return TareTable::fromRows(rows);
}

Outcome save(Save which, const QString &path) {
    switch (which) {
    case Save::ChangeLogText:
        return SaveTextLines(path, longLog());
    case Save::ReportPdf:
        return saveTareReportPdf(path, longTable());
    case Save::TareCsv:
        return writeTareFileAs(path, TareFileFormat::Csv, longTable());
    case Save::TareXls:
        return writeTareFileAs(path, TareFileFormat::Xls, longTable());
    }
    return Outcome::failure(QStringLiteral("no such save"));
}

QByteArray contentOf(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Whether this process may write a file that has no write permission (it may when it runs with
// the privileges that override file permissions).
bool writesReadOnlyFiles(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Append);
}

} // namespace

Q_DECLARE_METATYPE(Save)
Q_DECLARE_METATYPE(Obstacle)

class TestFileSaves : public QObject {
    Q_OBJECT

private slots:
    void oldFileKeptUnlessReplacedWhole_data() {
        QTest::addColumn<Save>("which");
        QTest::addColumn<Obstacle>("obstacle");
        QTest::addColumn<QByteArray>("newStart");
        const QByteArray textStart = longLog().first().toUtf8() + "\r\n";
        QTest::newRow("change log, room enough") << Save::ChangeLogText << Obstacle::None << textStart;
        QTest::newRow("change log, disk full") << Save::ChangeLogText << Obstacle::DiskFull << QByteArray();
        QTest::newRow("change log, read-only file")
            << Save::ChangeLogText << Obstacle::ReadOnlyFile << QByteArray();
        QTest::newRow("PDF, room enough") << Save::ReportPdf << Obstacle::None << QByteArray("%PDF-");
        QTest::newRow("PDF, disk full") << Save::ReportPdf << Obstacle::DiskFull << QByteArray();
        QTest::newRow("PDF, read-only file") << Save::ReportPdf << Obstacle::ReadOnlyFile << QByteArray();
        const QByteArray csvStart = tareCsvText(longTable()).left(20).toUtf8();
        QTest::newRow("tare CSV, room enough") << Save::TareCsv << Obstacle::None << csvStart;
        QTest::newRow("tare CSV, disk full") << Save::TareCsv << Obstacle::DiskFull << QByteArray();
        QTest::newRow("tare CSV, read-only file") << Save::TareCsv << Obstacle::ReadOnlyFile << QByteArray();
        // An OLE2 compound file starts with its signature.
        const QByteArray ole2Start = QByteArray::fromHex("d0cf11e0a1b11ae1");
        QTest::newRow("tare XLS, room enough") << Save::TareXls << Obstacle::None << ole2Start;
        QTest::newRow("tare XLS, disk full") << Save::TareXls << Obstacle::DiskFull << QByteArray();
        QTest::newRow("tare XLS, read-only file") << Save::TareXls << Obstacle::ReadOnlyFile << QByteArray();
    }

    void oldFileKeptUnlessReplacedWhole() {
        QFETCH(Save, which);
        QFETCH(Obstacle, obstacle);
        QFETCH(QByteArray, newStart);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("kept.file"));
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            QCOMPARE(old.write(kOldContent), kOldContent.size());
        }
        if (obstacle == Obstacle::ReadOnlyFile) {
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
            if (writesReadOnlyFiles(path))
                QSKIP("this process writes read-only files regardless of their permissions");
        }

        Outcome saved;
        {
            std::optional<FileSizeLimit> limit;
            if (obstacle == Obstacle::DiskFull)
                limit.emplace(kRoomLeft);
            saved = save(which, path);
        }
        // The system's reason for the cut-short write, not the one of cancelling the new file.
        if (obstacle == Obstacle::DiskFull)
            QVERIFY2(saved.error.endsWith(QStringLiteral("File too large")), qPrintable(saved.error));

        const QByteArray content = contentOf(path);
        if (obstacle == Obstacle::None) {
            QVERIFY(saved);
            QVERIFY2(content.startsWith(newStart), content.left(40).constData());
            QVERIFY(content.size() > qsizetype(kRoomLeft));
        } else {
            QVERIFY(!saved);
            QCOMPARE(content, kOldContent);
        }
        // Nothing half-written is left beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("kept.file")});
    }

    // A device named as the file is written directly: a full one fails with the system's reason, and
    // no new file takes the device's place.
    void fullDeviceFailsWithTheSystemsReason_data() {
        QTest::addColumn<Save>("which");
        QTest::addColumn<QString>("reason");
        const QString full = QStringLiteral("No space left on device");
        QTest::newRow("change log") << Save::ChangeLogText << full;
        QTest::newRow("PDF") << Save::ReportPdf << full;
        QTest::newRow("tare CSV") << Save::TareCsv << full;
        // The workbook library writes regular files only, and says so.
        QTest::newRow("tare XLS") << Save::TareXls << QStringLiteral("Is not a regular file");
    }
    void fullDeviceFailsWithTheSystemsReason() {
        QFETCH(Save, which);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString device = testing::FullDevice(dir.path());
        QVERIFY(testing::IsCharDevice(device));
        const Outcome saved = save(which, device);
        QVERIFY(!saved);
        QVERIFY2(saved.error.endsWith(reason), qPrintable(saved.error));
        QVERIFY(testing::IsCharDevice(device));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::System), QStringList{QStringLiteral("full")});
    }
};

QTEST_MAIN(TestFileSaves)
#include "tst_file_saves.moc"
