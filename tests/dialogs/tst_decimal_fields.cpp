// The number fields of the tank-shape and drain-start dialogs as a user types into them: either
// decimal sign in a decimal field, in either language, and a refused key shown on the field.

#include "dialogs/DecimalSpinBox.h"
#include "dialogs/UDrainStart.h"
#include "dialogs/UTankGeometry.h"
#include "ui/ErrorMark.h"

#include <QLabel>
#include <QSpinBox>
#include <QTest>

using namespace orsa;

class TestDecimalFields : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void typing_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("refused");
        QTest::newRow("ru, dead volume, point") << "ru_RU"
                                                << "EdDeadVolume"
                                                << "2.5" << 2.5 << false;
        QTest::newRow("ru, dead volume, comma") << "ru_RU"
                                                << "EdDeadVolume"
                                                << "2,5" << 2.5 << false;
        QTest::newRow("en, dead volume, comma") << "en_US"
                                                << "EdDeadVolume"
                                                << "2,5" << 2.5 << false;
        QTest::newRow("en, dead volume, point") << "en_US"
                                                << "EdDeadVolume"
                                                << "2.5" << 2.5 << false;
        QTest::newRow("ru, length, point") << "ru_RU"
                                           << "EdTankLength"
                                           << "1234.5" << 1234.5 << false;
        QTest::newRow("en, probe offset, comma") << "en_US"
                                                 << "EdProbeOffset"
                                                 << "12,5" << 12.5 << false;
        QTest::newRow("ru, second sign refused") << "ru_RU"
                                                 << "EdDeadVolume"
                                                 << "2,5.1" << 2.5 << true;
        QTest::newRow("ru, letter refused") << "ru_RU"
                                            << "EdDeadVolume"
                                            << "2a" << 2.0 << true;
        QTest::newRow("ru, digit beyond the decimals") << "ru_RU"
                                                       << "EdDeadVolume"
                                                       << "2,55" << 2.5 << true;
        // The sign is refused as it is typed; the next digit makes 25 rows.
        QTest::newRow("ru, rows take no sign") << "ru_RU"
                                               << "EdTableRows"
                                               << "3." << 3.0 << true;
    }
    void typing() {
        QFETCH(QString, locale);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(double, value);
        QFETCH(bool, refused);
        QLocale::setDefault(QLocale(locale));
        TFTankGeometry dialog;
        auto *box = dialog.findChild<QAbstractSpinBox *>(field);
        QVERIFY(box);
        box->selectAll();
        QTest::keyClicks(box, typed);
        box->interpretText();
        QCOMPARE(box->property("value").toDouble(), value);
        QCOMPARE(isMarkedRefused(box), refused);
        const GeometryTableRequest request = dialog.Request();
        if (field == QLatin1String("EdDeadVolume"))
            QCOMPARE(request.deadLitres, value);
        // The next accepted change takes the mark away.
        if (refused) {
            box->selectAll();
            QTest::keyClicks(box, QStringLiteral("4"));
            QVERIFY(!isMarkedRefused(box));
        }
    }

    // The full volume is whole litres: "20.5" is not quietly taken for 205 l.
    void drainStartRefusesADecimalSign() {
        TFDrainStart dialog;
        auto *box = dialog.findChild<QSpinBox *>("EdFullVolume");
        QVERIFY(box);
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("20"));
        QVERIFY(!isMarkedRefused(box));
        QTest::keyClicks(box, QStringLiteral("."));
        QVERIFY(isMarkedRefused(box));
    }

    // The fields write their values with the interface language's sign, whatever the system's
    // locale: Russian here, under an English system.
    void fieldsWriteTheLanguagesSign() {
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        TFTankGeometry dialog;
        auto *length = dialog.findChild<QDoubleSpinBox *>("EdTankLength");
        QVERIFY(length);
        length->setValue(1234.5);
        QCOMPARE(length->text(), QStringLiteral("1234,5"));
    }

    // The preview writes the volume with the interface language's sign: Russian here.
    void previewWritesTheLanguagesSign() {
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        TFTankGeometry dialog;
        auto *dead = dialog.findChild<QDoubleSpinBox *>("EdDeadVolume");
        dead->selectAll();
        QTest::keyClicks(dead, QStringLiteral("2.5"));
        QVERIFY2(dialog.findChild<QLabel *>("LbGeometryResult")->text().contains(QStringLiteral(",5 л")),
                 qPrintable(dialog.findChild<QLabel *>("LbGeometryResult")->text()));
    }
};

QTEST_MAIN(TestDecimalFields)
#include "tst_decimal_fields.moc"
