#pragma once

// What the password dialogs share: the main sensor object and the window's service calls, the hide
// box that masks the password fields, refusals marked on their fields and reported, and the change
// button's click run only once the link is free.

#include "BorderlessDialog.h"

#include <initializer_list>

namespace orsa {

class IServiceHost;
class LinkTurn;
class TDUT;
class TMyBCP;
class TMyChBox;

class TPasswordDialog : public TBorderlessDialog {
    Q_OBJECT

public:
    // dut: the main sensor object; host: the main window's status line and password field.
    TPasswordDialog(TDUT &dut, IServiceHost &host, QWidget *parent = nullptr);

protected:
    TDUT &dut() const { return m_dut; }
    IServiceHost &host() const { return m_host; }

    // Wires the form's controls: the hide box masks or shows the fields, whether clicked or toggled
    // by Space or Enter; the change button's click waits for a free link; cancel closes.
    void connectControls(TMyChBox *hideBox, TMyBCP *change, TMyBCP *cancel);
    // Marks the fields refused and reports the text as an error.
    void refuse(std::initializer_list<QWidget *> fields, const QString &text);

    // The dialog's state when it is opened (not when the window system shows it again).
    virtual void FormShow() = 0;
    virtual void MBtnChangeClick() = 0;
    virtual void showHidden(bool hidden) = 0;
    // The form's texts in the current language.
    virtual void retranslate() = 0;

    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void ChBPwdHideClick(const TMyChBox *hideBox);
    void MBtnCancelClick();

    TDUT &m_dut;
    IServiceHost &m_host;
    // Clicks that talk to the sensor wait for a free link.
    LinkTurn *m_turn;
};

} // namespace orsa
