/*
 * Builds the print preview of a tare table and adds a button that saves the table as PDF. The
 * printer is prepared first, then the pages are painted whenever the dialog emits paintRequested.
 * Both handlers hold their own table, so the caller's may go away while the dialog lives.
 */
#include "TarePreview.h"

#include "TareReport.h"
#include "ui/uresstr.h"

#include <QAction>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QStyle>
#include <QToolBar>

#include <memory>

namespace orsa {

namespace {

constexpr int kPreviewWidth = 1200;
constexpr int kPreviewHeight = 800;

void savePdf(QWidget *parent, const TareTable &table) {
    QString path = QFileDialog::getSaveFileName(parent, msg(msg_mfsc_tar_table), QString(),
                                                QStringLiteral("PDF (*.pdf)"));
    if (path.isEmpty())
        return;
    // The comparison ignores case: "a.PDF" stays as it is, "a" becomes "a.pdf".
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    if (!saveTareReportPdf(path, table))
        QMessageBox::warning(parent, msg(msg_mfsc_tar_table),
                             msg(msg_mfsc_log_save_err) + QStringLiteral(": ") + path);
}

void addPdfButton(QPrintPreviewDialog *dialog, const TareTable &table) {
    // QPrintPreviewDialog has no public accessor for its tool bar, so it is searched for among the
    // children; if none is found, the preview simply has no PDF button.
    QToolBar *toolBar = dialog->findChild<QToolBar *>();
    if (!toolBar)
        return;
    QAction *action =
        toolBar->addAction(dialog->style()->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("PDF"));
    action->setObjectName(QStringLiteral("savePdfAction"));
    // The dialog is also the context object, so the connection ends with it and the captured
    // pointer is not used afterwards.
    QObject::connect(action, &QAction::triggered, dialog, [dialog, table] { savePdf(dialog, table); });
}

} // namespace

QPrintPreviewDialog *createTarePrintPreview(const TareTable &table, QWidget *parent) {
    auto *dialog = new QPrintPreviewDialog(parent);
    dialog->setWindowTitle(msg(msg_mfsc_tar_table));
    prepareTareReportDevice(dialog->printer());
    QObject::connect(dialog, &QPrintPreviewDialog::paintRequested, dialog,
                     [table](QPrinter *printer) { paintTareReport(printer, table); });
    if (auto *view = dialog->findChild<QPrintPreviewWidget *>())
        view->setZoomMode(QPrintPreviewWidget::FitToWidth);
    addPdfButton(dialog, table);
    dialog->resize(kPreviewWidth, kPreviewHeight);
    return dialog;
}

void showTarePrintPreview(const TareTable &table, QWidget *parent) {
    // Deleted on return even when it has a parent; otherwise closed previews would pile up until
    // the parent is destroyed.
    std::unique_ptr<QPrintPreviewDialog> dialog(createTarePrintPreview(table, parent));
    dialog->exec();
}

} // namespace orsa
