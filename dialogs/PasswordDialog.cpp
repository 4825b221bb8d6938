#include "PasswordDialog.h"

#include "ServiceHost.h"
#include "dialogs/logic/LinkTurn.h"
#include "protocol/TDUT.h"
#include "ui/ErrorMark.h"
#include "ui/MyBCP.h"
#include "ui/MyChBox.h"

#include <QShowEvent>

namespace orsa {

TPasswordDialog::TPasswordDialog(TDUT &dut, IServiceHost &host, QWidget *parent)
    : TBorderlessDialog(parent), m_dut(dut), m_host(host), m_turn(new LinkTurn(dut.link(), this)) {}

void TPasswordDialog::connectControls(TMyChBox *hideBox, TMyBCP *change, TMyBCP *cancel) {
    connect(hideBox, &TMyChBox::clicked, this, [this, hideBox] { ChBPwdHideClick(hideBox); });
    // Space or Enter toggles the box without a click: the fields follow the box all the same.
    connect(hideBox, &TMyChBox::changedByUser, this, [this, hideBox] { showHidden(hideBox->checked()); });
    connect(change, &TMyBCP::clicked, this, [this] { m_turn->run([this] { MBtnChangeClick(); }); });
    connect(cancel, &TMyBCP::clicked, this, &TPasswordDialog::MBtnCancelClick);
}

// Runs before the box changes its state: an unchecked box is about to be checked.
void TPasswordDialog::ChBPwdHideClick(const TMyChBox *hideBox) {
    showHidden(!hideBox->checked());
}

void TPasswordDialog::MBtnCancelClick() {
    close();
}

void TPasswordDialog::refuse(std::initializer_list<QWidget *> fields, const QString &text) {
    for (QWidget *field : fields)
        markRefused(field);
    m_host.StatMsg(StatError, text);
}

void TPasswordDialog::showEvent(QShowEvent *event) {
    if (!event->spontaneous())
        FormShow();
    TBorderlessDialog::showEvent(event);
}

void TPasswordDialog::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    TBorderlessDialog::changeEvent(event);
}

} // namespace orsa
