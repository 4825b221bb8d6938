// The change-log text: header, operating time and the fixed-column line of every change type.

#include "prototext/ChangeLogText.h"

#include <QTest>

using namespace orsa;

namespace {

// A record of 14:02:07 on 5 March 2019 from PC 1F2E3D4C, with the change bytes given in hex.
LogRecord record(const char *change) {
    // Ten fixed bytes (year, month, day, hour, minute, second, four of the PC id) and six for the
    // change make the 16 of a record. A short change is filled up with 0xFF: "0107" becomes 01 07
    // FF FF FF FF. The decoder gets a pointer without a length, so the padding also keeps it
    // inside the array.
    const QByteArray bytes = QByteArray::fromHex("1303050E02071F2E3D4C") +
                             QByteArray::fromHex(change).leftJustified(6, char(0xFF));
    return DecodeLogRecord(reinterpret_cast<const uint8_t *>(bytes.constData()));
}

// The part before the description is 37 characters wide: 6 for the number, 19 for date and time, 2
// blanks, 8 for the id, 2 blanks.
const QString kHead = QStringLiteral(" 1    05.03.2019 14:02:07  1F2E3D4C  ");

} // namespace

class ChangeLogTextTest : public QObject {
    Q_OBJECT

private slots:
    void headerWithoutValues() {
        const QStringList lines = ChangeLogHeader();
        // The size is compared first because QCOMPARE leaves the function on a mismatch, so the
        // indexes below stay in range.
        QCOMPARE(lines.size(), 9);
        QCOMPARE(lines[0], QString());
        QCOMPARE(lines[1], QStringLiteral("          Журнал изменения настроек датчика: "));
        QCOMPARE(lines[3], QStringLiteral("    Общее время работы датчика: "));
        QCOMPARE(lines[7], QStringLiteral("  №      Дата изменения      ID ПК        Описание изменения "));
        QCOMPARE(lines[8], QString(85, QLatin1Char('-')));
    }

    void headerWithValues() {
        // The summary holds power-ons, changes and operating time, in that order. The time counts
        // tenths of an hour, 240 to a day: 12345 is 51 days and 105 tenths, shown as 10,5 hours.
        const QStringList lines = ChangeLogHeader(LogSummary{37, 300, 12345}, QLocale(QLocale::Russian));
        QCOMPARE(lines[3], QStringLiteral("    Общее время работы датчика: 51 дн. 10,5 ч."));
        QCOMPARE(lines[4], QStringLiteral("    Количество включений датчика: 37"));
        QCOMPARE(lines[5], QStringLiteral("    Количество изменений настроек датчика: 300"));
    }

    void workTime_data() {
        QTest::addColumn<uint>("workTime");
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("text");
        const QLocale ru(QLocale::Russian);
        const QLocale c = QLocale::c();
        QTest::newRow("comma separator") << 12345u << ru << "51 дн. 10,5 ч.";
        QTest::newRow("point separator") << 12345u << c << "51 дн. 10.5 ч.";
        // A whole number of hours has no decimal part: 480 is exactly two days, and 250 leaves 10
        // tenths, shown as 1 and not 1,0.
        QTest::newRow("whole days") << 480u << ru << "2 дн. 0 ч.";
        QTest::newRow("under a day") << 239u << ru << "0 дн. 23,9 ч.";
        QTest::newRow("whole hours") << 250u << ru << "1 дн. 1 ч.";
        // 16777215 is 69905 days of 240 tenths with 15 left over, 1,5 hours. The Russian locale
        // would group the digits of so large a number unless told not to.
        QTest::newRow("24-bit maximum, no digit grouping") << 0xFFFFFFu << ru << "69905 дн. 1,5 ч.";
    }
    void workTime() {
        QFETCH(uint, workTime);
        QFETCH(QLocale, locale);
        QFETCH(QString, text);
        QCOMPARE(WorkTimeText(workTime, locale), text);
    }

