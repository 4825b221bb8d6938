// Firmware files: block count limits, the checksum and its range, the version text.

#include "codec/Crc16.h"
#include "codec/FirmwareFile.h"

#include <QTest>

using namespace orsa;

namespace {

// Builds firmware files in memory and checks what LoadFirmwareFile accepts, refuses and extracts.
// makeFile fills all blocks but the last with a byte pattern and writes a Trailer, followed by the
// checksum, at the start of the last one; the tests then cut, lengthen or damage the result. The
// defaults give version 3.2.17 of 5 March 2019, so a test sets the trailer just when the version
// text matters.
struct Trailer {
    uint8_t major = 3;
    uint8_t minor = 2;
    uint16_t build = 17;
    // Packed as years since 2000 from bit 9, month from bit 5 and day in bits 0 to 4.
    uint16_t date = (19 << 9) | (3 << 5) | 5;
};

// A file of blocks 64-byte blocks (trailer included) with a correct checksum.
QByteArray makeFile(int blocks, const Trailer &trailer = {}) {
    QByteArray file(qsizetype{blocks} * kFirmwareBlockSize, '\0');
    // Stops before the last block, whose bytes stay zero until the trailer is written.
    for (qsizetype i = 0; i < file.size() - kFirmwareBlockSize; ++i)
        file[i] = static_cast<char>(i * 7 + 3);
    // Offset of the trailer block: a 65-block file has 4160 bytes, so t is 4096.
    const qsizetype t = file.size() - kFirmwareBlockSize;
    file[t] = static_cast<char>(trailer.major);
    file[t + 1] = static_cast<char>(trailer.minor);
    // Two-byte values go low byte first: build 300 is stored as 0x2C, 0x01.
    file[t + 2] = static_cast<char>(trailer.build);
    file[t + 3] = static_cast<char>(trailer.build >> 8);
    file[t + 4] = static_cast<char>(trailer.date);
    file[t + 5] = static_cast<char>(trailer.date >> 8);
    // Covers the data and trailer bytes 0 to 4, so 4101 bytes of a 65-block file. The date's high
    // byte, at t + 5, is left out, and checkedRange relies on this.
    const uint16_t crc = Crc16Modbus(reinterpret_cast<const uint8_t *>(file.constData()), std::size_t(t + 5));
    file[t + 6] = static_cast<char>(crc);
    file[t + 7] = static_cast<char>(crc >> 8);
    return file;
}

} // namespace

class FirmwareFileTest : public QObject {
    Q_OBJECT

private slots:
    void crcCheckValue() {
        const QByteArray digits("123456789");
        // The standard check value of CRC-16/MODBUS. makeFile signs its files with this same
        // function, so a fixed number is needed to pin the algorithm itself.
        QCOMPARE(Crc16Modbus(reinterpret_cast<const uint8_t *>(digits.constData()), 9), uint16_t{0x4B37});
    }

