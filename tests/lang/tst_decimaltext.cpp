// Decimal numbers typed with either decimal sign, and written with the interface language's.

#include "lang/DecimalText.h"
#include "lang/LanguageSwitch.h"

#include <QTest>

using namespace orsa;

class TestDecimalText : public QObject {
    Q_OBJECT

private slots:
    // The default locale is global to the process and parse changes it, so it is put back after
    // each test and row.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void parse_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("number");
        QTest::addColumn<double>("value");
        QTest::newRow("comma") << "2,5" << true << 2.5;
        QTest::newRow("point") << "2.5" << true << 2.5;
        QTest::newRow("whole") << "202" << true << 202.0;
        QTest::newRow("blanks around") << "  7,25 " << true << 7.25;
        QTest::newRow("group blank") << "1 000,5" << true << 1000.5;
        // U+00A0 is the blank that some locales put between groups of digits, so pasted numbers
        // may contain it.
        QTest::newRow("group no-break space") << QStringLiteral("1\u00A0000.5") << true << 1000.5;
        QTest::newRow("negative") << "-3,5" << true << -3.5;
        QTest::newRow("plus") << "+4" << true << 4.0;
        QTest::newRow("leading sign only") << ",5" << true << 0.5;
        QTest::newRow("trailing sign") << "5," << true << 5.0;
        QTest::newRow("two decimal signs") << "2,5.1" << false << 0.0;
        QTest::newRow("grouping with a point") << "1.000,5" << false << 0.0;
        // Blanks may group digits only before the decimal sign, so "1 000,5" is a number and this
        // is not.
        QTest::newRow("blank after the sign") << "1,000 5" << false << 0.0;
        QTest::newRow("blank before the sign") << "2 ,5" << false << 0.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("blanks") << "   " << false << 0.0;
        QTest::newRow("sign alone") << "," << false << 0.0;
        QTest::newRow("letters") << "abc" << false << 0.0;
        QTest::newRow("unit after") << "2,5 л" << false << 0.0;
        QTest::newRow("exponent") << "1e3" << false << 0.0;
        QTest::newRow("infinity") << "inf" << false << 0.0;
        QTest::newRow("minus inside") << "2-5" << false << 0.0;
        // Unicode counts this as a decimal digit, yet only 0 to 9 are accepted.
        QTest::newRow("arabic-indic digit") << QStringLiteral("\u0662") << false << 0.0;
    }
    void parse() {
        QFETCH(QString, text);
        QFETCH(bool, number);
        QFETCH(double, value);
        // The same answer whatever the locale the program runs under.
        for (const QLocale &locale : {QLocale(QLocale::Russian, QLocale::Russia),
                                      QLocale(QLocale::English, QLocale::UnitedStates), QLocale::c()}) {
            // Russian and US English differ in their decimal sign, so a parser that leaned on the
            // default locale would fail under one of them.
            QLocale::setDefault(locale);
            const std::optional<double> parsed = ParseDecimal(text);
            QCOMPARE(parsed.has_value(), number);
            // For refused texts the value column is only a placeholder.
            if (number)
                QCOMPARE(*parsed, value);
        }
    }

    void format_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        QTest::newRow("ru") << "ru" << 285.2 << 1 << "285,2";
        QTest::newRow("en") << "en" << 285.2 << 1 << "285.2";
        // Five digits before the sign, enough for a locale's usual grouping to show if it were
        // left on.
        QTest::newRow("ru, no group separator") << "ru" << 59999.0 << 1 << "59999,0";
        QTest::newRow("en, no group separator") << "en" << 12345.67 << 2 << "12345.67";
        // With no decimals the sign goes too: 2.4 is rounded to "2".
        QTest::newRow("ru, whole") << "ru" << 2.4 << 0 << "2";
    }
    void format() {
        QFETCH(QString, language);
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, text);
        QVERIFY(switchLanguage(language, QStringLiteral(ORSA_TEST_LANG_DIR)));
        QCOMPARE(DecimalText(value, decimals), text);
        // Leaves Russian as the current language for whatever runs next, since cleanup resets only
        // the locale.
        QVERIFY(switchLanguage(QStringLiteral("ru"), QStringLiteral(ORSA_TEST_LANG_DIR)));
    }

    // What the language writes, it reads back.
    void roundTrip() {
        for (const char *language : {"ru", "en"}) {
            QVERIFY(switchLanguage(QString::fromLatin1(language), QStringLiteral(ORSA_TEST_LANG_DIR)));
            // 1234.5 is exact in binary and has one decimal, so writing it loses nothing and the
            // values can be compared for equality.
            QCOMPARE(ParseDecimal(DecimalText(1234.5, 1)), std::optional<double>(1234.5));
        }
    }
};

QTEST_MAIN(TestDecimalText)
#include "tst_decimaltext.moc"
