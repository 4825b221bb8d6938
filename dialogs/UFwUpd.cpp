#include "UFwUpd.h"

#include "ui_UFwUpd.h"

#include "MsgDlg.h"
#include "ServiceHost.h"
#include "catalog/uresstr.h"
#include "dialogs/logic/FileFilter.h"
#include "dialogs/logic/FirmwareTexts.h"
#include "dialogs/logic/LinkTurn.h"
#include "protocol/FirmwareFileRead.h"
#include "protocol/FirmwareUpdate.h"
#include "protocol/TDUT.h"
#include "prototext/ProtocolTexts.h"
#include "ui/Look.h"
#include "ui/Pictures.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMouseEvent>

namespace orsa {

namespace {

const QString kProgressBarLook = QStringLiteral("QProgressBar { border: 1px solid rgb(160,160,160); "
                                                "background: white; }"
                                                "QProgressBar::chunk { background: rgb(206,0,0); }");
// The only button of the dialog's messages; a fixed text, not a catalogue entry.
const QString kOkCaption = QStringLiteral("Ok");

// The empty caption and folder leave both to Qt's defaults; cancelling gives a null string, which
// isEmpty() also catches.
QString chooseWithSystemDialog(QWidget *parent, const QString &filter) {
    return QFileDialog::getOpenFileName(parent, QString(), QString(), filter);
}

} // namespace

TFFWUpd::TFFWUpd(TDUT &dut, IServiceHost &host, IMsgDlg &msgDlg, QWidget *parent)
    : TBorderlessDialog(parent), ui(std::make_unique<Ui::TFFWUpd>()), m_dut(dut),
      m_turn(new LinkTurn(dut.link(), this)), m_host(host), m_msgDlg(msgDlg),
      m_chooseFile(chooseWithSystemDialog) {
    ui->setupUi(this);
    setupFrame({ui->PanBorder, ui->PanTitle, ui->LbTitle, ui->ImgFClose, look::dialogBackground()});
    ui->MBtnOpenFile->setPicture(pictures::folderPicture());
    ui->BGRAFlashProgressBar1->setStyleSheet(kProgressBarLook);
    connect(ui->MBtnOpenFile, &TMyBCP::clicked, this, &TFFWUpd::MBtnOpenFileClick);
    connect(ui->MBtnFwUpd, &TMyBCP::clicked, this, [this] { m_turn->run([this] { MBtnFwUpdClick(); }); });
    connect(ui->MBtnCancel, &TMyBCP::clicked, this, &TFFWUpd::MBtnCancelClick);
    // Update stays disabled until a file is loaded; a click on it then would do nothing at all,
    // so the dialog watches for it and tells the user what is missing.
    ui->MBtnFwUpd->installEventFilter(this);
    relabel();
}

TFFWUpd::~TFFWUpd() = default;

void TFFWUpd::showEvent(QShowEvent *event) {
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. A reset at that point would drop the loaded image and clear m_updating during a
    // transfer.
    if (!event->spontaneous())
        FormShow();
    TBorderlessDialog::showEvent(event);
}

void TFFWUpd::closeEvent(QCloseEvent *event) {
    if (m_updating) {
        event->ignore(); // a transfer cut short leaves the sensor without firmware
        return;
    }
    TBorderlessDialog::closeEvent(event);
}

void TFFWUpd::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        relabel();
    }
    TBorderlessDialog::changeEvent(event);
}

bool TFFWUpd::eventFilter(QObject *watched, QEvent *event) {
    if (watched == ui->MBtnFwUpd && event->type() == QEvent::MouseButtonRelease && !m_updating &&
        !ui->MBtnFwUpd->isEnabled() && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton &&
        ui->MBtnFwUpd->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint())) {
        showMessage(MsgIconInformation, msg(msg_ffwupd_choose_file));
        return true;
    }
    return TBorderlessDialog::eventFilter(watched, event);
}

void TFFWUpd::closePicturePressed() {
    if (!m_updating)
        close();
}

void TFFWUpd::relabel() {
    ui->MBtnCancel->setCaption(msg(msg_ffwupd_cancel));
    ui->MBtnFwUpd->setCaption(msg(msg_ffwupd_update));
}

