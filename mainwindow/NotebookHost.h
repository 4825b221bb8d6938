#pragma once

// The main window's menu and notebook, as a page moves between pages.

#include "mainwindow/logic/MenuTable.h"

#include <cstdint>

class QWidget;

namespace orsa {

class TPage;

class INotebookHost {
public:
    virtual ~INotebookHost() = default;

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
};

} // namespace orsa
