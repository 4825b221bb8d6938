#pragma once

// A stand-in for the main window's message dialog in the page tests.

#include "dialogs/MsgDlg.h"

#include <QList>
#include <QString>

namespace orsa::testing {

struct DialogCall {
    int icon = -1;
    QString title;
    QString text;
    int flags = -1;
    QString cancelCaption;
    QString applyCaption;
};

// Answers every question as the test says and remembers what was asked.
class FakeMsgDlg : public IMsgDlg {
public:
    int answer = DlgApplied;
    QList<DialogCall> calls;

    int ShowMsgDlg(int icon, const QString &title, const QString &text, int flags,
                   const QString &cancelCaption, const QString &applyCaption) override {
        calls.append({icon, title, text, flags, cancelCaption, applyCaption});
        return answer;
    }
};

} // namespace orsa::testing
