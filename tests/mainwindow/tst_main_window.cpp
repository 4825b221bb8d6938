/*
 * Runs the main window on a sensor link over an in-memory port and checks what can be seen of it:
 * pages, status line, lamps, geometry, timers and queued actions. A test creates its own window,
 * drives it with synthetic mouse events, direct calls such as TimerExchTimer() or a held link, and
 * then reads child widgets found by object name. The port, the link and the sensor object are
 * shared by all tests, so init() and cleanup() bring them back to a known state around each one.
 * Results that depend on a running timer are awaited with the QTRY macros, while fixed waits show
 * that something does not happen.
 */
#include "MemoryPort.h"
#include "codec/SensorDefaults.h"
#include "lang/LanguageSwitch.h"
#include "mainwindow/AppWindows.h"
#include "mainwindow/DataLog.h"
#include "mainwindow/Led.h"
#include "mainwindow/SettingsSource.h"
#include "mainwindow/UMain.h"
#include "mainwindow/logic/DeferredActions.h"
#include "protocol/SensorLink.h"
#include "serial/PortLog.h"
#include "settings/FormSettings.h"
#include "tests/support/Widgets.h"
#include "tests/support/WorkingDir.h"
#include "ui/MyBCP.h"
#include "ui/Pictures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <optional>

using namespace orsa;
using orsa::testing::childOf;

