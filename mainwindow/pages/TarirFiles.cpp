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

// The format the name's extension names, else the one of the filter the user chose; a name without
// an extension gets the filter's, so that the file is imported again by its name.
Outcome TTarirPage::writeExportFile(const QString &path, TareFileFormat &format) const {
    format = tareFileFormat(path) == TareFileFormat::Csv ? TareFileFormat::Csv : TareFileFormat::Xls;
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
    const QString filters = formText(this, "SDTarTblExportFilter");
    QString selected;
    const QString chosen = m_files.save(window(), formText(this, "SDTarTblExportTitle"), filters, &selected);
    // Empty also when the user keeps a file of the name its extension completes. A .txt typed is the
    // text form as well, though the filter offers .csv only.
    const QString path = chosen.isEmpty() || tareFileFormat(chosen) == TareFileFormat::Csv
                             ? chosen
                             : saveNameAsked(chosen, filters, selected);
    if (!path.isEmpty()) {
        TareFileFormat format = TareFileFormat::Xls;
        if (const Outcome written = writeExportFile(path, format); written) {
            // The message names the format really written.
            host().StatMsg(StatSuccess, msg(format == TareFileFormat::Csv ? msg_mfsc_tartbl_exportok_csv
                                                                          : msg_mfsc_tartbl_exportok));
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
    const QString path = m_files.open(window(), formText(this, "ODTarTblImportTitle"),
                                      formText(this, "ODTarTblImportFilter"), nullptr);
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
