/*
 * Bundles the report's title, paint function and PDF function with a table and hands them to the
 * shared report preview, which is either returned to the caller or shown at once.
 */
#include "TarePreview.h"

#include "TareReport.h"
#include "catalog/uresstr.h"
#include "print/ReportPreview.h"

#include <QPrintPreviewDialog>

namespace orsa {

namespace {

// The document renders its own copy of the table.
PrintedDocument tareDocument(const TareTable &table) {
    // Both lambdas capture the table by value, so they may run after the caller's table is gone.
    return {msg(msg_mfsc_tar_table),
            [table](QPagedPaintDevice *device) { return paintTareReport(device, table); },
            [table](const QString &path) { return saveTareReportPdf(path, table); }, QString()};
}

} // namespace

QPrintPreviewDialog *createTarePrintPreview(const TareTable &table, QWidget *parent) {
    return createReportPreview(tareDocument(table), parent);
}

void showTarePrintPreview(const TareTable &table, QWidget *parent) {
    showReportPreview(tareDocument(table), parent);
}

} // namespace orsa
