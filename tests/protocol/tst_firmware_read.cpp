// The firmware file as the window and orsa-cli read it: one reader, one set of refusals.

#include "codec/Crc16.h"
#include "protocol/FirmwareFileRead.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace orsa;

namespace {

// A file of blocks 64-byte blocks (trailer included, version 3.2.17) with a correct checksum.
QByteArray makeFile(int blocks) {
    // Zero filling also supplies the build number's high byte at t + 3, which is not written below
    // because 17 fits in one byte.
    QByteArray file(qsizetype{blocks} * kFirmwareBlockSize, '\0');
    for (qsizetype i = 0; i < file.size() - kFirmwareBlockSize; ++i)
        file[i] = static_cast<char>(i * 7 + 3);
    const qsizetype t = file.size() - kFirmwareBlockSize;
    file[t] = 3;
    file[t + 1] = 2;
    file[t + 2] = 17;
    file[t + 4] = static_cast<char>((3 << 5) | 5);
    // The year starts at bit 9 of the date, which is bit 1 of its high byte: 19 << 1 is 38. With
    // 101 in the low byte this reads as 5 March 2019.
    file[t + 5] = static_cast<char>(19 << 1);
    // The date's high byte at t + 5 stays outside the sum, which is stored right after it, low
    // byte first.
    const uint16_t crc = Crc16Modbus(reinterpret_cast<const uint8_t *>(file.constData()), std::size_t(t + 5));
    file[t + 6] = static_cast<char>(crc);
    file[t + 7] = static_cast<char>(crc >> 8);
    return file;
}

const QString kOpenError = QStringLiteral("Ошибка открытия файла: ");

} // namespace

// Runs ReadFirmwareFile on real paths in a temporary folder. Each row says what stands at the path
// and which result or refusal text must come back.
class FirmwareReadTest : public QObject {
    Q_OBJECT

private slots:
    void read_data() {
        QTest::addColumn<QString>("kind"); // "file", "missing" or "folder"
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("dataBlocks"); // -1: refused
        QTest::addColumn<QString>("text");   // the refusal, or its start when it ends in the system's words
        QByteArray corrupt = makeFile(65);
        // One changed bit in the data keeps the length valid, so the checksum has to catch it.
        corrupt[10] = static_cast<char>(corrupt[10] ^ 1);
        // A text ending in ": " is matched as a prefix, since the system's own wording follows and
        // differs between machines.
        QTest::newRow("missing") << "missing" << QByteArray() << -1 << kOpenError + "fw.bin: ";
        QTest::newRow("folder") << "folder" << QByteArray() << -1 << kOpenError + "fw.bin: ";
        // Reported like a file that cannot be opened, but the reason is the program's own, so the
        // whole text is compared.
        QTest::newRow("too long") << "file" << makeFile(639) << -1
                                  << kOpenError + "fw.bin: " + FirmwareTooLongReason();
        // A file too short and one with a wrong checksum share a single message here, without the
        // detailed reason.
        QTest::newRow("63 blocks") << "file" << makeFile(63) << -1 << "Файл прошивки поврежден";
        QTest::newRow("64 blocks loads") << "file" << makeFile(64) << 63 << QString();
        QTest::newRow("65 blocks") << "file" << makeFile(65) << 64 << QString();
        QTest::newRow("corrupt") << "file" << corrupt << -1 << "Файл прошивки поврежден";
    }

    void read() {
        QFETCH(QString, kind);
        QFETCH(QByteArray, bytes);
        QFETCH(int, dataBlocks);
        QFETCH(QString, text);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("fw.bin"));
        if (kind == QLatin1String("folder")) {
            // A folder takes the file's name, so the path exists but cannot be read as a file. For
            // "missing" neither branch runs and the path stays empty.
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("fw.bin")));
        } else if (kind == QLatin1String("file")) {
            // The QFile closes at the end of this block, which flushes the bytes to disk before
            // the reader opens the same path.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(bytes), bytes.size());
        }
        // The second argument is the name shown in refusals: they say fw.bin, not the temporary
        // path, which changes with each run.
        const Loaded<FirmwareImage> read = ReadFirmwareFile(path, QStringLiteral("fw.bin"));
        QCOMPARE(read.ok, dataBlocks >= 0);
        // Only a damaged file is the file's content at fault; the others could not be taken at all.
        QCOMPARE(read.contentFault, text == QStringLiteral("Файл прошивки поврежден"));
        const QString refusal = read.error;
        if (dataBlocks >= 0) {
            QCOMPARE(read->dataBlocks, dataBlocks);
            QCOMPARE(read->versionText(), QStringLiteral("3.2.17 - 20190305"));
            QVERIFY(refusal.isEmpty());
        } else if (text.endsWith(QLatin1String(": "))) {
            // The size check demands that some reason follows the prefix; the prefix alone would
            // fail.
            QVERIFY2(refusal.startsWith(text) && refusal.size() > text.size(), qPrintable(refusal));
        } else {
            QCOMPARE(refusal, text);
        }
    }
};

QTEST_GUILESS_MAIN(FirmwareReadTest)
#include "tst_firmware_read.moc"
