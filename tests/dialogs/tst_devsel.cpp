// The device search dialog against simulated sensors behind a pseudo-terminal: what a search lists
// and reports, how it ends (finished, eighth result, aborted, port failure, port lost), and what a
// pick does to the sensor object.

#include "catalog/uresstr.h"
#include "dialogs/SearchHost.h"
#include "dialogs/UDevSel.h"
#include "protocol/SensorLink.h"
#include "protocol/TDUT.h"
#include "serial/SerialLink.h"
#include "sim/PtyBus.h"
#include "tests/support/SimBus.h"
#include "tests/support/Widgets.h"
#include "ui/ClickLabel.h"
#include "ui/ErrorMark.h"
#include "ui/HoverImage.h"
#include "ui/Look.h"
#include "ui/MyBCP.h"
#include "ui/MyChBox.h"

#include <QAccessible>
#include <QComboBox>
#include <QEnterEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

using namespace orsa;
using orsa::sim::PtyBus;
using orsa::sim::SensorConfig;
using orsa::testing::silence;

namespace {

using Report = QPair<int, QString>;

// Keeps what the dialog tells its host, so a test can compare it after the search. The reports
// pile up in order, and the progress numbers stay as the last step left them: hiding the bar
// clears only the shown flag.
class RecordingSearchHost : public ISearchHost {
public:
    // In the checks below, kind 0 comes with a search that finished or was aborted, 1 with a
    // refused range or a port that did not open, and 2 with the text of a running search, a hint
    // or a diagnosis.
    void StatMsg(int kind, const QString &text) override { reports.append({kind, text}); }
    // A new range also puts the value back to its minimum, so a second search in one test counts
    // from its own start and not from where the first one ended.
    void ProgressSetRange(int min, int max) override {
        minimum = min;
        maximum = max;
        value = min;
        progressShown = true;
    }
    // The value is raised before onAdvance runs, so the hook gets the number of steps already
    // done: 3 means that three requests are over. The hook runs inside the search's own call, and
    // the search goes on only when it returns.
    void ProgressAdvance(int step) override {
        value += step;
        if (onAdvance)
            onAdvance(value);
    }
    void ProgressHide() override { progressShown = false; }
    QString PreselectedPort() const override { return preselected; }

    QList<Report> reports;
    // Both limits stay at -1 until a search sets a range. wrongRangeSendsNothing() relies on this
    // to show that a refused range never got as far as the progress bar.
    int minimum = -1;
    int maximum = -1;
    int value = 0;
    bool progressShown = false;
    QString preselected;
    // Runs inside the search after each step of the progress bar: the user acting while it runs.
    std::function<void(int)> onAdvance;
};

const QString kSearching = QStringLiteral("Поиск датчиков...");
const QString kFinished = QStringLiteral("Поиск датчиков завершен");
// The five speeds named here are where the request counts in these tests come from: a plain search
// asks the broadcast once, or each address of the range once, at each speed.
const QString kSilentEverywhere =
    QStringLiteral("Ни одного байта в ответ на скорости 9600, 19200, 38400, 57600, 115200 бод: проверьте "
                   "питание датчика, провода A и B (не перепутаны ли) и адаптер");
const QString kAborted = QStringLiteral("Поиск датчиков: прервано");

// One simulated sensor as a test writes it, {address, speed}. startBus() narrows both numbers to
// the unsigned types that sensorAt() is given.
struct Sensor {
    int address;
    int speed;
};

} // namespace

// A test starts a simulated bus if it needs one, opens the dialog on it, clicks as a user would,
// and then compares the rows, the reports kept by m_host, the requests the bus counted and the
// state of m_sensor. The search runs within the click that starts it, so results can be read on
// the next line; anything that must happen during a search goes through m_host.onAdvance.
class TestDevSel : public QObject {
    Q_OBJECT

private:
    // The directory, the bus and the dialog are made by each test and dropped by cleanup(). The
    // dialog refers to the host and the sensor declared after it, which C++ destroys before it, so
    // it must not be left to the destructor of this class.
    std::unique_ptr<QTemporaryDir> m_linkDir;
    std::unique_ptr<PtyBus> m_bus;
    std::unique_ptr<TFDevSel> m_dialog;
    RecordingSearchHost m_host;
    // Declared ahead of m_sensor, which is built on it: members are initialised in the order of
    // their declaration. One link serves the whole run, so its port has to be closed and its
    // timing set anew around each test.
    SensorLink m_link{std::make_unique<SerialLink>()};
    TDUT m_sensor{m_link};
    // The name under which the bus is reached, used to build the expected rows. It stays empty in
    // a test without a bus.
    QString m_port;
    // What the dialog's port lister hands out. startBus() puts the bus's port here alone; a test
    // that wants other ports, or none, changes the list after startBus() and before the dialog
    // reads it.
    QStringList m_ports;

