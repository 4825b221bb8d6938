#pragma once

// The main window as its pages see it: the status line, the menu and the notebook, the polling
// flags and the sequencer, the sensor objects and the dialogs. Each role is an interface of its own,
// so that code which needs one role depends on that one only. Pages include this header (or a
// role's) and never the window's own.

#include "DialogHost.h"
#include "HistoryHost.h"
#include "NotebookHost.h"
#include "ProgressHost.h"
#include "SensorHost.h"
#include "SequencerHost.h"
#include "WindowHistoryAccess.h"

namespace orsa {

class IPageHost : public IProgressHost,
                  public INotebookHost,
                  public ISequencerHost,
                  public ISensorHost,
                  public IDialogHost,
                  public IHistoryHost {
public:
    ~IPageHost() override = default;
};

} // namespace orsa
