#pragma once

// The master reset dialog: sends the master password the user typed to the sensor, which alone
// decides whether it is right; on success the sensor's user password is back at the factory value,
// and so is the General page's settings-password field.

#include "PasswordDialog.h"

#include <memory>

namespace Ui {
class TFMasterPwd;
}

namespace orsa {

class TFMasterPwd : public TPasswordDialog {
    Q_OBJECT

public:
    // dut: the main sensor object; host: the main window's status line and password field.
    TFMasterPwd(TDUT &dut, IServiceHost &host, QWidget *parent = nullptr);
    ~TFMasterPwd() override;

private:
    void FormShow() override;
    void MBtnChangeClick() override;
    void showHidden(bool hidden) override;
    void retranslate() override;
    void EdMasterPwdKeyPress();

    void relabel();

    std::unique_ptr<Ui::TFMasterPwd> ui;
};

} // namespace orsa