    // A bus whose port vanishes is linked from a directory of its own (SimBus.h, portPath), under
    // linkName. An echoing bus hands every request back ahead of the replies (an adapter without
    // echo suppression).
    void startBus(const QList<Sensor> &sensors, bool linked = false, bool echo = false,
                  const QString &linkName = QStringLiteral("bus")) {
        QList<SensorConfig> configs;
        for (const Sensor &sensor : sensors)
            configs.append(testing::sensorAt(uint8_t(sensor.address), uint32_t(sensor.speed)));
        orsa::sim::PtyBus::Options options;
        options.echo = echo;
        if (linked) {
            m_linkDir = std::make_unique<QTemporaryDir>();
            QVERIFY(m_linkDir->isValid());
            options.linkPath = m_linkDir->filePath(linkName).toStdString();
        }
        // The name is asked of the running bus, since a pseudo-terminal gets its name only when it
        // is made.
        m_bus = testing::startSimBus(configs, options);
        QVERIFY(m_bus);
        m_port = testing::portPath(*m_bus);
        m_ports = {m_port};
    }
    // The dialog on show, listing the ports in m_ports.
    void openDialog() {
        m_dialog = std::make_unique<TFDevSel>(m_host, m_sensor);
        // The lister reads m_ports at each call, so a test can change the list while the dialog
        // exists and see it after a refresh or a new show. It must be set before show(), because
        // showing the dialog fills the port box.
        m_dialog->setPortLister([this] { return m_ports; });
        m_dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
    }
    template <typename T> T *child(const char *name) const {
        return testing::childOf<T>(m_dialog.get(), name);
    }
    // Rows are counted from 0 here but from 1 in their text: row(0) is PRes0 and reads " 1. ...".
    // The formatted name is a temporary that lives until the call returns, which is long enough
    // for the lookup.
    TClickLabel *row(int index) const {
        return child<TClickLabel>(qPrintable(QStringLiteral("PRes%1").arg(index)));
    }
    TMyBCP *searchButton() const { return child<TMyBCP>("MBtnSearch"); }
    // May be called again in the same test: a click on the range box when it is already checked
    // leaves it checked. The numbers are set as given, so a start above the stop reaches the
    // dialog unchanged.
    void chooseRange(int start, int stop) {
        QTest::mouseClick(child<TMyChBox>("ChBoxSearchRange"), Qt::LeftButton);
        child<QSpinBox>("BCTBStart")->setValue(start);
        child<QSpinBox>("BCTBStop")->setValue(stop);
    }
    // Returns when the search is over, as the search runs inside the click. Called from
    // m_host.onAdvance while a search runs, the same click lands on the button in its abort role.
    void search() { QTest::mouseClick(searchButton(), Qt::LeftButton); }
    // The control Tab goes to from this one (an up-down editor's own line edit is part of it).
    static QWidget *nextFocus(QWidget *from) {
        QWidget *next = from->nextInFocusChain();
        // Steps over the parts inside the starting control and over widgets that take no focus,
        // such as labels, which are in Qt's focus chain too.
        while (from->isAncestorOf(next) || next->focusPolicy() == Qt::NoFocus)
            next = next->nextInFocusChain();
        return next;
    }
    // The result rows as they read, whatever the pseudo-terminal's number (a row is never cut).
    QStringList shownRows() const {
        // Collects the text of the visible rows from top to bottom. The notice of an empty search
        // is a visible row as well and would be in this list, so the tests of empty searches look
        // at row(0) and row(1) themselves.
        QStringList rows;
        for (int i = 0; i < 8; ++i)
            if (row(i)->isVisible())
                rows << row(i)->text();
        return rows;
    }
    // The exact text expected in a row, with its outer spaces: number 1, address 7 and speed 19200
    // give " 1. ", the port, then " : 7 : 19200 ". The number is the place in the list, counted
    // from 1.
    QString rowText(int number, int address, int speed) const {
        return QStringLiteral(" %1. %2 : %3 : %4 ").arg(number).arg(m_port).arg(address).arg(speed);
    }

private slots:
    // Qt Test runs this before each test function and, where there is a _data function, before
    // each of its rows. A row therefore starts with a sensor object that is not connected, an
    // empty record and no ports.
    void init() {
        m_sensor = TDUT(m_link);
        // The dialog opens the port itself, with the timing the link holds.
        m_link.port().setTiming(testing::patientTiming());
        // Drops the onAdvance hook of the previous test too. Such a hook may hold references to
        // local variables of a test that has returned, so it must not live on into the next
        // search.
        m_host = RecordingSearchHost{};
        m_ports.clear();
        m_port.clear();
    }
    // Taken down from the user's end: first the dialog, then the open port, then the bus at its
    // other side, and last the directory that holds the bus's link. Qt Test calls this after a
    // failed test as well, when the port may or may not be open.
    void cleanup() {
        m_dialog.reset();
        if (m_link.port().isOpen())
            m_link.port().close();
        m_bus.reset();
        m_linkDir.reset();
    }

    void startsIdleWithBroadcast() {
        // No bus is needed, since nothing is searched here: the name is only listed.
        m_ports = {"ttyS0"};
        openDialog();
        QVERIFY(child<TMyChBox>("ChBoxSearchBroadCast")->checked());
        QVERIFY(!child<TMyChBox>("ChBoxSearchRange")->checked());
        QCOMPARE(child<TMyChBox>("ChBoxSearchBroadCast")->caption(), QStringLiteral("Широковещательный"));
        QCOMPARE(child<TMyChBox>("ChBoxSearchRange")->caption(), QStringLiteral("По диапазону адресов"));
        QCOMPARE(searchButton()->caption(), QStringLiteral("Поиск"));
        QCOMPARE(child<QSpinBox>("BCTBStart")->value(), 0);
        QCOMPARE(child<QSpinBox>("BCTBStop")->value(), 5);
        QCOMPARE(child<QSpinBox>("BCTBStop")->maximum(), 254);
        QCOMPARE(m_dialog->size(), QSize(458, 292));
        QCOMPARE(m_dialog->minimumSize(), QSize(458, 292));
        QCOMPARE(child<QLabel>("LbTitle")->text(), QStringLiteral("Поиск и выбор датчика"));
        QVERIFY(shownRows().isEmpty());
    }

    // The preselected port wins if it is in the list, even when it is not first. If it is missing,
    // the first port is taken, and with an empty list it is not added: the box stays empty.
    void portList_data() {
        QTest::addColumn<QStringList>("ports");
        QTest::addColumn<QString>("preselected");
        QTest::addColumn<QString>("selected");
        QTest::newRow("first by default") << QStringList{"ttyS0", "ttyUSB0"} << QString() << "ttyS0";
        QTest::newRow("preselected present") << QStringList{"ttyS0", "/dev/pts/7"} << "/dev/pts/7"
                                             << "/dev/pts/7";
        QTest::newRow("preselected absent") << QStringList{"ttyS0", "ttyUSB0"} << "/dev/pts/7"
                                            << "ttyS0";
        QTest::newRow("no port") << QStringList{} << "/dev/pts/7" << QString();
    }
    void portList() {
        QFETCH(QStringList, ports);
        QFETCH(QString, preselected);
        QFETCH(QString, selected);
        m_ports = ports;
        m_host.preselected = preselected;
        openDialog();
        auto *combo = child<QComboBox>("ComboComPort");
        QCOMPARE(combo->count(), ports.size());
        QCOMPARE(combo->currentText(), selected);
        QCOMPARE(searchButton()->isEnabled(), !ports.isEmpty());
        if (ports.isEmpty()) {
            search(); // a disabled button does nothing
            QVERIFY(m_host.reports.isEmpty());
        }
    }

