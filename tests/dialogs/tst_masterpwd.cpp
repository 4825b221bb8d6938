// The master reset dialog against a simulated sensor: the two checks, the sensor's verdict on the
// master password, and the General page's password field set to the factory password afterwards.

#include "ServiceFixture.h"

#include "catalog/uresstr.h"
#include "dialogs/UMasterPwd.h"
#include "ui/ErrorMark.h"
#include "ui/MyBCP.h"
#include "ui/MyChBox.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace orsa;

namespace {

// The sensor starts with 7777 while init() gives the host's field 5555. As the two differ, a
// refused reset can be seen to leave both alone, and an accepted one to bring both to the factory
// password.
constexpr char kSensorPassword[] = "7777";

} // namespace

// The rig is one member for the whole run, but QTest calls init() and cleanup() around each slot
// and each data row, so each row connects anew and works on a new dialog.
class TestMasterPwd : public QObject {
    Q_OBJECT

    ServiceDialogRig<TFMasterPwd> m_rig;

    QLineEdit *masterField() { return m_rig.dialog->findChild<QLineEdit *>("EdMasterPwd"); }
    TMyBCP *button(const char *name) { return m_rig.dialog->findChild<TMyBCP *>(name); }
    TMyChBox *hideBox() { return m_rig.dialog->findChild<TMyChBox *>("ChBPwdHide"); }
    void clickReset() { QTest::mouseClick(button("MBtnChange"), Qt::LeftButton); }
    QString sensorPassword() { return passwordText(m_rig.sensor->state().password); }

private slots:
    void init() {
        orsa::sim::SensorConfig config = SimSensor::defaultConfig();
        config.password = kSensorPassword;
        QVERIFY(m_rig.connect(config));
        m_rig.host->password = QStringLiteral("5555"); // the user has forgotten the sensor's password
        QVERIFY(m_rig.show(std::make_unique<TFMasterPwd>(*m_rig.dut, *m_rig.host)));
    }
    void cleanup() { m_rig.stop(); }

    void formLooksAsDesigned() {
        QCOMPARE(m_rig.dialog->size(), QSize(328, 238));
        QCOMPARE(m_rig.dialog->findChild<QLabel *>("LbTitle")->text(), QStringLiteral("Сброс пароля"));
        QCOMPARE(m_rig.dialog->findChild<QLabel *>("LbUserText")->text(),
                 QStringLiteral("Мастер-пароль используется для\nвосстановления доступа к датчику\n"
                                "в случае утери пароля пользователя."));
        QCOMPARE(m_rig.dialog->findChild<QLabel *>("LbUserText")->palette().color(QPalette::WindowText),
                 QColor(0, 0, 157));
        QCOMPARE(m_rig.dialog->findChild<QLabel *>("LbMasterPwd")->text(), QStringLiteral("Мастер-пароль"));
        QCOMPARE(button("MBtnCancel")->caption(), QStringLiteral("Отмена"));
        QCOMPARE(button("MBtnChange")->caption(), QStringLiteral("Сбросить"));
        QCOMPARE(hideBox()->caption(), QStringLiteral("Скрыть символы"));
        QCOMPARE(masterField()->maxLength(), 4);
        QVERIFY(hideBox()->checked());
        QCOMPARE(masterField()->echoMode(), QLineEdit::Password);
    }

    // The length is judged first and the characters second: "123" and the empty text fail on
    // length, while "12a4" has four characters and fails on the letter. The sign row matters
    // because "-123" is four characters long and would convert to a number, so only a test of the
    // single characters refuses it.
    void refusedBeforeAnythingIsSent_data() {
        QTest::addColumn<QString>("master");
        QTest::addColumn<QString>("message");
        QTest::newRow("three digits") << "123"
                                      << "Пароль должен состоять из 4-х символов";
        QTest::newRow("empty") << ""
                               << "Пароль должен состоять из 4-х символов";
        QTest::newRow("letter among digits") << "12a4"
                                             << "Пароль содержит ошибочные символы";
        QTest::newRow("sign") << "-123"
                              << "Пароль содержит ошибочные символы";
    }
    void refusedBeforeAnythingIsSent() {
        QFETCH(QString, master);
        QFETCH(QString, message);
        // Taken after init() has connected, so that frames sent by then do not count; an equal
        // number afterwards shows that the refusal came from the dialog alone.
        const uint64_t frames = m_rig.sensor->frames();
        masterField()->setText(master);
        clickReset();
        QCOMPARE(m_rig.host->texts(), QStringList{message});
        QCOMPARE(m_rig.host->messages[0].kind, int(StatError));
        QVERIFY(isMarkedRefused(masterField()));
        QCOMPARE(m_rig.sensor->frames(), frames);
        QCOMPARE(m_rig.host->password, QStringLiteral("5555"));
    }

