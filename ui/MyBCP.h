#pragma once

// The program's push button: a coloured panel with a caption label `mlbl` and a picture `mimg`.
// It turns `clfocus` under the pointer or with the focus and `clnormal` otherwise, and reports a
// left click anywhere on it, label and picture included, through `clicked`. It has no keyboard
// activation.

#include "CaptionPanel.h"

namespace orsa {

class TMyBCP : public TCaptionPanel {
    Q_OBJECT

public:
    explicit TMyBCP(QWidget *parent = nullptr);
};

} // namespace orsa
