// The firmware update dialog against the simulated sensor's bootloader: file checks, the version
// line, the transfer with its attempts, progress and failures, and the way back to the General page.

#include "ServiceFixture.h"

#include "catalog/uresstr.h"
#include "codec/Crc16.h"
#include "dialogs/UFwUpd.h"
#include "dialogs/logic/FirmwareTexts.h"
#include "ui/MyBCP.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

using namespace orsa;

namespace {

// Drives the real update dialog by mouse clicks against a simulated sensor and checks three sides:
// what the dialog shows, which message boxes the stub host records, and what reached the
// bootloader. Each test gets its connection and dialog from init() and gives them up in cleanup().
// The usual path is to build an image with firmwareFile(), pass it through the replaced file
// chooser with load(), and start the transfer with clickUpdate(). The transfer runs inside that
// click, so results can be compared right after it, while anything seen midway needs a timer or
// the host's dialog callback.
constexpr uint16_t kDate20190305 = (19 << 9) | (3 << 5) | 5;

// Version fields of the last block, with defaults that show as "1.2.345 - 20190305". The date
// packs the day into bits 0 to 4, the month into bits 5 to 8 and the years since 2000 from bit 9
// up: 19, 3 and 5 give 9728 + 96 + 5 = 9829, or 0x2665.
struct Trailer {
    uint8_t major = 1;
    uint8_t minor = 2;
    uint16_t build = 345;
    uint16_t date = kDate20190305;
};

// A firmware file of `blocks` blocks whose trailer checks out.
QByteArray firmwareFile(int blocks, const Trailer &trailer = {}) {
    // At least one block is needed, as the trailer is written into the last one; with 0 blocks its
    // offset would be negative.
    QByteArray file(qsizetype{blocks} * kFirmwareBlockSize, '\0');
    // i * 7 alone repeats every 256 bytes, which would make each block equal to the fourth one
    // after it. Adding i / 251 breaks that period, so blocks sent in the wrong order or twice show
    // up when the images are compared.
    for (qsizetype i = 0; i < file.size(); ++i)
        file[i] = char(i * 7 + i / 251);
    // The trailer uses the first eight bytes of the last block: major, minor, then build, date and
    // checksum, each low byte first. The rest of the block keeps the fill pattern.
    const qsizetype t = file.size() - kFirmwareBlockSize;
    file[t] = char(trailer.major);
    file[t + 1] = char(trailer.minor);
    file[t + 2] = char(trailer.build);
    file[t + 3] = char(trailer.build >> 8);
    file[t + 4] = char(trailer.date);
    file[t + 5] = char(trailer.date >> 8);
    // The checksum covers t + 5 bytes, that is offsets 0 to t + 4. It takes in the low byte of the
    // date but not the high byte at t + 5, and it must be computed after the fields before it are
    // written.
    const uint16_t crc = Crc16Modbus(reinterpret_cast<const uint8_t *>(file.constData()), std::size_t(t + 5));
    file[t + 6] = char(crc);
    file[t + 7] = char(crc >> 8);
    return file;
}

// The trailer block is checked by the dialog but not sent, so a file of 65 blocks should arrive as
// 64.
QByteArray dataBlocksOf(const QByteArray &file) {
    return file.first(file.size() - kFirmwareBlockSize);
}

// Copies the bytes, so the result stays valid after a temporary state passed in is gone.
QByteArray bootImage(const orsa::sim::SensorState &state) {
    return QByteArray(reinterpret_cast<const char *>(state.boot.image.data()),
                      qsizetype(state.boot.image.size()));
}

} // namespace

// Lets Trailer be a test data column. The macro specialises a Qt template and so has to stand
// outside the unnamed namespace.
Q_DECLARE_METATYPE(Trailer)

