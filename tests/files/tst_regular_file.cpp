// The bounded read of a file the user names: every kind of thing a path can name, read with a
// limit, gives the file's bytes or the reason why not, at once and without filling the memory.

#include "files/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

constexpr qint64 kLimit = 100;

bool writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class RegularFileTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Makes the thing of the given kind in the test's folder; its path.
    QString make(const QString &kind) {
        const QString path = m_dir.filePath(kind);
        if (kind == u"regular")
            writeFile(path, "12;34\n");
        else if (kind == u"at the limit")
            writeFile(path, QByteArray(kLimit, 'x'));
        else if (kind == u"one byte too large")
            writeFile(path, QByteArray(kLimit + 1, 'x'));
        else if (kind == u"empty")
            writeFile(path, {});
        else if (kind == u"directory")
            QDir().mkpath(path);
        else if (kind == u"device")
            return QStringLiteral("/dev/zero");
        else if (kind == u"link to a device")
            QFile::link(QStringLiteral("/dev/zero"), path);
        else if (kind == u"link to a regular file") {
            writeFile(path + QStringLiteral(".target"), "12;34\n");
            QFile::link(path + QStringLiteral(".target"), path);
        } else if (kind == u"link to a directory") {
            QDir().mkpath(path + QStringLiteral(".target"));
            QFile::link(path + QStringLiteral(".target"), path);
        }
#ifdef Q_OS_UNIX
        else if (kind == u"fifo without a writer")
            ::mkfifo(QFile::encodeName(path).constData(), 0600);
#endif
        return path;
    }

private slots:
    void kinds_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason"); // part of the reason; empty: the system's own
        QTest::newRow("regular") << "regular" << true << QByteArray("12;34\n") << QString();
        QTest::newRow("at the limit") << "at the limit" << true << QByteArray(kLimit, 'x') << QString();
        QTest::newRow("empty") << "empty" << true << QByteArray() << QString();
        QTest::newRow("one byte too large")
            << "one byte too large" << false << QByteArray() << "файл больше 100 байт";
        QTest::newRow("directory") << "directory" << false << QByteArray() << "это папка, а не файл";
#ifdef Q_OS_UNIX
        // Links that the system follows (a Windows shortcut is a file of its own), devices and named
        // pipes: a Unix system's.
        QTest::newRow("link to a regular file")
            << "link to a regular file" << true << QByteArray("12;34\n") << QString();
        QTest::newRow("link to a directory")
            << "link to a directory" << false << QByteArray() << "это папка, а не файл";
        QTest::newRow("device") << "device" << false << QByteArray() << "это не обычный файл (устройство)";
        QTest::newRow("link to a device")
            << "link to a device" << false << QByteArray() << "это не обычный файл (устройство)";
        QTest::newRow("fifo without a writer")
            << "fifo without a writer" << false << QByteArray() << "это не обычный файл (канал)";
#endif
        QTest::newRow("missing") << "missing" << false << QByteArray() << QString();
    }
    void kinds() {
        QFETCH(QString, kind);
        QFETCH(bool, ok);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        QVERIFY(m_dir.isValid());
        const QString path = make(kind);

        const orsa::Loaded<QByteArray> read = orsa::ReadRegularFile(path, kLimit);
        QCOMPARE(read.ok, ok);
        QCOMPARE(read.value, bytes);
        QCOMPARE(read.error.isEmpty(), ok);
        if (!reason.isEmpty())
            QCOMPARE(read.error, reason);
        QVERIFY(!read.contentFault);

        // The check alone says the same of what is no regular file; size is the read's concern.
        const orsa::Outcome checked = orsa::CheckRegularFile(path);
        QCOMPARE(checked.ok, ok || kind == u"one byte too large");
        if (!checked.ok && !reason.isEmpty())
            QCOMPARE(checked.error, reason);
    }

    // A file far larger than the limit is refused from its size, whatever the limit.
    void largeFileAgainstSmallLimits_data() {
        QTest::addColumn<qint64>("limit");
        QTest::newRow("0") << qint64{0};
        QTest::newRow("1") << qint64{1};
        QTest::newRow("4095") << qint64{4095};
    }
    void largeFileAgainstSmallLimits() {
        QFETCH(qint64, limit);
        const QString path = m_dir.filePath(QStringLiteral("large"));
        QVERIFY(writeFile(path, QByteArray(4096, 'y')));
        const orsa::Loaded<QByteArray> read = orsa::ReadRegularFile(path, limit);
        QVERIFY(!read.ok);
        QCOMPARE(read.error, orsa::FileTooLargeText(limit));
        QVERIFY(read.error.contains(QString::number(limit)));
    }
};

QTEST_GUILESS_MAIN(RegularFileTest)
#include "tst_regular_file.moc"
