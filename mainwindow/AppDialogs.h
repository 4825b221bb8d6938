#pragma once

// The windows besides the main one, created once at start in this order and kept until exit.

namespace orsa {

class TFLogs;
class TFAbout;
class TFMyMsgDlg;
class TFDevSel;
class TFCalibFreqChange;

struct AppDialogs {
    TFLogs *FLogs = nullptr;         // port log, shown modeless
    TFAbout *FAbout = nullptr;       // about box
    TFMyMsgDlg *FMyMsgDlg = nullptr; // confirmation and message dialog
    TFDevSel *FDevSel = nullptr;                   // device search
    // The password change, the master reset and the firmware update join here, in that order.
    TFCalibFreqChange *FCalibFreqChange = nullptr; // manual calibration
};

} // namespace orsa