    // The list grows from none to two ports while the dialog is open, so the click on the refresh
    // button must both read the lister again and bring the search button back to life.
    void refreshTakesTheNewList() {
        m_ports = {};
        openDialog();
        QVERIFY(!searchButton()->isEnabled());
        m_ports = {"ttyUSB0", "ttyUSB1"};
        QTest::mouseClick(child<TMyBCP>("MBtnPortList"), Qt::LeftButton);
        QCOMPARE(child<QComboBox>("ComboComPort")->count(), 2);
        QCOMPARE(child<QComboBox>("ComboComPort")->currentText(), QStringLiteral("ttyUSB0"));
        QVERIFY(searchButton()->isEnabled());
    }

    // The requests are the five speeds times what is asked at each: a broadcast makes 5 x 1 = 5,
    // the range 6 to 8 makes 5 x 3 = 15, the range 3 to 3 makes 5. The start and stop of a
    // broadcast row go unused. An echoing line must not change the count or turn the echo into a
    // sensor.
    void findsOneSensor_data() {
        QTest::addColumn<int>("address");
        QTest::addColumn<int>("speed");
        QTest::addColumn<bool>("broadcast");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("stop");
        QTest::addColumn<int>("requests");
        QTest::addColumn<bool>("echo");
        QTest::newRow("broadcast at 19200") << 7 << 19200 << true << 0 << 5 << 5 << false;
        QTest::newRow("range at 19200") << 7 << 19200 << false << 6 << 8 << 15 << false;
        QTest::newRow("broadcast at 57600") << 3 << 57600 << true << 0 << 5 << 5 << false;
        QTest::newRow("range of one at 115200") << 3 << 115200 << false << 3 << 3 << 5 << false;
        QTest::newRow("broadcast at 57600, echoing line") << 3 << 57600 << true << 0 << 5 << 5 << true;
        QTest::newRow("range at 19200, echoing line") << 7 << 19200 << false << 6 << 8 << 15 << true;
    }
    void findsOneSensor() {
        QFETCH(int, address);
        QFETCH(int, speed);
        QFETCH(bool, broadcast);
        QFETCH(int, start);
        QFETCH(int, stop);
        QFETCH(int, requests);
        QFETCH(bool, echo);
        startBus({{address, speed}}, false, echo);
        openDialog();
        if (!broadcast)
            chooseRange(start, stop);
        search();
        QCOMPARE(shownRows(), QStringList{rowText(1, address, speed)});
        // However long the port's name, the row is as wide as its text.
        QVERIFY(row(0)->fontMetrics().horizontalAdvance(row(0)->text()) <= row(0)->contentsRect().width());
        QCOMPARE(m_dialog->found(), 1);
        QCOMPARE(m_host.reports, (QList<Report>{{2, kSearching}, {0, kFinished}}));
        QCOMPARE(m_host.minimum, 0);
        // The end of the bar, the steps made and the requests seen by the bus must be the same
        // number. Finding the sensor at an early speed does not shorten the search: the speeds
        // after it are still tried.
        QCOMPARE(m_host.maximum, requests);
        QCOMPARE(m_host.value, requests);
        QVERIFY(!m_host.progressShown);
        QCOMPARE(int(m_bus->framesSeen()), requests);
        QCOMPARE(searchButton()->caption(), QStringLiteral("Поиск"));
        QVERIFY(!m_sensor.Connected);
        QVERIFY(m_link.port().isOpen()); // left open at the last speed tried
    }

    // A port named by a long path is shown whole in its row, the whole text also as the row's hint:
    // the list scrolls sideways to the row's end (the speed) and back to its start (the number).
    void longPortNameShownWhole_data() {
        QTest::addColumn<QString>("link"); // empty: the pseudo-terminal as the system names it
        QTest::newRow("pseudo-terminal") << QString();
        QTest::newRow("adapter's link by id") << "usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";
    }
    void longPortNameShownWhole() {
        QFETCH(QString, link);
        // An empty name takes the bus as it is. A given one goes through the linked form of
        // startBus(), where only the name of the link matters to the row and no port vanishes.
        if (link.isEmpty())
            startBus({{7, 19200}, {8, 115200}});
        else
            startBus({{7, 19200}, {8, 115200}}, true, false, link);
        openDialog();
        chooseRange(7, 8);
        search();
        QCOMPARE(shownRows(), (QStringList{rowText(1, 7, 19200), rowText(2, 8, 115200)}));
        auto *list = child<QScrollArea>("ScrollRes");
        QScrollBar *sideways = list->horizontalScrollBar();
        // The second row is the longer one, as 115200 has a digit more than 19200. Its width
        // therefore decides whether the list has to scroll.
        const int widest = row(1)->fontMetrics().horizontalAdvance(row(1)->text());
        for (int i : {0, 1}) {
            QCOMPARE(row(i)->toolTip(), row(i)->text());
            QVERIFY(row(i)->fontMetrics().horizontalAdvance(row(i)->text()) <=
                    row(i)->contentsRect().width());
        }
        // Scrolls exactly when the text is wider than the list; both rows and the bar stay in view.
        QCOMPARE(sideways->isVisible(), widest > list->viewport()->width());
        QVERIFY(!list->verticalScrollBar()->isVisible());
        QVERIFY(list->geometry().bottom() < child<QWidget>("ChBoxFastExchange")->geometry().top());
        // Tells whether the point x along the widget's top edge can be seen in the list. Used with
        // 0 for the left end and with width() - 1, the last pixel, for the right end.
        const auto inView = [list](QWidget *widget, int x) {
            return list->viewport()->rect().contains(widget->mapTo(list->viewport(), QPoint(x, 0)));
        };
        QVERIFY(inView(row(1), 0));
        // At the far end of the bar the last pixel of both rows must show. If the text fits, the
        // bar's range is empty and this moves nothing, so the same checks hold in both cases.
        sideways->setValue(sideways->maximum());
        QVERIFY(inView(row(1), row(1)->width() - 1));
        QVERIFY(inView(row(0), row(0)->width() - 1));
        QTest::mouseClick(row(1), Qt::LeftButton); // still a row to pick
        QVERIFY(m_sensor.Connected);
        QCOMPARE(int(m_sensor.Address), 8);
    }

