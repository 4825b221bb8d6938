#pragma once

// The main window as the parent and owner of the dialogs a page opens.

#include "AppDialogs.h"

class QWidget;

namespace orsa {

class IMsgDlg;

class IDialogHost {
public:
    virtual ~IDialogHost() = default;

    virtual QWidget *MainWidget() = 0;
    virtual IMsgDlg &MsgDlg() = 0;
    virtual const AppDialogs &Dialogs() const = 0;
};

} // namespace orsa
