// The password change dialog against a simulated sensor: the checks in their order, what reaches
// the sensor, and the General page's password field kept in step.

#include "ServiceFixture.h"

#include "catalog/uresstr.h"
#include "dialogs/UPwdChange.h"
#include "ui/ErrorMark.h"
#include "ui/HoverImage.h"
#include "ui/MyBCP.h"
#include "ui/MyChBox.h"

#include <QLineEdit>
#include <QTest>

using namespace orsa;

namespace {

// The order is also the order markedFields() reports in, so a test's expected list must name the
// fields current, new, confirmation. The strings are the object names given to findChild and must
// match the dialog's own, "Conform" included.
const QStringList kFields{"EdCurPwd", "EdNewPwd", "EdNewPwdConform"};

} // namespace

// Drives the dialog as a user would and then compares three places: the messages the host
// received, the marks on the fields, and the state of the simulated sensor. The tests count on
// both the sensor and the host's password field starting at 0000.
class TestPwdChange : public QObject {
    Q_OBJECT

    ServiceDialogRig<TFPwdChange> m_rig;

    // findChild gives null when no child has both this name and this type, and the callers use the
    // pointer at once, so a renamed control has to be renamed here too.
    QLineEdit *field(const QString &name) { return m_rig.dialog->findChild<QLineEdit *>(name); }
    TMyBCP *button(const char *name) { return m_rig.dialog->findChild<TMyBCP *>(name); }
    TMyChBox *hideBox() { return m_rig.dialog->findChild<TMyChBox *>("ChBPwdHide"); }

    // setText() replaces the whole text and emits no textEdited, unlike a key press. A field given
    // the text it already holds emits no textChanged either; typingRestoresTheDefaultColour()
    // relies on its marks outliving a second call.
    void type(const QString &current, const QString &newPassword, const QString &confirmation) {
        field("EdCurPwd")->setText(current);
        field("EdNewPwd")->setText(newPassword);
        field("EdNewPwdConform")->setText(confirmation);
    }
    void clickChange() { QTest::mouseClick(button("MBtnChange"), Qt::LeftButton); }
    // Collects the names of all marked fields, so comparing the list catches a mark too many as
    // well as one missing.
    QStringList markedFields() {
        QStringList marked;
        for (const QString &name : kFields)
            if (isMarkedRefused(field(name)))
                marked << name;
        return marked;
    }
    // Reads the simulator's own state, so a test can tell what the sensor really holds from what
    // the dialog reported.
    QString sensorPassword() { return passwordText(m_rig.sensor->state().password); }

private slots:
    // Qt Test runs this before each test function and again before each data row, so no row sees
    // the texts or marks of the one before. A failed QVERIFY here keeps the test itself from
    // running.
    void init() {
        QVERIFY(m_rig.connect());
        QVERIFY(m_rig.show(std::make_unique<TFPwdChange>(*m_rig.dut, *m_rig.host)));
    }
    void cleanup() { m_rig.stop(); }

    void formLooksAsDesigned() {
        QCOMPARE(m_rig.dialog->size(), QSize(328, 238));
        QCOMPARE(m_rig.dialog->findChild<QLabel *>("LbTitle")->text(), QStringLiteral("Изменение пароля"));
        QCOMPARE(m_rig.dialog->findChild<QLabel *>("LbCurrentPwd")->text(), QStringLiteral("Текущий пароль"));
        QCOMPARE(m_rig.dialog->findChild<QLabel *>("LbNewPwd")->text(), QStringLiteral("Новый пароль"));
        QCOMPARE(m_rig.dialog->findChild<QLabel *>("LbNewPwdConfirm")->text(),
                 QStringLiteral("Подтверждение"));
        QCOMPARE(button("MBtnCancel")->caption(), QStringLiteral("Отмена"));
        QCOMPARE(button("MBtnChange")->caption(), QStringLiteral("Изменить"));
        QCOMPARE(hideBox()->caption(), QStringLiteral("Скрыть символы"));
        for (const QString &name : kFields) {
            // The limit counts characters, while the password checks count UTF-8 bytes. Four
            // Cyrillic letters fit in the field yet take 8 bytes, so the limit does not replace
            // the check.
            QCOMPARE(field(name)->maxLength(), 4);
            QVERIFY(field(name)->text().isEmpty());
        }
    }

