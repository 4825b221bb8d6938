#include "AppWindows.h"

#include "Page.h"
#include "UMain.h"
#ifdef ORSA_HAVE_HISTORY
#include "WindowHistory.h"
#endif
#include "catalog/uresstr.h"
#include "dialogs/MakerInfo.h"
#include "dialogs/MsgDlg.h"
#include "dialogs/SearchHost.h"
#include "dialogs/UAbout.h"
#include "dialogs/UCalibFreqChange.h"
#include "dialogs/UDevSel.h"
#include "dialogs/UEngineer.h"
#include "dialogs/UFwUpd.h"
#include "dialogs/ULogs.h"
#include "dialogs/UMasterPwd.h"
#include "dialogs/UMyMsgDlg.h"
#include "dialogs/UPwdChange.h"
#include "lang/LanguageSwitch.h"
#include "protocol/SensorLink.h"
#include "serial/URS232.h"
#include "settings/ConfigOverrides.h"
#include "settings/FormSettings.h"
#include "settings/LinkSettings.h"

namespace orsa {

namespace {

// The search dialog reports on the main window's status line and progress bar.
class WindowSearchHost : public QObject, public ISearchHost {
public:
    // Being a child of the window it refers to, the host needs no owner of its own.
    WindowSearchHost(TFMain &window, const QString &preselectedPort)
        : QObject(&window), m_window(window), m_preselectedPort(preselectedPort) {}
    void StatMsg(int kind, const QString &text) override { m_window.StatMsg(kind, text); }
    void ProgressSetRange(int minimum, int maximum) override { m_window.ProgressSetRange(minimum, maximum); }
    void ProgressAdvance(int step) override { m_window.ProgressAdvance(step); }
    void ProgressHide() override { m_window.ProgressHide(); }
    QString PreselectedPort() const override { return m_preselectedPort; }

private:
    TFMain &m_window;
    QString m_preselectedPort;
};

} // namespace

#ifdef ORSA_HAVE_HISTORY
std::unique_ptr<IWindowHistory> OpenWindowHistory(TFMain &window, const QString &iniPath) {
    auto history = std::make_unique<WindowHistory>(iniPath);
    TFMain *owner = &window;
    history->setEngineerAsker([owner, iniPath]() -> std::optional<QString> {
        TFEngineer *dialog = owner->Dialogs().FEngineer;
        if (!dialog)
            return std::nullopt;
        return dialog->AskName(QString());
    });
    // A message, as every other trouble a user must notice: the operation itself has gone on.
    history->setNotice([owner](const QString &text) {
        owner->MsgDlg().ShowMsgDlg(MsgIconWarning, msg(msg_hist_title), text, MsgDlgApply,
                                   msg(msg_mfsc_calibrst_cancel), QStringLiteral("OK"));
    });
    for (const QString &notice : history->openingNotices())
        window.StatMsg(StatError, notice);
    return history;
}
#endif

std::unique_ptr<TFMain> CreateAppWindows(TDUT &dut, const AppOptions &options, const QString &iniPath) {
    MakerInfo maker = MakerInfo::defaults();
    maker.webAddress = MakerWebAddress(maker.webAddress, iniPath);

    auto FMain = std::make_unique<TFMain>(dut, options);
    FMain->SetMakerWebAddress(maker.webAddress);
    AppDialogs dialogs;
    dialogs.FLogs = new TFLogs(dut.link().port().log(), FMain.get());
    dialogs.FAbout = new TFAbout(maker, FMain.get());
    dialogs.FMyMsgDlg = new TFMyMsgDlg(FMain.get());
    const LinkSettings link = LoadLinkSettings(iniPath);
    // The port given on the command line first, else the last one chosen, listed even when the
    // system does not list it (a network address, a link that is gone for now).
    const QString preselected = options.preselectedPort().isEmpty() ? link.port : options.preselectedPort();
    AddExtraPortName(preselected);
    auto *searchHost = new WindowSearchHost(*FMain, preselected);
    dialogs.FDevSel = new TFDevSel(*searchHost, dut, FMain.get());
    dialogs.FDevSel->setFastExchange(link.fast, link.turnaroundMs);
    QObject::connect(dialogs.FDevSel, &TFDevSel::fastExchangeChosen,
                     [iniPath](bool fast) { SaveLinkFast(fast, iniPath); });
    QObject::connect(dialogs.FDevSel, &TFDevSel::portChosen,
                     [iniPath](const QString &port) { SaveLinkPort(port, iniPath); });
    // The service page is the password and firmware dialogs' way back to the window.
    IServiceHost *service = FMain->Page(PageService)->serviceHost();
    dialogs.FPwdChange = new TFPwdChange(dut, *service, FMain.get());
    dialogs.FMasterPwd = new TFMasterPwd(dut, *service, FMain.get());
    dialogs.FFWUpd = new TFFWUpd(dut, *service, *dialogs.FMyMsgDlg, FMain.get());
    dialogs.FCalibFreqChange = new TFCalibFreqChange(dut, FMain.get());
    dialogs.FEngineer = new TFEngineer(FMain.get());
    FMain->SetDialogs(dialogs);
#ifdef ORSA_HAVE_HISTORY
    FMain->SetHistory(OpenWindowHistory(*FMain, iniPath));
#endif
    return FMain;
}

QString ApplyQtStartLanguage(const QString &iniPath, const QStringList &desktopLanguages) {
    const QString lang = StartLang(LoadFormSettings(iniPath).lang, desktopLanguages);
    // English comes with the window's switch to its catalogue.
    if (lang != QLatin1String("EN"))
        switchQtLanguage(QLatin1String(kBuiltInLanguage));
    return lang;
}

} // namespace orsa
