#pragma once

// The confirmation and message dialog as its callers see it, so that page logic can be exercised
// with a stand-in.

#include <QString>

namespace orsa {

// Buttons to show, combined by addition: 2 the cancel button (left), 4 the apply button (right).
enum MsgDlgFlags { MsgDlgNoButton = 0, MsgDlgCancel = 2, MsgDlgApply = 4, MsgDlgBoth = 6 };

// `DlgResult`: 0 while shown, 1 cancelled (cancel button or close picture), 2 applied.
enum MsgDlgResult { DlgShown = 0, DlgCancelled = 1, DlgApplied = 2 };

// Picture of the dialog, by index.
enum MsgDlgIcon {
    MsgIconInformation = 0,
    MsgIconQuestion = 1,
    MsgIconWarning = 2,
    MsgIconSuccess = 3,
    MsgIconError = 4
};

class IMsgDlg {
public:
    virtual ~IMsgDlg() = default;
    // Shows the dialog modally and returns `DlgResult` once it is closed. Callers take 2 as consent
    // and anything else as refusal.
    virtual int ShowMsgDlg(int icon, const QString &title, const QString &text, int flags,
                           const QString &cancelCaption, const QString &applyCaption) = 0;
};

} // namespace orsa
