// The checks and texts behind the password and firmware dialogs, without any window.

#include "dialogs/logic/FileFilter.h"
#include "dialogs/logic/FirmwareTexts.h"
#include "dialogs/logic/PasswordChecks.h"
#include "prototext/ProtocolTexts.h"

#include <QTest>

using namespace orsa;

// Qt Test keeps the cells of its data tables through the meta-type system, so these types must be
// known to it before addColumn() and QFETCH use them. The macro has to stand outside any
// namespace, hence the full names.
Q_DECLARE_METATYPE(orsa::PwdChangeCheck)
Q_DECLARE_METATYPE(orsa::MasterPwdCheck)
Q_DECLARE_METATYPE(orsa::FirmwareUpdateResult)

class TestServiceLogic : public QObject {
    Q_OBJECT

private slots:
    // Each row expects the result of the first check that fails: the current password must be 4
    // bytes, the two new ones must be identical, and the new one must be 4 bytes. Lengths are
    // those of the UTF-8 text. Passed says nothing of whether the sensor will accept the current
    // password.
    void passwordChange_data() {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("newPassword");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<PwdChangeCheck>("result");
        QTest::newRow("all fine") << "0000"
                                  << "4321"
                                  << "4321" << PwdChangeCheck::Passed;
        QTest::newRow("new equals current") << "0000"
                                            << "0000"
                                            << "0000" << PwdChangeCheck::Passed;
        QTest::newRow("current of 3") << "000"
                                      << "4321"
                                      << "4321" << PwdChangeCheck::CurrentNotFourBytes;
        // Three zeros of 1 byte and one é of 2 bytes make 5, so counting characters instead of
        // bytes would wrongly pass this row.
        QTest::newRow("current of 4 characters, 5 bytes") << "000" + QString(u'é') << "4321"
                                                          << "4321" << PwdChangeCheck::CurrentNotFourBytes;
        // The two new passwords are equal and also too short, but the current one is judged first.
        QTest::newRow("current empty") << ""
                                       << ""
                                       << "" << PwdChangeCheck::CurrentNotFourBytes;
        QTest::newRow("current of 4 Cyrillic letters, 8 bytes")
            << "абвг"
            << "4321"
            << "4321" << PwdChangeCheck::CurrentNotFourBytes;
        // Two letters of 2 bytes each make exactly 4, so this passes, while the four letters above
        // make 8 and do not.
        QTest::newRow("current of 2 Cyrillic letters") << "аб"
                                                       << "4321"
                                                       << "4321" << PwdChangeCheck::Passed;
        QTest::newRow("current short, new differ") << "00"
                                                   << "1"
                                                   << "2" << PwdChangeCheck::CurrentNotFourBytes;
        QTest::newRow("new differ") << "0000"
                                    << "4321"
                                    << "4322" << PwdChangeCheck::NotIdentical;
        QTest::newRow("new differ in case") << "0000"
                                            << "abcd"
                                            << "ABCD" << PwdChangeCheck::NotIdentical;
        // Both new passwords are short as well, yet the mismatch is reported, because identity is
        // checked before length.
        QTest::newRow("new differ and short") << "0000"
                                              << "12"
                                              << "13" << PwdChangeCheck::NotIdentical;
        QTest::newRow("new equal and short") << "0000"
                                             << "123"
                                             << "123" << PwdChangeCheck::NewNotFourBytes;
        QTest::newRow("new equal and empty") << "0000"
                                             << ""
                                             << "" << PwdChangeCheck::NewNotFourBytes;
        QTest::newRow("new of 2 Cyrillic letters") << "0000"
                                                   << "яя"
                                                   << "яя" << PwdChangeCheck::Passed;
    }
    void passwordChange() {
        QFETCH(QString, current);
        QFETCH(QString, newPassword);
        QFETCH(QString, confirmation);
        QFETCH(PwdChangeCheck, result);
        QCOMPARE(CheckPwdChange(current, newPassword, confirmation), result);
    }