class TestFwUpd : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Holds the simulated sensor, the device connection, the stub host and the dialog. The tests
    // compare absolute frame and dialog counts, so they rely on init() and cleanup() to set it up
    // and stop it around each test.
    ServiceDialogRig<TFFWUpd> m_rig;
    // An empty string stands for a cancelled file dialog.
    QString m_chosen;      // what the file dialog returns next
    QStringList m_filters; // the filter of every file dialog shown

    TMyBCP *button(const char *name) { return m_rig.dialog->findChild<TMyBCP *>(name); }
    QLabel *text() { return m_rig.dialog->findChild<QLabel *>("LbText"); }
    QLineEdit *pathField() { return m_rig.dialog->findChild<QLineEdit *>("EdFwFilePath"); }
    QProgressBar *bar() { return m_rig.dialog->findChild<QProgressBar *>("BGRAFlashProgressBar1"); }

    // Replaces a file of the same name. The QFile is closed when the function returns, so the
    // bytes are flushed before the dialog reads the path. A failed write aborts the whole run,
    // since the tests after it would judge the wrong content.
    QString writeFile(const QString &name, const QByteArray &bytes) {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }
    // The path has to be set before the click, because the chooser installed in init() returns it
    // while the click is being handled.
    void open(const QString &path) {
        m_chosen = path;
        QTest::mouseClick(button("MBtnOpenFile"), Qt::LeftButton);
    }
    void load(const QByteArray &bytes) { open(writeFile(QStringLiteral("fw.bin"), bytes)); }
    // Returns only when the transfer has ended, well or badly, and its message box has been
    // recorded.
    void clickUpdate() { QTest::mouseClick(button("MBtnFwUpd"), Qt::LeftButton); }
    // Expects exactly one recorded dialog, so a test that has already caused one must clear the
    // list first. A failed QCOMPARE leaves only this helper: the test is marked as failed, but the
    // caller runs on.
    void verifyErrorDialog(const QString &message) {
        QCOMPARE(m_rig.host->dialogs.size(), 1);
        const ServiceHostStub::Dialog &dialog = m_rig.host->dialogs[0];
        QCOMPARE(dialog.icon, 4);
        QCOMPARE(dialog.title, QStringLiteral("Обновление ПО"));
        QCOMPARE(dialog.text, message);
        QCOMPARE(dialog.flags, 4);
        QCOMPARE(dialog.applyCaption, QStringLiteral("Ok"));
    }
    // After a failed transfer: open, both buttons usable, the same image can be sent again.
    void verifyFailedTransferState() {
        QVERIFY(!m_rig.dialog->updating());
        QVERIFY(m_rig.dialog->isVisible());
        QVERIFY(button("MBtnFwUpd")->isEnabled());
        QVERIFY(button("MBtnCancel")->isEnabled());
        // Only a successful update leads back to the General page.
        QCOMPARE(m_rig.host->generalPageReturns, 0);
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // The order matters: the dialog takes references to the device and the host, so the connection
    // must exist first, and the chooser is replaced before the dialog is shown so that no real
    // file dialog can block the run.
    void init() {
        QVERIFY(m_rig.connect());
        auto dialog = std::make_unique<TFFWUpd>(*m_rig.dut, *m_rig.host, *m_rig.host);
        m_filters.clear();
        dialog->setFileChooser([this](QWidget *, const QString &filter) {
            m_filters << filter;
            return m_chosen;
        });
        QVERIFY(m_rig.show(std::move(dialog)));
    }
    void cleanup() { m_rig.stop(); }

    void showsIdle() {
        QCOMPARE(m_rig.dialog->size(), QSize(328, 238));
        QCOMPARE(m_rig.dialog->findChild<QLabel *>("LbTitle")->text(), QStringLiteral("Обновление ПО"));
        QCOMPARE(m_rig.dialog->findChild<QLabel *>("LbFilePath")->text(),
                 QStringLiteral("Укажите файл прошивки:"));
        QCOMPARE(button("MBtnCancel")->caption(), QStringLiteral("Отмена"));
        QCOMPARE(button("MBtnFwUpd")->caption(), QStringLiteral("Обновить"));
        QCOMPARE(button("MBtnOpenFile")->size(), QSize(28, 28));
        QVERIFY(!button("MBtnOpenFile")->picture().isNull());
        QVERIFY(pathField()->isReadOnly());
        QVERIFY(pathField()->text().isEmpty());
        QVERIFY(text()->text().isEmpty());
        QVERIFY(!bar()->isVisible());
        QVERIFY(!button("MBtnFwUpd")->isEnabled());
        QVERIFY(button("MBtnCancel")->isEnabled());
        QVERIFY(!m_rig.dialog->updating());
    }

    // 64 and 638 blocks are the smallest and largest files that load; refusesBadFiles has 63 and
    // 639. The values 255 and 65535 would come out negative if the version fields were read as
    // signed.
    void loadsFileAndShowsVersion_data() {
        QTest::addColumn<int>("blocks");
        QTest::addColumn<Trailer>("trailer");
        QTest::addColumn<QString>("version");
        QTest::newRow("64 blocks") << 64 << Trailer{} << "Загружен файл v. 1.2.345 - 20190305";
        QTest::newRow("65 blocks") << 65 << Trailer{3, 10, 7, kDate20190305}
                                   << "Загружен файл v. 3.10.7 - 20190305";
        QTest::newRow("638 blocks") << 638 << Trailer{255, 0, 65535, kDate20190305}
                                    << "Загружен файл v. 255.0.65535 - 20190305";
        // The year shown uses six bits: 0xFFFF gives year 63, month 15 and day 31, hence 20631531,
        // and bit 15 is dropped. The date is shown as stored, without a calendar check, as the
        // zero date also shows.
        QTest::newRow("date with all bits set")
            << 64 << Trailer{1, 2, 345, 0xFFFF} << "Загружен файл v. 1.2.345 - 20631531";
        QTest::newRow("zero date") << 64 << Trailer{0, 0, 0, 0} << "Загружен файл v. 0.0.0 - 20000000";
    }
    void loadsFileAndShowsVersion() {
        QFETCH(int, blocks);
        QFETCH(Trailer, trailer);
        QFETCH(QString, version);
        const QString path = writeFile(QStringLiteral("ok.bin"), firmwareFile(blocks, trailer));
        open(path);
        QVERIFY(m_rig.host->dialogs.isEmpty());
        QCOMPARE(text()->text(), version);
        QCOMPARE(pathField()->text(), path);
        // The count leaves out the trailer block.
        QCOMPARE(m_rig.dialog->loadedBlocks(), blocks - 1);
        QVERIFY(button("MBtnFwUpd")->isEnabled());
        QCOMPARE(m_filters, QStringList{"Файлы прошивок (*.bin)"});
    }

    void trailerByte5LiesOutsideTheChecksum() {
        QByteArray file = firmwareFile(65);
        // The new high byte is 0x80 | 20 = 0x94. The month's top bit, bit 0 of this byte, stays 0,
        // so month 3 and day 5 still come from the untouched low byte, and the checksum still
        // matches.
        file[file.size() - kFirmwareBlockSize + 5] = char(0x80 | (10 << 1)); // bit 15 set, year 2010
        load(file);
        QVERIFY(m_rig.host->dialogs.isEmpty());
        QCOMPARE(text()->text(), QStringLiteral("Загружен файл v. 1.2.345 - 20100305"));
        QVERIFY(button("MBtnFwUpd")->isEnabled());
    }

    // Two messages are told apart: a file longer than 638 * 64 = 40832 bytes is reported as an
    // open error with its reason, while a short, uneven or altered one is reported as corrupt.
    void refusesBadFiles_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        const QString corrupt = QStringLiteral("Файл прошивки поврежден");
        // Named, with the reason: a file too long for any firmware is not one that cannot be opened.
        const QString openError = QStringLiteral(
            "Ошибка открытия файла: bad.bin: файл длиннее 638 блоков по 64 байта (40832 байт)");
        const QByteArray good = firmwareFile(65);
        const qsizetype t = good.size() - kFirmwareBlockSize;
        QTest::newRow("63 blocks") << firmwareFile(63) << corrupt;
        QTest::newRow("empty") << QByteArray() << corrupt;
        QTest::newRow("639 blocks") << firmwareFile(639) << openError;
        // One byte over the limit is enough for the length message; the uneven size is not what
        // gets reported.
        QTest::newRow("638 blocks and a byte") << firmwareFile(638) + 'x' << openError;
        // 65 * 64 - 1 = 4159 bytes is no whole number of blocks.
        QTest::newRow("short last block") << good.first(good.size() - 1) << corrupt;
        // Flips one bit in the first byte, inside the data, on both sides of the trailer's start
        // at 4096, in the trailer fields and in both checksum bytes. Offset t + 5 is left out
        // because the checksum does not cover it; trailerByte5LiesOutsideTheChecksum has that
        // case.
        for (qsizetype at :
             {qsizetype{0}, qsizetype{1000}, t - 1, t, t + 1, t + 2, t + 3, t + 4, t + 6, t + 7}) {
            QByteArray changed = good;
            changed[at] = char(changed[at] ^ 0x01);
            QTest::addRow("byte %lld changed", qlonglong(at)) << changed << corrupt;
        }
    }
    void refusesBadFiles() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        const QString path = writeFile(QStringLiteral("bad.bin"), bytes);
        open(path);
        verifyErrorDialog(message);
        // The path of a refused file stays in the field, so the user can see which one was meant.
        QCOMPARE(pathField()->text(), path);
        QVERIFY(!button("MBtnFwUpd")->isEnabled());
        QCOMPARE(m_rig.dialog->loadedBlocks(), 0);
    }

    // What is no regular file is refused by what it is, at once: a device is not read until the
    // memory runs out, a pipe nobody writes to does not keep the dialog waiting.
    void refusesAFileThatCannotBeOpened_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << "missing" << QString(); // the system's reason
        QTest::newRow("folder") << "folder"
                                << "это папка, а не файл";
        QTest::newRow("device") << "device"
                                << "это не обычный файл (устройство)";
        QTest::newRow("link to a device") << "link to a device"
                                          << "это не обычный файл (устройство)";
        QTest::newRow("pipe without a writer") << "pipe without a writer"
                                               << "это не обычный файл (канал)";
    }
    void refusesAFileThatCannotBeOpened() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        // A good image is loaded first, so the test can show that a failed choice also drops the
        // earlier image.
        load(firmwareFile(65));
        m_rig.host->dialogs.clear();
        QString path = m_dir.filePath(kind + QStringLiteral(".bin"));
        QFile missing(path);
        // The system's wording depends on platform and language, so it is taken from a failed open
        // of the same path. Should that open succeed, the reason stays empty and the comparison
        // below fails.
        if (kind == u"missing")
            reason = missing.open(QIODevice::ReadOnly) ? QString() : missing.errorString();
        else if (kind == u"folder")
            QVERIFY(QDir().mkpath(path));
        else if (kind == u"device")
            path = QStringLiteral("/dev/zero");
        else if (kind == u"link to a device")
            QVERIFY(QFile::exists(path) || QFile::link(QStringLiteral("/dev/zero"), path));
        else if (kind == u"pipe without a writer")
            QVERIFY(QFile::exists(path) || ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        open(path);
        // The message names the chosen path's own last part: "zero" for the device, but the link's
        // name, not its target's, for the link.
        verifyErrorDialog(
            QStringLiteral("Ошибка открытия файла: %1: %2").arg(QFileInfo(path).fileName(), reason));
        QVERIFY(!button("MBtnFwUpd")->isEnabled());
        clickUpdate(); // the image loaded before is no longer offered
        // No frame at all means that not even the start command went out.
        QCOMPARE(m_rig.sensor->frames(), uint64_t{0});
    }

    // Update is disabled without a usable file; clicking it says what is missing instead of nothing.
    void updateWithoutAFileAsksForOne_data() {
        QTest::addColumn<QString>("before");
        QTest::newRow("nothing chosen") << QString();
        QTest::newRow("file dialog cancelled") << QStringLiteral("cancel");
        QTest::newRow("corrupt file") << QStringLiteral("corrupt");
    }
    void updateWithoutAFileAsksForOne() {
        QFETCH(QString, before);
        if (before == u"cancel")
            open(QString());
        else if (before == u"corrupt")
            load(firmwareFile(63));
        // The corrupt file has already recorded an error dialog; without clearing, the count of
        // one below would not hold.
        m_rig.host->dialogs.clear();
        QVERIFY(!button("MBtnFwUpd")->isEnabled());
        clickUpdate();
        QCOMPARE(m_rig.host->dialogs.size(), 1);
        const ServiceHostStub::Dialog &dialog = m_rig.host->dialogs[0];
        // Icon 0 marks this as a plain request, unlike the 4 of the error dialogs and the 3 of the
        // success dialog.
        QCOMPARE(dialog.icon, 0);
        QCOMPARE(dialog.title, QStringLiteral("Обновление ПО"));
        QCOMPARE(dialog.text, QStringLiteral("Выберите файл прошивки"));
        QCOMPARE(dialog.applyCaption, QStringLiteral("Ok"));
        QCOMPARE(m_rig.sensor->frames(), uint64_t{0});
        QVERIFY(!m_rig.dialog->updating());
        QVERIFY(m_rig.dialog->isVisible());
    }

    void cancellingTheFileDialogChangesNothing() {
        const QString path = writeFile(QStringLiteral("ok.bin"), firmwareFile(65));
        open(path);
        open(QString()); // cancelled
        // Two entries prove that the second file dialog was really shown and cancelled, not
        // skipped.
        QCOMPARE(m_filters.size(), 2);
        QCOMPARE(pathField()->text(), path);
        QCOMPARE(text()->text(), QStringLiteral("Загружен файл v. 1.2.345 - 20190305"));
        QVERIFY(button("MBtnFwUpd")->isEnabled());
        QCOMPARE(m_rig.dialog->loadedBlocks(), 64);
        QVERIFY(m_rig.host->dialogs.isEmpty());
    }

    // A file of 64 blocks passes the file checks and enables the button, but it holds only 63 data
    // blocks. The click then sends no frame and shows no message; the smallest file that is sent
    // has 65 blocks.
    void sixtyThreeDataBlocksAreNotSent() {
        load(firmwareFile(64));
        QVERIFY(button("MBtnFwUpd")->isEnabled());
        clickUpdate();
        QCOMPARE(m_rig.sensor->frames(), uint64_t{0});
        QVERIFY(m_rig.host->dialogs.isEmpty());
        QVERIFY(!m_rig.dialog->updating());
        QVERIFY(m_rig.dialog->isVisible());
    }

    void sendsTheImage_data() {
        QTest::addColumn<int>("blocks");
        QTest::newRow("65 blocks, the smallest sent") << 65;
        // 258 blocks make 257 data blocks, so the block number no longer fits into one byte. A
        // truncated number would put late blocks over early ones or get them refused.
        QTest::newRow("block numbers past 255") << 258;
    }
    void sendsTheImage() {
        QFETCH(int, blocks);
        const QByteArray file = firmwareFile(blocks);
        load(file);
        bool sawSuccessWhileOpen = false;
        // The dialog is closed by the time clickUpdate() returns, so its final state can only be
        // seen from inside the success message. The result goes into a flag and is checked
        // afterwards.
        m_rig.host->onDialog = [&] {
            sawSuccessWhileOpen = m_rig.dialog->isVisible() && !button("MBtnFwUpd")->isEnabled() &&
                                  text()->text() == QStringLiteral("Обновление успешно завершено!") &&
                                  bar()->isVisible() && bar()->maximum() == blocks - 1 &&
                                  bar()->value() == blocks - 1;
        };
        clickUpdate();
        QCOMPARE(m_rig.host->dialogs.size(), 1);
        QCOMPARE(m_rig.host->dialogs[0].icon, 3);
        QCOMPARE(m_rig.host->dialogs[0].title, QStringLiteral("Обновление ПО"));
        QCOMPARE(m_rig.host->dialogs[0].text, QStringLiteral("Обновление ПО датчика завершено успешно!"));
        QCOMPARE(m_rig.host->dialogs[0].flags, 4);
        QCOMPARE(m_rig.host->dialogs[0].applyCaption, QStringLiteral("Ok"));
        QVERIFY(sawSuccessWhileOpen);
        QCOMPARE(m_rig.host->generalPageReturns, 1);
        QVERIFY(!m_rig.dialog->isVisible());
        QVERIFY(!m_rig.dialog->updating());
        const orsa::sim::SensorState state = m_rig.sensor->state();
        QVERIFY(state.boot.imageComplete);
        QCOMPARE(bootImage(state), dataBlocksOf(file));
        // For 65 blocks this is 1 + 64 + 1 = 66 frames, for 258 blocks 259. A repeated block or a
        // second start would raise the count even if the image came out right.
        QCOMPARE(m_rig.sensor->frames(), uint64_t(1 + (blocks - 1) + 1)); // start, each block once, finish
    }

    void bootloaderAnsweringTheTenthStart() {
        const QByteArray file = firmwareFile(65);
        load(file);
        orsa::sim::FaultSpec silence;
        silence.kind = orsa::sim::FaultKind::Silence;
        // Nine starts go unanswered and the tenth gets through, which is the last attempt the
        // dialog makes. The silenced frames count too: 10 starts, 64 blocks and 1 finish make 75.
        silence.remaining = 9;
        m_rig.sensor->bus().setFault(silence);
        clickUpdate();
        QCOMPARE(m_rig.host->dialogs.size(), 1);
        QCOMPARE(m_rig.host->dialogs[0].icon, 3);
        QCOMPARE(bootImage(m_rig.sensor->state()), dataBlocksOf(file));
        QCOMPARE(m_rig.sensor->frames(), uint64_t(10 + 64 + 1));
    }

    void noBootloaderAnswer() {
        load(firmwareFile(65));
        // 0x40 is the start command. With no reply to it the dialog gives up after ten attempts
        // and sends no block, so the progress bar does not appear.
        m_rig.sensor->withModel([](orsa::sim::SensorModel &sensor) { sensor.ignore(0x40); });
        clickUpdate();
        verifyErrorDialog(QStringLiteral("Ошибка. Не удалось получить ответ загрузчика"));
        QCOMPARE(m_rig.sensor->frames(), uint64_t{10});
        QVERIFY(!bar()->isVisible());
        verifyFailedTransferState();
    }

    void noSensorOnTheLine() {
        // Closing the simulated sensor's port must end in the same message as a silent bootloader,
        // not in a hang or a different error.
        m_rig.sensor->link().port().close();
        load(firmwareFile(65));
        clickUpdate();
        verifyErrorDialog(QStringLiteral("Ошибка. Не удалось получить ответ загрузчика"));
        verifyFailedTransferState();
    }

    // The percentage follows the default locale's decimal sign. 101 blocks give 100 data blocks,
    // so block 3 is exactly 3.00 percent and no rounding is involved.
    void progressText_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("third");
        QTest::addColumn<QString>("last");
        QTest::newRow("comma") << QLocale(QLocale::Russian, QLocale::Russia)
                               << "Обновление ПО: блок 1/100 : 1,00%"
                               << "Обновление ПО: блок 3/100 : 3,00%"
                               << "Обновление ПО: блок 100/100 : 100,00%";
        QTest::newRow("point") << QLocale(QLocale::English, QLocale::UnitedStates)
                               << "Обновление ПО: блок 1/100 : 1.00%"
                               << "Обновление ПО: блок 3/100 : 3.00%"
                               << "Обновление ПО: блок 100/100 : 100.00%";
    }
    void progressText() {
        QFETCH(QLocale, locale);
        QFETCH(QString, first);
        QFETCH(QString, third);
        QFETCH(QString, last);
        // The default locale is shared by the whole process. It is put back right after the
        // transfer and before the first check, because a failed check returns at once and would
        // leave the changed locale to later tests.
        const QLocale before;
        QLocale::setDefault(locale);
        load(firmwareFile(101));
        // The dialog lets the window repaint after every block: a watcher sees each progress text.
        QStringList shown;
        QTimer watcher;
        // A timer of 0 ms fires whenever the dialog lets events run during the transfer. Only
        // changed texts are stored, so repeated ticks on the same block add nothing.
        watcher.setInterval(0);
        connect(&watcher, &QTimer::timeout, this, [&] {
            if (shown.isEmpty() || shown.last() != text()->text())
                shown << text()->text();
        });
        watcher.start();
        clickUpdate();
        watcher.stop();
        QLocale::setDefault(before);
        QVERIFY(shown.contains(first));
        QVERIFY(shown.contains(third));
        QVERIFY(shown.contains(last));
        QVERIFY(shown.indexOf(first) < shown.indexOf(third));
        QCOMPARE(m_rig.host->dialogs.size(), 1);
        QCOMPARE(m_rig.host->dialogs[0].icon, 3);
    }

    void blockNotAcknowledged_data() {
        QTest::addColumn<int>("acknowledged");
        QTest::newRow("first block") << 0;
        QTest::newRow("fourth block") << 3;
    }
    void blockNotAcknowledged() {
        QFETCH(int, acknowledged);
        const QByteArray file = firmwareFile(65);
        load(file);
        // The bootloader takes `acknowledged` blocks, then refuses the next one.
        m_rig.sensor->withModel(
            [acknowledged](orsa::sim::SensorModel &sensor) { sensor.refuse(0x41, 1, acknowledged); });
        clickUpdate();
        // Blocks are numbered from 1 in the message: after 3 acknowledged blocks the failure names
        // block 4, and 1 + 3 + 1 = 5 frames were sent. Unlike the start command, a refused block
        // is not tried again.
        verifyErrorDialog(QStringLiteral("Ошибка отправки блока ") + QString::number(acknowledged + 1));
        QCOMPARE(int(m_rig.sensor->state().boot.blocksReceived), acknowledged);
        QCOMPARE(m_rig.sensor->frames(), uint64_t(1 + acknowledged + 1)); // never repeated
        verifyFailedTransferState();

        // The same image goes again once the bootloader takes blocks.
        m_rig.sensor->withModel([](orsa::sim::SensorModel &sensor) { sensor.allowAll(); });
        // verifyErrorDialog needed the first dialog; the list is emptied so that the second
        // attempt is judged by its own message.
        m_rig.host->dialogs.clear();
        clickUpdate();
        QCOMPARE(m_rig.host->dialogs.size(), 1);
        QCOMPARE(m_rig.host->dialogs[0].icon, 3);
        // The second transfer starts over from the first block, so the complete image must be
        // there and not just the part that was refused.
        QCOMPARE(bootImage(m_rig.sensor->state()), dataBlocksOf(file));
    }

    void finishNotAcknowledged() {
        load(firmwareFile(65));
        // 0x42 is the finish command. All 64 blocks have arrived by then, yet without its
        // acknowledgement the update still counts as failed.
        m_rig.sensor->withModel([](orsa::sim::SensorModel &sensor) { sensor.refuse(0x42, 1); });
        clickUpdate();
        verifyErrorDialog(FwFinishNotAcknowledgedText());
        QCOMPARE(int(m_rig.sensor->state().boot.blocksReceived), 64);
        verifyFailedTransferState();
    }

    void controlsAreInertWhileUpdating() {
        load(firmwareFile(65));
        const int chooserCalls = m_filters.size();
        bool checked = false;
        // Queued before the click, this runs when the dialog first processes events during the
        // transfer. A failed QVERIFY in here leaves only the lambda, so `checked` is set last and
        // tested after the click: it also catches the case that the lambda never ran.
        QTimer::singleShot(0, this, [&] {
            QVERIFY(m_rig.dialog->updating());
            QVERIFY(!button("MBtnFwUpd")->isEnabled());
            QVERIFY(!button("MBtnCancel")->isEnabled());
            QTest::mouseClick(m_rig.dialog->findChild<QWidget *>("ImgFClose"), Qt::LeftButton);
            QTest::mouseClick(button("MBtnCancel"), Qt::LeftButton);
            QTest::mouseClick(button("MBtnOpenFile"), Qt::LeftButton);
            QTest::mouseClick(button("MBtnFwUpd"), Qt::LeftButton);
            // Closing by code must be refused as well as the clicks on the close image and the
            // Cancel button, since the transfer is still using the dialog.
            m_rig.dialog->close();
            QVERIFY(m_rig.dialog->isVisible());
            checked = true;
        });
        clickUpdate();
        QVERIFY(checked);
        // Unchanged since load(), whose own file dialog was counted before the transfer.
        QCOMPARE(m_filters.size(), chooserCalls);               // no file dialog
        QCOMPARE(m_rig.sensor->frames(), uint64_t(1 + 64 + 1)); // one transfer only
        QCOMPARE(m_rig.host->dialogs.size(), 1);
        QCOMPARE(m_rig.host->dialogs[0].icon, 3);
    }

    void showingAgainReturnsToIdle() {
        load(firmwareFile(65));
        m_rig.sensor->withModel([](orsa::sim::SensorModel &sensor) { sensor.refuse(0x41, 1); });
        clickUpdate();
        // After a refused block the bar stays visible, unlike after a missing start reply. This
        // gives the later show() something to reset.
        QVERIFY(bar()->isVisible());
        QTest::mouseClick(button("MBtnCancel"), Qt::LeftButton);
        QVERIFY(!m_rig.dialog->isVisible());
        // Showing the same dialog object again clears path, text, bar and loaded image, so the
        // file has to be chosen anew.
        m_rig.dialog->show();
        QVERIFY(pathField()->text().isEmpty());
        QVERIFY(text()->text().isEmpty());
        QVERIFY(!bar()->isVisible());
        QVERIFY(!button("MBtnFwUpd")->isEnabled());
        QVERIFY(button("MBtnCancel")->isEnabled());
        QCOMPARE(m_rig.dialog->loadedBlocks(), 0);
    }

    void languageSwitchRelabelsFromTheCatalogue() {
        setTranslation(msg_ffwupd_cancel, QStringLiteral("Cancel"));
        setTranslation(msg_ffwupd_update, QStringLiteral("Update"));
        setTranslation(msg_ffwupd_open_file, QStringLiteral("Firmware files|*.bin"));
        // The event is sent straight to the dialog and handled before sendEvent returns, so the
        // captions can be compared at once.
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(m_rig.dialog.get(), &change);
        QCOMPARE(button("MBtnCancel")->caption(), QStringLiteral("Cancel"));
        QCOMPARE(button("MBtnFwUpd")->caption(), QStringLiteral("Update"));
        open(QString());
        // The catalogue keeps the filter as "name|pattern", while the chooser is given Qt's form
        // "name (pattern)". The filter is checked by opening the file dialog after the switch.
        QCOMPARE(m_filters, QStringList{"Firmware files (*.bin)"});
    }
};

// The dialog is a widget, so this test needs a full QApplication, unlike the test of the bare
// decisions.
QTEST_MAIN(TestFwUpd)
#include "tst_fwupd.moc"
