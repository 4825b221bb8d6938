#include "UMyMsgDlg.h"

#include "ui_UMyMsgDlg.h"

#include "ui/Look.h"
#include "ui/Pictures.h"

#include <QCloseEvent>
#include <QScrollArea>

namespace orsa {

TFMyMsgDlg::TFMyMsgDlg(QWidget *parent) : TBorderlessDialog(parent), ui(std::make_unique<Ui::TFMyMsgDlg>()) {
    ui->setupUi(this);
    setupFrame({ui->PanBorder, ui->PanTitle, ui->LbTitle, ui->ImgFClose, look::messageBackground()});
    ui->LbText->setFont(look::pixelFont(16));
    placeTextInScrollArea();
    connect(ui->BtnCancel, &TMyBCP::clicked, this, &TFMyMsgDlg::BtnCancelClick);
    connect(ui->BtnApply, &TMyBCP::clicked, this, &TFMyMsgDlg::BtnApplyClick);
}

TFMyMsgDlg::~TFMyMsgDlg() = default;

// A text longer than the dialog's place for it (a list of changes, one a line) scrolls there instead
// of being cut off; a short one looks as before, without a scroll bar.
void TFMyMsgDlg::placeTextInScrollArea() {
    auto *area = new QScrollArea(ui->LbText->parentWidget());
    area->setObjectName(QStringLiteral("ScrollText"));
    area->setGeometry(ui->LbText->geometry());
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidgetResizable(true);
    // Tab goes on between the buttons and the close picture, as the keyboard answers expect.
    area->setFocusPolicy(Qt::NoFocus);
    area->viewport()->setAutoFillBackground(false);
    ui->LbText->setAutoFillBackground(false);
    area->setWidget(ui->LbText);
    area->show();
}

int TFMyMsgDlg::ShowMsgDlg(int icon, const QString &title, const QString &text, int flags,
                           const QString &cancelCaption, const QString &applyCaption) {
    // Stored before exec(), because showing the dialog runs FormShow, which reads m_request.
    m_request = {icon, title, text, flags, cancelCaption, applyCaption};
    exec();
    return m_result;
}

void TFMyMsgDlg::showEvent(QShowEvent *event) {
    FormShow();
    TBorderlessDialog::showEvent(event);
}

void TFMyMsgDlg::FormShow() {
    m_result = DlgShown;
    // Both buttons are hidden first, since the dialog can be reused and an earlier request may
    // have shown them; with MsgDlgApply alone, just the apply button comes back.
    ui->BtnCancel->hide();
    ui->BtnApply->hide();
    ui->Image1->setPixmap(pictures::messageIcons().value(m_request.icon));
    ui->LbTitle->setText(m_request.title);
    ui->LbText->setText(m_request.text);
    if (m_request.flags & MsgDlgCancel) {
        ui->BtnCancel->mlbl()->setText(m_request.cancelCaption);
        ui->BtnCancel->show();
    }
    if (m_request.flags & MsgDlgApply) {
        ui->BtnApply->mlbl()->setText(m_request.applyCaption);
        ui->BtnApply->show();
    }
}

void TFMyMsgDlg::BtnCancelClick() {
    finish(DlgCancelled);
}

void TFMyMsgDlg::BtnApplyClick() {
    finish(DlgApplied);
}

void TFMyMsgDlg::closePicturePressed() {
    finish(DlgCancelled);
}

void TFMyMsgDlg::finish(int result) {
    // Set before close(), or closeEvent would find DlgShown and report an applied message as
    // cancelled.
    m_result = result;
    close();
}

void TFMyMsgDlg::closeEvent(QCloseEvent *event) {
    // Closed by the window system rather than by a control of the dialog: a refusal all the same.
    if (m_result == DlgShown)
        m_result = DlgCancelled;
    TBorderlessDialog::closeEvent(event);
}

void TFMyMsgDlg::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        if (isVisible())
            FormShow(); // the request's texts, not the form's, belong on show
    }
    TBorderlessDialog::changeEvent(event);
}

} // namespace orsa
