#pragma once

// Page 4 "Сервис": password change and reset, firmware update, factory reset, restart and the
// analog output. The page is also the password and firmware dialogs' way to the main window.

#include "dialogs/ServiceHost.h"
#include "mainwindow/Page.h"

#include <memory>

namespace Ui {
class TServicePage;
}

namespace orsa {

class TServicePage : public TPage, public IServiceHost {
    Q_OBJECT

public:
    explicit TServicePage(TPageHost &host, QWidget *parent = nullptr);
    ~TServicePage() override;

    void Relabel() override;

    // IServiceHost
    void statMsg(int kind, const QString &text) override;
    QString settingsPassword() const override;
    void setSettingsPassword(const QString &text) override;
    void returnToGeneralPage() override;

protected:
    void changeEvent(QEvent *event) override;

private:
    void MBtnPwdChangeClick();
    void MBtnResetPwdClick();
    void MBtnFwUpdClick();
    void MBtnDefaultClick();
    void MBtnRestartDUTClick();
    void MBtnDAC_SaveClick();

    void setUpDacFields();
    // Shows a password dialog when a sensor is selected.
    void showWhenConnected(QWidget *dialog);

    std::unique_ptr<Ui::TServicePage> ui;
};

} // namespace orsa
