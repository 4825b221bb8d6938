/*
 * Builds the preview dialog for a printed document and lets the user save that document as a PDF
 * from a button in its toolbar. Creating the dialog prepares its printer's page, ties the
 * document's paint function to the preview's paint requests and adds the button; showing it runs
 * the created dialog modally and then deletes it. The callbacks keep their own copies of what they
 * need, so the caller's document need not outlive the dialog.
 */
#include "ReportPreview.h"

#include "PrintedPage.h"
#include "catalog/uresstr.h"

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

void savePdf(QWidget *parent, const PrintedDocument &document) {
    QString path =
        QFileDialog::getSaveFileName(parent, document.title, document.pdfName, QStringLiteral("PDF (*.pdf)"));
    if (path.isEmpty())
        return;
    // "tare" becomes "tare.pdf", while "tare.PDF" stays as typed.
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    if (const Outcome saved = document.savePdf(path); !saved)
        QMessageBox::warning(parent, document.title,
                             msg(msg_mfsc_log_save_err) + QStringLiteral(": ") + saved.error);
}

// The toolbar is looked up among the dialog's children; if none is found, the preview opens
// without the PDF button.
void addPdfButton(QPrintPreviewDialog *dialog, const PrintedDocument &document) {
    QToolBar *toolBar = dialog->findChild<QToolBar *>();
    if (!toolBar)
        return;
    QAction *action =
        toolBar->addAction(dialog->style()->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("PDF"));
    action->setObjectName(QStringLiteral("savePdfAction"));
    QObject::connect(action, &QAction::triggered, dialog, [dialog, document] { savePdf(dialog, document); });
}

} // namespace

QPrintPreviewDialog *createReportPreview(const PrintedDocument &document, QWidget *parent) {
    auto *dialog = new QPrintPreviewDialog(parent);
    dialog->setWindowTitle(document.title);
    preparePrintedPage(dialog->printer());
    QObject::connect(dialog, &QPrintPreviewDialog::paintRequested, dialog,
                     [paint = document.paint](QPrinter *printer) { paint(printer); });
    if (auto *view = dialog->findChild<QPrintPreviewWidget *>())
        view->setZoomMode(QPrintPreviewWidget::FitToWidth);
    addPdfButton(dialog, document);
    dialog->resize(kPreviewWidth, kPreviewHeight);
    return dialog;
}

void showReportPreview(const PrintedDocument &document, QWidget *parent) {
    // Deleted on return despite having a parent, which would otherwise keep each closed preview
    // until its own end.
    std::unique_ptr<QPrintPreviewDialog> dialog(createReportPreview(document, parent));
    dialog->exec();
}

} // namespace orsa
