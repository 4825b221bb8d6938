#pragma once

// The main window's pages in menu order, with what the window needs to know of each: the status
// text shown on entry (and put back after an error report) and the deferred action of its menu
// handler.

#include <QString>

namespace orsa {

enum PageId : int {
    PageGeneral = 0,
    PageCalibro = 1,
    PageTarir = 2,
    PageLog = 3,
    PageService = 4,
    PageConfig = 5,
    PageTarirLog = 6,
    PageCount = 7,
};

// The status text reported with the information kind when the page is entered, in the current
// interface language where the catalogue has it.
QString PageStatusText(PageId page);

// Whether the page's status text comes back once an error report has had its time. The two-sensor
// logging page has no such restore.
bool PageRestoresStatus(PageId page);

// The deferred action of the page's menu handler.
int PageAction(PageId page);

// The page whose menu handler is the deferred action, if the action is a page action.
bool PageOfAction(int action, PageId *page);

// Pages that put their content into a borderless scroll box.
bool PageScrolls(PageId page);

// Object names of the page's menu button and page widget: "MBtnGeneral", "General", ...
QString MenuButtonName(PageId page);
QString PageName(PageId page);

} // namespace orsa
