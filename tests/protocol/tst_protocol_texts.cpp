// Texts built from sensor values: live-data labels, search rows, firmware progress, calibration
// errors.

#include "prototext/ProtocolTexts.h"

#include <QTest>

using namespace orsa;

class ProtocolTextsTest : public QObject {
    Q_OBJECT

private slots:
    void liveData_data() {
        QTest::addColumn<int>("temperature");
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("f");
        QTest::addColumn<QString>("tempText");
        QTest::newRow("positive") << 21 << 2063 << 1015 << "Температура : 21°С";
        // The sensor's byte is signed: 0xF6 is 246, and 246 - 256 = -10. Read as unsigned it would
        // show 246 degrees.
        QTest::newRow("byte F6 is -10") << int(int8_t(0xF6)) << 30 << 30 << "Температура : -10°С";
        // The lowest int8_t and the highest uint16_t: both must print in full, without wrapping or
        // a changed sign.
        QTest::newRow("extremes") << -128 << 65535 << 0 << "Температура : -128°С";
    }
    void liveData() {
        QFETCH(int, temperature);
        QFETCH(int, n);
        QFETCH(int, f);
        QFETCH(QString, tempText);
        // The columns are plain int because QFETCH needs the exact type given to addColumn. The
        // narrowing to the sensor's types happens here, in one place.
        const LiveDataTexts texts = FormatLiveData(int8_t(temperature), uint16_t(n), uint16_t(f));
        QCOMPARE(texts.level, QStringLiteral("Уровень (N) : ") + QString::number(n));
        QCOMPARE(texts.frequency, QStringLiteral("Частота (F) : ") + QString::number(f));
        QCOMPARE(texts.temperature, tempText);
        // The unit is the degree sign and the Cyrillic Es, not the Latin C.
        QCOMPARE(texts.temperature.right(1).at(0).unicode(), char16_t(0x0421));
    }

    void searchRow_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("port");
        QTest::addColumn<int>("address");
        QTest::addColumn<int>("speed");
        QTest::addColumn<QString>("text");
        // The spaces at both ends belong to the text and are compared too.
        QTest::newRow("example") << 1 << "COM1" << 0 << 19200 << " 1. COM1 : 0 : 19200 ";
        // If the text were built by chained arg() calls, the %1 in the port name would be taken
        // for the next placeholder and replaced by the address, giving /tmp/a254. The name has to
        // come through untouched.
        QTest::newRow("port name with a percent sign")
            << 8 << "/tmp/a%1" << 254 << 115200 << " 8. /tmp/a%1 : 254 : 115200 ";
    }
    void searchRow() {
        QFETCH(int, number);
        QFETCH(QString, port);
        QFETCH(int, address);
        QFETCH(int, speed);
        QFETCH(QString, text);
        QCOMPARE(SearchRowText(number, port, uint8_t(address), uint32_t(speed)), text);
    }

    void firmwareProgress_data() {
        QTest::addColumn<int>("done");
        QTest::addColumn<int>("total");
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("text");
        // The locale decides the decimal sign, a comma in Russian and a point in the C locale. Two
        // decimals are kept even for a whole percentage.
        QTest::newRow("first of 100, comma")
            << 1 << 100 << QLocale(QLocale::Russian) << "Обновление ПО: блок 1/100 : 1,00%";
        // 100 / 3 is cut to two decimals: 33.33.
        QTest::newRow("thirds, point") << 1 << 3 << QLocale::c() << "Обновление ПО: блок 1/3 : 33.33%";
        // 637 is also the most data blocks a firmware file may hold, so this is the longest text a
        // full update can end with.
        QTest::newRow("done") << 637 << 637 << QLocale(QLocale::Russian)
                              << "Обновление ПО: блок 637/637 : 100,00%";
    }
    void firmwareProgress() {
        QFETCH(int, done);
        QFETCH(int, total);
        QFETCH(QLocale, locale);
        QFETCH(QString, text);
        // The locale is passed in, so the result does not depend on the settings of the machine
        // that runs the test.
        QCOMPARE(FirmwareProgressText(done, total, locale), text);
    }

    void calibError_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("1") << 1 << "Ошибка калибровки. Нестабильный уровень в баке.";
        // Codes 1 and 13 share one text, so the text alone does not tell which code the sensor
        // sent.
        QTest::newRow("13 as 1") << 13 << "Ошибка калибровки. Нестабильный уровень в баке.";
        QTest::newRow("2") << 2 << "Ошибка калибровки. \"Обратная\" калибровка.";
        // The one text here without the common opening words, so callers cannot count on that
        // prefix.
        QTest::newRow("3") << 3 << "Разность уровней пустого и полного бака слишком мала.";
        QTest::newRow("7 unknown") << 7 << "Ошибка калибровки. Неизвестная ошибка.";
        // Code 0 is not treated as success: the function is meant for a calibration already known
        // to have failed, and has no empty result for 0.
        QTest::newRow("0 unknown too") << 0 << "Ошибка калибровки. Неизвестная ошибка.";
    }
    void calibError() {
        QFETCH(int, code);
        QFETCH(QString, text);
        QCOMPARE(CalibErrorText(uint8_t(code)), text);
    }
};

QTEST_GUILESS_MAIN(ProtocolTextsTest)
#include "tst_protocol_texts.moc"
