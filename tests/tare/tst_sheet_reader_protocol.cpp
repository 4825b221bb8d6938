// What a program and the workbook reader process say to each other: the command line, parsed back
// into the request it was made from, and the answer, decoded back into the result it was made from;
// bytes that are no whole answer, and command lines that ask nothing sensible, are refused.

#include "tare/SheetReaderProtocol.h"

#include <QTest>

using namespace orsa;

// Both directions of the protocol are checked by a round trip: a result goes through the encoder
// and decoder, and a request becomes arguments that are parsed again. Refusals are checked on
// broken bytes, partly built by hand with chosen counts, and on bad argument lists. Qt Test runs
// each slot ending in _data first and then calls its namesake once per row, where QFETCH takes the
// columns by name. The metatype declarations let the two protocol types be such columns.
Q_DECLARE_METATYPE(orsa::TareFileResult)
Q_DECLARE_METATYPE(orsa::SheetReaderRequest)

namespace {

// The file rows 3 and 5 leave a gap and differ from the table's own row positions, so a decoder
// that rebuilt them by counting would fail the comparison.
TareFileResult readTable() {
    TareFileResult result;
    result.ok = true;
    result.table = TareTable::fromRows({TareRow{QStringLiteral("0"), QStringLiteral("30")},
                                        TareRow{QStringLiteral("1500"), QStringLiteral("4095")}});
    result.rowsRead = 2;
    result.fileRows = {3, 5};
    return result;
}

// Holds exactly kTareMaxRows rows, the largest count that must still pass;
// damagedAnswerIsRefused_data tries one more. File rows run from 2, again apart from the table
// index.
TareFileResult fullTable() {
    QList<TareRow> rows;
    TareFileResult result;
    for (int i = 0; i < kTareMaxRows; ++i) {
        rows.append(TareRow{QString::number(i), QString::number(i * 2)});
        result.fileRows.append(i + 2);
    }
    result.ok = true;
    result.table = TareTable::fromRows(rows);
    result.rowsRead = kTareMaxRows;
    return result;
}

// A valid answer up to its counts, followed by the counts and items given.
QByteArray answerWithCounts(qint32 rowsRead, qint32 rowCount, qint32 fileRowCount) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The stream version fixes how strings and numbers are laid out, so these bytes do not shift
    // with the Qt release that runs the test.
    out.setVersion(QDataStream::Qt_6_4);
    // The order of these fields must follow the encoder's. If it drifted, the refusal rows would
    // still pass for the wrong reason, but soundCountsAreTaken would fail.
    out << true << QString() << false << rowsRead << rowCount;
    // At most two rows are written whatever the count claims, and none for a negative one, so a
    // huge count costs only a few bytes here.
    for (int i = 0; i < std::min(rowCount, 2); ++i)
        out << QStringLiteral("1") << QStringLiteral("2");
    out << fileRowCount;
    for (int i = 0; i < std::min(fileRowCount, 2); ++i)
        out << qint32(i + 1);
    return bytes;
}

// A failing QCOMPARE returns from this helper only, not from the slot that called it. The test is
// still marked as failed, but a caller must not go on as if the results were equal.
void compareResults(const TareFileResult &actual, const TareFileResult &expected) {
    QCOMPARE(actual.ok, expected.ok);
    QCOMPARE(actual.error, expected.error);
    QCOMPARE(actual.contentFault, expected.contentFault);
    QCOMPARE(actual.table, expected.table);
    QCOMPARE(actual.rowsRead, expected.rowsRead);
    QCOMPARE(actual.fileRows, expected.fileRows);
}

} // namespace

class TestSheetReaderProtocol : public QObject {
    Q_OBJECT

private slots:
    void answerRoundTrip_data() {
        QTest::addColumn<TareFileResult>("result");
        QTest::newRow("a table") << readTable();
        QTest::newRow("a full table") << fullTable();
        // The Cyrillic text, the quotes and the literal %1 must come back unchanged: the message
        // is carried as data, not used as a pattern to fill in.
        QTest::newRow("a refused file") << TareFileResult::failure(QStringLiteral("книга повреждена: «%1»"));
        QTest::newRow("a file that is no table")
            << TareFileResult::contentFailure(QStringLiteral("строка 7: объём «x» — не целое число"));
    }

    void answerRoundTrip() {
        QFETCH(TareFileResult, result);
        const std::optional<TareFileResult> decoded =
            decodeSheetReaderAnswer(encodeSheetReaderAnswer(result));
        // This has to come before the dereference below, since QVERIFY leaves the slot when the
        // optional is empty.
        QVERIFY(decoded);
        compareResults(*decoded, result);
    }

    // Tries each proper prefix, from no bytes up to one byte short of the whole. The full length
    // is left out because that answer is valid. On failure the message gives the length that was
    // wrongly accepted.
    void everyCutAnswerIsRefused() {
        const QByteArray answer = encodeSheetReaderAnswer(readTable());
        for (qsizetype size = 0; size < answer.size(); ++size)
            QVERIFY2(!decodeSheetReaderAnswer(answer.left(size)), qPrintable(QString::number(size)));
    }

