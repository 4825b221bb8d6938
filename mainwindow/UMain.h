#pragma once

// The main window: a borderless frame moved by its title bar and resized by its border grip, the
// left-hand menu and the notebook of pages it drives, the status line with the progress bar and
// the TX/RX lamps, the polling timer and the deferred-action sequencer. It serves the sensor
// objects as their host and the pages as their window.

#include "PageHost.h"
#include "StatusLine.h"
#include "mainwindow/logic/ActionSequencer.h"
#include "mainwindow/logic/AppOptions.h"
#include "mainwindow/logic/DeferredActions.h"
#include "mainwindow/logic/LampTiming.h"
#include "mainwindow/logic/StatusHold.h"
#include "protocol/SensorLink.h"
#include "protocol/TDUT.h"
#include "settings/FormSettings.h"

#include <QElapsedTimer>
#include <QUrl>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QTimer;

namespace Ui {
class TFMain;
}

namespace orsa {

class TBorderResize;
class TMyBCP;
class TWindowDrag;

class TFMain : public QWidget, public IDutHost, public IPageHost {
    Q_OBJECT

public:
    using UrlOpener = std::function<void(const QUrl &)>;

    // `dut` is the main sensor object; the window becomes its host. Geometry and language come from
    // "Form.ini" in the working directory.
    TFMain(TDUT &dut, const AppOptions &options, QWidget *parent = nullptr);
    ~TFMain() override;

    // The windows created after this one; the confirmation dialog also serves MsgDlg().
    void SetDialogs(const AppDialogs &dialogs);
    // Replaces the confirmation dialog the pages use (tests put a stand-in here).
    void SetMsgDlg(IMsgDlg *dialog) { m_msgDlg = dialog; }
    void SetMakerWebAddress(const QUrl &address) { m_makerWebAddress = address; }
    void SetUrlOpener(UrlOpener opener) { m_openUrl = std::move(opener); }
    // The desktop's interface languages, most preferred first (QLocale::uiLanguages): the language
    // of a start without a stored "Lang" (StartLang). Until set, such a start is in Russian.
    void SetDesktopLanguages(const QStringList &languages) { m_desktopLanguages = languages; }
    // The "Lang" value written to "Form.ini" on close, as the language switch recorded its choice.
    QString StoredLang() const { return m_form.lang; }
    // The folder the language switch takes its catalogues from; empty (the default) searches the
    // usual places beside the program and in the data folder.
    void SetLangFolder(const QString &folder) { m_langFolder = folder; }
    int NextAct() const { return m_seq.NextAct(); }
    uint8_t StatusHoldCount() const { return m_hold.count(); }

    // IDutHost and IPageHost: see there.
    void StatMsg(int kind, const QString &text) override;
    QString SettingsPassword() const override;
    void MarkPasswordRefused() override;
    SettingsEdit CurrentSettings() const override;

    void ProgressSetRange(int minimum, int maximum) override;
    void ProgressSetValue(int value) override;
    void ProgressAdvance(int step = 1) override;
    void ProgressHide() override;

    void MenuSelect(PageId page) override;
    void ShowPage(PageId page) override;
    PageId CurrentPage() const override { return m_curPage; }
    TPage *Page(PageId page) const override;
    void RunPageHandler(PageId page) override;
    void ShowSerialNumber(uint32_t serialNumber) override;
    void WatchTitleDrag(QWidget *label) override;

    bool BeginHandler(int action) override;
    void QueueAction(int action) override;
    void RegisterAction(int action, ActionHandler handler) override;
    bool PollEnabled() const override { return m_seq.PollEnabled; }
    void SetPollEnabled(bool enabled) override { m_seq.PollEnabled = enabled; }
    bool TransferBusy() const override { return m_seq.TransferBusy; }
    // The end of a transfer also runs a language switch asked for meanwhile.
    void SetTransferBusy(bool busy) override;
    void TimerExchTimer() override;

    TDUT &Dut() override { return m_dut; }
    TDUT &DutA() override { return m_dutA; }
    TDUT &DutB() override { return m_dutB; }
    void SetSettingsSource(ISettingsSource *source) override { m_settingsSource = source; }
    void SetSettingsPassword(const QString &text) override;
    void SetDataLog(IDataLog *log) override { m_dataLog = log; }
    QWidget *MainWidget() override { return this; }
    IMsgDlg &MsgDlg() override;
    const AppDialogs &Dialogs() const override { return m_dialogs; }
    IWindowHistory *History() override { return m_history.get(); }
    // Installs the service history as the main sensor's change sink for the window's lifetime.
    void SetHistory(std::unique_ptr<IWindowHistory> history);

public slots:
    // The language switch of the title bar: Russian <-> English for every window, remembered in "Lang".
    void LbChangeLangClick();

signals:
    // A language switch has been carried out (whether or not a catalogue was found).
    void languageSwitched();
    // The main window has closed and stored its settings: the program ends.
    void closed();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // A report of a command without reply, with why nothing answered when the link saw it.
    QString withDiagnosis(int kind, const QString &text);
    void applyLook();
    void setUpTitleBar();
    void setUpMenu();
    void setUpMenuShortcuts();
    void createPages();
    void setUpTimers();
    void setUpLamps();
    void restoreGeometry();

    void FormShow();
    void FormClose();
    void applyFirstStartGeometry();
    void darkenLamps();
    void showServiceControls();
    void applyStartLanguage();
    void createLoggedSensors();

    TMyBCP *menuButton(PageId page) const;
    void paintMenuButton(TMyBCP *button, bool selected);
    void syncSequencerTimer();
    void TimerNextActTimer();
    void runAction(int action);
    void restoreStatusAfterHold();

    void TXRXLEDTimerTimer();
    void frameSent();
    void frameReceived();

    void ImgAboutMouseDown();
    void ImgLogoClick();
    void BtnLogsClick();
    void LbChangeLangMouseEnter();
    void LbChangeLangMouseLeave();
    void relabelMenu();

    std::unique_ptr<Ui::TFMain> ui;
    TDUT &m_dut;
    TDUT m_dutA;
    TDUT m_dutB;
    // Held by a transfer of the pages (TransferBusy) for its whole run.
    std::optional<SensorLink::Hold> m_transferHold;
    AppOptions m_options;
    FormSettings m_form;
    AppDialogs m_dialogs;
    IMsgDlg *m_msgDlg = nullptr;
    ISettingsSource *m_settingsSource = nullptr;
    IDataLog *m_dataLog = nullptr;
    QUrl m_makerWebAddress;
    QString m_langFolder;
    QStringList m_desktopLanguages;
    UrlOpener m_openUrl;
    std::unique_ptr<IWindowHistory> m_history;

    std::array<TPage *, PageCount> m_pages{};
    std::array<ActionHandler, ActLast + 1> m_actions{};
    PageId m_curPage = PageGeneral;
    ActionSequencer m_seq;
    StatusHold m_hold;
    std::unique_ptr<TStatusLine> m_status;

    QElapsedTimer m_clock;
    LampTiming m_lamps;
    QTimer *m_timerExch;
    QTimer *m_timerNextAct;
    QTimer *m_txRxLedTimer;

    TWindowDrag *m_drag;
    TBorderResize *m_resize;
    bool m_shown = false;
    // The language label was clicked during a transfer: the switch runs once the transfer ends.
    bool m_langSwitchPending = false;
};

} // namespace orsa