    // Length in bytes is checked first, then that the characters are the digits 0 to 9. The rows
    // with a sign or a blank are texts that an ordinary number conversion such as toInt() would
    // accept, so the check cannot be left to one.
    void masterPassword_data() {
        QTest::addColumn<QString>("master");
        QTest::addColumn<MasterPwdCheck>("result");
        QTest::newRow("four digits") << "1234" << MasterPwdCheck::Passed;
        QTest::newRow("zeros") << "0000" << MasterPwdCheck::Passed;
        QTest::newRow("three digits") << "123" << MasterPwdCheck::NotFourBytes;
        QTest::newRow("five digits") << "12345" << MasterPwdCheck::NotFourBytes;
        QTest::newRow("empty") << "" << MasterPwdCheck::NotFourBytes;
        QTest::newRow("letter") << "12a4" << MasterPwdCheck::WrongCharacters;
        QTest::newRow("sign") << "-123" << MasterPwdCheck::WrongCharacters;
        QTest::newRow("plus") << "+123" << MasterPwdCheck::WrongCharacters;
        QTest::newRow("blank") << " 123" << MasterPwdCheck::WrongCharacters;
        QTest::newRow("hexadecimal") << "$1F0" << MasterPwdCheck::WrongCharacters;
        // 4 bytes in UTF-8, so the length check passes and the characters are what is refused.
        QTest::newRow("two Cyrillic letters") << "аб" << MasterPwdCheck::WrongCharacters;
        // Unicode counts these as decimal digits, but at 2 bytes each they come to 8, so the
        // length check refuses them before the characters are looked at.
        QTest::newRow("Arabic-Indic digits, 8 bytes")
            << "\u0661\u0662\u0663\u0664" << MasterPwdCheck::NotFourBytes;
    }
    void masterPassword() {
        QFETCH(QString, master);
        QFETCH(MasterPwdCheck, result);
        QCOMPARE(CheckMasterPwd(master), result);
    }

    // The catalogue writes name|pattern pairs, with ; between the patterns of one pair. Qt wants
    // name (pattern pattern) and ;; between entries.
    void fileFilter_data() {
        QTest::addColumn<QString>("catalogue");
        QTest::addColumn<QString>("qt");
        QTest::newRow("firmware") << "Файлы прошивок|*.bin"
                                  << "Файлы прошивок (*.bin)";
        QTest::newRow("English") << "Firmware files|*.bin"
                                 << "Firmware files (*.bin)";
        // Four parts between the bars make two entries: Excel with its two patterns, where the ;
        // becomes a blank, and All with *.*, joined by ;;.
        QTest::newRow("two filters") << "Excel|*.xls;*.xlsx|All|*.*"
                                     << "Excel (*.xls *.xlsx);;All (*.*)";
        // With no bar there is no name to put in front, and the text comes back unchanged.
        QTest::newRow("pattern alone") << "*.bin"
                                       << "*.bin";
    }
    void fileFilter() {
        QFETCH(QString, catalogue);
        QFETCH(QString, qt);
        QCOMPARE(QtFileFilter(catalogue), qt);
    }

    // failedBlock counts from 0 and the text from 1, so 299 is reported as block 300. The rows in
    // which no block is named to the user as failed carry -1, except the interrupted one, whose
    // block 12 does not appear in the text.
    void failureText_data() {
        QTest::addColumn<FirmwareUpdateResult>("result");
        QTest::addColumn<int>("failedBlock");
        QTest::addColumn<QString>("text");
        QTest::newRow("done") << FirmwareUpdateResult::Done << -1 << QString();
        QTest::newRow("no bootloader")
            << FirmwareUpdateResult::NoBootloader << -1 << "Ошибка. Не удалось получить ответ загрузчика";
        QTest::newRow("first block") << FirmwareUpdateResult::BlockFailed << 0 << "Ошибка отправки блока 1";
        QTest::newRow("block 300") << FirmwareUpdateResult::BlockFailed << 299 << "Ошибка отправки блока 300";
        // The expected text comes from the function that supplies it, so this row checks which
        // text is chosen and not its wording.
        QTest::newRow("finish") << FirmwareUpdateResult::FinishFailed << -1 << FwFinishNotAcknowledgedText();
        QTest::newRow("interrupted twice by the line")
            << FirmwareUpdateResult::Interrupted << 12
            << "Обновление прервано: подтверждения загрузчика терялись на линии. Датчик ждёт в режиме "
               "загрузчика, обновление можно запустить снова.";
    }
    void failureText() {
        QFETCH(FirmwareUpdateResult, result);
        QFETCH(int, failedBlock);
        QFETCH(QString, text);
        QCOMPARE(FirmwareFailureText({result, failedBlock}), text);
    }

    void loadedText() {
        FirmwareImage image;
        image.major = 1;
        image.minor = 0;
        image.build = 345;
        // The day takes the low 5 bits, the month the next 4 and the year, counted from 2000, the
        // bits from 9 up: 19 * 512 + 3 * 32 + 5 = 9829, shown as 20190305 with month and day
        // padded to two digits.
        image.date = uint16_t((19 << 9) | (3 << 5) | 5);
        QCOMPARE(FirmwareLoadedText(image), QStringLiteral("Загружен файл v. 1.0.345 - 20190305"));
    }
};

// A QCoreApplication is enough here, so the test runs without a display.
QTEST_GUILESS_MAIN(TestServiceLogic)
#include "tst_service_logic.moc"
