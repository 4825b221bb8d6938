#pragma once

// The windows besides the main one, created once at start in this order and kept until exit.

namespace orsa {

class TFLogs;
class TFAbout;
class TFMyMsgDlg;

struct AppDialogs {
    TFLogs *FLogs = nullptr;         // port log, shown modeless
    TFAbout *FAbout = nullptr;       // about box
    TFMyMsgDlg *FMyMsgDlg = nullptr; // confirmation and message dialog
    // The search dialog, the password change, the master reset, the firmware update and the manual
    // calibration dialog join here, in that order, as they are built.
};

} // namespace orsa