    // The sensors are given to the bus in neither speed nor address order. The whole range is
    // asked at one speed before the next speed is tried, so address 4 at 9600 comes ahead of
    // address 3 at 19200.
    void listsSensorsInSpeedOrder() {
        startBus({{5, 57600}, {3, 19200}, {4, 9600}});
        openDialog();
        chooseRange(3, 5);
        search();
        QCOMPARE(shownRows(), (QStringList{rowText(1, 4, 9600), rowText(2, 3, 19200), rowText(3, 5, 57600)}));
        QCOMPARE(m_host.reports.last(), Report(0, kFinished));
    }

    // Nine sensors for a list of eight rows. The full range would take 9 addresses x 5 speeds = 45
    // requests, but the eighth answer comes with the eighth request at 9600 and ends the search,
    // which is reported as finished and not as aborted.
    void endsWithTheEighthResult() {
        QList<Sensor> sensors;
        for (int address = 1; address <= 9; ++address)
            sensors.append({address, 9600});
        startBus(sensors);
        openDialog();
        chooseRange(1, 9);
        search();
        QStringList expected;
        for (int n = 1; n <= 8; ++n)
            expected << rowText(n, n, 9600);
        QCOMPARE(shownRows(), expected);
        QCOMPARE(m_host.value, 8); // the ninth sensor is never asked
        QCOMPARE(m_host.maximum, 45);
        QCOMPARE(m_host.reports.last(), Report(0, kFinished));
    }

    // The only sensor has address 7 and the range asks for 3 alone, so nothing answers. The notice
    // stands in the second row with the first one hidden, and a screen reader must meet it as
    // plain text, not as a button.
    void nothingFound() {
        startBus({{7, 19200}});
        openDialog();
        chooseRange(3, 3);
        search();
        QVERIFY(!row(0)->isVisible());
        QVERIFY(row(1)->isVisible());
        QCOMPARE(row(1)->text(), QStringLiteral("Датчики не найдены"));
        // Not one byte at any speed: the status line says what to check instead of "finished".
        QCOMPARE(m_host.reports.last(), Report(2, kSilentEverywhere));
        QTest::mouseClick(row(1), Qt::LeftButton); // the notice is no sensor
        QVERIFY(m_dialog->isVisible());
        QVERIFY(!m_sensor.Connected);
        QVERIFY(!row(1)->isClickable());
        QCOMPARE(QAccessible::queryAccessibleInterface(row(1))->role(), QAccessible::StaticText);
    }

    // Replies that all came damaged are no silent bus: the notice says they came.
    void nothingFoundThoughRepliesCame() {
        startBus({{7, 19200}});
        orsa::sim::FaultSpec fault;
        fault.kind = orsa::sim::FaultKind::Stale;
        // The fault is set before the search, so no valid reply arrives at any time. The sensor
        // sits at 19200, which is why the diagnosis can name that one speed.
        m_bus->setFault(fault);
        openDialog();
        chooseRange(7, 7);
        search();
        QVERIFY(!row(0)->isVisible());
        QCOMPARE(row(1)->text(), QStringLiteral("Датчики не найдены: ответы приходили, но с ошибками"));
        QCOMPARE(
            m_host.reports.last(),
            Report(2, QStringLiteral("Байты приходили на скорости 19200 бод, но ни одного верного ответа: "
                                     "неверная скорость линии или повреждённая линия; проверьте скорость и "
                                     "кабель")));
    }

    // A search that finds nothing says on the status line what the line did instead.
    void emptySearchSaysWhy_data() {
        QTest::addColumn<QList<int>>("addresses"); // sensors at 19200
        QTest::addColumn<bool>("echo");
        QTest::addColumn<int>("broadcast"); // orsa::sim::BroadcastMode
        QTest::addColumn<bool>("silent");
        QTest::addColumn<QString>("diagnosis");
        // Shared by the two rows with two sensors at one speed: whether their replies run into
        // each other or follow one another, the broadcast yields no sensor to list, and the advice
        // is the same.
        const QString garbled =
            QStringLiteral("Ответы на общий запрос искажены на скорости 19200 бод: на ней "
                           "несколько датчиков; найдите их поиском по диапазону адресов");
        QTest::newRow("silent line") << QList<int>{7} << false << int(orsa::sim::BroadcastMode::All) << true
                                     << kSilentEverywhere;
        QTest::newRow("echo, the sensor silent")
            << QList<int>{7} << true << int(orsa::sim::BroadcastMode::All) << true
            << QStringLiteral(
                   "Адаптер возвращает запросы (эхо), но датчик молчит: проверьте питание датчика, "
                   "провода A и B и скорость");
        QTest::newRow("two sensors collide on the broadcast")
            << QList<int>{3, 5} << false << int(orsa::sim::BroadcastMode::Collide) << false << garbled;
        QTest::newRow("two sensors answer the broadcast one after the other")
            << QList<int>{3, 5} << false << int(orsa::sim::BroadcastMode::All) << false << garbled;
    }
    void emptySearchSaysWhy() {
        QFETCH(QList<int>, addresses);
        QFETCH(bool, echo);
        QFETCH(int, broadcast);
        QFETCH(bool, silent);
        QFETCH(QString, diagnosis);
        QList<Sensor> sensors;
        for (int address : addresses)
            sensors.append({address, 19200});
        startBus(sensors, false, echo);
        // The mode travels through the data table as an int and is turned back into the
        // enumeration here. It has to be set before the search, which is a broadcast one because
        // the range box is left alone.
        m_bus->setBroadcastMode(orsa::sim::BroadcastMode(broadcast));
        // Silences the sensor but not the line: on an echoing bus the requests still come back.
        // That is what tells the diagnosis of an echoing adapter from that of a dead line.
        if (silent) {
            orsa::sim::FaultSpec fault;
            fault.kind = orsa::sim::FaultKind::Silence;
            m_bus->setFault(fault);
        }
        openDialog();
        search();
        QVERIFY(!row(0)->isVisible());
        QCOMPARE(m_host.reports.last(), Report(2, diagnosis));
    }

