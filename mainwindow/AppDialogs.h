#pragma once

// The windows besides the main one, created once at start in this order and kept until exit.

namespace orsa {

class TFLogs;
class TFAbout;
class TFMyMsgDlg;
class TFDevSel;
class TFPwdChange;
class TFMasterPwd;
class TFFWUpd;
class TFCalibFreqChange;
class TFEngineer;

struct AppDialogs {
    TFLogs *FLogs = nullptr;                       // port log, shown modeless
    TFAbout *FAbout = nullptr;                     // about box
    TFMyMsgDlg *FMyMsgDlg = nullptr;               // confirmation and message dialog
    TFDevSel *FDevSel = nullptr;                   // device search
    TFPwdChange *FPwdChange = nullptr;             // settings-password change
    TFMasterPwd *FMasterPwd = nullptr;             // password reset with the master password
    TFFWUpd *FFWUpd = nullptr;                     // firmware update
    TFCalibFreqChange *FCalibFreqChange = nullptr; // manual calibration
    TFEngineer *FEngineer = nullptr;               // the engineer's name for the service history
};

} // namespace orsa