    // Letters, signs and blanks are dropped key by key, so seven keystrokes leave 1234, exactly
    // the limit of four. Pasted text gets past that filter, which is why the click has to check
    // the characters again.
    void keysTypeDigitsOnlyButPastedTextIsChecked() {
        QTest::keyClicks(masterField(), QStringLiteral("1a2-3 4"));
        QCOMPARE(masterField()->text(), QStringLiteral("1234"));
        masterField()->clear();
        QGuiApplication::clipboard()->setText(QStringLiteral("12a4"));
        masterField()->paste();
        if (masterField()->text().isEmpty())
            masterField()->insert(QStringLiteral("12a4")); // a platform without a clipboard
        QCOMPARE(masterField()->text(), QStringLiteral("12a4"));
        const uint64_t frames = m_rig.sensor->frames();
        clickReset();
        QCOMPARE(m_rig.host->texts(), QStringList{"Пароль содержит ошибочные символы"});
        QCOMPARE(m_rig.sensor->frames(), frames);
        // Backspace leaves "12a", still no valid password, yet the mark goes: it is the edit that
        // clears it.
        QTest::keyClick(masterField(), Qt::Key_Backspace);
        QVERIFY(!isMarkedRefused(masterField()));
    }

    // Four digits pass the dialog's own checks, so this refusal comes from the sensor. It gives an
    // error message but no mark on the field, and neither the host's 5555 nor the sensor's 7777
    // changes.
    void sensorRefusesTheMasterPassword() {
        masterField()->setText(QStringLiteral("9999"));
        clickReset();
        QCOMPARE(m_rig.host->texts(), QStringList{"Неверный мастер-пароль"});
        QCOMPARE(m_rig.host->messages[0].kind, int(StatError));
        QVERIFY(!isMarkedRefused(masterField()));
        QCOMPARE(m_rig.host->password, QStringLiteral("5555"));
        QCOMPARE(m_rig.host->passwordWrites, 0);
        QCOMPARE(sensorPassword(), QString::fromLatin1(kSensorPassword));
    }

    // The same write is tried before and after the reset: at first the host's 5555 does not match
    // the sensor's 7777, afterwards both sides hold the factory password.
    void resetGivesTheFactoryPasswordToSensorAndField() {
        QVERIFY(!m_rig.dut->WriteOutInterval(9)); // the forgotten password is refused
        m_rig.host->messages.clear();
        masterField()->setText(QStringLiteral("1234"));
        clickReset();
        QCOMPARE(m_rig.host->texts(), QStringList{"Пароль пользователя сброшен"});
        QCOMPARE(m_rig.host->messages[0].kind, int(StatSuccess));
        QCOMPARE(m_rig.host->password, CurrentSensorDefaults().factoryPassword);
        QCOMPARE(sensorPassword(), CurrentSensorDefaults().factoryPassword);
        QVERIFY(m_rig.dialog->isVisible()); // stays open after a reset
        // The next settings write succeeds without the user typing the password.
        QVERIFY(m_rig.dut->WriteOutInterval(9));
        QCOMPARE(m_rig.sensor->state().output.outInterval, uint8_t(9));
    }

    // displayText() is what the field paints, one mask character for each hidden one. Qt takes
    // that character from the style, so the expected asterisks depend on the style the dialog
    // uses.
    void hidingFollowsTheBox() {
        masterField()->setText(QStringLiteral("1234"));
        QCOMPARE(masterField()->displayText(), QStringLiteral("****"));
        QTest::mouseClick(hideBox(), Qt::LeftButton);
        QCOMPARE(masterField()->displayText(), QStringLiteral("1234"));
        QTest::mouseClick(hideBox(), Qt::LeftButton);
        QCOMPARE(masterField()->displayText(), QStringLiteral("****"));
    }

    // One dialog object is closed and shown again, so nothing is reset by construction. Before
    // closing, the slot leaves three traces: a short text, the refusal mark from the click and an
    // unticked box; the next show has to find them all cleared.
    void showingAgainStartsAfresh() {
        masterField()->setText(QStringLiteral("12"));
        clickReset();
        QTest::mouseClick(hideBox(), Qt::LeftButton);
        QTest::mouseClick(m_rig.dialog->findChild<QWidget *>("ImgFClose"), Qt::LeftButton);
        QVERIFY(!m_rig.dialog->isVisible());
        m_rig.dialog->show();
        QVERIFY(masterField()->text().isEmpty());
        QVERIFY(!isMarkedRefused(masterField()));
        QVERIFY(hideBox()->checked());
        QCOMPARE(masterField()->echoMode(), QLineEdit::Password);
    }

    // The event is sent by hand, since no translator is installed here; sendEvent() returns after
    // the dialog has handled it, so the captions can be compared at once.
    void languageSwitchRelabelsFromTheCatalogue() {
        setTranslation(msg_masterpwd_cancel, QStringLiteral("Cancel"));
        setTranslation(msg_masterpwd_reset, QStringLiteral("Reset"));
        setTranslation(msg_masterpwd_hide, QStringLiteral("Hide characters"));
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(m_rig.dialog.get(), &change);
        QCOMPARE(button("MBtnCancel")->caption(), QStringLiteral("Cancel"));
        QCOMPARE(button("MBtnChange")->caption(), QStringLiteral("Reset"));
        QCOMPARE(hideBox()->caption(), QStringLiteral("Hide characters"));
    }
};

QTEST_MAIN(TestMasterPwd)
#include "tst_masterpwd.moc"
