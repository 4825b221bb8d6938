// The name and format a save dialog's answer is written in: the chosen filter, the typed extension.

#include "files/SaveName.h"

#include <QTest>

using namespace orsa;

namespace {

// kExcel and kCsv repeat the entries of kTare character for character, the double blank included,
// as a file dialog hands back the chosen entry's text. Excel stands first, which makes it the
// fallback when no filter is reported.
const QString kTare = QStringLiteral("Файлы  Excel (*.xls);;CSV (*.csv)");
const QString kExcel = QStringLiteral("Файлы  Excel (*.xls)");
const QString kCsv = QStringLiteral("CSV (*.csv)");
const QString kText = QStringLiteral("Текстовые файлы (*.txt)");

} // namespace

class SaveNameTest : public QObject {
    Q_OBJECT

private slots:
    // Extensions come out in lower case, without the *. in front, in the order first met. In the
    // last row a is met twice and listed once; a bare * names no extension, so the list is empty.
    void filterExtensions_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("extensions");
        QTest::newRow("one") << kCsv << QStringList{"csv"};
        QTest::newRow("two in one entry") << QStringLiteral("CSV (*.csv *.TXT)") << QStringList{"csv", "txt"};
        QTest::newRow("entries") << kTare << QStringList{"xls", "csv"};
        QTest::newRow("everything") << QStringLiteral("All (*)") << QStringList{};
        QTest::newRow("repeated") << QStringLiteral("A (*.a);;B (*.a *.b)") << QStringList{"a", "b"};
    }
    void filterExtensions() {
        QFETCH(QString, filter);
        QFETCH(QStringList, extensions);
        QCOMPARE(FilterExtensions(filter), extensions);
    }

    // An extension typed by the user wins if one of the offered filters has it, even against the
    // chosen filter, and the path then stays as typed. Otherwise the chosen filter's extension is
    // appended, or the first filter's if none was reported.
    void resolve_data() {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("filters");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("extension");
        QTest::newRow("CSV chosen, no extension") << "/d/tank3" << kTare << kCsv << "/d/tank3.csv"
                                                  << "csv";
        QTest::newRow("Excel chosen, no extension") << "/d/tank3" << kTare << kExcel << "/d/tank3.xls"
                                                    << "xls";
        QTest::newRow("nothing said: the first filter") << "/d/tank3" << kTare << ""
                                                        << "/d/tank3.xls"
                                                        << "xls";
        QTest::newRow("CSV chosen, .csv typed") << "/d/tank4.csv" << kTare << kCsv << "/d/tank4.csv"
                                                << "csv";
        QTest::newRow("Excel chosen, .csv typed") << "/d/tank4.csv" << kTare << kExcel << "/d/tank4.csv"
                                                  << "csv";
        // The file is named .xls, so it is written as xls although CSV was chosen; name and
        // content cannot disagree.
        QTest::newRow("CSV chosen, .xls typed") << "/d/t.xls" << kTare << kCsv << "/d/t.xls"
                                                << "xls";
        // The comparison ignores case: the path keeps .CSV as typed, while the extension is
        // returned as csv.
        QTest::newRow("extension in capitals") << "/d/T.CSV" << kTare << kExcel << "/d/T.CSV"
                                               << "csv";
        // v2 belongs to no offered filter, so it counts as part of the name and .csv is added
        // after it.
        QTest::newRow("an extension of no format") << "/d/t.v2" << kTare << kCsv << "/d/t.v2.csv"
                                                   << "csv";
        // Only the file name is searched for an extension; the .csv in the folder's name must not
        // settle the format.
        QTest::newRow("a dot in the folder") << "/d.csv/tank" << kTare << kExcel << "/d.csv/tank.xls"
                                             << "xls";
        // The trailing dot is used for the extension, giving tank.csv and not tank..csv.
        QTest::newRow("a trailing dot") << "/d/tank." << kTare << kCsv << "/d/tank.csv"
                                        << "csv";
        QTest::newRow("the log") << "/d/changes" << kText << ""
                                 << "/d/changes.txt"
                                 << "txt";
        QTest::newRow("the log, .txt typed") << "/d/changes.txt" << kText << ""
                                             << "/d/changes.txt"
                                             << "txt";
        // The filter offers no extension to add, so the path is left alone and the extension is
        // empty, a case the caller has to expect.
        QTest::newRow("a filter of everything") << "/d/x" << QStringLiteral("All (*)") << ""
                                                << "/d/x"
                                                << "";
    }
    void resolve() {
        QFETCH(QString, chosen);
        QFETCH(QString, filters);
        QFETCH(QString, selected);
        QFETCH(QString, path);
        QFETCH(QString, extension);
        const SaveName name = ResolveSaveName(chosen, filters, selected);
        QCOMPARE(name.path, path);
        QCOMPARE(name.extension, extension);
    }
};

QTEST_GUILESS_MAIN(SaveNameTest)
#include "tst_save_name.moc"