    // The row that told of nothing found is a result row again, to pick, after the next search.
    void noticeRowServesAResultAgain() {
        startBus({{7, 19200}, {8, 19200}});
        openDialog();
        chooseRange(3, 3);
        search();
        QVERIFY(!row(1)->isClickable());
        // Sensor 8 is the second to answer, so its result lands in the very row that held the
        // notice. The row must get back its text, its click and its role as a button.
        chooseRange(7, 8);
        search();
        QCOMPARE(row(1)->text(), rowText(2, 8, 19200));
        QVERIFY(row(1)->isClickable());
        QCOMPARE(QAccessible::queryAccessibleInterface(row(1))->role(), QAccessible::Button);
        QTest::mouseClick(row(1), Qt::LeftButton);
        QVERIFY(m_sensor.Connected);
        QCOMPARE(m_sensor.Address, uint8_t(8));
    }

    // A start above the stop is refused before anything happens: both fields are marked, one
    // report is made, and there is neither a "searching" message nor a request on the bus.
    void wrongRangeSendsNothing() {
        startBus({{7, 19200}});
        openDialog();
        chooseRange(10, 5);
        search();
        auto *start = child<QSpinBox>("BCTBStart");
        auto *stop = child<QSpinBox>("BCTBStop");
        QVERIFY(isMarkedRefused(start));
        QVERIFY(isMarkedRefused(stop));
        QCOMPARE(start->palette().color(QPalette::Base), QColor(255, 198, 198));
        QCOMPARE(m_host.reports, (QList<Report>{{1, QStringLiteral("Указан неверный диапазон адресов")}}));
        QCOMPARE(m_bus->framesSeen(), 0u);
        QCOMPARE(m_host.maximum, -1);
        QCOMPARE(searchButton()->caption(), QStringLiteral("Поиск"));

        // The range becomes 10 to 11, which is valid but holds no sensor, as the only one has
        // address 7. The search that follows therefore ends with the report of a silent line,
        // which proves that it ran.
        stop->setValue(11); // either editor clears both
        QVERIFY(!isMarkedRefused(start));
        QVERIFY(!isMarkedRefused(stop));
        QCOMPARE(start->palette().color(QPalette::Base), m_dialog->palette().color(QPalette::Base));
        search(); // the corrected range is searched at once
        QCOMPARE(m_host.reports.last(), Report(2, kSilentEverywhere));
    }

    // Addresses 0, 1 and 2 at 9600 are the first three requests, and the sensor at 0 answers the
    // first of them. The abort thus comes with one row already listed, which must stay and can
    // still be picked.
    void abortByButton() {
        startBus({{0, 9600}});
        openDialog();
        chooseRange(0, 20);
        QString captionWhileSearching;
        // Acts at the third step only. The caption is copied to a local variable because by the
        // time search() returns the button has its idle caption again.
        m_host.onAdvance = [&](int step) {
            if (step != 3)
                return;
            captionWhileSearching = searchButton()->caption();
            QVERIFY(m_dialog->searching());
            search();
        };
        search();
        QCOMPARE(captionWhileSearching, QStringLiteral("Прервать"));
        QCOMPARE(m_host.value, 3); // stopped after the request under way
        QCOMPARE(m_host.reports.last(), Report(0, kAborted));
        QCOMPARE(shownRows(), QStringList{rowText(1, 0, 9600)});
        QCOMPARE(searchButton()->caption(), QStringLiteral("Поиск"));
        QVERIFY(!m_host.progressShown);

        QTest::mouseClick(row(0), Qt::LeftButton); // what was found stays selectable
        QVERIFY(m_sensor.Connected);
    }

    // The sensor at address 3 answers the first request, so its row is there when the hook clicks
    // it at the second step. The click ends the search early and is remembered, and the pick is
    // made once the search has stopped using the port.
    void rowClickedDuringSearchIsPickedAfterwards() {
        startBus({{3, 9600}});
        openDialog();
        chooseRange(3, 6);
        m_host.onAdvance = [&](int step) {
            if (step != 2)
                return;
            QTest::mouseClick(row(0), Qt::LeftButton);
            // The pending pick is the row's number counted from 1, so row(0) gives 1; 0 means that
            // none is waiting.
            QCOMPARE(m_dialog->pendingPick(), 1);
            QVERIFY(!m_sensor.Connected); // nothing picked while the search runs
        };
        search();
        QCOMPARE(m_host.value, 2);
        QCOMPARE(m_host.reports.last(), Report(0, kAborted));
        // Waits with the event loop running, since the pick may come after search() has returned.
        // The checks below need it done.
        QTRY_VERIFY(!m_dialog->isVisible());
        QCOMPARE(m_dialog->pendingPick(), 0);
        QVERIFY(m_sensor.Connected);
        QCOMPARE(m_sensor.PortName, m_port);
        QCOMPARE(m_sensor.Speed, 9600u);
        QCOMPARE(int(m_sensor.Address), 3);
    }

