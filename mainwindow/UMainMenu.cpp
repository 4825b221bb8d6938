// The main window's menu and notebook.

#include "UMain.h"

#include "ui_UMain.h"

#include "Page.h"
#include "pages/PageFactory.h"
#include "ui/Look.h"
#include "ui/Pictures.h"

#include <QCoreApplication>
#include <QScrollArea>
#include <QShortcut>

namespace orsa {

namespace {

// Indexed by PageId in setUpMenu(), so the order must follow that enumeration. A missing entry
// would still compile and be zero-filled.
constexpr pictures::MenuPicture kMenuPictures[PageCount] = {
    pictures::MenuGeneral, pictures::MenuCalibration, pictures::MenuTaring,  pictures::MenuLog,
    pictures::MenuService, pictures::MenuConfig,      pictures::MenuTareLog,
};

// Pages with more content than a small window shows scroll inside a frameless box.
QWidget *scrollBoxFor(TPage *page) {
    // The box is created without a parent; adding it to the notebook gives it an owner, and
    // setWidget() makes it the owner of the page.
    auto *box = new QScrollArea;
    box->setObjectName(QStringLiteral("ScrollBox") + PageName(page->pageId()));
    box->setFrameShape(QFrame::NoFrame);
    // Lets the page grow with the box; scroll bars appear only once the box is smaller than the
    // page's minimum size.
    box->setWidgetResizable(true);
    box->setWidget(page);
    return box;
}

} // namespace

// The switch has no default branch, so a compiler can warn when a new page gets no button.
// PageCount yields null.
TMyBCP *TFMain::menuButton(PageId page) const {
    switch (page) {
    case PageGeneral:
        return ui->MBtnGeneral;
    case PageCalibro:
        return ui->MBtnCalib;
    case PageTarir:
        return ui->MBtnTarir;
    case PageLog:
        return ui->MBtnLog;
    case PageService:
        return ui->MBtnService;
    case PageConfig:
        return ui->MBtnConfig;
    case PageTarirLog:
        return ui->MBtnTarirLog;
    case PageCount:
        break;
    }
    return nullptr;
}

void TFMain::setUpMenu() {
    for (int i = 0; i < PageCount; ++i) {
        const auto page = static_cast<PageId>(i);
        TMyBCP *button = menuButton(page);
        button->setPicture(pictures::menuPicture(kMenuPictures[i]));
        paintMenuButton(button, false);
        // The page is looked up at the click, not now: this runs before createPages() has filled
        // m_pages.
        connect(button, &TMyBCP::clicked, this, [this, page, button] { m_pages[page]->MenuClick(button); });
    }
}

// Ctrl+1 ... Ctrl+7 select the pages in menu order, as a click on the menu button does; a page
// whose button is not offered is not selected either.
void TFMain::setUpMenuShortcuts() {
    for (int i = 0; i < PageCount; ++i) {
        TMyBCP *button = menuButton(static_cast<PageId>(i));
        // The digit keys have consecutive codes: i = 0 gives Key_1 and i = 6 gives Key_7. More
        // than nine pages would run past Key_9.
        auto *shortcut = new QShortcut(QKeyCombination(Qt::ControlModifier, Qt::Key(Qt::Key_1 + i)), this);
        connect(shortcut, &QShortcut::activated, button, [button] {
            if (button->isVisible() && button->isEnabled())
                button->press();
        });
    }
}

void TFMain::createPages() {
    QPalette background = ui->NB1->palette();
    background.setColor(QPalette::Window, look::dialogBackground());
    for (int i = 0; i < PageCount; ++i) {
        const auto page = static_cast<PageId>(i);
        TPage *created = CreatePage(page, *this);
        created->setAutoFillBackground(true);
        created->setPalette(background);
        m_pages[page] = created;
        // Pages are added in PageId order, so the notebook index equals the PageId; ShowPage()
        // relies on this.
        ui->NB1->addWidget(PageScrolls(page) ? scrollBoxFor(created) : created);
        // A deferred run passes the window as sender, where a direct click passes the menu button.
        RegisterAction(PageAction(page), [created](QObject *sender) { created->MenuClick(sender); });
    }
}

// Gives null for a number out of range and for a page not created yet.
TPage *TFMain::Page(PageId page) const {
    return page >= 0 && page < PageCount ? m_pages[page] : nullptr;
}

// A selected button gets the same colour for both states, so hovering does not change it.
void TFMain::paintMenuButton(TMyBCP *button, bool selected) {
    const QColor normal = selected ? look::menuSelected() : look::buttonNormal();
    const QColor focus = selected ? look::menuSelected() : look::buttonHover();
    button->setColor(normal);
    button->setBorderColor(normal);
    button->setClnormal(normal);
    button->setClfocus(focus);
}

// Clears the mark on all buttons before setting the new one, so no record of the previous
// selection is needed.
void TFMain::MenuSelect(PageId page) {
    m_curPage = page;
    for (int i = 0; i < PageCount; ++i)
        paintMenuButton(menuButton(static_cast<PageId>(i)), false);
    paintMenuButton(menuButton(page), true);
}

void TFMain::ShowPage(PageId page) {
    MenuSelect(page);
    ui->NB1->setCurrentIndex(page);
    StatMsg(StatInfo, PageStatusText(page));
    // Clicks and timers may be handled inside this call; menu, notebook and m_curPage already
    // agree by then.
    QCoreApplication::processEvents();
}

void TFMain::ShowSerialNumber(uint32_t serialNumber) {
    for (TPage *page : m_pages)
        if (page)
            page->ShowSerialNumber(serialNumber);
}

// Runs the page's handler as a menu click would, with the window as sender; an unknown page is
// skipped.
void TFMain::RunPageHandler(PageId page) {
    if (TPage *handler = Page(page))
        handler->MenuClick(this);
}

} // namespace orsa
