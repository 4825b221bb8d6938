/*
 * Turns a workbook request into a command line and back, and a read result into bytes and back.
 * The calling side uses sheetReaderArguments and decodeSheetReaderAnswer; the reading side uses
 * parseSheetReaderArguments and encodeSheetReaderAnswer. Each pair has to change together: option
 * and format names are shared, while the order of the serialised fields is written out once in the
 * encoder and once in the decoder. Bad input comes back as a Refused command or an empty optional.
 */
#include "SheetReaderProtocol.h"

#include "catalog/AppVersion.h"

#include <QCommandLineParser>
#include <QDataStream>
#include <QIODevice>

namespace orsa {

namespace {

// The answer's form is fixed here, not by whatever Qt version each side was built with.
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_4;

// Counts are read before what they count and checked first: a count from damaged bytes must not
// make the caller reserve memory for it.
bool countFits(QDataStream &in, qint32 *count) {
    in >> *count;
    // The status counts too: a read past the end leaves zero, which alone would pass as an empty
    // list.
    return in.status() == QDataStream::Ok && *count >= 0 && *count <= kTareMaxRows;
}

// The reader is started by the programs, not by people: its texts are not translated.
struct ReaderOptions {
    QCommandLineOption memory{QLatin1String(kSheetReaderMemoryOption),
                              QStringLiteral("Limits the reader's address space to MIB mebibytes."),
                              QStringLiteral("MIB")};
    QCommandLineOption catalogue{QLatin1String(kSheetReaderCatalogueOption),
                                 QStringLiteral("Answers in the language of this translation catalogue."),
                                 QStringLiteral("PO")};
};

void describe(QCommandLineParser &parser, const ReaderOptions &options) {
    parser.setApplicationDescription(
        QStringLiteral("Reads the tare table of one workbook for orsa-configurator and orsa-cli and "
                       "writes it, serialised, to the standard output."));
    parser.addOptions({options.memory, options.catalogue});
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("format"), QStringLiteral("xls, xlsx or ods"));
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("the workbook"));
}

SheetReaderCommand refusal(const QCommandLineParser &parser, const QString &why) {
    return {SheetReaderCommand::Refused, {}, why + QLatin1Char('\n') + parser.helpText()};
}

} // namespace

QString workbookFormatName(TareFileFormat format) {
    switch (format) {
    case TareFileFormat::Xls:
        return QStringLiteral("xls");
    case TareFileFormat::Xlsx:
        return QStringLiteral("xlsx");
    case TareFileFormat::Ods:
        return QStringLiteral("ods");
    case TareFileFormat::Csv:
    case TareFileFormat::Unknown:
        break;
    }
    return {};
}

TareFileFormat workbookFormatFromName(const QString &name) {
    // Compares with workbookFormatName, so the two directions cannot disagree. The match is
    // case-sensitive: "XLS" gives Unknown, and so does "csv".
    for (TareFileFormat format : {TareFileFormat::Xls, TareFileFormat::Xlsx, TareFileFormat::Ods})
        if (name == workbookFormatName(format))
            return format;
    return TareFileFormat::Unknown;
}

QStringList sheetReaderArguments(const SheetReaderRequest &request) {
    QStringList arguments;
    // A limit of 0 is left out, since the parser refuses an explicit 0 and takes a missing option
    // as no limit. For 512 MiB and an xls file the list is --memory-limit=512, --, xls and the
    // path.
    if (request.memoryLimitMiB > 0)
        arguments << QStringLiteral("--%1=%2")
                         .arg(QLatin1String(kSheetReaderMemoryOption))
                         .arg(request.memoryLimitMiB);
    // Both values go in with one arg call, so a %1 or %2 in the catalogue's name is not replaced.
    if (!request.catalogue.isEmpty())
        arguments << QStringLiteral("--%1=%2").arg(QLatin1String(kSheetReaderCatalogueOption),
                                                   request.catalogue);
    arguments << QStringLiteral("--") << workbookFormatName(request.format) << request.path;
    return arguments;
}

SheetReaderCommand parseSheetReaderArguments(const QStringList &arguments) {
    QCommandLineParser parser;
    const ReaderOptions options;
    describe(parser, options);
    // parse only records errors, where process would print them and end the program. Help and
    // version therefore have to be tested here, before the positional check would refuse a lone
    // --help.
    if (!parser.parse(arguments))
        return refusal(parser, parser.errorText());
    if (parser.isSet(QStringLiteral("help")))
        return {SheetReaderCommand::Help, {}, parser.helpText()};
    if (parser.isSet(QStringLiteral("version")))
        return {SheetReaderCommand::Version,
                {},
                QLatin1String(kSheetReaderName) + QLatin1Char(' ') + QLatin1String(kAppVersionText) +
                    QLatin1Char('\n')};
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 2)
        return refusal(parser, QStringLiteral("a format and a file are expected"));
    SheetReaderRequest request{positional.at(1), workbookFormatFromName(positional.at(0)), 0,
                               parser.value(options.catalogue)};
    if (request.format == TareFileFormat::Unknown)
        return refusal(parser, QStringLiteral("unknown format: ") + positional.at(0));
    if (parser.isSet(options.memory)) {
        bool number = false;
        // Text that is no int, including a number too large for one, clears number; zero and
        // negative limits are refused as well.
        request.memoryLimitMiB = parser.value(options.memory).toInt(&number);
        if (!number || request.memoryLimitMiB <= 0)
            return refusal(parser, QStringLiteral("the memory limit is no positive number of MiB"));
    }
    return {SheetReaderCommand::Read, request, {}};
}

QByteArray encodeSheetReaderAnswer(const TareFileResult &result) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(kStreamVersion);
    // The casts fix each count at 32 bits whatever the width of the container's size type; the
    // decoder reads qint32 in this same order.
    out << result.ok << result.error << result.contentFault << qint32(result.rowsRead)
        << qint32(result.table.rowCount());
    for (const TareRow &row : result.table.rows())
        out << row.volume << row.value;
    out << qint32(result.fileRows.size());
    for (int fileRow : result.fileRows)
        out << qint32(fileRow);
    return bytes;
}

std::optional<TareFileResult> decodeSheetReaderAnswer(const QByteArray &bytes) {
    QDataStream in(bytes);
    in.setVersion(kStreamVersion);
    TareFileResult result;
    qint32 rowsRead = 0;
    qint32 rowCount = 0;
    in >> result.ok >> result.error >> result.contentFault >> rowsRead;
    // rowsRead may not exceed the number of rows sent: 5 read with 3 rows sent is refused.
    if (!countFits(in, &rowCount) || rowsRead < 0 || rowsRead > rowCount)
        return std::nullopt;
    QList<TareRow> rows;
    for (int i = 0; i < rowCount; ++i) {
        TareRow row;
        in >> row.volume >> row.value;
        rows.append(row);
    }
    qint32 fileRowCount = 0;
    if (!countFits(in, &fileRowCount))
        return std::nullopt;
    for (int i = 0; i < fileRowCount; ++i) {
        qint32 fileRow = 0;
        in >> fileRow;
        result.fileRows.append(fileRow);
    }
    // QDataStream keeps its first error, so one check here covers the loops above, which end after
    // at most kTareMaxRows passes each even when the bytes run out. Bytes left over also make the
    // answer invalid.
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return std::nullopt;
    result.rowsRead = rowsRead;
    result.table = TareTable::fromRows(rows);
    return result;
}

} // namespace orsa