    // A file too long is refused as one that cannot be opened, a damaged one as a content fault;
    // each refusal says why.
    void sizes_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("dataBlocks"); // -1: refused
        QTest::addColumn<bool>("contentFault");
        QTest::addColumn<QString>("why");
        // The smallest file accepted. The trailer block is not data, so 64 blocks give 63 data
        // blocks.
        QTest::newRow("64 blocks") << makeFile(64) << 63 << false << QString();
        QTest::newRow("65 blocks") << makeFile(65) << 64 << false << QString();
        // The largest file accepted, 638 * 64 = 40832 bytes.
        QTest::newRow("638 blocks") << makeFile(638) << 637 << false << QString();
        QTest::newRow("639 blocks") << makeFile(639) << -1 << false << FirmwareTooLongReason();
        // One byte over the limit leaves a partial block too, but the length is the reason
        // expected.
        QTest::newRow("638 blocks and a byte")
            << makeFile(638) + QByteArray(1, 'x') << -1 << false << FirmwareTooLongReason();
        QTest::newRow("63 blocks") << makeFile(63) << -1 << true << "файл короче 64 блоков";
        QTest::newRow("empty") << QByteArray() << -1 << true << "файл короче 64 блоков";
        // 4159 bytes: 64 whole blocks and 63 bytes, long enough to pass the minimum but not a
        // whole number of blocks.
        QTest::newRow("short last block")
            << makeFile(65).chopped(1) << -1 << true << "последний блок короче 64 байт";
        QByteArray damaged = makeFile(65);
        // Byte 100 lies in the data and the length is unchanged, so no size rule can refuse this
        // file first.
        damaged[100] = char(damaged[100] ^ 0x10);
        QTest::newRow("checksum") << damaged << -1 << true << "контрольная сумма не сходится";
    }
    void sizes() {
        QFETCH(QByteArray, file);
        QFETCH(int, dataBlocks);
        QFETCH(bool, contentFault);
        QFETCH(QString, why);
        const Loaded<FirmwareImage> load = LoadFirmwareFile(file);
        QCOMPARE(load.ok, dataBlocks >= 0);
        QCOMPARE(load.contentFault, contentFault);
        QCOMPARE(load.error, why);
        if (load.ok) {
            QCOMPARE(load->dataBlocks, dataBlocks);
            // The image's data ends where the trailer begins.
            QCOMPARE(load->data, file.first(qsizetype{dataBlocks} * kFirmwareBlockSize));
        }
    }

    void checkedRange_data() {
        QTest::addColumn<int>("fromEnd"); // byte changed, counted back from the file's end
        QTest::addColumn<bool>("ok");
        // The trailer is the last 64 bytes, so 64 - n counts back to its byte n. By the same count
        // 65 is the last data byte and 65 * 64 the first byte of the file.
        QTest::newRow("trailer byte 5 is outside") << 64 - 5 << true;
        QTest::newRow("trailer byte 0") << 64 << false;
        QTest::newRow("trailer byte 4") << 64 - 4 << false;
        QTest::newRow("last data byte") << 65 << false;
        QTest::newRow("first data byte") << 65 * 64 << false;
        QTest::newRow("unread trailer tail") << 1 << true;
    }
    void checkedRange() {
        QFETCH(int, fromEnd);
        QFETCH(bool, ok);
        QByteArray file = makeFile(65);
        // XOR with a nonzero value changes the byte whatever it held, so an accepted file shows
        // that the byte is not checked.
        file[file.size() - fromEnd] = static_cast<char>(file[file.size() - fromEnd] ^ 0x5A);
        QCOMPARE(LoadFirmwareFile(file).ok, ok);
    }

    void versionText_data() {
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<int>("build");
        QTest::addColumn<int>("date");
        QTest::addColumn<QString>("text");
        QTest::newRow("5 March 2019") << 3 << 2 << 17 << ((19 << 9) | (3 << 5) | 5) << "3.2.17 - 20190305";
        // 0xFFFF gives year 63, month 15 and day 31, printed as they are: 20631531. Build 300
        // needs both of its bytes.
        QTest::newRow("all date bits, no calendar check") << 1 << 0 << 300 << 0xFFFF << "1.0.300 - 20631531";
        // Bits 9 to 14 hold the year, so setting bit 15 still gives 17, not 81.
        QTest::newRow("bit 15 ignored")
            << 0 << 9 << 0 << (0x8000 | (17 << 9) | (4 << 5) | 7) << "0.9.0 - 20170407";
    }
    void versionText() {
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(int, build);
        QFETCH(int, date);
        QFETCH(QString, text);
        const auto load = LoadFirmwareFile(
            makeFile(64, Trailer{uint8_t(major), uint8_t(minor), uint16_t(build), uint16_t(date)}));
        QVERIFY(load.ok);
        QCOMPARE(load.value.versionText(), text);
    }

    void blocksAreSlicesOfTheImage() {
        const QByteArray file = makeFile(66);
        const FirmwareImage image = LoadFirmwareFile(file).value;
        QCOMPARE(image.block(0).toByteArray(), file.first(64));
        // 66 blocks hold 65 of data, so 64 is the last valid index; its slice ends right where the
        // trailer starts.
        QCOMPARE(image.block(64).toByteArray(), file.sliced(64 * 64, 64));
    }
};

QTEST_GUILESS_MAIN(FirmwareFileTest)
#include "tst_firmware_file.moc"
