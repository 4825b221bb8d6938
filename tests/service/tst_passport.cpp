// The sensor passport: what it reads from a simulated sensor on an in-memory link, and what its PDF
// holds as pdftotext reads it back.

#include "MemoryPort.h"
#include "catalog/DateText.h"
#include "lang/LanguageSwitch.h"
#include "protocol/SensorLink.h"
#include "protocol/TDUT.h"
#include "prototext/ChangeLogText.h"
#include "service/print/PassportReport.h"
#include "sim/SensorModel.h"
#include "tests/protocol/RecordingHost.h"
#include "tests/support/PdfText.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace orsa;
using orsa::testing::pdfText;
namespace sim = orsa::sim;

namespace {

// The row formula gives the tests numbers they can search for: volumes rise by 10 and values by 7,
// so row 1 is 0 and 500 and row 128 is 1270 and 1389. With zero rows the loop is skipped and the
// table stays empty.
PassportData sampleData(int rows) {
    PassportData data;
    data.serialNumber = 4711;
    data.fwVersion = QStringLiteral("3.2.17");
    data.fwDate = QStringLiteral("05.03.2019");
    data.address = 3;
    data.settings = {19200, 2, 15, 2000, 1, true};
    data.calibState = 0x01;
    data.freqEmpty = 100000;
    for (int i = 0; i < rows; ++i)
        data.table.append({uint16_t(10 * i), uint16_t(500 + 7 * i)});
    data.log = {12, 34, 250};
    data.lastChanges = {QStringLiteral("33   01.02.2026 10:00:00  A1B2C3D4  Изменение адреса 3")};
    data.date = QDateTime(QDate(2026, 12, 15), QTime(12, 0));
    data.fields = {QStringLiteral("КамАЗ А123ВС"), QStringLiteral("Бак левый"), QStringLiteral("Иванов")};
    return data;
}

} // namespace

