#include "TareFile.h"

#include "FormatSniff.h"
#include "IsolatedRead.h"
#include "Ole2File.h"
#include "TareCsv.h"
#include "TareWorkbook.h"
#include "files/RegularFile.h"
#include "files/WholeFile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringDecoder>

#include <optional>

namespace orsa {

namespace {

// A text file of more than this is no tare table (128 rows of two numbers, a heading and a few more
// columns are some kilobytes); it is refused before it is read into memory.
constexpr qint64 kMaxTextFileSize = 1 << 20;

QString unknownFormatText() {
    return QCoreApplication::translate("TareFile",
                                       "неизвестный тип файла; подходят .xls, .xlsx, .ods, .csv и .txt");
}

// UTF-8 as the program writes it, UTF-16 as Excel saves "Unicode text" (known by its byte order
// mark); a file from an older 8-bit tool still gives its numbers, and only a heading could suffer
// from the guess. Nothing for bytes that are no text.
std::optional<QString> decodeText(const QByteArray &bytes) {
    // Without a byte order mark this gives nothing, and the bytes go on to the checks below, as do
    // those with a UTF-8 mark.
    const std::optional<QStringConverter::Encoding> marked = QStringConverter::encodingForData(bytes);
    if (marked && *marked != QStringConverter::Utf8) {
        QStringDecoder decoder(*marked);
        const QString text = decoder(bytes);
        if (!decoder.hasError())
            return text;
    }
    // Has to come after the marked encodings, because UTF-16 text is full of zero bytes: "1;2"
    // takes six bytes, three of them zero. In the 8-bit text expected from here on, a zero byte
    // means binary data.
    if (bytes.contains('\0'))
        return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    // Latin-1 maps every byte to a character, so this fallback cannot fail, and digits and
    // semicolons keep their ASCII meaning.
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

TareFileResult readCsv(const QString &path) {
    const Loaded<QByteArray> bytes = ReadRegularFile(path, kMaxTextFileSize);
    if (!bytes)
        return TareFileResult::failure(bytes.error);
    const std::optional<QString> text = decodeText(*bytes);
    if (!text)
        return TareFileResult::failure(QCoreApplication::translate("TareFile", "это не текстовый файл"));
    return tableFromCsvText(*text);
}

Outcome writeCsv(const QString &path, const TareTable &table) {
    // WriteFileWhole, not a bare QSaveFile: a full disk must not leave a shortened table behind.
    return WriteFileWhole(path, tareCsvText(table).toUtf8());
}

Outcome writeByFormat(const QString &path, TareFileFormat format, const TareTable &table) {
    switch (format) {
    case TareFileFormat::Csv:
        return writeCsv(path, table);
    case TareFileFormat::Xls:
        return writeOle2File(path, QStringLiteral("Workbook"), tareWorkbookStream(table));
    case TareFileFormat::Xlsx:
    case TareFileFormat::Ods:
        return Outcome::failure(QCoreApplication::translate(
            "TareFile", "этот тип файла только читается; запишите .xls или .csv"));
    case TareFileFormat::Unknown:
        break;
    }
    return Outcome::failure(
        QCoreApplication::translate("TareFile", "неизвестный тип файла; подходят .xls, .csv и .txt"));
}

TareFileResult readByFormat(const QString &path, TareFileFormat format) {
    switch (format) {
    case TareFileFormat::Csv:
        return readCsv(path);
    case TareFileFormat::Xls:
    case TareFileFormat::Xlsx:
    case TareFileFormat::Ods:
        return readWorkbookIsolated(path, format);
    // readTareFile turns Unknown away before it calls, so this empty reason does not reach the
    // user.
    case TareFileFormat::Unknown:
        break;
    }
    return TareFileResult::failure({});
}

} // namespace

TareFileFormat tareFileFormat(const QString &path) {
    // The suffix is what follows the last dot: "tank.2.XLS" gives "xls", and a name without a dot
    // ends up as Unknown.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"csv" || suffix == u"txt")
        return TareFileFormat::Csv;
    if (suffix == u"xls")
        return TareFileFormat::Xls;
    if (suffix == u"xlsx")
        return TareFileFormat::Xlsx;
    if (suffix == u"ods")
        return TareFileFormat::Ods;
    return TareFileFormat::Unknown;
}

bool canReadTareFormat(TareFileFormat format) {
    return format != TareFileFormat::Unknown;
}

bool canWriteTareFormat(TareFileFormat format) {
    return format == TareFileFormat::Csv || format == TareFileFormat::Xls;
}

TareFileResult readTareFile(const QString &path) {
    const QString name = QFileInfo(path).fileName();
    const TareFileFormat byName = tareFileFormat(path);
    // A file that is missing, unreadable or no regular file is reported with its reason before a
    // library that would only say "cannot open" (or would wait on a pipe) gets it.
    if (const Outcome readable = CheckRegularFile(path); !readable)
        return named(TareFileResult::failure(readable.error), name);
    const TareFileFormat byContent = sniffSpreadsheetFormat(path);
    const TareFileFormat format = byContent != TareFileFormat::Unknown ? byContent : byName;
    if (!canReadTareFormat(format))
        return named(TareFileResult::failure(unknownFormatText()), name);
    return named(readByFormat(path, format), name);
}

CellMark tareTooLargeCell(const TareTable &table) {
    for (int r = 1; r <= table.rowCount(); ++r)
        for (int column : {TareColVolume, TareColValue})
            if (checkTareCell(column, table.text(r, column)).problem == TareCellProblem::TooLarge)
                return {r, column};
    return {};
}

Outcome writeTareFile(const QString &path, const TareTable &table) {
    return writeTareFileAs(path, tareFileFormat(path), table);
}

// Formats that are only read are refused in writeByFormat, so a caller need not ask
// canWriteTareFormat first.
Outcome writeTareFileAs(const QString &path, TareFileFormat format, const TareTable &table) {
    const QString name = QFileInfo(path).fileName();
    // Checked before any writer runs, so a refused table leaves the file at path as it was.
    if (const CellMark big = tareTooLargeCell(table); big.isSet())
        return named(Outcome::contentFailure(tareRowProblemText(big.row, TareCellProblem::TooLarge,
                                                                big.column, table.text(big.row, big.column))),
                     name);
    return named(writeByFormat(path, format, table), name);
}

} // namespace orsa
