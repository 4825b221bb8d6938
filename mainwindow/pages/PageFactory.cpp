/*
 * Turns a page identifier into a new page object, which belongs to the given parent or, without
 * one, to the caller.
 */
#include "PageFactory.h"

#include "CalibroPage.h"
#include "ConfigPage.h"
#include "GeneralPage.h"
#include "LogPage.h"
#include "ServicePage.h"
#include "TarirLogPage.h"
#include "TarirPage.h"

namespace orsa {

TPage *CreatePage(PageId page, IPageHost &host, QWidget *parent) {
    switch (page) {
    case PageGeneral:
        return new TGeneralPage(host, parent);
    case PageCalibro:
        return new TCalibroPage(host, parent);
    case PageTarir:
        return new TTarirPage(host, parent);
    case PageLog:
        return new TLogPage(host, parent);
    case PageService:
        return new TServicePage(host, parent);
    case PageConfig:
        return new TConfigPage(host, parent);
    case PageTarirLog:
        return new TTarirLogPage(host, parent);
    // PageCount is no page and gives nullptr. With no default label, a compiler can warn when a
    // new identifier lacks a case.
    case PageCount:
        break;
    }
    return nullptr;
}

} // namespace orsa
