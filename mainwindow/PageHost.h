#pragma once

// The main window as its pages see it: the status line, the menu and the notebook, the polling
// flags and the sequencer, the sensor objects and the dialogs. Pages include this header and never
// the window's own.

#include "AppDialogs.h"
#include "mainwindow/logic/MenuTable.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class QObject;
class QWidget;

namespace orsa {

class IDataLog;
class IMsgDlg;
class ISettingsSource;
class TDUT;
class TPage;
class HistoryStore;
class IChangeSink;

// A deferred action's handler; `sender` is the control clicked, or the main window when the
// sequencer runs the action.
using ActionHandler = std::function<void(QObject *sender)>;

// The service history as the pages use it (mainwindow/WindowHistory.h): the window records into it
// through the main sensor's change sink and reads it in the history window.
class IWindowHistory {
public:
    virtual ~IWindowHistory() = default;
    // The sensor was selected and identified: the day's first look at its serial number records a
    // snapshot of its settings and table, so that what is changed next has its "before".
    virtual void SensorIdentified(TDUT &sensor) = 0;
    // The installation the passport fields name, recorded with the entries made from now on.
    virtual void SetInstallation(const QString &vehicle, const QString &tank) = 0;
    // Where the main sensor's commands send their records.
    virtual IChangeSink &Sink() = 0;
    // The history to read; null when it could not be opened.
    virtual std::shared_ptr<HistoryStore> Store() const = 0;
};

class IPageHost {
public:
    virtual ~IPageHost() = default;

    // --- status line ---
    // The one status report: 0 success, 1 error (held for three polling ticks), 2 information; any
    // other kind changes only the text. Repaints at once, also in the middle of an exchange.
    virtual void StatMsg(int kind, const QString &text) = 0;
    // The progress bar of long operations: shown at `minimum` by ProgressSetRange, hidden again by
    // ProgressHide.
    virtual void ProgressSetRange(int minimum, int maximum) = 0;
    virtual void ProgressSetValue(int value) = 0;
    virtual void ProgressAdvance(int step = 1) = 0;
    virtual void ProgressHide() = 0;

    // --- menu and notebook ---
    // Highlights the page's menu button and makes it the current one; does not switch the page.
    virtual void MenuSelect(PageId page) = 0;
    // The common first step of a page handler after its prologue: MenuSelect, the notebook page,
    // the page's status text with the information kind, pending messages processed.
    virtual void ShowPage(PageId page) = 0;
    // `CurMenuBtn`: the page whose menu button is selected.
    virtual PageId CurrentPage() const = 0;
    virtual TPage *Page(PageId page) const = 0;
    // Runs a page's menu handler, as a click on its menu button would (e.g. the service page after
    // a sensor was found in its bootloader).
    virtual void RunPageHandler(PageId page) = 0;
    // The sensor's serial number was read or written: every page that shows it shows it anew.
    virtual void ShowSerialNumber(uint32_t serialNumber) = 0;
    // Lets a page's title label move the main window like its title bar.
    virtual void WatchTitleDrag(QWidget *label) = 0;

    // --- polling and sequencer ---
    // The handler prologue: false when the handler must return at once (a page handler while
    // TransferBusy, or queued because the port is busy). Clears PollEnabled.
    virtual bool BeginHandler(int action) = 0;
    virtual void QueueAction(int action) = 0;
    // Registers the handler the sequencer runs for a deferred action (8..25; the window registers
    // the seven page handlers 1..7 itself). A later registration replaces an earlier one.
    virtual void RegisterAction(int action, ActionHandler handler) = 0;
    virtual bool PollEnabled() const = 0;
    virtual void SetPollEnabled(bool enabled) = 0;
    virtual bool TransferBusy() const = 0;
    virtual void SetTransferBusy(bool busy) = 0;
    // One polling tick now (`TimerExchTimer`).
    virtual void TimerExchTimer() = 0;

    // --- sensor objects, hooks, windows ---
    virtual TDUT &Dut() = 0;
    // The two sensors of two-sensor logging (addresses 3 and 5).
    virtual TDUT &DutA() = 0;
    virtual TDUT &DutB() = 0;
    virtual void SetSettingsSource(ISettingsSource *source) = 0;
    // The settings password of the settings source (the General page's `EdDUTPwd`).
    virtual void SetSettingsPassword(const QString &text) = 0;
    virtual void SetDataLog(IDataLog *log) = 0;
    virtual QWidget *MainWidget() = 0;
    virtual IMsgDlg &MsgDlg() = 0;
    virtual const AppDialogs &Dialogs() const = 0;
    // The service history the window records into and reads; nullptr when the program has none.
    virtual IWindowHistory *History() = 0;
};

} // namespace orsa