    void pickSelectsTheSensor_data() {
        QTest::addColumn<bool>("stillAnswers");
        QTest::newRow("sensor answers") << true;
        QTest::newRow("sensor silent") << false;
    }
    // The port, speed and address are written to the sensor object whether or not it answers; only
    // Connected and the closing of the dialog depend on the answer. After a silent pick the dialog
    // stays open, so the user can choose again.
    void pickSelectsTheSensor() {
        QFETCH(bool, stillAnswers);
        startBus({{7, 38400}});
        openDialog();
        search(); // broadcast
        QCOMPARE(shownRows(), QStringList{rowText(1, 7, 38400)});
        // Set after the search, so that the sensor is found first and falls silent only for the
        // pick.
        if (!stillAnswers)
            m_bus->setFault(silence());
        QTest::mouseClick(row(0), Qt::LeftButton);
        QCOMPARE(m_sensor.PortName, m_port);
        QCOMPARE(m_sensor.Speed, 38400u);
        QCOMPARE(int(m_sensor.Address), 7);
        QCOMPARE(m_sensor.Connected, stillAnswers);
        QCOMPARE(m_dialog->isVisible(), !stillAnswers);
        if (stillAnswers) {
            QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
            // The search went on to 115200 after finding this sensor at 38400, so an answer here
            // shows that the pick brought the port back to the sensor's speed.
            QVERIFY(m_sensor.Identify()); // the port is open at the sensor's speed
        }
    }

    // The row was found on the bus's port, but the box is moved to another port before the click.
    // The pick goes by the box and not by the port written in the row, so it fails on a port that
    // cannot be opened.
    void pickUsesThePortSelectedNow() {
        startBus({{7, 19200}});
        m_ports = {"/nonexistent/orsa-port", m_port};
        m_host.preselected = m_port;
        openDialog();
        search();
        QCOMPARE(shownRows().size(), 1);
        child<QComboBox>("ComboComPort")->setCurrentIndex(0);
        QTest::mouseClick(row(0), Qt::LeftButton);
        QCOMPARE(m_sensor.PortName, QStringLiteral("/nonexistent/orsa-port"));
        QVERIFY(!m_sensor.Connected);
        QVERIFY(m_dialog->isVisible());
    }

    // A network address typed into the port box is searched; a raw port asks one speed and says
    // so, and a failed open names its network cause.
    void typedNetworkAddressIsSearched_data() {
        // The full list of reports is compared, so their order counts: the start of the search,
        // then for a raw port the hint about its single speed, then the failure. An RFC 2217 port
        // gets no such hint, and an address without a port number is answered with the accepted
        // forms.
        QTest::addColumn<QString>("port");
        QTest::addColumn<QList<Report>>("reports");
        const QString unreachable = QStringLiteral("Сервер %1 не отвечает или не принимает соединение");
        const QString tcp = QStringLiteral("tcp://127.0.0.1:1");
        const QString rfc = QStringLiteral("rfc2217://127.0.0.1:1");
        QTest::newRow("raw, nobody listens")
            << tcp
            << QList<Report>{{2, kSearching},
                             {2, QStringLiteral(
                                     "Скорость линии задаёт сетевой сервер: поиск только на скорости 19200")},
                             {1, unreachable.arg(tcp)}};
        QTest::newRow("RFC 2217, nobody listens")
            << rfc << QList<Report>{{2, kSearching}, {1, unreachable.arg(rfc)}};
        QTest::newRow("no port number")
            << "rfc2217://127.0.0.1"
            << QList<Report>{
                   {2, kSearching},
                   {1, QStringLiteral("rfc2217://127.0.0.1: сетевой порт задаётся как tcp://УЗЕЛ:ПОРТ или "
                                      "rfc2217://УЗЕЛ:ПОРТ")}};
    }
    void typedNetworkAddressIsSearched() {
        QFETCH(QString, port);
        QFETCH(QList<Report>, reports);
        // With nothing listed, the search button is off until text is typed. Its coming on shows
        // that the typed address counts as a port of its own.
        m_ports = {};
        openDialog();
        QVERIFY(!searchButton()->isEnabled());
        auto *combo = child<QComboBox>("ComboComPort");
        QVERIFY(combo->isEditable());
        combo->setEditText(port);
        QVERIFY(searchButton()->isEnabled());
        search();
        QCOMPARE(m_host.reports, reports);
        QVERIFY(shownRows().isEmpty());
        QVERIFY(!m_link.port().isOpen());
    }

    // A pick that the sensor answers names its port to keep for the next start; one it does not
    // names none.
    void pickNamesThePortToKeep_data() {
        QTest::addColumn<bool>("stillAnswers");
        QTest::newRow("sensor answers") << true;
        QTest::newRow("sensor silent") << false;
    }
    void pickNamesThePortToKeep() {
        QFETCH(bool, stillAnswers);
        startBus({{7, 38400}});
        openDialog();
        // A spy records only what is emitted after it is made, so it has to stand before the pick.
        QSignalSpy chosen(m_dialog.get(), &TFDevSel::portChosen);
        search();
        if (!stillAnswers)
            m_bus->setFault(silence());
        QTest::mouseClick(row(0), Qt::LeftButton);
        QCOMPARE(chosen.size(), stillAnswers ? 1 : 0);
        if (stillAnswers)
            QCOMPARE(chosen.first().first().toString(), m_port);
    }

    // The two options: named by their captions, reached with Tab after the range, unchecked by default.
    void optionsBesideTheSearch() {
        m_ports = {"ttyS0"};
        openDialog();
        auto *quick = child<TMyChBox>("ChBoxQuickSearch");
        auto *fast = child<TMyChBox>("ChBoxFastExchange");
        QVERIFY(!quick->checked());
        QVERIFY(!fast->checked());
        QCOMPARE(quick->caption(), QStringLiteral("Быстрый поиск"));
        QCOMPARE(fast->caption(), QStringLiteral("Быстрый обмен"));
        QCOMPARE(QAccessible::queryAccessibleInterface(quick)->text(QAccessible::Name), quick->caption());
        QCOMPARE(QAccessible::queryAccessibleInterface(fast)->text(QAccessible::Name), fast->caption());
        QCOMPARE(nextFocus(child<QSpinBox>("BCTBStop")), quick);
        QCOMPARE(nextFocus(quick), fast);
        // Within the dialog, clear of the search controls and of the result rows.
        const QRect inside = m_dialog->rect().adjusted(5, 5, -5, -5);
        for (QWidget *box : {static_cast<QWidget *>(quick), static_cast<QWidget *>(fast)}) {
            QVERIFY(inside.contains(box->geometry()));
            for (const char *other : {"BCTBStart", "BCTBStop", "MBtnSearch", "ScrollRes", "ChBoxSearchRange"})
                QVERIFY2(!box->geometry().intersects(child<QWidget>(other)->geometry()), other);
        }
    }

