/*
 * Maps each page to its status text, its widget names and its deferred action. The mappings rest
 * on PageId, the rows of kPages and the page actions sharing one order, so a new page has to be
 * added to all three at the same place.
 */
#include "MenuTable.h"

#include "DeferredActions.h"
#include "catalog/uresstr.h"

#include <QCoreApplication>

namespace orsa {

namespace {

struct PageRow {
    const char *page;
    const char *button;
};

// Indexed by PageId, so the row order is the enum's order.
constexpr PageRow kPages[PageCount] = {
    {"General", "MBtnGeneral"}, {"Calibro", "MBtnCalib"}, {"Tarir", "MBtnTarir"},       {"Log", "MBtnLog"},
    {"Service", "MBtnService"}, {"Config", "MBtnConfig"}, {"TarirLog", "MBtnTarirLog"},
};

// Guards the array lookups and the action arithmetic; PageCount itself is refused.
bool valid(PageId page) {
    return page >= 0 && page < PageCount;
}

} // namespace

QString PageStatusText(PageId page) {
    switch (page) {
    case PageGeneral:
        return msg(msg_stat_mngeneral);
    case PageCalibro:
        return msg(msg_stat_mncalib);
    case PageTarir:
        return msg(msg_stat_mntarir);
    case PageLog:
        return msg(msg_stat_mnlog);
    case PageService:
        return msg(msg_stat_mnservice);
    // The two hidden pages have fixed texts outside the catalogue.
    case PageConfig:
        return QCoreApplication::translate("MenuTable", "Технологические операции");
    case PageTarirLog:
        return QCoreApplication::translate("MenuTable", "Логирование тарировки двух ДУТ в файл");
    case PageCount:
        break;
    }
    // Reached for PageCount and for values outside the enum, which get an empty text.
    return {};
}

bool PageRestoresStatus(PageId page) {
    return valid(page) && page != PageTarirLog;
}

int PageAction(PageId page) {
    // For example PageTarir: 1 + 2 = 3, which is ActTarir. An invalid page gives ActNone.
    return valid(page) ? static_cast<int>(ActGeneral) + static_cast<int>(page) : static_cast<int>(ActNone);
}

bool PageOfAction(int action, PageId *page) {
    // On false, *page is left untouched.
    if (!IsPageAction(action))
        return false;
    *page = static_cast<PageId>(action - ActGeneral);
    return true;
}

bool PageScrolls(PageId page) {
    return page >= PageGeneral && page <= PageService;
}

QString MenuButtonName(PageId page) {
    return valid(page) ? QString::fromLatin1(kPages[page].button) : QString();
}

QString PageName(PageId page) {
    return valid(page) ? QString::fromLatin1(kPages[page].page) : QString();
}

} // namespace orsa
