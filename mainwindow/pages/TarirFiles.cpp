// The tare page's files: export, import and the printed table.

#include "TarirPage.h"

#include "catalog/uresstr.h"
#include "mainwindow/PageHost.h"
#include "mainwindow/logic/DeferredActions.h"
#include "protocol/TDUT.h"
#include "tare/TareFile.h"
#include "tare/model/TareTableModel.h"

namespace orsa {

namespace {

// Texts of the two file dialogs, kept in the form so that a language switch translates them.
QString formText(const QObject *page, const char *name) {
    return page->property(name).toString();
}

} // namespace

// A name ending in .csv or .txt gets the text form; any other name gets the workbook, as chosen and
// without an extension added.
Outcome TTarirPage::writeExportFile(const QString &path) const {
    const TareFileFormat format =
        tareFileFormat(path) == TareFileFormat::Csv ? TareFileFormat::Csv : TareFileFormat::Xls;
    return writeTareFileAs(path, format, Table());
}

void TTarirPage::MBtnTarirExportClick(QObject *) {
    if (!host().BeginHandler(ActTarirExport))
        return;
    if (!hasEnoughRowsForExport(Table())) {
        host().StatMsg(StatError, msg(kTareTooFewRowsMsg));
        host().SetPollEnabled(true);
        return;
    }
    const QString path =
        m_files.save(window(), formText(this, "SDTarTblExportTitle"), formText(this, "SDTarTblExportFilter"));
    if (!path.isEmpty()) {
        if (const Outcome written = writeExportFile(path); written) {
            host().StatMsg(StatSuccess, msg(msg_mfsc_tartbl_exportok));
        } else {
            // A number the file cannot carry is shown where it is.
            if (const CellMark big = tareTooLargeCell(Table()); big.isSet())
                markCell(big, true);
            host().StatMsg(StatError, written.error);
        }
    }
    host().SetPollEnabled(true);
}

// A file is taken whole or not at all: one that cannot be read as a table leaves the grid as it was.
void TTarirPage::MBtnTarirImportClick(QObject *) {
    if (!host().BeginHandler(ActTarirImport))
        return;
    const QString path =
        m_files.open(window(), formText(this, "ODTarTblImportTitle"), formText(this, "ODTarTblImportFilter"));
    if (!path.isEmpty()) {
        const TareFileResult result = readTareFile(path);
        if (result.ok) {
            m_model->setTable(result.table);
            host().StatMsg(StatSuccess, msg(msg_mfsc_tartbl_importok));
        } else {
            host().StatMsg(StatError, result.error);
        }
    }
    host().SetPollEnabled(true);
}

void TTarirPage::MBtnTarirTblPrintClick(QObject *) {
    if (m_preview)
        m_preview(Table(), window());
}

} // namespace orsa
