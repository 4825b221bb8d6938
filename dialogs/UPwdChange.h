#pragma once

// The password change dialog: checks the typed passwords, has the sensor confirm the current one,
// stores the new one in the sensor and in the General page's settings-password field.

#include "PasswordDialog.h"

#include <memory>

namespace Ui {
class TFPwdChange;
}

namespace orsa {

class TFPwdChange : public TPasswordDialog {
    Q_OBJECT

public:
    // dut: the main sensor object; host: the main window's status line and password field.
    TFPwdChange(TDUT &dut, IServiceHost &host, QWidget *parent = nullptr);
    ~TFPwdChange() override;

private:
    void FormShow() override;
    void MBtnChangeClick() override;
    void showHidden(bool hidden) override;
    void retranslate() override;
    void EdCurPwdKeyPress();
    void EdNewPwdKeyPress();
    void EdNewPwdConformKeyPress();

    void relabel();

    std::unique_ptr<Ui::TFPwdChange> ui;
};

} // namespace orsa
