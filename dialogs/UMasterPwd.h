#pragma once

// The master reset dialog: sends the master password the user typed to the sensor, which alone
// decides whether it is right; on success the sensor's user password is back at the factory value,
// and so is the General page's settings-password field.

#include "BorderlessDialog.h"

#include <memory>

namespace Ui {
class TFMasterPwd;
}

namespace orsa {

class LinkTurn;
class IServiceHost;
class TDUT;

class TFMasterPwd : public TBorderlessDialog {
    Q_OBJECT

public:
    // dut: the main sensor object; host: the main window's status line and password field.
    TFMasterPwd(TDUT &dut, IServiceHost &host, QWidget *parent = nullptr);
    ~TFMasterPwd() override;

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void FormShow();
    void ChBPwdHideClick();
    void EdMasterPwdKeyPress();
    void MBtnChangeClick();
    void MBtnCancelClick();

    void relabel();
    void refuse(const QString &text);

    std::unique_ptr<Ui::TFMasterPwd> ui;
    TDUT &m_dut;
    // Clicks that talk to the sensor wait for a free link.
    LinkTurn *m_turn;
    IServiceHost &m_host;
};

} // namespace orsa