namespace {

// Status line text of the General page. Seeing it again after a report proves that the page's own
// text was put back.
const QString kGeneralText = QStringLiteral("Информация и основные настройки датчика");
// Object names of the menu entries. The colour checks walk the whole list, so they also prove that
// no second entry is left highlighted.
const char *const kMenuButtons[] = {"MBtnGeneral", "MBtnCalib",  "MBtnTarir",   "MBtnLog",
                                    "MBtnService", "MBtnConfig", "MBtnTarirLog"};

// Counts the calls instead of writing a log. The tests declare it before the window, so it
// outlives the window that holds its address.
class FakeDataLog : public IDataLog {
public:
    // Logging counts as on unless a test says otherwise, so a tick that reaches the data log step
    // adds a line.
    bool on = true;
    int lines = 0;
    int closes = 0;
    bool LoggingOn() const override { return on; }
    void GetAndSaveLogData() override { ++lines; }
    void CloseDataLog() override { ++closes; }
};

// Answers with fixed values. The speed of 57600 differs from the 38400 that the General page
// reports in the same test, which shows which source the window asked.
class FakeSettings : public ISettingsSource {
public:
    int refusals = 0;
    QString SettingsPassword() const override { return QStringLiteral("9876"); }
    void SetSettingsPassword(const QString &) override {}
    void MarkPasswordRefused() override { ++refusals; }
    SettingsEdit CurrentSettings() const override {
        return {.speed = 57600, .outInterval = 7, .filterInterval = 9, .freqOutMax = 1500, .outMode = 2};
    }
};

// Pictures are compared as QImage because QPixmap has no comparison by content.
QImage statusPicture(int index) {
    return pictures::mainWindowList().value(index).toImage();
}

// Delivers the event straight to the widget, past the window system, so the handler has finished
// when this returns. The position is local to the target.
void sendMouse(QWidget *target, QEvent::Type type, const QPoint &local, Qt::MouseButton button) {
    // The state after the event: a release leaves no button held, a press includes its own button.
    // For a move, the button argument means the one held during it, and Qt::NoButton makes it a
    // plain hover.
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    // Qt reports no causing button for a move, so the button goes only into the held state there.
    QMouseEvent event(type, QPointF(local), QPointF(target->mapToGlobal(local)),
                      type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// A move of the held pointer to a screen position, however the window has moved meanwhile.
void sendDragTo(QWidget *target, const QPoint &global) {
    // The screen position is the fixed input and the local one is worked out at each call. A local
    // position computed before the window moved would point to another place on the screen.
    QMouseEvent event(QEvent::MouseMove, QPointF(target->mapFromGlobal(global)), QPointF(global),
                      Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

} // namespace

// The order of the members matters: the link takes over the port, the sensor is built on the link,
// and the hold comes last so that it is released first, while the link still exists.
class TestMainWindow : public QObject {
    Q_OBJECT

    testing::FreshWorkingDir m_dir;
    // The link owns the port through its unique_ptr. This pointer only gives the tests access to
    // it and must not be deleted.
    MemoryPort *m_port = new MemoryPort;
    SensorLink m_link{std::unique_ptr<PortAccess>(m_port)};
    TDUT m_dut{m_link};
    // While set, the link is busy as if an exchange were waiting for its reply.
    std::optional<SensorLink::Hold> m_busy;

    // Can be called repeatedly with the same value: a second true keeps the existing hold, and
    // false without a hold does nothing.
    void setBusy(bool busy) {
        if (busy && !m_busy)
            m_busy.emplace(m_link);
        else if (!busy)
            m_busy.reset();
    }

    // The caller owns the window, which goes away at the end of the test. A window that is not
    // exposed gives only a warning, since QVERIFY returns without a value and cannot be used in a
    // function that returns one.
    std::unique_ptr<TFMain> showWindow(const AppOptions &options = {}) {
        auto window = CreateAppWindows(m_dut, options, QString::fromLatin1(kFormIniName));
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qWarning("main window not exposed");
        return window;
    }

    static QString statusText(QWidget *w) { return childOf<QLabel>(w, "LbStatusBar")->text(); }
    static QImage statusIcon(QWidget *w) { return childOf<QLabel>(w, "ImgStatusBar")->pixmap().toImage(); }
    static QTimer *timer(QWidget *w, const char *name) { return childOf<QTimer>(w, name); }
    // The page really on view, which may differ from CurrentPage(): MenuSelect() changes the
    // latter alone.
    static int shownPage(QWidget *w) { return childOf<QStackedWidget>(w, "NB1")->currentIndex(); }

private slots:
    // Every test runs in a fresh working directory, so "Form.ini" never carries over.
    void init() {
        QVERIFY(m_dir.enter());
        // Assigning a new value clears the connection, boot mode and settings left by an earlier
        // test, while the object the windows are given stays the same one.
        m_dut = TDUT(m_link);
        setBusy(false);
        m_port->reset();
    }

    // A failed check returns from its test at once, so a hold or an open port may be left over.
    // Windows are locals of the tests and are gone before the working directory is left.
    void cleanup() {
        setBusy(false);
        m_port->reset();
        m_dir.leave();
    }

    // Without saved settings the window takes its default size, centred on the part of the screen
    // that is free for windows.
    void firstStartWithoutFormIni() {
        const auto w = showWindow();
        QCOMPARE(w->size(), QSize(920, 590));
        QCOMPARE(w->geometry().center(), w->screen()->availableGeometry().center());
        QCOMPARE(shownPage(w.get()), int(PageGeneral));
        QCOMPARE(w->CurrentPage(), PageGeneral);
        for (const char *name : kMenuButtons) {
            const auto *button = childOf<TMyBCP>(w.get(), name);
            const bool selected = qstrcmp(name, "MBtnGeneral") == 0;
            QCOMPARE(button->color(), selected ? QColor(170, 16, 16) : QColor(120, 120, 120));
        }
        QCOMPARE(statusText(w.get()), kGeneralText);
        QCOMPARE(statusIcon(w.get()), statusPicture(pictures::StatusInformation));
        QVERIFY(!childOf<TLed>(w.get(), "LedTX")->lit());
        QVERIFY(!childOf<TLed>(w.get(), "LedRX")->lit());
        QVERIFY(!timer(w.get(), "TXRXLEDTimer")->isActive());
        QVERIFY(childOf<QProgressBar>(w.get(), "BGRAFlashProgressBar1")->isHidden());
        QVERIFY(childOf<TMyBCP>(w.get(), "MBtnConfig")->isHidden());
        QVERIFY(childOf<TMyBCP>(w.get(), "MBtnTarirLog")->isHidden());
        QVERIFY(childOf<QPushButton>(w.get(), "BtnLogs")->isHidden());
        QVERIFY(!w->PollEnabled());
        QVERIFY(!w->TransferBusy());
        // The tick timer runs from the start although page polling is off, because a tick also
        // writes the data log and counts down the hold of an error report.
        QVERIFY(timer(w.get(), "TimerExch")->isActive());
        QCOMPARE(timer(w.get(), "TimerExch")->interval(), 1000);
        QVERIFY(!timer(w.get(), "TimerNextAct")->isActive());
        // Without a system frame the window has to do its own moving and resizing, which the two
        // drag tests cover.
        QVERIFY(w->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(w->minimumSize(), QSize(700, 560));
        // The logged sensors of two-sensor logging.
        QVERIFY(w->DutA().Connected && w->DutB().Connected);
        QCOMPARE(w->DutA().Address, uint8_t(3));
        QCOMPARE(w->DutB().Address, uint8_t(5));
        QCOMPARE(w->DutA().Speed, uint32_t(19200));
    }

    // The counterpart of the first start test, where the same three controls are hidden. The click
    // shows that the entry also leads to its page.
    void serviceOptionShowsHiddenControls() {
        AppOptions options;
        options.service = true;
        const auto w = showWindow(options);
        QVERIFY(childOf<TMyBCP>(w.get(), "MBtnConfig")->isVisible());
        QVERIFY(childOf<TMyBCP>(w.get(), "MBtnTarirLog")->isVisible());
        QVERIFY(childOf<QPushButton>(w.get(), "BtnLogs")->isVisible());
        QTest::mouseClick(childOf<TMyBCP>(w.get(), "MBtnTarirLog"), Qt::LeftButton);
        QCOMPARE(shownPage(w.get()), int(PageTarirLog));
        QCOMPARE(statusText(w.get()), QStringLiteral("Логирование тарировки двух ДУТ в файл"));
    }

    void restartRestoresGeometry() {
        // Larger than the minimum of 700 x 560, so the limits cannot alter the restored size.
        const QRect placed(40, 30, 810, 620);
        {
            const auto w = showWindow();
            w->setGeometry(placed);
            // The window system may apply a new geometry later, so it has to be awaited before
            // closing, or the old one could be saved.
            QTRY_COMPARE(w->geometry(), placed);
            w->close();
        }
        QCOMPARE(LoadFormSettings().settings, QStringLiteral("2"));
        // The first window is already destroyed here, so the second can know the geometry only
        // from the file.
        const auto w = showWindow();
        QCOMPARE(w->geometry(), placed);
        QCOMPARE(LoadFormSettings().settings, QStringLiteral("2"));
        QCOMPARE(LoadFormSettings().lang, QStringLiteral("RU"));
    }

    // The click must run the whole closing path exactly once. The window object is still there
    // afterwards, only hidden, because the test owns it.
    void closeEndsDataLogAndAnnouncesIt() {
        FakeDataLog log;
        const auto w = showWindow();
        w->SetDataLog(&log);
        QSignalSpy closed(w.get(), &TFMain::closed);
        QTest::mouseClick(childOf<QLabel>(w.get(), "ImgClose"), Qt::LeftButton);
        QCOMPARE(closed.count(), 1);
        QCOMPARE(log.closes, 1);
        QVERIFY(!w->isVisible());
    }

    void englishInFormIniRunsTheLanguageSwitch() {
        SaveFormSettings(QRect(10, 10, 900, 600), QStringLiteral("EN"));
        // Created without showWindow() so that the spy is attached before show(). The count of 1
        // directly after show() proves that the switch runs while the window is being shown, not
        // during its construction.
        auto w = CreateAppWindows(m_dut, {}, QString::fromLatin1(kFormIniName));
        QSignalSpy switched(w.get(), &TFMain::languageSwitched);
        w->show();
        QCOMPARE(switched.count(), 1);
        QCOMPARE(w->geometry(), QRect(10, 10, 900, 600));
        switchLanguage(QStringLiteral("ru")); // the other cases expect the Russian texts
    }

    // MenuSelect() marks the entry and changes CurrentPage() but leaves the stacked widget alone.
    void menuSelectColours() {
        const auto w = showWindow();
        w->MenuSelect(PageLog);
        QCOMPARE(w->CurrentPage(), PageLog);
        QCOMPARE(shownPage(w.get()), int(PageGeneral)); // the page is not switched
        for (const char *name : kMenuButtons) {
            const auto *button = childOf<TMyBCP>(w.get(), name);
            const bool selected = qstrcmp(name, "MBtnLog") == 0;
            QCOMPARE(button->color(), selected ? QColor(170, 16, 16) : QColor(120, 120, 120));
            QCOMPARE(button->clnormal(), selected ? QColor(170, 16, 16) : QColor(120, 120, 120));
            // The selected entry stays red under focus too, while the others go from 120 to the
            // darker 100.
            QCOMPARE(button->clfocus(), selected ? QColor(170, 16, 16) : QColor(100, 100, 100));
        }
    }

    void statusKinds_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("picture"); // -1: unchanged
        QTest::addColumn<int>("hold");
        QTest::newRow("success") << 0 << int(pictures::StatusSuccess) << 0;
        // Only an error sets a hold: its text stays for three polling ticks.
        QTest::newRow("error") << 1 << int(pictures::StatusError) << 3;
        QTest::newRow("information") << 2 << int(pictures::StatusInformation) << 0;
        // An unknown kind still replaces the text but keeps the picture already there.
        QTest::newRow("other kind") << 7 << -1 << 0;
    }

    void statusKinds() {
        QFETCH(int, kind);
        QFETCH(int, picture);
        QFETCH(int, hold);
        const auto w = showWindow();
        // Puts the success picture up first, so that an unchanged picture has a known value: for
        // kind 7 the column is -1 and the expected picture becomes StatusSuccess.
        w->StatMsg(0, QStringLiteral("before"));
        w->StatMsg(kind, QStringLiteral("Параметры сохранены"));
        QCOMPARE(statusText(w.get()), QStringLiteral("Параметры сохранены"));
        const int expected = picture >= 0 ? picture : int(pictures::StatusSuccess);
        QCOMPARE(statusIcon(w.get()), statusPicture(expected));
        QCOMPARE(int(w->StatusHoldCount()), hold);
    }

    void errorReportRestoredAfterThreeTicks_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("restores");
        QTest::newRow("General") << int(PageGeneral) << true;
        QTest::newRow("Service") << int(PageService) << true;
        QTest::newRow("Config") << int(PageConfig) << true;
        // This page has no text put back: the error stays on the status line after the hold has
        // run out.
        QTest::newRow("TarirLog") << int(PageTarirLog) << false;
    }

    // The ticks are called directly, so no time has to pass. The hold starts at 3, the first two
    // ticks leave 1 and the report stays, and the third brings it to 0 and restores the text and
    // picture of the page. No sensor is connected, so the ticks add no report of their own.
    void errorReportRestoredAfterThreeTicks() {
        QFETCH(int, page);
        QFETCH(bool, restores);
        const auto w = showWindow();
        w->RunPageHandler(static_cast<PageId>(page));
        const QString pageText = PageStatusText(static_cast<PageId>(page));
        QCOMPARE(statusText(w.get()), pageText);
        w->StatMsg(1, QStringLiteral("Датчик не ответил"));
        w->TimerExchTimer();
        w->TimerExchTimer();
        QCOMPARE(statusText(w.get()), QStringLiteral("Датчик не ответил"));
        QCOMPARE(statusIcon(w.get()), statusPicture(pictures::StatusError));
        w->TimerExchTimer();
        QCOMPARE(statusText(w.get()), restores ? pageText : QStringLiteral("Датчик не ответил"));
        QCOMPARE(statusIcon(w.get()),
                 statusPicture(restores ? pictures::StatusInformation : pictures::StatusError));
    }

    // Two ticks bring the first hold from 3 to 1, then the second error sets it to 3 again.
    // Without that, the next tick would already restore the page text. Instead "second" survives
    // two more ticks and goes with the third.
    void laterErrorRestartsTheHold() {
        const auto w = showWindow();
        w->StatMsg(1, QStringLiteral("first"));
        w->TimerExchTimer();
        w->TimerExchTimer();
        w->StatMsg(1, QStringLiteral("second"));
        w->TimerExchTimer();
        w->TimerExchTimer();
        QCOMPARE(statusText(w.get()), QStringLiteral("second"));
        w->TimerExchTimer();
        QCOMPARE(statusText(w.get()), kGeneralText);
    }

    void pollTickReportsConnectionState_data() {
        QTest::addColumn<bool>("connected");
        QTest::addColumn<int>("bootMode");
        QTest::addColumn<bool>("portOpen");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("picture");
        QTest::addColumn<bool>("logged");
        QTest::newRow("no sensor selected")
            << false << 0 << false << kGeneralText << int(pictures::StatusInformation) << false;
        // The port is open and logging is on, yet nothing is logged: the bootloader state ends the
        // tick before the data log.
        QTest::newRow("bootloader") << true << 1 << true
                                    << QStringLiteral("Датчик находится в режиме загрузчика")
                                    << int(pictures::StatusInformation) << false;
        QTest::newRow("port failed") << true << 0 << false << QStringLiteral("Ошибка порта")
                                     << int(pictures::StatusError) << false;
        // Polling is off in a new window and the test does not switch it on, so the data log is
        // the only thing left for the tick to do.
        QTest::newRow("polling paused: data log only")
            << true << 0 << true << kGeneralText << int(pictures::StatusInformation) << true;
    }

    // Each row sets the state after the window is built, so what the status line shows comes from
    // this one tick.
    void pollTickReportsConnectionState() {
        QFETCH(bool, connected);
        QFETCH(int, bootMode);
        QFETCH(bool, portOpen);
        QFETCH(QString, text);
        QFETCH(int, picture);
        QFETCH(bool, logged);
        FakeDataLog log;
        const auto w = showWindow();
        w->SetDataLog(&log);
        m_dut.Connected = connected;
        m_dut.BootMode = static_cast<uint8_t>(bootMode);
        if (portOpen)
            m_port->open(QStringLiteral("memory"), 19200);
        w->TimerExchTimer();
        QCOMPARE(statusText(w.get()), text);
        QCOMPARE(statusIcon(w.get()), statusPicture(picture));
        QCOMPARE(log.lines, logged ? 1 : 0);
        // Whichever way the tick went, the timer must be running afterwards, or polling would stop
        // for good.
        QVERIFY(timer(w.get(), "TimerExch")->isActive());
    }

    // A tick while a transaction or a transfer runs reads nothing, data log included, and says so
    // in the port log; the next tick with the link free logs again.
    void pollTickSkipsWhileTheLinkIsBusy_data() {
        QTest::addColumn<bool>("transfer");
        QTest::newRow("an exchange waits") << false;
        QTest::newRow("a transfer runs") << true;
    }
    void pollTickSkipsWhileTheLinkIsBusy() {
        QFETCH(bool, transfer);
        FakeDataLog log;
        const auto w = showWindow();
        w->SetDataLog(&log);
        m_dut.Connected = true;
        m_port->open(QStringLiteral("memory"), 19200);
        QStringList portLog;
        connect(&m_port->log(), &PortLog::line, this, [&](const QString &line) { portLog << line; });
        // The link counts as busy either through the window's transfer flag or through a hold
        // taken on the link itself. Each must be enough to skip the tick.
        if (transfer)
            w->SetTransferBusy(true);
        else
            setBusy(true);
        w->TimerExchTimer();
        QCOMPARE(log.lines, 0);
        // One line only: the skipped tick leaves a note in the port log and writes nothing else
        // there.
        QCOMPARE(portLog.size(), 1);
        QVERIFY2(portLog[0].contains(QStringLiteral("пропущен")), qPrintable(portLog[0]));
        QVERIFY(timer(w.get(), "TimerExch")->isActive());
        // Both causes are cleared whichever row runs.
        w->SetTransferBusy(false);
        setBusy(false);
        w->TimerExchTimer();
        QCOMPARE(log.lines, 1);
        // The port outlives this test, so a connection left in place would append later lines to a
        // list that no longer exists.
        disconnect(&m_port->log(), nullptr, this, nullptr);
    }

    // One frame is over far too quickly to be seen, so the lamp has to stay lit for a minimum
    // time, watched by a timer that ticks every 10 ms.
    void singleFrameLightsLampAtLeast100ms() {
        const auto w = showWindow();
        auto *led = childOf<TLed>(w.get(), "LedTX");
        QTimer *lampTimer = timer(w.get(), "TXRXLEDTimer");
        QCOMPARE(lampTimer->interval(), 10);
        QElapsedTimer clock;
        // Stays at -1 until the lamp goes dark, which is what the wait below looks for.
        qint64 darkAfter = -1;
        connect(led, &TLed::litChanged, this, [&](bool lit) {
            if (!lit)
                darkAfter = clock.elapsed();
        });
        // Started before the lamp is lit, so the measured time cannot come out shorter than the
        // time it was lit.
        clock.start();
        m_port->log().indicateTx();
        QVERIFY(led->lit());
        QVERIFY(!childOf<TLed>(w.get(), "LedRX")->lit());
        QVERIFY(lampTimer->isActive());
        QTRY_VERIFY_WITH_TIMEOUT(darkAfter >= 0, 2000);
        QVERIFY2(darkAfter >= 100, qPrintable(QString::number(darkAfter)));
        // The lamp timer stops itself once there is nothing left to switch off.
        QTRY_VERIFY(!lampTimer->isActive());
        // The window is destroyed after the locals captured by the lambda, so the connection has
        // to end before them.
        disconnect(led, nullptr, this, nullptr);
    }

    void receivedFrameLightsRxLamp() {
        const auto w = showWindow();
        m_port->log().indicateRx();
        QVERIFY(childOf<TLed>(w.get(), "LedRX")->lit());
        QVERIFY(!childOf<TLed>(w.get(), "LedTX")->lit());
        QTRY_VERIFY(!childOf<TLed>(w.get(), "LedRX")->lit());
        QTRY_VERIFY(!timer(w.get(), "TXRXLEDTimer")->isActive());
    }

    // BeginHandler() returning false tells the handler to give up for now: the action is
    // remembered in NextAct(), polling is switched off so that ticks do not compete for the link,
    // and TimerNextAct retries until the link is free.
    void actionQueuedWhilePortBusyRunsWhenFree() {
        const auto w = showWindow();
        QList<QObject *> senders;
        w->RegisterAction(ActCalibFull, [&](QObject *sender) { senders.append(sender); });
        setBusy(true);
        w->SetPollEnabled(true);
        QVERIFY(!w->BeginHandler(ActCalibFull));
        QVERIFY(!w->PollEnabled());
        QCOMPARE(w->NextAct(), int(ActCalibFull));
        QTimer *sequencer = timer(w.get(), "TimerNextAct");
        QVERIFY(sequencer->isActive());
        QCOMPARE(sequencer->interval(), 50);
        // Long enough for about three ticks of 50 ms, each of which must leave the action queued.
        QTest::qWait(160); // ticks meanwhile find the port busy
        QVERIFY(senders.isEmpty());
        QVERIFY(sequencer->isActive());
        setBusy(false);
        QTRY_COMPARE(senders.size(), 1);
        // The deferred run has no button behind it, so the window passes itself as the sender.
        QCOMPARE(senders.first(), static_cast<QObject *>(w.get()));
        QCOMPARE(w->NextAct(), 0);
        QVERIFY(!sequencer->isActive());
        // Two more intervals: an action not removed from the queue would run a second time here.
        QTest::qWait(120);
        QCOMPARE(senders.size(), 1);
    }

    // There is one place for a waiting action, not a list. ActParamSave overwrites ActCalibEmpty,
    // so only the later request runs once the link is free.
    void laterRequestReplacesEarlier() {
        const auto w = showWindow();
        QList<int> ran;
        w->RegisterAction(ActCalibEmpty, [&](QObject *) { ran.append(ActCalibEmpty); });
        w->RegisterAction(ActParamSave, [&](QObject *) { ran.append(ActParamSave); });
        setBusy(true);
        QVERIFY(!w->BeginHandler(ActCalibEmpty));
        QVERIFY(!w->BeginHandler(ActParamSave));
        setBusy(false);
        QTRY_COMPARE(ran.size(), 1);
        QCOMPARE(ran.first(), int(ActParamSave));
        QTest::qWait(120);
        QCOMPARE(ran.size(), 1);
    }

    // Opening a page goes through the same queue as the other actions. Until the link is free the
    // old page stays on view.
    void pageClickWhilePortBusyOpensPageLater() {
        const auto w = showWindow();
        setBusy(true);
        QTest::mouseClick(childOf<TMyBCP>(w.get(), "MBtnService"), Qt::LeftButton);
        QCOMPARE(shownPage(w.get()), int(PageGeneral));
        QCOMPARE(w->NextAct(), int(ActService));
        setBusy(false);
        QTRY_COMPARE(shownPage(w.get()), int(PageService));
        QCOMPARE(w->CurrentPage(), PageService);
        QCOMPARE(statusText(w.get()), QStringLiteral("Служебные функции"));
    }

    void pageHandlersReturnAtOnceWhileTransferBusy_data() {
        QTest::addColumn<bool>("portBusy");
        QTest::newRow("port free") << false;
        QTest::newRow("port busy") << true;
    }

    // During a transfer a page request is dropped, not queued: NextAct() stays 0 and polling stays
    // on, even when the link is held as well. Both ways in are tried, the menu click and the
    // direct call.
    void pageHandlersReturnAtOnceWhileTransferBusy() {
        QFETCH(bool, portBusy);
        const auto w = showWindow();
        w->SetTransferBusy(true);
        w->SetPollEnabled(true);
        setBusy(portBusy);
        QTest::mouseClick(childOf<TMyBCP>(w.get(), "MBtnCalib"), Qt::LeftButton);
        w->RunPageHandler(PageTarir);
        QCOMPARE(shownPage(w.get()), int(PageGeneral));
        QCOMPARE(w->CurrentPage(), PageGeneral);
        QVERIFY(w->PollEnabled());
        QCOMPARE(w->NextAct(), 0);
        QVERIFY(!timer(w.get(), "TimerNextAct")->isActive());
    }

    // The transfer holds the link: any other handler waits for its end instead of running between
    // two of its requests.
    void otherHandlersWaitForTheTransfer() {
        const auto w = showWindow();
        QList<QObject *> senders;
        w->RegisterAction(ActCalibFull, [&](QObject *sender) { senders.append(sender); });
        w->SetTransferBusy(true);
        // Unlike a page request, this one is kept, although only the transfer flag is set and no
        // hold is taken on the link.
        QVERIFY(!w->BeginHandler(ActCalibFull));
        QVERIFY(!w->PollEnabled());
        QCOMPARE(w->NextAct(), int(ActCalibFull));
        QTest::qWait(120);
        QVERIFY(senders.isEmpty());
        w->SetTransferBusy(false);
        QTRY_COMPARE(senders.size(), 1);
        QCOMPARE(w->NextAct(), 0);
    }

    // Choosing the entry of the current page is not skipped as a change to nothing: the handler
    // runs and replaces "done" with the page text.
    void sameMenuEntryRunsItsHandlerAgain() {
        const auto w = showWindow();
        w->StatMsg(0, QStringLiteral("done"));
        QTest::mouseClick(childOf<TMyBCP>(w.get(), "MBtnGeneral"), Qt::LeftButton);
        QCOMPARE(statusText(w.get()), kGeneralText);
    }

    // Re-labelling the window for another language keeps the report on the status line.
    void languageChangeKeepsStatusReport() {
        const auto w = showWindow();
        w->StatMsg(0, QStringLiteral("Адрес датчика изменен!"));
        // The bare event runs the relabelling without switching the language, so the caption is
        // still expected in Russian.
        QEvent change(QEvent::LanguageChange);
        QApplication::sendEvent(w.get(), &change);
        QCOMPARE(statusText(w.get()), QStringLiteral("Адрес датчика изменен!"));
        QCOMPARE(childOf<TMyBCP>(w.get(), "MBtnGeneral")->caption(), QStringLiteral("Общие"));
    }

    void sensorHostServices() {
        const auto w = showWindow();
        // The window makes itself the host of the sensor object, which is how reports made there
        // reach the status line.
        QCOMPARE(m_dut.host(), static_cast<IDutHost *>(w.get()));
        QCOMPARE(w->SettingsPassword(), CurrentSensorDefaults().factoryPassword);
        // The General page is the settings source: its controls as they start, where a list that
        // shows nothing yet asks for the sensor's own value.
        m_dut.Speed = 38400;
        m_dut.OutMode = 1;
        QCOMPARE(w->CurrentSettings().speed, uint32_t(38400));
        QCOMPARE(w->CurrentSettings().outMode, 1);
        QCOMPARE(w->CurrentSettings().outInterval, uint8_t(2));

        FakeSettings settings;
        // From here on the password, the settings and the refusal mark all go to the given source
        // instead of the General page.
        w->SetSettingsSource(&settings);
        QCOMPARE(w->SettingsPassword(), QStringLiteral("9876"));
        QCOMPARE(w->CurrentSettings().speed, uint32_t(57600));
        w->MarkPasswordRefused();
        QCOMPARE(settings.refusals, 1);
        m_dut.host()->StatMsg(1, QStringLiteral("Неверный пароль для изменения настроек"));
        QCOMPARE(statusText(w.get()), QStringLiteral("Неверный пароль для изменения настроек"));
    }

    void progressBarApi() {
        const auto w = showWindow();
        auto *bar = childOf<QProgressBar>(w.get(), "BGRAFlashProgressBar1");
        // Setting the range also shows the bar and puts it at the minimum.
        w->ProgressSetRange(0, 32);
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->value(), 0);
        w->ProgressAdvance();
        // The first call used the default step of 1, so 0 + 1 + 4 gives 5.
        w->ProgressAdvance(4);
        QCOMPARE(bar->value(), 5);
        // 5 + 100 is cut to the maximum of 32. QProgressBar ignores a value outside its range, so
        // without the cut the bar would stay at 5.
        w->ProgressAdvance(100);
        QCOMPARE(bar->value(), 32);
        w->ProgressSetValue(7);
        QCOMPARE(bar->value(), 7);
        w->ProgressHide();
        QVERIFY(bar->isHidden());
    }

    void logoOpensMakerAddress() {
        const auto w = showWindow();
        QList<QUrl> opened;
        // Replacing the opener keeps the test from starting a browser and records the address
        // instead.
        w->SetUrlOpener([&](const QUrl &url) { opened.append(url); });
        w->SetMakerWebAddress(QUrl(QStringLiteral("https://maker.example")));
        QTest::mouseClick(childOf<QLabel>(w.get(), "ImgLogo"), Qt::LeftButton);
        QCOMPARE(opened, QList<QUrl>{QUrl(QStringLiteral("https://maker.example"))});
    }

    // The window follows the pointer by the same distance: from (100, 100), a drag of (25, 40)
    // ends at (125, 140).
    void titleBarDragMovesWindow() {
        const auto w = showWindow();
        w->move(100, 100);
        QTRY_COMPARE(w->pos(), QPoint(100, 100));
        QWidget *title = childOf<QWidget>(w.get(), "PanTop");
        sendMouse(title, QEvent::MouseButtonPress, QPoint(30, 10), Qt::LeftButton);
        sendDragTo(title, title->mapToGlobal(QPoint(30, 10)) + QPoint(25, 40));
        // The title bar has moved along with the pointer, so the same local point is again the one
        // under it.
        sendMouse(title, QEvent::MouseButtonRelease, QPoint(30, 10), Qt::LeftButton);
        QTRY_COMPARE(w->pos(), QPoint(125, 140));
    }

    // A corner or edge moves only as far as the minimum size of 700 x 560 lets it, and the
    // opposite edge stays put. In the first row, 300 down would leave a height of 300, so 560 is
    // kept: the top moves by 40 to 140, the bottom stays at 700, and the width grows by 20 to 820.
    void borderDragResizes_data() {
        QTest::addColumn<QPoint>(
            "grip"); // offset from the panel's top-left (negative: from the right/bottom)
        QTest::addColumn<QPoint>("drag");
        QTest::addColumn<QRect>("expected");
        // The window starts at (100, 100), 800 x 600.
        QTest::newRow("top-right corner down past the minimum height keeps the bottom edge")
            << QPoint(-3, 3) << QPoint(20, 300) << QRect(100, 140, 820, 560);
        // 800 - 400 would be 400 wide, so 700 is kept: the left edge moves by only 100 to 200 and
        // the right edge stays at 900.
        QTest::newRow("left edge right past the minimum width keeps the right edge")
            << QPoint(3, 300) << QPoint(400, 0) << QRect(200, 100, 700, 600);
        QTest::newRow("bottom-right corner grows")
            << QPoint(-3, -3) << QPoint(50, 30) << QRect(100, 100, 850, 630);
    }

    void borderDragResizes() {
        QFETCH(QPoint, grip);
        QFETCH(QPoint, drag);
        QFETCH(QRect, expected);
        const auto w = showWindow();
        w->setGeometry(100, 100, 800, 600);
        QTRY_COMPARE(w->geometry(), QRect(100, 100, 800, 600));
        QWidget *border = childOf<QWidget>(w.get(), "PanBorder");
        // Turns a negative offset into a distance from the far edge: on a panel 800 wide, -3
        // becomes 797.
        const QPoint at(grip.x() < 0 ? border->width() + grip.x() : grip.x(),
                        grip.y() < 0 ? border->height() + grip.y() : grip.y());
        const QPoint start = border->mapToGlobal(at);
        sendMouse(border, QEvent::MouseMove, at, Qt::NoButton);
        sendMouse(border, QEvent::MouseButtonPress, at, Qt::LeftButton);
        // Two steps, so that the second arrives when the window has already been resized. A size
        // worked out from a stale position would show up in the result.
        sendDragTo(border, start + drag / 2);
        sendDragTo(border, start + drag);
        sendMouse(border, QEvent::MouseButtonRelease, border->mapFromGlobal(start + drag), Qt::LeftButton);
        QTRY_COMPARE(w->geometry(), expected);
        // A right-button press does not start another resize.
        sendMouse(border, QEvent::MouseButtonPress, at, Qt::RightButton);
        // The move reports the left button as held, so the geometry stays only if the right-button
        // press started no drag.
        sendDragTo(border, start + drag + QPoint(50, 50));
        QCOMPARE(w->geometry(), expected);
    }
};

// Widgets need the QApplication that this macro creates. The moc output is included here because
// the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