    // The rows fix the order of the checks: length of the current password, then new against
    // confirmation, then length of the new one. The first check to fail gives the one message and
    // decides the marks.
    void refusedBeforeAnythingIsSent_data() {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("newPassword");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("marked");
        const QString currentWrong = QStringLiteral("Текущий пароль неверный");
        const QString notIdentical = QStringLiteral("Пароли не совпадают");
        const QString notFour = QStringLiteral("Пароль должен состоять из 4-х символов");
        QTest::newRow("current of 3") << "000"
                                      << "4321"
                                      << "4321" << currentWrong << QStringList{"EdCurPwd"};
        QTest::newRow("current of 4 Cyrillic letters") << "абвг"
                                                       << "4321"
                                                       << "4321" << currentWrong << QStringList{"EdCurPwd"};
        // Two things are wrong here, but the short current password is found first, so the
        // differing new passwords are neither reported nor marked.
        QTest::newRow("current short before new differ") << "00"
                                                         << "1234"
                                                         << "4321" << currentWrong << QStringList{"EdCurPwd"};
        QTest::newRow("new differ") << "0000"
                                    << "4321"
                                    << "1234" << notIdentical << QStringList{"EdNewPwd", "EdNewPwdConform"};
        QTest::newRow("new differ in case")
            << "0000"
            << "abcd"
            << "abcD" << notIdentical << QStringList{"EdNewPwd", "EdNewPwdConform"};
        QTest::newRow("new differ and short")
            << "0000"
            << "12"
            << "123" << notIdentical << QStringList{"EdNewPwd", "EdNewPwdConform"};
        // The confirmation repeats the new password correctly, so the length fault is marked on
        // the new password alone.
        QTest::newRow("new equal and short") << "0000"
                                             << "123"
                                             << "123" << notFour << QStringList{"EdNewPwd"};
    }
    void refusedBeforeAnythingIsSent() {
        QFETCH(QString, current);
        QFETCH(QString, newPassword);
        QFETCH(QString, confirmation);
        QFETCH(QString, message);
        QFETCH(QStringList, marked);
        // The connection made in init() may already have exchanged frames, so the test compares
        // with this count and not with zero.
        const uint64_t frames = m_rig.sensor->frames();
        type(current, newPassword, confirmation);
        clickChange();
        QCOMPARE(m_rig.host->messages.size(), 1);
        QCOMPARE(m_rig.host->messages[0].kind, int(StatError));
        QCOMPARE(m_rig.host->messages[0].text, message);
        QCOMPARE(markedFields(), marked);
        QCOMPARE(m_rig.sensor->frames(), frames);
        QCOMPARE(m_rig.host->passwordWrites, 0);
        QCOMPARE(sensorPassword(), QStringLiteral("0000"));
        QVERIFY(m_rig.dialog->isVisible());
    }

    void sensorRefusesTheCurrentPassword_data() {
        QTest::addColumn<QString>("current");
        QTest::newRow("four digits") << "9999";
        // Two Cyrillic letters are 2 characters but 4 bytes in UTF-8. The length check lets them
        // through, and it is the sensor that refuses them.
        QTest::newRow("two Cyrillic letters pass the length check") << "аб";
    }
    void sensorRefusesTheCurrentPassword() {
        QFETCH(QString, current);
        const uint64_t frames = m_rig.sensor->frames();
        type(current, "4321", "4321");
        clickChange();
        // One frame more means that the dialog stopped at the refusal; sending the new password
        // would have raised the count further.
        QCOMPARE(m_rig.sensor->frames(), frames + 1); // the check only
        QCOMPARE(m_rig.host->texts(), QStringList{"Текущий пароль неверный"});
        QCOMPARE(m_rig.host->messages[0].kind, int(StatError));
        QCOMPARE(markedFields(), QStringList{"EdCurPwd"});
        QCOMPARE(sensorPassword(), QStringLiteral("0000"));
        QCOMPARE(m_rig.host->password, QStringLiteral("0000"));
    }

    // A damaged reply to the check says nothing of the current password: it is neither marked nor
    // called wrong, and nothing is changed.
    void damagedReplyToTheCheckBlamesNoPassword() {
        // Set after init() has connected and bound to a single command, so the fault strikes the
        // reply to the password check and not the connecting.
        orsa::sim::FaultSpec fault;
        fault.kind = orsa::sim::FaultKind::BadChecksum;
        fault.command = 0xAA;
        m_rig.sensor->bus().setFault(fault);
        type("0000", "4321", "4321");
        clickChange();
        QCOMPARE(m_rig.host->texts(),
                 QStringList{"Ответ на проверку пароля пришёл с ошибкой, пароль не проверен"});
        QVERIFY(markedFields().isEmpty());
        QCOMPARE(sensorPassword(), QStringLiteral("0000"));
        QCOMPARE(m_rig.host->password, QStringLiteral("0000"));
    }

