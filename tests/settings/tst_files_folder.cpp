// Where "Form.ini" and the logs go: the working directory while it takes new files, else the user's own
// folder, seeded with the working directory's "Form.ini". A folder that refuses files is made here as
// a path below a plain file, which refuses them even to root.

#include "settings/FilesFolder.h"
#include "settings/FormSettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace orsa;

namespace {

// Both checks return from this helper alone: when one fails, the test is marked failed but its
// caller runs on. WriteOnly empties a file that is already there, and the bytes reach the disk
// when the local QFile closes on return.
void writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A file that can't be opened reads as "(missing)", so an absent "Form.ini" and an empty one
// compare differently.
QByteArray readFile(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

} // namespace

class FilesFolderTest : public QObject {
    Q_OBJECT

private slots:
    void takesNewFiles_data() {
        QTest::addColumn<QString>("where");
        QTest::addColumn<bool>("takes");
        QTest::newRow("a folder") << QString() << true;
        QTest::newRow("a missing folder") << QStringLiteral("missing") << false;
        QTest::newRow("below a plain file") << QStringLiteral("plain/below") << false;
    }

    void takesNewFiles() {
        QFETCH(QString, where);
        QFETCH(bool, takes);
        QTemporaryDir top;
        writeFile(top.filePath(QStringLiteral("plain")), "x");
        const QString dir = where.isEmpty() ? top.path() : top.filePath(where);
        // Asking about a missing folder must not create it either: "missing" would then show up in
        // the listing below next to "plain".
        QCOMPARE(FolderTakesNewFiles(dir), takes);
        // The try leaves nothing behind.
        QCOMPARE(QDir(top.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{QStringLiteral("plain")});
    }

    void choose_data() {
        QTest::addColumn<bool>("workingWritable");
        QTest::addColumn<QByteArray>("workingIni");  // empty: none
        QTest::addColumn<QByteArray>("fallbackIni"); // empty: none before
        QTest::addColumn<bool>("fallbackMakeable");
        QTest::addColumn<bool>("chosen");         // the fallback is chosen
        QTest::addColumn<QByteArray>("iniAfter"); // the fallback's Form.ini afterwards
        const QByteArray site = "[MainForm]\r\nLang=EN\r\n[Sensor]\r\nFactoryPassword=1234\r\n";
        // Differs from the site's bytes in both size and content, so a fallback file that was
        // overwritten can't pass for one that was kept.
        const QByteArray own = "[MainForm]\r\nSettings=2\r\nLang=RU\r\n";
        QTest::newRow("writable: the working directory")
            << true << site << QByteArray() << true << false << QByteArray("(missing)");
        QTest::newRow("read-only, no settings yet")
            << false << QByteArray() << QByteArray() << true << true << QByteArray("(missing)");
        QTest::newRow("read-only: the site's settings carried over")
            << false << site << QByteArray() << true << true << site;
        QTest::newRow("read-only: the user's own settings kept")
            << false << site << own << true << true << own;
        QTest::newRow("read-only, no fallback possible")
            << false << site << QByteArray() << false << false << QByteArray("(missing)");
    }

    void choose() {
        QFETCH(bool, workingWritable);
        QFETCH(QByteArray, workingIni);
        QFETCH(QByteArray, fallbackIni);
        QFETCH(bool, fallbackMakeable);
        QFETCH(bool, chosen);
        QFETCH(QByteArray, iniAfter);
        QTemporaryDir top;
        // No row takes write access away from this folder; whether it counts as read-only comes
        // only from the flag handed to ChooseFilesFolder.
        const QString working = top.filePath(QStringLiteral("program"));
        QVERIFY(QDir().mkpath(working));
        const QString ini = QString::fromLatin1(kFormIniName);
        if (!workingIni.isEmpty())
            writeFile(QDir(working).filePath(ini), workingIni);
        writeFile(top.filePath(QStringLiteral("plain")), "x");
        // Neither path exists yet. The first lacks its parent "user" too, so choosing it means
        // making two levels; the second can't be made, since "plain" is a file.
        const QString fallback = fallbackMakeable ? top.filePath(QStringLiteral("user/ORSA Configurator"))
                                                  : top.filePath(QStringLiteral("plain/ORSA Configurator"));
        if (!fallbackIni.isEmpty()) {
            QVERIFY(QDir().mkpath(fallback));
            writeFile(QDir(fallback).filePath(ini), fallbackIni);
        }
        const QString folder = ChooseFilesFolder(working, workingWritable, fallback);
        // An empty string stands for staying in the working directory, both when that is writable
        // and when the fallback can't be made.
        QCOMPARE(folder, chosen ? fallback : QString());
        QCOMPARE(readFile(QDir(fallback).filePath(ini)), iniAfter);
        if (chosen)
            QVERIFY(FolderTakesNewFiles(folder));
        // The program's own folder is never changed.
        QCOMPARE(readFile(QDir(working).filePath(ini)),
                 workingIni.isEmpty() ? QByteArray("(missing)") : workingIni);
    }

    // In a working directory that takes files the names stay bare, so that they follow the working
    // directory as they always did; the folder is the working directory.
    void writableWorkingDirectoryKeepsBareNames() {
        QTemporaryDir top;
        // The working directory belongs to the whole process. Both results are collected first and
        // it is set back before they are compared, so a failed comparison can't leave later tests
        // in a folder that is about to be deleted.
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(top.path()));
        const QString path = FilesPath(QStringLiteral("OrsaLOG.txt"));
        const QString folder = FilesFolder();
        QVERIFY(QDir::setCurrent(before));
        QCOMPARE(path, QStringLiteral("OrsaLOG.txt"));
        // Resolved after the working directory was set back, so FilesFolder has to return an
        // absolute path here; "." would now name the wrong place. canonicalPath also evens out
        // symbolic links on the way to the temporary folder.
        QCOMPARE(QDir(folder).canonicalPath(), QDir(top.path()).canonicalPath());
    }

    void userFolderIsTheProgramsOwn() {
        const QString folder = UserFilesFolder();
        QVERIFY(QDir::isAbsolutePath(folder));
#ifdef Q_OS_WIN
        QVERIFY2(folder.endsWith(QStringLiteral("/ORSA Configurator")), qPrintable(folder));
        // APPDATA comes with backslashes while Qt paths use forward slashes, and Windows paths
        // ignore case, hence the conversion and the loose comparison.
        QVERIFY2(folder.startsWith(QDir::fromNativeSeparators(qEnvironmentVariable("APPDATA")),
                                   Qt::CaseInsensitive),
                 qPrintable(folder));
#else
        QVERIFY2(folder.endsWith(QStringLiteral("/orsa-configurator")), qPrintable(folder));
#endif
    }
};

QTEST_GUILESS_MAIN(FilesFolderTest)
#include "tst_files_folder.moc"