// The slots share one temporary directory, which is removed together with the test object. Each
// PDF gets its own file name, so slots and data rows do not overwrite one another's output. The
// slots that switch the language put "ru" back before their final checks, because the language
// outlives a slot.
class PassportTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // A skip raised in initTestCase makes Qt Test skip every test function of the class, so a
    // machine without the tool reports a skip instead of failures.
    void initTestCase() {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
    }

    // The three counts are the edges of the table: none at all, a single row, and 128 rows, which
    // no longer fit on one page.
    void pdfHoldsTheSerialNumberAndEveryRow_data() {
        QTest::addColumn<int>("rows");
        QTest::newRow("no table") << 0;
        QTest::newRow("one row") << 1;
        QTest::newRow("a full table over several pages") << 128;
    }
    void pdfHoldsTheSerialNumberAndEveryRow() {
        QFETCH(int, rows);
        const PassportData data = sampleData(rows);
        const QString path = m_dir.filePath(QStringLiteral("passport-%1.pdf").arg(rows));
        QVERIFY(savePassportPdf(path, data));
        const QString text = pdfText(path);
        // The serial number is printed padded with zeros to nine digits, so 4711 has to appear as
        // 000004711.
        QVERIFY(text.contains(QStringLiteral("000004711")));
        // Printed row numbers start at 1 while the list starts at 0, hence i + 1. The failure
        // message names the printed number.
        for (int i = 0; i < rows; ++i)
            QVERIFY2(orsa::testing::holdsTableRow(text, i + 1, data.table[i].Volume, data.table[i].Value),
                     qPrintable(QString::number(i + 1)));
        // The free-text fields are Cyrillic, so finding them also shows that the PDF's letters can
        // be extracted as text and not just drawn.
        for (const QString &field : {data.fields.vehicle, data.fields.tank, data.fields.engineer})
            QVERIFY2(text.contains(field), qPrintable(field));
        QVERIFY(text.contains(QStringLiteral("Изменение адреса 3")));
        QVERIFY(text.contains(QStringLiteral("3.2.17")));
    }

    // Clearing the fields replaces the three sample texts with default ones. The passport must
    // then print rules to fill in by hand, recognised here by a run of at least eight underscores.
    void emptyFieldsLeaveLinesToWriteOn() {
        PassportData data = sampleData(2);
        data.fields = {};
        const QString path = m_dir.filePath(QStringLiteral("blank.pdf"));
        QVERIFY(savePassportPdf(path, data));
        QVERIFY(pdfText(path).contains(QStringLiteral("________")));
    }

    void inBothLanguages_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("ru") << "ru"
                            << QStringList{"Паспорт датчика уровня топлива", "Серийный номер", "Калибровка"};
        QTest::newRow("en") << "en"
                            << QStringList{"Fuel level sensor passport", "Serial number", "Calibration"};
    }
    // QVERIFY returns from the function when it fails. The result of saving is therefore kept in a
    // variable and the text is read first, so that the language is back to "ru" before a check can
    // end the slot.
    void inBothLanguages() {
        QFETCH(QString, language);
        QFETCH(QStringList, texts);
        QVERIFY(switchLanguage(language));
        const QString path = m_dir.filePath(language + QStringLiteral(".pdf"));
        const bool saved = savePassportPdf(path, sampleData(1)).ok;
        const QString text = pdfText(path);
        switchLanguage(QStringLiteral("ru"));
        QVERIFY(saved);
        for (const QString &expected : texts)
            QVERIFY2(text.contains(expected), qPrintable(expected));
    }

    // One date format per language, with a four-digit year, in every place that prints a date of
    // its own; the change log's record lines keep their fixed layout in both.
    void datesInEveryLanguage_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("expected");
        // Each entry holds a language, the date as the report prints it, and the date as a
        // change-log line prints it. The last of these is the same text for both languages.
        const struct {
            const char *language, *report, *changeLog;
        } languages[] = {{"ru", "15.12.2026 09:05", "01.02.2026 10:00:00"},
                         {"en", "2026-12-15 09:05", "01.02.2026 10:00:00"}};
        // Two languages times four places give eight data rows. Only "change-log line" takes the
        // fixed layout as its expected text; the other three places share the report format.
        for (const auto &l : languages)
            for (const char *place : {"helper", "passport row", "passport pdf", "change-log line"})
                QTest::addRow("%s, %s", l.language, place)
                    << l.language << place
                    << (qstrcmp(place, "change-log line") == 0 ? l.changeLog : l.report);
    }
    // Each branch only fills text, and the comparison waits until the end. A wrong date therefore
    // cannot leave the changed locale or language behind for the next data row.
    void datesInEveryLanguage() {
        QFETCH(QString, language);
        QFETCH(QString, place);
        QFETCH(QString, expected);
        QVERIFY(switchLanguage(language));
        // Under a system locale whose short format has a two-digit year, the report's does not.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        PassportData data = sampleData(1);
        // The 31 seconds are there to be dropped: the report format ends at the minutes, so
        // 9:05:31 has to come out as 09:05.
        data.date = QDateTime(QDate(2026, 12, 15), QTime(9, 5, 31));
        QString text;
        if (place == QLatin1String("helper")) {
            text = ReportDateTimeText(data.date);
            // The format string is checked as well as the result, so a two-digit year is caught at
            // its source.
            QVERIFY(ReportDateTimeFormat().contains(QLatin1String("yyyy")));
        } else if (place == QLatin1String("passport row")) {
            // The row is found by its translated label, since the label changes with the language.
            // If no section has such a row, text stays empty and the final comparison fails.
            for (const PassportSection &section : PassportSections(data))
                for (const auto &[label, value] : section.rows)
                    if (label == QCoreApplication::translate("Passport", "Дата"))
                        text = value;
        } else if (place == QLatin1String("passport pdf")) {
            const QString path = m_dir.filePath(QStringLiteral("date-%1.pdf").arg(language));
            QVERIFY(savePassportPdf(path, data));
            // The date is only one part of the PDF's text, so a match is turned into the expected
            // string itself. Without a match the whole extracted text goes to QCOMPARE, which then
            // shows what the PDF held.
            text = pdfText(path).contains(expected) ? expected : pdfText(path);
        } else {
            // The record has a two-digit year, and 26 must come out as 2026. Minute and second are
            // not set here, so the expected 10:00:00 relies on them starting at zero.
            LogRecord record;
            record.day = 1;
            record.month = 2;
            record.year = 26;
            record.hour = 10;
            text = ChangeDateText(record);
        }
        QLocale::setDefault(QLocale::system());
        switchLanguage(QStringLiteral("ru"));
        QCOMPARE(text, expected);
    }

    // The parent folders do not exist and saving must not create them: it has to report failure.
    void unwritablePlaceKeepsNothing() {
        QVERIFY(!savePassportPdf(m_dir.filePath(QStringLiteral("no/such/folder/p.pdf")), sampleData(1)));
    }

    // The whole path runs in memory: TDUT sends a request through the link, the port passes it to
    // the responder, and the model's answer comes back the same way. The state is filled in before
    // the model is built from it.
    void readFromASensor() {
        sim::SensorConfig config;
        config.address = 3;
        sim::SensorState state = sim::FactoryState(config);
        state.serialNumber = 987654;
        state.tableRows = 3;
        state.table[0] = {0, 40};
        state.table[1] = {10, 90};
        state.table[2] = {20, 150};
        sim::SensorModel model(state);
        // The link takes ownership of the port further down. The raw pointer is kept only to set
        // the responder and open the port, and must not be deleted or used after the link is gone.
        auto *port = new MemoryPort;
        // The model is captured by reference, which holds because it is declared before the link
        // and so is destroyed after it.
        port->setResponder([&model](const QByteArray &request) -> std::optional<QByteArray> {
            const auto reply = model.handle(reinterpret_cast<const uint8_t *>(request.constData()),
                                            std::size_t(request.size()));
            // No reply from the model is passed on as no value, which is different from an empty
            // reply.
            if (!reply)
                return std::nullopt;
            return QByteArray(reinterpret_cast<const char *>(reply->data()), qsizetype(reply->size()));
        });
        SensorLink link{std::unique_ptr<PortAccess>(port)};
        port->open(QStringLiteral("memory"), state.baud);
        RecordingHost host;
        TDUT dut(link);
        dut.setHost(&host);
        // Address and speed have to match the simulated sensor before Identify is called. The port
        // is opened at the same speed, and the passport is read only after identification has
        // succeeded.
        dut.Address = 3;
        dut.Speed = state.baud;
        QVERIFY(dut.Identify());

        PassportData data;
        QCOMPARE(ReadPassport(dut, data), SensorOutcome::Done);
        QCOMPARE(data.serialNumber, 987654u);
        QCOMPARE(data.table.size(), 3);
        QCOMPARE(data.table[2].Value, uint16_t(150));
        QCOMPARE(data.log.changeCount, state.changeCount);
        // The passport keeps a limited number of recent changes, so a sensor with fewer records
        // gives all of them and one with more gives kPassportLastChanges.
        QCOMPARE(data.lastChanges.size(), std::min<int>(state.changeCount, kPassportLastChanges));
        QCOMPARE(data.calibState, state.calibState);
        QCOMPARE(data.freqEmpty, state.freqEmpty);
        QVERIFY(!data.fwVersion.isEmpty());
    }
};

QTEST_MAIN(PassportTest)
#include "tst_passport.moc"