    void changeUpdatesSensorAndPasswordField_data() {
        QTest::addColumn<QString>("newPassword");
        QTest::newRow("another password") << "4321";
        // A new password equal to the current one is not turned away: it goes through the same
        // write, and the change counter must rise for it as well.
        QTest::newRow("the current one again") << "0000";
        QTest::newRow("letters and signs") << "a+B!";
    }
    void changeUpdatesSensorAndPasswordField() {
        QFETCH(QString, newPassword);
        const uint16_t changes = m_rig.sensor->state().changeCount;
        type("0000", newPassword, newPassword);
        clickChange();
        QCOMPARE(m_rig.host->texts(), QStringList{"Новый пароль сохранен!"});
        QCOMPARE(m_rig.host->messages[0].kind, int(StatSuccess));
        QCOMPARE(sensorPassword(), newPassword);
        QCOMPARE(m_rig.host->password, newPassword);
        QCOMPARE(m_rig.host->passwordWrites, 1);
        // The sum changes + 1 is an int. The cast brings it back to 16 bits, so that 65535 is
        // followed by 0 as in the counter, and gives QCOMPARE two values of one type.
        QCOMPARE(m_rig.sensor->state().changeCount, uint16_t(changes + 1)); // stamped
        QVERIFY(markedFields().isEmpty());
        QVERIFY(m_rig.dialog->isVisible()); // stays open after a change
        // Later settings writes send the new password from the General page's field.
        QVERIFY(m_rig.dut->WriteOutInterval(9));
        // The interval is read from the sensor's state, which shows that the write was accepted
        // after the password had changed.
        QCOMPARE(m_rig.sensor->state().output.outInterval, uint8_t(9));
    }

    void settingsPasswordRefusedBeforeTheChange() {
        // Assigned directly, which does not count in passwordWrites, so the 0 expected below
        // speaks of the dialog alone. The current password typed next is right, so the refusal
        // concerns the General page's password: that field gets the mark and the dialog's own
        // fields stay unmarked.
        m_rig.host->password = QStringLiteral("1111"); // the General page holds a wrong password
        type("0000", "4321", "4321");
        clickChange();
        QCOMPARE(m_rig.host->texts(), QStringList{"Неверный пароль для изменения настроек"});
        QCOMPARE(m_rig.host->passwordMarks, 1);
        QCOMPARE(m_rig.host->password, QStringLiteral("1111"));
        QCOMPARE(m_rig.host->passwordWrites, 0);
        QCOMPARE(sensorPassword(), QStringLiteral("0000"));
        QVERIFY(markedFields().isEmpty());
    }

    // Editing the current password clears its own mark only. Editing either new-password field
    // clears both of them, because the mismatch belongs to the pair.
    void typingRestoresTheDefaultColour_data() {
        QTest::addColumn<QString>("typedIn");
        QTest::addColumn<QStringList>("stillMarked");
        QTest::newRow("current") << "EdCurPwd" << QStringList{"EdNewPwd", "EdNewPwdConform"};
        QTest::newRow("new") << "EdNewPwd" << QStringList{"EdCurPwd"};
        QTest::newRow("confirmation") << "EdNewPwdConform" << QStringList{"EdCurPwd"};
    }
    void typingRestoresTheDefaultColour() {
        QFETCH(QString, typedIn);
        QFETCH(QStringList, stillMarked);
        // Two clicks are needed to mark all three fields, since a click stops at the first failed
        // check. The second round changes only the current password, from 0000 to 000, and leaves
        // the other two texts and their marks as they were.
        type("0000", "1234", "4321");
        clickChange(); // marks both new-password fields
        type("000", "1234", "4321");
        clickChange(); // marks the current password too
        QCOMPARE(markedFields(), kFields);
        QTest::keyClick(field(typedIn), Qt::Key_Right); // moves the cursor, types nothing
        QCOMPARE(markedFields(), kFields);
        // setText() left the cursor at the end, so Backspace removes the last character, 1234
        // becoming 123, and the text really changes.
        QTest::keyClick(field(typedIn), Qt::Key_Backspace);
        QCOMPARE(markedFields(), stillMarked);
    }