    // The box puts the link on the fast exchange at once and says so; off again, the protocol's timing.
    void fastExchangeBoxSetsTheLink() {
        m_ports = {"ttyS0"};
        openDialog();
        // Hands the dialog a turnaround of 4 ms with the fast exchange off, so the click must use
        // this number when it switches the link. Made before the spy, it cannot add to the two
        // signals counted below.
        m_dialog->setFastExchange(false, 4);
        QSignalSpy chosen(m_dialog.get(), &TFDevSel::fastExchangeChosen);
        auto *fast = child<TMyChBox>("ChBoxFastExchange");
        QTest::mouseClick(fast, Qt::LeftButton);
        QVERIFY(fast->checked());
        QVERIFY(m_link.port().timing().fastReply);
        QCOMPARE(m_link.port().timing().turnaroundMs, 4);
        QTest::keyClick(fast, Qt::Key_Space);
        QVERIFY(!m_link.port().timing().fastReply);
        QCOMPARE(m_link.port().timing().turnaroundMs, kProtocolTurnaroundMs);
        QCOMPARE(chosen.size(), 2);
        QCOMPARE(chosen.at(0).at(0).toBool(), true);
        QCOMPARE(chosen.at(1).at(0).toBool(), false);
    }

    // A fast exchange that fell back to the protocol's timing is tried again with the next sensor picked.
    void pickTriesTheFastExchangeAgain() {
        startBus({{7, 19200}});
        openDialog();
        m_dialog->setFastExchange(true, kMinTurnaroundMs);
        search();
        QCOMPARE(shownRows().size(), 1);
        // Placed between the search and the pick: the fast timing seen at the end can then come
        // only from the pick.
        m_link.port().setTiming(m_link.port().timing().protocol()); // as a failed fast exchange leaves it
        QTest::mouseClick(row(0), Qt::LeftButton);
        QVERIFY(m_sensor.Connected);
        QVERIFY(m_link.port().timing().fastReply);
        QCOMPARE(m_link.port().timing().turnaroundMs, kMinTurnaroundMs);
    }

    // The same rows as the full search, fewer requests, a progress bar that ends full. The full
    // search's rows for this bus are stored: its sensors in speed order, as the full search lists
    // them (listsSensorsInSpeedOrder; tst_quick_search_sim searches this bus in full).
    void quickSearchListsTheSameSensors() {
        startBus({{2, 19200}, {4, 19200}, {3, 57600}});
        openDialog();
        chooseRange(0, 5);
        QTest::mouseClick(child<TMyChBox>("ChBoxQuickSearch"), Qt::LeftButton);
        search();
        QCOMPARE(shownRows(),
                 (QStringList{rowText(1, 2, 19200), rowText(2, 4, 19200), rowText(3, 3, 57600)}));
        // Seventeen requests: one at each of the five speeds, then the six addresses 0 to 5 at the
        // two speeds that have sensors, 19200 and 57600. The full search would send 5 x 6 = 30.
        QCOMPARE(m_bus->framesSeen(), uint64_t(5 + 2 * 6));
        // The bar is laid out for the longest case, in which all five speeds need their six
        // addresses: 5 + 30 = 35. Only 17 requests are sent, so the speeds left out must advance
        // the bar too, or it would not end full.
        QCOMPARE(m_host.maximum, 5 + 5 * 6);
        QCOMPARE(m_host.value, m_host.maximum);
        QCOMPARE(m_host.reports.last(), Report(0, kFinished));
    }

    // A press without a release is enough to close the dialog by its picture. Leaving this way
    // gives up the sensor as well, even one that was connected.
    void closePictureLeavesNoSensor() {
        m_ports = {"ttyS0"};
        openDialog();
        m_sensor.Connected = true; // selected before the dialog opened
        QTest::mousePress(child<THoverImage>("ImgFClose"), Qt::LeftButton);
        QVERIFY(!m_sensor.Connected);
        QVERIFY(!m_dialog->isVisible());
    }

    // The message that the search has started comes before the port is opened, so a failed open
    // leaves two reports. The dialog must then be as it was before the click, with no bar, no rows
    // and the idle caption.
    void portOpenFailure() {
        m_ports = {"/nonexistent/orsa-port"};
        openDialog();
        search();
        QCOMPARE(m_host.reports,
                 (QList<Report>{{2, kSearching},
                                {1, QStringLiteral("Ошибка открытия порта, возможно порт занят")}}));
        QVERIFY(shownRows().isEmpty());
        QVERIFY(!m_host.progressShown);
        QVERIFY(!m_link.port().isOpen());
        QCOMPARE(searchButton()->caption(), QStringLiteral("Поиск"));
    }

    // The bus is linked from its own directory because its port goes away. Sensor 4 exists but is
    // asked when the port is already lost, so only sensor 3 is listed. The search still ends as
    // finished, and the row it leaves leads nowhere.
    void portLostDuringSearchEndsCleanly() {
        startBus({{3, 9600}, {4, 9600}}, true);
        orsa::sim::FaultSpec drop;
        drop.kind = orsa::sim::FaultKind::Drop;
        drop.dropAfter = 1; // the first sensor answers, the second request loses the port
        m_bus->setFault(drop);
        openDialog();
        chooseRange(3, 6);
        search();
        QVERIFY(m_bus->isDropped());
        QCOMPARE(shownRows(), QStringList{rowText(1, 3, 9600)});
        QCOMPARE(m_host.reports.last(), Report(0, kFinished));
        QCOMPARE(searchButton()->caption(), QStringLiteral("Поиск"));
        QVERIFY(!m_host.progressShown);
        QTest::mouseClick(row(0), Qt::LeftButton); // the port is gone: nothing selected
        QVERIFY(!m_sensor.Connected);
        QVERIFY(m_dialog->isVisible());
    }