    void line_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("description");
        QTest::newRow("1 address") << "0107"
                                   << "Изменение адреса датчика, новый адрес: 7";
        QTest::newRow("2") << "02"
                           << "Изменение пароля пользователя";
        QTest::newRow("3") << "03"
                           << "Сброс пароля пользователя мастер-паролем";
        QTest::newRow("4") << "04"
                           << "Сброс калибровки по полному/пустому баку";
        QTest::newRow("5") << "05"
                           << "Калибровка по пустому баку";
        QTest::newRow("6") << "06"
                           << "Калибровка по полному баку";
        // The first byte after the type holds three values: 0x21 gives 2 from bits 4..7, 0 from
        // bits 2..3 and 1 from bits 0..1. Then come 05, 0A and the word 03E8, high byte first,
        // which is 1000.
        QTest::newRow("7 settings") << "0721050A03E8"
                                    << "Изменение настроек датчика: 2,0,1,5,10,1000";
        // 0xCE is 1100 11 10 in binary, so the three parts are 12, 3 and 2; a 3 in the middle
        // shows that these bits are not added to either neighbour.
        QTest::newRow("7 bits 2..3 shown apart") << "07CE3C3C07FF"
                                                 << "Изменение настроек датчика: 12,3,2,60,60,2047";
        QTest::newRow("8") << "08"
                           << "Удаление тарировочной таблицы";
        QTest::newRow("9") << "09"
                           << "Загрузка новой тарировочной таблицы";
        QTest::newRow("10") << "0A"
                            << "Калибровка дополнительного датчика";
        QTest::newRow("11") << "0B"
                            << "Сброс калибровки доп. датчика";
        QTest::newRow("12 on") << "0C01"
                               << "Подтяжка частотного выхода: вкл";
        QTest::newRow("12 any non-zero is on") << "0C05"
                                               << "Подтяжка частотного выхода: вкл";
        QTest::newRow("12 off") << "0C00"
                                << "Подтяжка частотного выхода: выкл";
        // Five bytes pack three 13-bit fields, with vmax in the lowest bits, yet the text lists
        // vdd, vmin, vmax.
        QTest::newRow("13 analog") << "0D94913E204E"
                                   << "Настройки аналогового выхода: 5000, 500, 4500";
        QTest::newRow("14 on") << "0E01"
                               << "Использовать тарировочную таблицу: вкл";
        QTest::newRow("14 off") << "0E00"
                                << "Использовать тарировочную таблицу: выкл";
        // The byte after the type picks the point, 2 for full and 1 for empty. The frequency
        // follows low byte first, unlike the word in the settings change: E0 2E is 0x2EE0, 12000.
        QTest::newRow("15 full") << "0F02E02E0000"
                                 << "Ручная калибровка  по полному баку, 12000 Гц";
        QTest::newRow("15 empty") << "0F0139300000"
                                  << "Ручная калибровка  по пустому баку, 12345 Гц";
        // With a point other than 1 or 2 the text stops after its opening words, and the frequency
        // is left out.
        QTest::newRow("15 unknown point") << "0F0339300000"
                                          << "Ручная калибровка ";
        QTest::newRow("16") << "10"
                            << "Сброс настроек до заводских значений ";
        QTest::newRow("0 undefined") << "00"
                                     << "Действие не определено ";
        // 0xC8 is 200, far above 16, the highest type with a text; like 0 it must give the
        // fallback text.
        QTest::newRow("200 undefined") << "C8"
                                       << "Действие не определено ";
    }
    void line() {
        QFETCH(QString, change);
        QFETCH(QString, description);
        const QString text = ChangeLogLine(1, record(change.toLatin1().constData()));
        QCOMPARE(text, kHead + description);
        QCOMPARE(kHead.size(), 37);
    }

    void lineNumberAndFields_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("recordHex");
        QTest::addColumn<QString>("text");
        // The number is left-aligned in five places after one blank, so 256 and 1 leave the date
        // in the same column.
        QTest::newRow("three-digit number")
            << 256 << "1303050E02071F2E3D4C05"
            << " 256  05.03.2019 14:02:07  1F2E3D4C  Калибровка по пустому баку";
        QTest::newRow("leading zeros of id and time")
            << 10 << "000C1F0000000000ABCD05"
            << " 10   31.12.2000 00:00:00  0000ABCD  Калибровка по пустому баку";
        // The day byte 0x64 is 100. It is printed in full and moves the rest of the line by one
        // place; two digits are a minimum, not a limit.
        QTest::newRow("value of 100 keeps its digits")
            << 2 << "13036409093B000000FF05"
            << " 2    100.03.2019 09:09:59  000000FF  Калибровка по пустому баку";
        // 0xFF in the day byte marks the record as damaged, and neither date, id nor change is
        // printed although those bytes look valid.
        QTest::newRow("damaged record") << 7 << "1303FF0E02071F2E3D4C05"
                                        << " 7    Ошибочная запись";
    }
    void lineNumberAndFields() {
        QFETCH(int, number);
        QFETCH(QString, recordHex);
        QFETCH(QString, text);
        const QByteArray bytes = QByteArray::fromHex(recordHex.toLatin1()).leftJustified(16, char(0xFF));
        QCOMPARE(ChangeLogLine(number, DecodeLogRecord(reinterpret_cast<const uint8_t *>(bytes.constData()))),
                 text);
    }
};

// Needs no window system: the text functions use QtCore classes alone, so a QCoreApplication is
// enough.
QTEST_GUILESS_MAIN(ChangeLogTextTest)
#include "tst_changelog_text.moc"