    // displayText() gives what the field shows, not what it holds: one asterisk for each of the
    // four characters while hidden. The second click proves that hiding works again after showing.
    void charactersHiddenUntilUnchecked() {
        type("0000", "12ab", "12ab");
        QVERIFY(hideBox()->checked());
        for (const QString &name : kFields)
            QCOMPARE(field(name)->displayText(), QStringLiteral("****"));
        QTest::mouseClick(hideBox(), Qt::LeftButton);
        QVERIFY(!hideBox()->checked());
        QCOMPARE(field("EdCurPwd")->displayText(), QStringLiteral("0000"));
        QCOMPARE(field("EdNewPwd")->displayText(), QStringLiteral("12ab"));
        QCOMPARE(field("EdNewPwdConform")->displayText(), QStringLiteral("12ab"));
        QTest::mouseClick(hideBox(), Qt::LeftButton);
        QVERIFY(hideBox()->checked());
        for (const QString &name : kFields)
            QCOMPARE(field(name)->displayText(), QStringLiteral("****"));
    }

    // The box can also be toggled with the space bar, without a mouse click, and the echo mode of
    // the fields must follow that way too.
    void keyboardToggleKeepsFieldsInStep() {
        type("0000", "12ab", "12ab");
        hideBox()->setFocus();
        QTest::keyClick(hideBox(), Qt::Key_Space);
        QVERIFY(!hideBox()->checked());
        for (const QString &name : kFields)
            QCOMPARE(field(name)->echoMode(), QLineEdit::Normal);
        QTest::keyClick(hideBox(), Qt::Key_Space);
        for (const QString &name : kFields)
            QCOMPARE(field(name)->echoMode(), QLineEdit::Password);
    }

    void showingAgainStartsAfresh() {
        // Brings everything that showing must reset out of its initial state: texts filled, both
        // new fields marked by the mismatch, and the box unchecked below. The same dialog object
        // is then shown again, so a reset done only in its constructor would not pass.
        type("0000", "12", "13");
        clickChange();
        QTest::mouseClick(hideBox(), Qt::LeftButton);
        QTest::mouseClick(button("MBtnCancel"), Qt::LeftButton);
        QVERIFY(!m_rig.dialog->isVisible());
        m_rig.dialog->show();
        QVERIFY(hideBox()->checked());
        for (const QString &name : kFields) {
            QVERIFY(field(name)->text().isEmpty());
            QCOMPARE(field(name)->echoMode(), QLineEdit::Password);
        }
        QVERIFY(markedFields().isEmpty());
    }

    void closingSendsNothing_data() {
        QTest::addColumn<QString>("control");
        QTest::newRow("cancel button") << "MBtnCancel";
        QTest::newRow("close picture") << "ImgFClose";
    }
    void closingSendsNothing() {
        QFETCH(QString, control);
        const uint64_t frames = m_rig.sensor->frames();
        // The input would pass the dialog's checks, so a control that wrongly started the change
        // would show up in the frame count.
        type("0000", "4321", "4321");
        // Looked up as a plain QWidget, so one body serves both rows whatever the classes of the
        // two controls.
        QTest::mouseClick(m_rig.dialog->findChild<QWidget *>(control), Qt::LeftButton);
        QVERIFY(!m_rig.dialog->isVisible());
        QCOMPARE(m_rig.sensor->frames(), frames);
        QVERIFY(m_rig.host->messages.isEmpty());
        QCOMPARE(sensorPassword(), QStringLiteral("0000"));
    }

    // sendEvent() delivers at once, so the captions can be compared straight after it, and it does
    // not take ownership, so the event may live on the stack. Test functions run in the order they
    // are declared, so formLooksAsDesigned() has compared the Russian captions before they are
    // replaced here.
    void languageSwitchRelabelsFromTheCatalogue() {
        setTranslation(msg_pwdchange_cancel, QStringLiteral("Cancel"));
        setTranslation(msg_pwdchange_change, QStringLiteral("Change"));
        setTranslation(msg_pwdchange_hide, QStringLiteral("Hide characters"));
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(m_rig.dialog.get(), &change);
        QCOMPARE(button("MBtnCancel")->caption(), QStringLiteral("Cancel"));
        QCOMPARE(button("MBtnChange")->caption(), QStringLiteral("Change"));
        QCOMPARE(hideBox()->caption(), QStringLiteral("Hide characters"));
    }
};

// Creates the QApplication that widgets need. The moc file is included below because the Q_OBJECT
// class is defined in this source file and not in a header.
QTEST_MAIN(TestPwdChange)
#include "tst_pwdchange.moc"
