#pragma once

// The password change dialog: checks the typed passwords, has the sensor confirm the current one,
// stores the new one in the sensor and in the General page's settings-password field.

#include "BorderlessDialog.h"

#include <memory>

namespace Ui {
class TFPwdChange;
}

namespace orsa {

class LinkTurn;
class IServiceHost;
class TDUT;

class TFPwdChange : public TBorderlessDialog {
    Q_OBJECT

public:
    // dut: the main sensor object; host: the main window's status line and password field.
    TFPwdChange(TDUT &dut, IServiceHost &host, QWidget *parent = nullptr);
    ~TFPwdChange() override;

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void FormShow();
    void ChBPwdHideClick();
    void EdCurPwdKeyPress();
    void EdNewPwdKeyPress();
    void EdNewPwdConformKeyPress();
    void MBtnChangeClick();
    void MBtnCancelClick();

    void relabel();
    void showHidden(bool hidden);
    void refuse(std::initializer_list<QWidget *> fields, const QString &text);

    std::unique_ptr<Ui::TFPwdChange> ui;
    TDUT &m_dut;
    // Clicks that talk to the sensor wait for a free link.
    LinkTurn *m_turn;
    IServiceHost &m_host;
};

} // namespace orsa