    // The same dialog is hidden and shown again, not made anew. Showing it must clear the old
    // results and read the ports afresh, here two instead of one.
    void showingAgainHidesTheRows() {
        startBus({{7, 19200}});
        openDialog();
        search();
        QCOMPARE(shownRows().size(), 1);
        m_dialog->hide();
        m_ports = {"ttyS0", m_port};
        m_dialog->show();
        QVERIFY(shownRows().isEmpty());
        QCOMPARE(child<QComboBox>("ComboComPort")->count(), 2);
        QCOMPARE(searchButton()->caption(), QStringLiteral("Поиск"));
    }

    // Each step is a box ('b' broadcast, 'r' range) and how it is used ('c' click, 's' Space,
    // 'e' Enter); the pair starts with broadcast checked.
    void searchModeStaysExclusive_data() {
        // The mouse and the keyboard differ on a box that is already checked: a click leaves it
        // so, while Space unchecks it and thereby checks the other. So "rc rc" ends on the range,
        // but "rs rs" ends on broadcast again.
        QTest::addColumn<QString>("steps");
        QTest::addColumn<bool>("broadcast");
        QTest::addColumn<bool>("range");
        QTest::newRow("click range") << "rc" << false << true;
        QTest::newRow("click checked broadcast") << "bc" << true << false;
        QTest::newRow("click range twice") << "rc rc" << false << true;
        QTest::newRow("click range, then broadcast") << "rc bc" << true << false;
        QTest::newRow("space on checked broadcast") << "bs" << false << true;
        QTest::newRow("enter on unchecked range") << "re" << false << true;
        QTest::newRow("space on range twice") << "rs rs" << true << false;
        QTest::newRow("enter on unchecked broadcast") << "rc be" << true << false;
    }
    void searchModeStaysExclusive() {
        QFETCH(QString, steps);
        QFETCH(bool, broadcast);
        QFETCH(bool, range);
        m_ports = {"ttyS0"};
        openDialog();
        auto *broadcastBox = child<TMyChBox>("ChBoxSearchBroadCast");
        auto *rangeBox = child<TMyChBox>("ChBoxSearchRange");
        for (const QString &step : steps.split(' ')) {
            TMyChBox *box = step[0] == 'b' ? broadcastBox : rangeBox;
            if (step[1] == 'c')
                QTest::mouseClick(box, Qt::LeftButton);
            else
                QTest::keyClick(box, step[1] == 's' ? Qt::Key_Space : Qt::Key_Return);
            // Checked after each step and not just at the end: exactly one box may be checked at
            // any time, as neither both nor none would name a kind of search.
            QVERIFY(broadcastBox->checked() != rangeBox->checked());
        }
        QCOMPARE(broadcastBox->checked(), broadcast);
        QCOMPARE(rangeBox->checked(), range);
    }

    void rowHighlightsUnderThePointer() {
        startBus({{7, 19200}});
        openDialog();
        search();
        TClickLabel *first = row(0);
        // Enter and leave events are sent straight to the row, so the test does not depend on
        // where the real pointer is.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(first, &enter);
        QCOMPARE(first->palette().color(QPalette::Window), look::scrollBar());
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(first, &leave);
        QCOMPARE(first->palette().color(QPalette::Window), QColor(245, 245, 245));
        QCOMPARE(first->palette().color(QPalette::WindowText), QColor(Qt::blue));
        // A row is as wide as the widest text shown (a long port name scrolls), never narrower than
        // the list.
        QCOMPARE(first->height(), 22);
        QVERIFY2(first->width() >= 184, qPrintable(QString::number(first->width())));
    }

    void titleDragMovesTheDialog_data() {
        QTest::addColumn<QString>("handle");
        QTest::newRow("title") << "LbTitle";
        QTest::newRow("title bar") << "BCPTitle";
    }
    // The pointer goes from (10, 5) to (50, 30) on the handle, so the dialog must move by the
    // difference, (40, 25). The position is waited for, since the window system may apply a move
    // with a delay.
    void titleDragMovesTheDialog() {
        QFETCH(QString, handle);
        m_ports = {"ttyS0"};
        openDialog();
        auto *grip = child<QWidget>(qPrintable(handle));
        const QPoint start = m_dialog->pos();
        QTest::mousePress(grip, Qt::LeftButton, {}, QPoint(10, 5));
        QTest::mouseMove(grip, QPoint(50, 30));
        QTRY_COMPARE(m_dialog->pos(), start + QPoint(40, 25));
        QTest::mouseRelease(grip, Qt::LeftButton, {}, QPoint(50, 30));
    }

    // New texts are put into the catalogue while the dialog is open. It shows them only after the
    // language event, which makes it read its captions again.
    void languageSwitchKeepsTheCatalogueCaptions() {
        m_ports = {"ttyS0"};
        openDialog();
        setTranslation(msg_devsel_search, QStringLiteral("Search"));
        setTranslation(msg_devsel_broadcast, QStringLiteral("Broadcast"));
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(m_dialog.get(), &change);
        QCOMPARE(searchButton()->caption(), QStringLiteral("Search"));
        QCOMPARE(child<TMyChBox>("ChBoxSearchBroadCast")->caption(), QStringLiteral("Broadcast"));
        // The catalogue is shared and not part of the dialog, so cleanup() does not bring it back;
        // without this call the English texts would stay for the rest of the run.
        resetToDefaults();
    }
};

// Supplies main() with the application object that widgets need. The moc file is included after it
// because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(TestDevSel)
#include "tst_devsel.moc"
