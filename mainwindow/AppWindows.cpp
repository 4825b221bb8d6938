#include "AppWindows.h"

#include "ConfigOverrides.h"
#include "UMain.h"
#include "dialogs/MakerInfo.h"
#include "dialogs/UAbout.h"
#include "dialogs/ULogs.h"
#include "dialogs/UMyMsgDlg.h"

namespace orsa {

std::unique_ptr<TFMain> CreateAppWindows(TDUT &dut, const AppOptions &options, const QString &iniPath) {
    MakerInfo maker = MakerInfo::defaults();
    maker.webAddress = MakerWebAddress(maker.webAddress, iniPath);

    auto FMain = std::make_unique<TFMain>(dut, options);
    FMain->SetMakerWebAddress(maker.webAddress);
    AppDialogs dialogs;
    dialogs.FLogs = new TFLogs(FMain.get());
    dialogs.FAbout = new TFAbout(maker, FMain.get());
    dialogs.FMyMsgDlg = new TFMyMsgDlg(FMain.get());
    // Next, in this order: the search dialog (preselecting options.preselectedPort()), the password
    // change, the master reset, the firmware update and the manual calibration dialog.
    FMain->SetDialogs(dialogs);
    return FMain;
}

} // namespace orsa
