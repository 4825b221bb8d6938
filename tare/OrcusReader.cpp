/*
 * Loads an .xlsx or .ods package through liborcus and turns its first sheet into a tare table. The
 * package's size records are checked first, and only then does a liborcus filter fill a document
 * through the import factory. A second pass over the same path collects cells that take precedence
 * over the document's model. The table is then built by asking for each cell in turn, first from
 * that collection and then from the model. Exceptions raised while loading become a failure
 * result.
 */
#include "OrcusReader.h"

#include "OdsCells.h"
#include "TareImport.h"
#include "XlsxCells.h"
#include "ZipBounds.h"
#include "files/RegularFile.h"

#include <QCoreApplication>
#include <QFile>

#include <ixion/address.hpp>
#include <ixion/formula_result.hpp>
#include <ixion/model_context.hpp>
#include <orcus/orcus_ods.hpp>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/document.hpp>
#include <orcus/spreadsheet/factory.hpp>

#include <exception>
#include <memory>
#include <optional>

namespace orsa {

namespace {

// The largest sheet either format allows.
constexpr orcus::spreadsheet::range_size_t kSheetSize{1048576, 16384};

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Numbers and strings count as ordinary results. Any other result type, a formula error among
// them, keeps its printed form as the text and is marked Error.
SheetCell formulaCell(const ixion::model_context &model, const ixion::abs_address_t &address) {
    const ixion::formula_result result = model.get_formula_result(address);
    switch (result.get_type()) {
    case ixion::formula_result::result_type::value:
        return {sheetNumberText(result.get_value())};
    case ixion::formula_result::result_type::string:
        return {QString::fromStdString(result.get_string())};
    default:
        return {QString::fromStdString(result.str(model)), SheetCell::Error};
    }
}

// Reads from sheet 0, with row and column counted from zero. A cell type without a case here, such
// as an empty cell, gives a default SheetCell.
SheetCell modelCell(const ixion::model_context &model, int row, int column) {
    const ixion::abs_address_t address(0, row, column);
    // Caught per cell, so that one cell that throws is marked Error while the rest of the table is
    // still read.
    try {
        switch (model.get_celltype(address)) {
        case ixion::celltype_t::numeric:
            return {sheetNumberText(model.get_numeric_value(address))};
        case ixion::celltype_t::string:
            return {fromUtf8(model.get_string_value(address))};
        case ixion::celltype_t::boolean:
            return {model.get_boolean_value(address) ? QStringLiteral("TRUE") : QStringLiteral("FALSE")};
        case ixion::celltype_t::formula:
            return formulaCell(model, address);
        default:
            return {};
        }
    } catch (const std::exception &) {
        return {QString(), SheetCell::Error}; // a formula without a result
    }
}

std::unique_ptr<orcus::iface::import_filter> makeFilter(OrcusFormat format,
                                                        orcus::spreadsheet::import_factory *factory) {
    if (format == OrcusFormat::Xlsx)
        return std::make_unique<orcus::orcus_xlsx>(factory);
    return std::make_unique<orcus::orcus_ods>(factory);
}

// Larger packages, or parts that unpack to more, are no tare table.
constexpr qint64 kMaxPackageBytes = 32 << 20;
constexpr qint64 kMaxPartBytes = 64 << 20;

// liborcus trusts the package's size records (see ZipBounds.h).
std::optional<QString> damagedPackage(const QString &path) {
    // The size limit applies to the packed file here; kMaxPartBytes below limits what a part may
    // unpack to.
    const Loaded<QByteArray> package = ReadRegularFile(path, kMaxPackageBytes);
    if (!package)
        return package.error;
    if (!zipBoundsValid(*package, kMaxPartBytes))
        return QCoreApplication::translate("TareFile",
                                           "пакет повреждён: записи о размерах не сходятся с файлом");
    return std::nullopt;
}

} // namespace

TareFileResult readOrcusTable(const QString &path, OrcusFormat format) {
    // Must come before liborcus opens the file, since the filter relies on the size records
    // checked here.
    if (const std::optional<QString> why = damagedPackage(path))
        return TareFileResult::failure(*why);
    try {
        orcus::spreadsheet::document document(kSheetSize);
        orcus::spreadsheet::import_factory factory(document);
        // Formula results are calculated during the import instead of being taken as the file
        // stores them.
        factory.set_recalc_formula_cells(true);
        makeFilter(format, &factory)->read_file(QFile::encodeName(path).toStdString());
        if (document.get_sheet_count() == 0)
            return TareFileResult::failure(
                QCoreApplication::translate("TareFile", "в книге нет ни одного листа"));
        SheetCellOverrides dropped;
        {
            std::optional<SheetCellOverrides> cells =
                format == OrcusFormat::Xlsx ? xlsxSheetOverrides(path) : odsSheetOverrides(path);
            // Without the second pass some cells could be missing unnoticed, so its failure fails
            // the whole import.
            if (!cells)
                return TareFileResult::failure(
                    QCoreApplication::translate("TareFile", "первый лист не удаётся прочитать"));
            dropped = *std::move(cells);
        }
        const ixion::model_context &model = document.get_model_context();
        const ixion::abs_range_t used = model.get_data_range(0);
        // The used range as far as A1: the rows are named as the spreadsheet shows them.
        int rows = used.valid() ? used.last.row + 1 : 0;
        // Indexes count from zero: a last cell at row 128, column 2 gives 129 rows and 3 columns,
        // even if the data starts further down. An empty sheet gives 0 by 0.
        int columns = used.valid() ? used.last.column + 1 : 0;
        // The collected cells may lie outside the model's used range, so the size is extended to
        // take them in.
        coverCells(dropped, &rows, &columns);
        return tableFromSheet(rows, columns, [&](int row, int column) {
            // A collected cell wins over whatever the model holds at the same place.
            if (const auto own = dropped.constFind({row, column}); own != dropped.cend())
                return *own;
            return modelCell(model, row, column);
        });
    } catch (const std::exception &e) {
        return TareFileResult::failure(
            QCoreApplication::translate("TareFile",
                                        "это не электронная таблица этого типа или она повреждена (%1)")
                .arg(QString::fromLocal8Bit(e.what())));
    } catch (...) {
        // Catches thrown objects not derived from std::exception, which carry no text to show.
        return TareFileResult::failure(QCoreApplication::translate(
            "TareFile", "это не электронная таблица этого типа или она повреждена"));
    }
}

} // namespace orsa
