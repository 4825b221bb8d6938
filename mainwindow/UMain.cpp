/*
 * Builds the frameless window, takes it through its first showing and its closing, and answers the
 * sensor objects as their host. Construction makes the widgets, pages, timers and lamps before the
 * window attaches itself to the main sensor; the start-up that needs finished pages waits for the
 * first show event. On closing, the data log is closed and the geometry and language are stored
 * before closed() is emitted. The main sensor and the two logged ones share one link. Questions
 * about settings go to the registered settings source, with a fallback while there is none.
 */
#include "UMain.h"

#include "ui_UMain.h"

#include "AccessibleWindow.h"
#include "BorderResize.h"
#include "DataLog.h"
#include "Page.h"
#include "SettingsSource.h"
#include "codec/SensorDefaults.h"
#include "dialogs/UAbout.h"
#include "dialogs/ULogs.h"
#include "dialogs/UMyMsgDlg.h"
#include "protocol/ChangeSink.h"
#include "protocol/SensorLink.h"
#include "ui/Look.h"
#include "ui/Pictures.h"
#include "ui/WindowDrag.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QScreen>
#include <QStyle>
#include <QTimer>

namespace orsa {

namespace {

// The logged sensors of the two-sensor logging page: fixed addresses at the sensors' factory speed.
constexpr uint32_t kLoggedSpeed = 19200;
// Both sensors are reached over the same link, so the two addresses must differ for a reply to
// belong to just one of them.
constexpr uint8_t kLoggedAddressA = 3;
constexpr uint8_t kLoggedAddressB = 5;

QColor panelGrey() {
    return {200, 200, 200};
}

} // namespace

// The logged sensors are built on the main sensor's link, so the busy question given to the
// sequencer is asked of the line all three use. Its second question is whether a modal dialog is
// open.
TFMain::TFMain(TDUT &dut, const AppOptions &options, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::TFMain>()), m_dut(dut), m_dutA(dut.link()), m_dutB(dut.link()),
      m_options(options), m_form(LoadFormSettings()),
      m_openUrl([](const QUrl &url) { QDesktopServices::openUrl(url); }),
      m_seq([this] { return m_dut.link().Busy(); },
            [] { return QApplication::activeModalWidget() != nullptr; }),
      m_lamps(0) {
    InstallAccessibleMainWindow();
    // Runs before the lamps are wired, because frameSent and frameReceived stamp each frame with
    // this clock's elapsed time.
    m_clock.start();
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    // The status line works on widgets of the form, so setupUi has to come first.
    m_status = std::make_unique<TStatusLine>(ui->ImgStatusBar, ui->LbStatusBar, ui->BGRAFlashProgressBar1);
    m_drag = new TWindowDrag(this);
    m_resize = new TBorderResize(this, ui->PanBorder);
    applyLook();
    setUpTitleBar();
    setUpMenu();
    setUpMenuShortcuts();
    createPages();
    setUpTimers();
    setUpLamps();
    restoreGeometry();
    // Comes last: from here the sensor can call its host, and those calls use the status line, the
    // lamps' timer and the settings, which must exist by then.
    m_dut.setHost(this);
}

TFMain::~TFMain() {
    // Cleared only while this window is still the host, so a host set later by other code stays in
    // place.
    if (m_dut.host() == this)
        m_dut.setHost(nullptr);
    // The sensor object outlives the window: no record may reach a history that is gone.
    if (m_history && m_dut.changeSink() == &m_history->Sink())
        m_dut.setChangeSink(nullptr);
}

void TFMain::SetHistory(std::unique_ptr<IWindowHistory> history) {
    // The old sink is detached while its history still exists; the assignment below destroys that
    // history, and the sensor would be left with a dangling pointer.
    if (m_history && m_dut.changeSink() == &m_history->Sink())
        m_dut.setChangeSink(nullptr);
    m_history = std::move(history);
    if (m_history)
        m_dut.setChangeSink(&m_history->Sink());
}

void TFMain::SetDialogs(const AppDialogs &dialogs) {
    m_dialogs = dialogs;
    m_msgDlg = dialogs.FMyMsgDlg;
}

// SetDialogs or SetMsgDlg must have supplied a dialog first; the assertion checks this only in
// builds where Qt's assertions are enabled.
IMsgDlg &TFMain::MsgDlg() {
    Q_ASSERT(m_msgDlg);
    return *m_msgDlg;
}

void TFMain::applyLook() {
    ui->PanBorder->setColor(panelGrey());
    ui->PanBorder->setBorderColor(look::windowBorder());
    ui->PanBorder->setBorderWidth(1);
    ui->PanTop->setColor(panelGrey());
    ui->PanLeft->setColor(panelGrey());
    ui->PanBottom->setColor(panelGrey());
    ui->PanCLNT->setColor(look::dialogBackground());
    ui->LblTitle->setFont(look::pixelFont(18, true));
    ui->LblTitle->setStyleSheet(QStringLiteral("color: rgb(128,128,128);"));
    ui->LbChangeLang->setFont(look::pixelFont(16, true));
    // Gives the label its resting grey, the same state it returns to when the pointer leaves.
    LbChangeLangMouseLeave();
    // Presses inside the inner panels are theirs; only the margin around them is the resize grip.
    for (QWidget *inner : {ui->PanLeft, ui->PanCLNT, ui->PanBottom})
        inner->setAttribute(Qt::WA_NoMousePropagation);
    ui->LayoutMenu->setAlignment(ui->ImgLogo, Qt::AlignHCenter);
}

void TFMain::setUpTitleBar() {
    const QList<QPixmap> list = pictures::mainWindowList();
    ui->ImgClose->setPictures({list[pictures::MainClose], list[pictures::MainCloseHover]});
    ui->ImgMinimize->setPictures({list[pictures::MainMinimize], list[pictures::MainMinimizeHover]});
    ui->ImgAbout->setPictures({list[pictures::MainAbout], list[pictures::MainAboutHover]});
    ui->ImgLogo->setPictures(pictures::logoList());
    m_drag->watch(ui->PanTop);
    m_drag->watch(ui->LblTitle);

    connect(ui->ImgClose, &THoverImage::clicked, this, &QWidget::close);
    connect(ui->ImgMinimize, &THoverImage::clicked, this, &QWidget::showMinimized);
    connect(ui->ImgAbout, &THoverImage::pressed, this, &TFMain::ImgAboutMouseDown);
    connect(ui->ImgLogo, &THoverImage::clicked, this, &TFMain::ImgLogoClick);
    connect(ui->LbChangeLang, &TClickLabel::clicked, this, &TFMain::LbChangeLangClick);
    connect(ui->LbChangeLang, &TClickLabel::mouseEntered, this, &TFMain::LbChangeLangMouseEnter);
    connect(ui->LbChangeLang, &TClickLabel::mouseLeft, this, &TFMain::LbChangeLangMouseLeave);
    connect(ui->BtnLogs, &QPushButton::clicked, this, &TFMain::BtnLogsClick);
}

void TFMain::restoreGeometry() {
    if (m_form.geometry)
        setGeometry(*m_form.geometry);
}

void TFMain::WatchTitleDrag(QWidget *label) {
    m_drag->watch(label);
}

// --- start-up and shutdown ---

void TFMain::showEvent(QShowEvent *event) {
    // Restoring a minimised window shows it again; the start-up runs at the first showing only.
    if (!m_shown) {
        // Set before FormShow, because an English start reports its status from there and StatMsg
        // processes events; a show event delivered meanwhile must not begin the start-up again.
        m_shown = true;
        FormShow();
    }
    QWidget::showEvent(event);
}

void TFMain::FormShow() {
    m_resize->reset();
    ProgressHide();
    m_curPage = PageGeneral;
    RunPageHandler(PageGeneral);
    if (m_form.firstStart())
        applyFirstStartGeometry();
    // The General page's handler has already run and may have lit the lamps; this puts them out
    // and restarts their timing from the present clock.
    darkenLamps();
    SetPollEnabled(false);
    for (TPage *page : m_pages)
        page->StartUp();
    // Has to precede applyStartLanguage: while a transfer counts as running, LbChangeLangClick
    // only notes the request and returns.
    SetTransferBusy(false);
    showServiceControls();
    applyStartLanguage();
    createLoggedSensors();
    // The keyboard starts on the menu, not on the title bar's pictures.
    menuButton(m_curPage)->setFocus();
}

void TFMain::applyFirstStartGeometry() {
    const QScreen *desktop = screen();
    // The available area leaves out task bars and docks. With 1920 by 1040 at the origin, the
    // window lands at x = 960 - 460 = 500 and y = 520 - 295 = 225. Without a screen the fallback
    // has the window's own size, which puts it at 0, 0.
    const QRect available = desktop ? desktop->availableGeometry() : QRect(0, 0, 920, 590);
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, QSize(920, 590), available));
}

