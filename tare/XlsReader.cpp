#include "XlsReader.h"

#include "BiffCells.h"
#include "BiffFraming.h"
#include "Ole2Stream.h"
#include "TareImport.h"

#include <QCoreApplication>
#include <QFile>

#include <freexl.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <variant>

namespace orsa {

namespace {

// Closes the workbook however reading ends.
class XlsHandle {
public:
    XlsHandle() = default;
    ~XlsHandle() {
        if (m_handle)
            freexl_close(m_handle);
    }
    XlsHandle(const XlsHandle &) = delete;
    XlsHandle &operator=(const XlsHandle &) = delete;
    const void **out() { return &m_handle; }
    const void *get() const { return m_handle; }

private:
    const void *m_handle = nullptr;
};

QString freexlText(const FreeXL_CellValue &cell) {
    switch (cell.type) {
    case FREEXL_CELL_INT:
        return QString::number(cell.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return sheetNumberText(cell.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        return cell.value.text_value ? QString::fromUtf8(cell.value.text_value) : QString();
    default:
        return {};
    }
}

QString openError(int code) {
    switch (code) {
    case FREEXL_FILE_NOT_FOUND:
        return QCoreApplication::translate("TareFile", "файла нет или его не удаётся открыть");
    case FREEXL_INSUFFICIENT_MEMORY:
        return QCoreApplication::translate("TareFile", "не хватает памяти");
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
        return QCoreApplication::translate("TareFile", "в файле нет книги Excel");
    default:
        return QCoreApplication::translate("TareFile",
                                           "это не книга Excel 97-2003 или она повреждена (ошибка FreeXL %1)")
            .arg(code);
    }
}

// A workbook stream larger than this (no tare table is) is not read.
constexpr qint64 kMaxCheckedWorkbook = 32 << 20;

// FreeXL reads damaged compound documents that libgsf refuses and trusts the record lengths of the
// workbook stream (see BiffFraming.h); it has overrun its buffers on such files. So the file must
// first be a document libgsf reads, with a workbook stream of sound records. What FreeXL does not
// read of the first sheet comes from that stream (BiffCells.h).
std::variant<SheetCellOverrides, QString> checkedWorkbook(const QString &path) {
    for (const char *name : {"Workbook", "Book"}) {
        if (const Loaded<QByteArray> stream = readOle2Stream(path, name, kMaxCheckedWorkbook)) {
            if (!biffFramingValid(*stream))
                return QCoreApplication::translate("TareFile",
                                                   "книга повреждена: запись длиннее, чем допускает формат");
            if (std::optional<SheetCellOverrides> cells = biffSheetOverrides(*stream))
                return *std::move(cells);
            return QCoreApplication::translate("TareFile", "первый лист не удаётся прочитать");
        }
    }
    return QCoreApplication::translate("TareFile", "это не книга Excel 97-2003 или она повреждена");
}

} // namespace

TareFileResult readXlsTable(const QString &path) {
    const std::variant<SheetCellOverrides, QString> checked = checkedWorkbook(path);
    if (const QString *why = std::get_if<QString>(&checked))
        return TareFileResult::failure(*why);
    const SheetCellOverrides &overrides = std::get<SheetCellOverrides>(checked);
    XlsHandle xls;
    const int opened = freexl_open(QFile::encodeName(path).constData(), xls.out());
    if (opened != FREEXL_OK)
        return TareFileResult::failure(openError(opened));
    // FreeXL reports success without a workbook for some files it cannot parse (an empty shared
    // string is one).
    if (!xls.get())
        return TareFileResult::failure(QCoreApplication::translate("TareFile", "книгу не удаётся прочитать"));

    unsigned int sheets = 0;
    if (freexl_get_info(xls.get(), FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheets == 0)
        return TareFileResult::failure(
            QCoreApplication::translate("TareFile", "в книге нет ни одного листа"));
    if (freexl_select_active_worksheet(xls.get(), 0) != FREEXL_OK)
        return TareFileResult::failure(
            QCoreApplication::translate("TareFile", "первый лист не удаётся прочитать"));

    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_worksheet_dimensions(xls.get(), &rows, &columns) != FREEXL_OK)
        return TareFileResult::failure(
            QCoreApplication::translate("TareFile", "первый лист не удаётся прочитать"));

    int sheetRows = int(std::min<unsigned>(rows, INT_MAX));
    int sheetColumns = columns;
    coverCells(overrides, &sheetRows, &sheetColumns);
    return tableFromSheet(sheetRows, sheetColumns, [&](int row, int column) -> SheetCell {
        const auto own = overrides.constFind({row, column});
        if (own != overrides.cend() && own->kind != SheetCell::Unreadable)
            return *own;
        FreeXL_CellValue cell;
        const bool read = freexl_get_cell_value(xls.get(), unsigned(row), static_cast<unsigned short>(column),
                                                &cell) == FREEXL_OK;
        if (own != overrides.cend() && (!read || cell.type == FREEXL_CELL_NULL))
            return *own; // a text cell FreeXL did not read
        return {read ? freexlText(cell) : QString()};
    });
}

} // namespace orsa
