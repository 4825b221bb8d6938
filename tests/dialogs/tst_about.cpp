/*
 * Checks the about dialog's keyboard closing, its texts after a translation change, the hiding of
 * empty maker details, the opening of the maker's site and the highlighting under the pointer. The
 * tests build their own dialog from testMaker() and reach its child widgets by object name.
 * Translations live in a catalogue shared by the whole program, so cleanup() restores it after
 * each test; otherwise the order of the tests would matter.
 */
#include "ModalAction.h"

#include "catalog/uresstr.h"
#include "dialogs/UAbout.h"
#include "ui/ClickLabel.h"
#include "ui/HoverImage.h"

#include <QLabel>

using namespace orsa;

namespace {

// Starts from the defaults so that what is not set here, such as the logo pictures, stays filled
// in.
MakerInfo testMaker() {
    MakerInfo maker = MakerInfo::defaults();
    maker.company = QStringLiteral("Производитель");
    maker.postalAddress = QStringLiteral("Город, улица, 1");
    maker.phone = QStringLiteral("+7 000 000-00-00");
    maker.webAddress = QUrl(QStringLiteral("https://maker.example/"));
    maker.webText = QStringLiteral("maker.example");
    return maker;
}

// The name must belong to a QLabel inside the dialog: findChild returns null otherwise, and the
// callers use the result directly.
QLabel *label(TFAbout &about, const char *name) {
    return about.findChild<QLabel *>(name);
}

} // namespace

class TestAbout : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { resetToDefaults(); }

    // exec() blocks, so the key press has to be queued before it. The final visibility check alone
    // would not tell Escape from the timed hide() in whenShown, which also ends the loop;
    // `leftOpen` does.
    void escapeCloses() {
        TFAbout about(testMaker());
        bool leftOpen = false;
        whenShown(
            &about, [&] { QTest::keyClick(&about, Qt::Key_Escape); }, &leftOpen);
        about.exec();
        QVERIFY(!leftOpen);
        QVERIFY(!about.isVisible());
    }

    void otherKeysDoNotClose() {
        TFAbout about(testMaker());
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        QTest::keyClick(&about, Qt::Key_Return);
        QTest::keyClick(&about, Qt::Key_Space);
        QVERIFY(about.isVisible());
    }

    // The label is the translated prefix followed by the version, and the prefix brings its own
    // trailing space: "Ver. " gives "Ver. 2.1.0 ...". A new prefix is picked up at the next
    // show(), or by updateVersion() while the dialog stays open.
    void showsVersionInCurrentLanguage() {
        TFAbout about(testMaker());
        about.show();
        QCOMPARE(label(about, "LbAppVer")->text(), QStringLiteral("Версия 2.1.0 (2019-03-05)"));
        about.hide();
        setTranslation(msg_appver, QStringLiteral("Version "));
        about.show();
        QCOMPARE(label(about, "LbAppVer")->text(), QStringLiteral("Version 2.1.0 (2019-03-05)"));
        setTranslation(msg_appver, QStringLiteral("Ver. "));
        about.updateVersion();
        QCOMPARE(label(about, "LbAppVer")->text(), QStringLiteral("Ver. 2.1.0 (2019-03-05)"));
    }

    void showsMakerDetails() {
        TFAbout about(testMaker());
        about.show();
        QCOMPARE(label(about, "LbAbout")->text(), QStringLiteral("О программе"));
        QCOMPARE(label(about, "LbAppName")->text(), QStringLiteral("Конфигуратор ДУТ VELMAR"));
        QCOMPARE(label(about, "LbVelmar")->text(), QStringLiteral("Производитель"));
        QCOMPARE(label(about, "LbVelmarAddr")->text(), QStringLiteral("Город, улица, 1"));
        QCOMPARE(label(about, "LbVelmarPhone")->text(), QStringLiteral("+7 000 000-00-00"));
        QCOMPARE(label(about, "LbVelmarWeb")->text(), QStringLiteral("Web:"));
        // The link label shows `webText`; the address that a click opens is the separate
        // `webAddress`.
        QCOMPARE(label(about, "LbVelmarRU")->text(), QStringLiteral("maker.example"));
        QCOMPARE(label(about, "LbVelmarRU")->toolTip(), QStringLiteral("Перейти на сайт компании"));
    }

    void leavesOutMissingDetails() {
        MakerInfo maker = testMaker();
        maker.postalAddress.clear();
        maker.phone.clear();
        TFAbout about(maker);
        about.show();
        QVERIFY(!label(about, "LbVelmarAddr")->isVisible());
        QVERIFY(!label(about, "LbVelmarPhone")->isVisible());
        // isVisible() is true only when the parents are shown too, so this check proves that the
        // two labels above are hidden themselves and not just part of a hidden dialog.
        QVERIFY(label(about, "LbVelmar")->isVisible());
    }

    // `opened` is the number of opener calls expected: one for a left click on the logo or the web
    // address, none for another button or a label that is no link.
    void opensMakerSite_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<int>("opened");
        QTest::newRow("logo") << "ImgLogo" << Qt::LeftButton << 1;
        QTest::newRow("web address") << "LbVelmarRU" << Qt::LeftButton << 1;
        QTest::newRow("logo, right button") << "ImgLogo" << Qt::RightButton << 0;
        QTest::newRow("company name") << "LbVelmar" << Qt::LeftButton << 0;
    }

    void opensMakerSite() {
        QFETCH(QString, control);
        QFETCH(Qt::MouseButton, button);
        QFETCH(int, opened);
        TFAbout about(testMaker());
        QList<QUrl> urls;
        // The replaced opener collects the addresses, so no browser starts during the test.
        about.setUrlOpener([&](const QUrl &url) { urls.append(url); });
        about.show();
        QTest::mouseClick(about.findChild<QWidget *>(control), button);
        QCOMPARE(urls.size(), opened);
        // first() needs a filled list, so the address is compared only in the rows that expect a
        // call.
        if (opened)
            QCOMPARE(urls.first(), QUrl(QStringLiteral("https://maker.example/")));
    }

    void logoAndAddressLightUp() {
        TFAbout about(testMaker());
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        auto *logo = about.findChild<THoverImage *>("ImgLogo");
        auto *web = about.findChild<TClickLabel *>("LbVelmarRU");
        // This point must lie outside both the logo and the web address; it gives the unlit
        // starting state here and the final leave below.
        QTest::mouseMove(&about, QPoint(300, 60));
        QVERIFY(!logo->highlighted());
        QVERIFY(!web->autoFillBackground());
        QTest::mouseMove(logo);
        QVERIFY(logo->highlighted());
        // Pixmaps are compared as images to get a comparison by pixels; `logo[1]` is the
        // highlighted picture.
        QCOMPARE(logo->pixmap().toImage(), testMaker().logo[1].toImage());
        QTest::mouseMove(web);
        QVERIFY(!logo->highlighted());
        QVERIFY(web->autoFillBackground());
        QTest::mouseMove(&about, QPoint(300, 60));
        QVERIFY(!web->autoFillBackground());
    }
};

QTEST_MAIN(TestAbout)
#include "tst_about.moc"
