#pragma once

// The program's push button: a coloured panel with a caption label `mlbl` and a picture `mimg`.
// It turns `clfocus` under the pointer or with the focus and `clnormal` otherwise, and reports a
// left click anywhere on it, label and picture included, through `clicked`. The Tab key reaches it
// (a mouse click does not take the focus), and Space on the focused button clicks it; Enter does
// not, so that a stray key never confirms anything.

#include "CaptionPanel.h"

namespace orsa {

class TMyBCP : public TCaptionPanel {
    Q_OBJECT

public:
    explicit TMyBCP(QWidget *parent = nullptr);

protected:
    bool handleKey(const QKeyEvent &event) override;
};

} // namespace orsa