// The technological page, two-sensor logging and the port log are offered in service mode only.
void TFMain::showServiceControls() {
    ui->MBtnConfig->setVisible(m_options.service);
    ui->MBtnTarirLog->setVisible(m_options.service);
    ui->BtnLogs->setVisible(m_options.service);
}

void TFMain::createLoggedSensors() {
    const std::pair<TDUT *, uint8_t> logged[] = {{&m_dutA, kLoggedAddressA}, {&m_dutB, kLoggedAddressB}};
    for (const auto &[sensor, address] : logged) {
        sensor->Connected = true;
        sensor->Speed = kLoggedSpeed;
        sensor->Address = address;
        sensor->setHost(this);
    }
}

void TFMain::closeEvent(QCloseEvent *event) {
    FormClose();
    event->accept();
    emit closed();
}

void TFMain::FormClose() {
    m_form.settings = QStringLiteral("2");
    if (m_dataLog)
        m_dataLog->CloseDataLog();
    // A minimised window is stored with the geometry it would be restored to, so the next start
    // opens it at its normal place and size.
    SaveFormSettings(isMinimized() ? normalGeometry() : geometry(), m_form.lang);
}

// Re-translation puts the form's own texts back, so captions set by code must be set after it; the
// language switch delivers this event first for that reason.
void TFMain::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    QWidget::changeEvent(event);
}

