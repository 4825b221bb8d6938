#pragma once

// Page 4 "Сервис": password change and reset, firmware update, factory reset, restart and the
// analog output; sensor profiles and the sensor passport. The page is also the password and firmware
// dialogs' way to the main window.

#include "dialogs/ServiceHost.h"
#include "mainwindow/Page.h"
#include "mainwindow/pages/TareFileChooser.h"

#include <functional>
#include <memory>

namespace Ui {
class TServicePage;
}

namespace orsa {

class THistoryWindow;
struct PrintedDocument;
struct SensorProfile;
struct SensorSetup;

class TServicePage : public TPage, public IServiceHost {
    Q_OBJECT

public:
    // Shows a printed document (the passport) in the print preview.
    using DocumentViewer = std::function<void(QWidget *parent, const PrintedDocument &document)>;

    explicit TServicePage(IPageHost &host, QWidget *parent = nullptr);
    ~TServicePage() override;

    void Relabel() override;
    IServiceHost *serviceHost() override { return this; }

    // IServiceHost
    void StatMsg(int kind, const QString &text) override;
    QString SettingsPassword() const override;
    void SetSettingsPassword(const QString &text) override;
    void ReturnToGeneralPage() override;

    // Replace the system's file dialogs and the print preview (tests), of the service history
    // window too.
    void setFileChooser(TareFileChooser chooser);
    void setDocumentViewer(DocumentViewer viewer);
    // The service history window; nullptr where the program keeps no history.
    THistoryWindow *historyWindow() const { return m_history; }

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void MBtnPwdChangeClick();
    void MBtnResetPwdClick();
    void MBtnFwUpdClick();
    void MBtnDefaultClick();
    void MBtnRestartDUTClick();
    void MBtnDAC_SaveClick();
    void MBtnProfileSaveClick();
    void MBtnProfileApplyClick();
    void MBtnPassportClick();
    void MBtnHistoryClick();

    void setUpDacFields();
    // The profile and passport panels sit below the last specified panel that is shown.
    void placeDocumentPanels();
    // The start of a multi-transfer action: false (reported) without a sensor or during a transfer.
    bool beginTransfer();
    void endTransfer();
    // Asks before an apply; true when the user agreed.
    bool confirmApply(const SensorProfile &profile, const SensorSetup &setup);
    void applyProfile(const SensorProfile &profile, const SensorSetup &setup);
    // Shows a password dialog when a sensor is selected.
    void showWhenConnected(QWidget *dialog);

    std::unique_ptr<Ui::TServicePage> ui;
    TareFileChooser m_chooseFile = TareFileChooser::system();
    DocumentViewer m_showDocument;
    int m_formMinimumHeight = 0;
    THistoryWindow *m_history = nullptr;
};

} // namespace orsa