    void damagedAnswerIsRefused_data() {
        QTest::addColumn<QByteArray>("bytes");
        // The answer itself is whole here, so the decoder has to notice that input is left over
        // after the last field.
        QTest::newRow("a byte after the answer") << encodeSheetReaderAnswer(readTable()) + '\0';
        QTest::newRow("text") << QByteArray("1500;30\n");
        // Counts far beyond a table must be refused before anything is reserved for them.
        QTest::newRow("rows beyond a table") << answerWithCounts(0, kTareMaxRows + 1, 0);
        QTest::newRow("file rows beyond a table") << answerWithCounts(0, 0, kTareMaxRows + 1);
        // 0x7fffffff is 2147483647, the largest qint32, while only two items follow it.
        QTest::newRow("two billion file rows") << answerWithCounts(0, 0, 0x7fffffff);
        QTest::newRow("negative rows") << answerWithCounts(0, -1, 0);
        QTest::newRow("negative file rows") << answerWithCounts(0, 0, -1);
        // Three rows read against two held: both numbers are small and the items are all there, so
        // only the relation between the counts is wrong.
        QTest::newRow("more rows read than held") << answerWithCounts(3, 2, 2);
        QTest::newRow("negative rows read") << answerWithCounts(-1, 2, 2);
    }

    void damagedAnswerIsRefused() {
        QFETCH(QByteArray, bytes);
        QVERIFY(!decodeSheetReaderAnswer(bytes));
    }

    // The counterpart to the refusals: the same helper with matching counts is accepted, which
    // shows that its layout is right and that the rows above fail because of their counts.
    void soundCountsAreTaken() { QVERIFY(decodeSheetReaderAnswer(answerWithCounts(2, 2, 2))); }

    void commandLineRoundTrip_data() {
        QTest::addColumn<SheetReaderRequest>("request");
        QTest::newRow("xls") << SheetReaderRequest{
            QStringLiteral("/data/tank.xls"), TareFileFormat::Xls, 0, {}};
        QTest::newRow("xlsx, limited, in English")
            << SheetReaderRequest{QStringLiteral("/data/Бак 1.xlsx"), TareFileFormat::Xlsx, 512,
                                  QStringLiteral("/usr/share/orsa-configurator/lang/en.po")};
        // The path must come back as a path; taken as an option, it would give the Help kind
        // instead of Read.
        QTest::newRow("ods named like an option")
            << SheetReaderRequest{QStringLiteral("--help"), TareFileFormat::Ods, 64, {}};
        QTest::newRow("name with an equals sign") << SheetReaderRequest{
            QStringLiteral("-x=1.xls"), TareFileFormat::Xls, 0, QStringLiteral("a=b.po")};
    }

    void commandLineRoundTrip() {
        QFETCH(SheetReaderRequest, request);
        // The parser expects the program name first, as in a real argument list, while
        // sheetReaderArguments gives only what follows it.
        const QStringList arguments =
            QStringList{QStringLiteral("orsa-sheet-reader")} + sheetReaderArguments(request);
        const SheetReaderCommand command = parseSheetReaderArguments(arguments);
        QCOMPARE(command.kind, SheetReaderCommand::Read);
        QCOMPARE(command.request.path, request.path);
        QCOMPARE(command.request.format, request.format);
        QCOMPARE(command.request.memoryLimitMiB, request.memoryLimitMiB);
        QCOMPARE(command.request.catalogue, request.catalogue);
    }

    void refusedCommandLines_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("why");
        QTest::newRow("nothing") << QStringList{} << "a format and a file are expected";
        QTest::newRow("no file") << QStringList{"xls"} << "a format and a file are expected";
        QTest::newRow("two files") << QStringList{"xls", "a.xls", "b.xls"}
                                   << "a format and a file are expected";
        QTest::newRow("text format") << QStringList{"csv", "a.csv"} << "unknown format: csv";
        QTest::newRow("memory no number") << QStringList{"--memory-limit=lots", "xls", "a.xls"}
                                          << "the memory limit is no positive number of MiB";
        QTest::newRow("memory zero") << QStringList{"--memory-limit=0", "xls", "a.xls"}
                                     << "the memory limit is no positive number of MiB";
        QTest::newRow("unknown option") << QStringList{"--fast", "xls", "a.xls"} << "Unknown option 'fast'.";
    }

    void refusedCommandLines() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, why);
        const SheetReaderCommand command =
            parseSheetReaderArguments(QStringList{QStringLiteral("orsa-sheet-reader")} + arguments);
        QCOMPARE(command.kind, SheetReaderCommand::Refused);
        // The added line break makes the reason the whole first line, so a longer message that
        // merely begins with the same words does not pass.
        QVERIFY2(command.text.startsWith(why + u'\n'), qPrintable(command.text));
        QVERIFY2(command.text.contains(QStringLiteral("Usage: ")), qPrintable(command.text));
    }

    void helpAndVersion_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("help") << "--help" << int(SheetReaderCommand::Help) << "--memory-limit <MIB>";
        // The whole version line is expected, line break included, so this row has to change
        // together with the version or its date.
        QTest::newRow("version") << "--version" << int(SheetReaderCommand::Version)
                                 << "orsa-sheet-reader 2.1.0 (2019-03-05)\n";
    }

    void helpAndVersion() {
        QFETCH(QString, option);
        QFETCH(int, kind);
        QFETCH(QString, text);
        const SheetReaderCommand command =
            parseSheetReaderArguments({QStringLiteral("orsa-sheet-reader"), option});
        QCOMPARE(int(command.kind), kind);
        QVERIFY2(command.text.contains(text), qPrintable(command.text));
    }
};

// Runs with a QCoreApplication and no GUI. The moc file is included below because the Q_OBJECT
// class is defined in this source file.
QTEST_GUILESS_MAIN(TestSheetReaderProtocol)
#include "tst_sheet_reader_protocol.moc"
