// The main window's language switch: the interface goes between Russian and English at run time.

#include "UMain.h"

#include "ui_UMain.h"

#include "Page.h"
#include "catalog/uresstr.h"
#include "dialogs/UAbout.h"
#include "lang/LanguageSwitch.h"
#include "ui/MyBCP.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

namespace orsa {

namespace {

// The label shows the language a click switches to.
constexpr char kLabelEnglish[] = "EN";
constexpr char kLabelRussian[] = "RU";

} // namespace

// The stored language, or on a first start the desktop's. Only English needs a switch: the program
// starts in Russian.
void TFMain::applyStartLanguage() {
    m_form.lang = StartLang(m_form.lang, m_desktopLanguages);
    if (m_form.english()) {
        ui->LbChangeLang->setText(QLatin1String(kLabelEnglish));
        LbChangeLangClick();
    }
}

void TFMain::LbChangeLangClick() {
    // The change-log load would go on adding records under the header of the other language: a
    // switch asked for during any transfer waits for its end. Clicks meanwhile ask for one switch,
    // as a later deferred action replaces an earlier one.
    if (m_seq.TransferBusy) {
        m_langSwitchPending = true;
        return;
    }
    const bool toEnglish = ui->LbChangeLang->text() == QLatin1String(kLabelEnglish);
    // A missing or unreadable catalogue leaves every text as it is; the choice is still remembered.
    switchLanguage(toEnglish ? QStringLiteral("en") : QStringLiteral("ru"), m_langFolder);
    // The application posts the form re-translation to every window; it is done now, so that the
    // captions below are set over the re-translated forms, in this order.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    m_form.lang = QLatin1String(toEnglish ? kLabelEnglish : kLabelRussian);
    ui->LbChangeLang->setText(QLatin1String(toEnglish ? kLabelRussian : kLabelEnglish));

    if (m_dialogs.FAbout)
        m_dialogs.FAbout->updateVersion();
    if (m_curPage <= PageService)
        StatMsg(StatInfo, PageStatusText(m_curPage));
    relabelMenu();
    for (TPage *page : m_pages)
        page->Relabel();
    for (TPage *page : m_pages)
        page->LanguageSwitched();
    // The calibration and change-log pages show texts read from the sensor: read them again.
    if (m_curPage == PageCalibro || m_curPage == PageLog)
        RunPageHandler(m_curPage);
    emit languageSwitched();
}

void TFMain::SetTransferBusy(bool busy) {
    m_seq.TransferBusy = busy;
    // The transfer holds the link for its whole run.
    if (busy && !m_transferHold)
        m_transferHold.emplace(m_dut.link());
    else if (!busy)
        m_transferHold.reset();
    if (busy || !m_langSwitchPending)
        return;
    m_langSwitchPending = false;
    // Once the handler that ended the transfer has returned.
    QTimer::singleShot(0, this, &TFMain::LbChangeLangClick);
}

void TFMain::relabelMenu() {
    ui->MBtnGeneral->setCaption(msg(msg_mm_general));
    ui->MBtnCalib->setCaption(msg(msg_mm_calib));
    ui->MBtnTarir->setCaption(msg(msg_mm_taring));
    ui->MBtnLog->setCaption(msg(msg_mm_log));
    ui->MBtnService->setCaption(msg(msg_mm_service));
}

} // namespace orsa
