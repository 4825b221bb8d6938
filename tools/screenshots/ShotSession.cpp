#include "ShotSession.h"

#include "ShotSearch.h"
#include "ShotSensor.h"
#include "mainwindow/AppWindows.h"
#include "mainwindow/pages/GeneralPage.h"
#ifdef ORSA_HAVE_HISTORY
#include "mainwindow/logic/HistoryView.h"
#include "mainwindow/pages/HistoryWindow.h"
#include "mainwindow/pages/ServicePage.h"
#endif
#include "mainwindow/pages/TareCurveWindow.h"
#include "mainwindow/pages/TarirPage.h"
#include "protocol/UDUTCmd.h"
#include "settings/FormSettings.h"
#include "sim/FillProfile.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSettings>
#include <QTableView>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <memory>

namespace orsa::shots {

namespace {

// Where the simulated port is linked; the search dialog shows this name.
constexpr char kPortLink[] = "/tmp/orsa-sim";
// Longest wait for a transfer (a tare table, the change log) to finish.
constexpr int kTransferMs = 20000;

void mouseClick(QWidget *widget) {
    const QPointF centre = QRectF(widget->rect()).center();
    const QPointF global = widget->mapToGlobal(centre);
    QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
}

void writeFormIni(const QString &lang) {
    QSettings ini(QString::fromLatin1(kFormIniName), QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("MainForm"));
    ini.setValue(QStringLiteral("Settings"), QStringLiteral("2"));
    ini.setValue(QStringLiteral("Lang"), lang);
    ini.setValue(QStringLiteral("Left"), 0);
    ini.setValue(QStringLiteral("Top"), 0);
    ini.setValue(QStringLiteral("Width"), 920);
    ini.setValue(QStringLiteral("Height"), 590);
}

// Pictures keep few colours: an indexed PNG of a window is a third of a true-colour one.
QImage compact(const QImage &image) {
    return image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
}

// The search dialog's result row of the sensor at `address`: " n. PORT : ADDRESS : SPEED ".
QWidget *resultRow(const QWidget &search, uint8_t address) {
    const QString needle = QStringLiteral(" : %1 : ").arg(address);
    for (QLabel *row : search.findChildren<QLabel *>())
        if (row->objectName().startsWith(QLatin1String("PRes")) && row->isVisible() &&
            row->text().contains(needle))
            return row;
    return nullptr;
}

} // namespace

void WaitMs(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

ShotSession::ShotSession(const QString &lang, const QDir &outDir) : m_lang(lang), m_outDir(outDir) {}

ShotSession::~ShotSession() {
    m_window.reset();
    if (m_link.port().isOpen())
        m_link.port().close();
    m_bus.reset();
}

bool ShotSession::start() {
    if (!m_workDir.isValid() || !QDir::setCurrent(m_workDir.path()))
        return fail(QStringLiteral("no working directory"));
    // The service history of the pictures stays in the session's folder, not in the user's.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_workDir.filePath(QStringLiteral("data"))));
    writeFormIni(m_lang);
    sim::PtyBus::Options options;
    options.linkPath = kPortLink;
    m_bus = std::make_unique<sim::PtyBus>(options);
    sim::SensorModel sensor(ShotSensorConfig());
    PrepareShotSensor(sensor.state());
    m_bus->addSensor(sensor);
    for (const uint8_t address : kLoggedAddresses) {
        sim::SensorModel logged(ShotSensorConfig(address));
        PrepareLoggedSensor(logged.state());
        m_bus->addSensor(logged);
    }
    std::string error;
    if (!m_bus->start(&error))
        return fail(QStringLiteral("the simulated sensor did not start: ") + QString::fromStdString(error));

    AppOptions appOptions;
    appOptions.ports = {QString::fromLatin1(kPortLink)};
    appOptions.service = true;
    AddExtraPortName(appOptions.ports.first());
    m_dut.ReadPcId();
    // The engineer of the pictures: the window records their changes without asking for a name.
    QSettings(QString::fromLatin1(kFormIniName), QSettings::IniFormat)
        .setValue(QStringLiteral("History/Engineer"), m_lang == QLatin1String("EN")
                                                          ? QStringLiteral("I. Ivanov")
                                                          : QStringLiteral("Иванов И. И."));
    m_window = CreateAppWindows(m_dut, appOptions, QString::fromLatin1(kFormIniName));
    m_window->SetMsgDlg(&m_consent);
    m_window->show();
    WaitMs(500);
    return true;
}

bool ShotSession::searchAndSelect(const QString &picture) {
    QWidget *search = SearchDialog(*m_window);
    if (!search)
        return fail(QStringLiteral("no search dialog"));
    // "Select sensor" shows the dialog modally; what the user does in it runs from the dialog's own
    // event loop: search, picture of the result, a click on the first sensor found.
    bool pictured = false;
    bool done = false;
    QTimer::singleShot(400, search, [&] {
        // By address range (0 - 5 as the dialog offers), so that every sensor on the line is listed.
        // A click as the mouse gives it: the box's handler runs and the box then checks itself.
        if (auto *range = search->findChild<QWidget *>(QStringLiteral("ChBoxSearchRange")))
            mouseClick(range);
        auto *button = search->findChild<QWidget *>(QStringLiteral("MBtnSearch"));
        if (button)
            QMetaObject::invokeMethod(button, "clicked"); // returns when the search is over
        WaitMs(300);
        pictured = SearchFound(*search) > 0 && save(*search, picture);
        if (QWidget *row = resultRow(*search, kShotAddress); pictured && row)
            QMetaObject::invokeMethod(row, "clicked");
        if (search->isVisible())
            search->close();
        done = true;
    });
    if (!click("MBtnDevSel"))
        return false;
    const QDeadlineTimer deadline(kTransferMs);
    while (!done && !deadline.hasExpired())
        WaitMs(100);
    WaitMs(1000);
    if (!pictured)
        return fail(QStringLiteral("the search found no sensor"));
    return m_dut.Connected || fail(QStringLiteral("the sensor was not selected"));
}

bool ShotSession::page(const char *menuButton, const QString &picture, const char *pageButton) {
    if (!click(menuButton))
        return false;
    WaitMs(2500); // the page's first reading and a few polling ticks
    if (pageButton) {
        if (!click(pageButton))
            return false;
        const QDeadlineTimer deadline(kTransferMs);
        while (m_window->TransferBusy() && !deadline.hasExpired())
            WaitMs(100);
        WaitMs(1500);
    }
    return save(*m_window, picture);
}

bool ShotSession::generalWithTrend(const QString &picture) {
    auto *general = qobject_cast<TGeneralPage *>(m_window->Page(PageGeneral));
    if (!general || !click("MBtnGeneral"))
        return fail(QStringLiteral("no General page"));
    WaitMs(1000);
    // One polling tick every 15 s of the trend's clock over 10 minutes, the tank filled on the way
    // from a little fuel to where the other pictures show it.
    constexpr int kTicks = 40;
    constexpr int kTickMs = 15000;
    auto now = std::make_shared<qint64>(0);
    general->SetTrendClock([now] { return *now; });
    uint32_t frequency = 0;
    m_bus->withSensor(kShotAddress, [&](sim::SensorModel &s) { frequency = s.state().rawFreq; });
    for (int tick = 0; tick <= kTicks; ++tick) {
        const sim::FillPoint point =
            sim::FillAt(tick * kTickMs / 1000.0, kTicks * kTickMs / 1000.0, 97000, frequency);
        m_bus->withSensor(kShotAddress, [&](sim::SensorModel &s) {
            s.state().rawFreq = point.freq;
            s.state().stable = point.stable;
            s.state().temperature = int8_t(17 + tick / 20);
        });
        *now = qint64(tick) * kTickMs;
        m_window->TimerExchTimer();
        WaitMs(20);
    }
    m_bus->withSensor(kShotAddress, [](sim::SensorModel &s) { s.state().stable = true; });
    return save(*m_window, picture);
}

bool ShotSession::tareCurve(const QString &picture) {
    auto *tare = qobject_cast<TTarirPage *>(m_window->Page(PageTarir));
    if (!tare || tare->Table().rowCount() < 7)
        return fail(QStringLiteral("no tare table on screen"));
    TareTable table = tare->Table();
    table.setText(7, TareColValue, table.text(6, TareColValue));
    tare->SetTable(table);
    tare->MBtnTarirCurveClick(nullptr);
    WaitMs(400);
    const bool saved = save(*tare->CurveWindow(), picture);
    tare->CurveWindow()->hide();
    return saved;
}

bool ShotSession::history(const QString &picture) {
#ifdef ORSA_HAVE_HISTORY
    const bool english = m_lang == QLatin1String("EN");
    if (!click("MBtnService"))
        return false;
    WaitMs(300);
    auto *service = qobject_cast<TServicePage *>(m_window->Page(PageService));
    auto *vehicle = m_window->findChild<QLineEdit *>(QStringLiteral("EdPassVehicle"));
    auto *tank = m_window->findChild<QLineEdit *>(QStringLiteral("EdPassTank"));
    if (!service || !vehicle || !tank || !m_window->History())
        return fail(QStringLiteral("no service history"));
    vehicle->setText(english ? QStringLiteral("Truck KA 123") : QStringLiteral("КамАЗ А123ВС"));
    tank->setText(english ? QStringLiteral("left tank") : QStringLiteral("левый бак"));
    // The table read again: the curve's picture left a break in the one on screen.
    if (!click("MBtnTarir") || !click("MBtnGetTarTbl"))
        return false;
    WaitMs(1500);
    if (!click("MBtnTarTblWrite"))
        return false;
    WaitMs(1500);
    if (!click("MBtnService") || !click("MBtnRestartDUT"))
        return false;
    WaitMs(500);
    THistoryWindow *window = service->historyWindow();
    window->setStore(m_window->History()->Store());
    window->refresh();
    for (int row = 0; row < window->model()->rowCount(); ++row)
        if (window->model()->entryAt(row)->change.operation == ChangeOperation::TareWrite) {
            window->findChild<QTableView *>(QStringLiteral("TblHistory"))->selectRow(row);
            break;
        }
    return dialog(window, picture);
#else
    (void)picture;
    return true;
#endif
}

bool ShotSession::dialog(QWidget *dialog, const QString &picture) {
    if (!dialog)
        return fail(QStringLiteral("no dialog for ") + picture);
    dialog->show();
    WaitMs(400);
    const bool saved = save(*dialog, picture);
    dialog->hide();
    WaitMs(100);
    return saved;
}

bool ShotSession::save(QWidget &widget, const QString &picture) {
    const QString path = m_outDir.filePath(picture);
    if (!compact(widget.grab().toImage()).save(path, "PNG", 9))
        return fail(QStringLiteral("cannot write ") + path);
    std::printf("%s\n", qPrintable(path));
    return true;
}

bool ShotSession::click(const char *name) {
    QWidget *control = m_window->findChild<QWidget *>(QLatin1String(name));
    if (!control)
        return fail(QStringLiteral("no control ") + QLatin1String(name));
    QMetaObject::invokeMethod(control, "clicked");
    return true;
}

bool ShotSession::fail(const QString &what) {
    std::fprintf(stderr, "orsa-screenshots: %s\n", qPrintable(what));
    return false;
}

} // namespace orsa::shots