// --- title bar and left column ---

void TFMain::ImgAboutMouseDown() {
    if (m_dialogs.FAbout)
        m_dialogs.FAbout->exec();
}

// A default QUrl is invalid, so the logo does nothing until SetMakerWebAddress has been given a
// valid address.
void TFMain::ImgLogoClick() {
    if (m_openUrl && m_makerWebAddress.isValid())
        m_openUrl(m_makerWebAddress); // a refusal of the system is ignored
}

void TFMain::LbChangeLangMouseEnter() {
    ui->LbChangeLang->setStyleSheet(QStringLiteral("color: rgb(255,0,0);"));
}

void TFMain::LbChangeLangMouseLeave() {
    ui->LbChangeLang->setStyleSheet(QStringLiteral("color: rgb(128,128,128);"));
}

void TFMain::BtnLogsClick() {
    QWidget *logs = m_dialogs.FLogs;
    if (!logs)
        return;
    const QScreen *desktop = screen();
    const int screenWidth = desktop ? desktop->geometry().width() : 0;
    // A log window left beyond the right edge is brought back with a margin of 4 pixels: on a 1920
    // wide screen, a 600 wide window at x = 2500 moves to 1920 - 600 - 4 = 1316.
    if (desktop && logs->x() > screenWidth)
        logs->move(screenWidth - logs->frameGeometry().width() - 4, logs->y());
    logs->show();
    logs->raise();
}

// --- sensor host ---

QString TFMain::SettingsPassword() const {
    return m_settingsSource ? m_settingsSource->SettingsPassword() : CurrentSensorDefaults().factoryPassword;
}

// Without a settings source the text is dropped, and SettingsPassword goes on returning the
// factory password.
void TFMain::SetSettingsPassword(const QString &text) {
    if (m_settingsSource)
        m_settingsSource->SetSettingsPassword(text);
}

void TFMain::MarkPasswordRefused() {
    if (m_settingsSource)
        m_settingsSource->MarkPasswordRefused();
}

SettingsEdit TFMain::CurrentSettings() const {
    // Until the settings controls exist, the sensor's own settings are the selection.
    return m_settingsSource ? m_settingsSource->CurrentSettings() : SettingsEditOf(m_dut);
}

} // namespace orsa