void TFFWUpd::FormShow() {
    ui->EdFwFilePath->clear();
    ui->MBtnFwUpd->setEnabled(false);
    ui->MBtnCancel->setEnabled(true);
    m_image.dataBlocks = 0; // the blocks themselves stay until another file is loaded
    ui->BGRAFlashProgressBar1->hide();
    ui->LbText->clear();
    m_updating = false;
}

void TFFWUpd::MBtnOpenFileClick() {
    // setUpdating leaves this button enabled, so this check is what keeps m_image from being
    // replaced while UpdateFirmware works on it.
    if (m_updating)
        return;
    const QString path = m_chooseFile(this, QtFileFilter(msg(msg_ffwupd_open_file)));
    if (path.isEmpty())
        return;
    // Disabled before the read, so that a file that fails to load does not leave the button
    // enabled from the previous one.
    ui->MBtnFwUpd->setEnabled(false);
    ui->EdFwFilePath->setText(path);
    loadFile(path);
}

void TFFWUpd::loadFile(const QString &path) {
    Loaded<FirmwareImage> read = ReadFirmwareFile(path, QFileInfo(path).fileName());
    if (!read) {
        m_image = FirmwareImage{};
        showMessage(MsgIconError, read.error);
        return;
    }
    m_image = std::move(read.value);
    ui->LbText->setText(FirmwareLoadedText(m_image));
    ui->MBtnFwUpd->setEnabled(true);
}

void TFFWUpd::MBtnFwUpdClick() {
    // A file of 64 blocks loads, but its 63 data blocks are too few for the bootloader.
    if (m_updating || m_image.dataBlocks < kFirmwareMinDataBlocks)
        return;
    setUpdating(true);
    const FirmwareUpdateOutcome outcome = UpdateFirmware(
        m_dut, m_image, [this](int done, int total) { showProgress(done, total); },
        [this](int total) { showProgressBar(total); });
    if (outcome.result == FirmwareUpdateResult::Done)
        updateSucceeded();
    else
        updateFailed(FirmwareFailureText(outcome));
}

void TFFWUpd::showProgressBar(int total) {
    QProgressBar *bar = ui->BGRAFlashProgressBar1;
    bar->setRange(0, total);
    bar->setValue(0);
    bar->show();
    QCoreApplication::processEvents();
}

// The bar moves one step per call and takes nothing from done, so showProgressBar must have set
// the range and the zero first; with a total of 100 it is full after 100 calls.
void TFFWUpd::showProgress(int done, int total) {
    ui->BGRAFlashProgressBar1->setValue(ui->BGRAFlashProgressBar1->value() + 1);
    ui->LbText->setText(FirmwareProgressText(done, total));
    QCoreApplication::processEvents();
}

void TFFWUpd::updateSucceeded() {
    ui->LbText->setText(msg(msg_ffwupd_fw_ok));
    ui->MBtnFwUpd->setEnabled(false);
    showMessage(MsgIconSuccess, msg(msg_ffwupd_fw_ok1));
    // The flag stays set while the message is open, but must be cleared before close(), because
    // closeEvent ignores the request as long as it is set.
    m_updating = false;
    m_host.ReturnToGeneralPage();
    close();
}

// The buttons come back after the message is dismissed; m_image is kept, so the same file can be
// sent again without loading it anew.
void TFFWUpd::updateFailed(const QString &text) {
    showMessage(MsgIconError, text);
    setUpdating(false);
}

void TFFWUpd::setUpdating(bool updating) {
    m_updating = updating;
    ui->MBtnFwUpd->setEnabled(!updating);
    ui->MBtnCancel->setEnabled(!updating);
}

void TFFWUpd::showMessage(int icon, const QString &text) {
    m_msgDlg.ShowMsgDlg(icon, msg(msg_ffwupd_fwupdate), text, MsgDlgApply, QString(), kOkCaption);
}

void TFFWUpd::MBtnCancelClick() {
    if (!m_updating)
        close();
}

} // namespace orsa
