#pragma once

// A headless main window in a fresh working directory, talking over a pseudo-terminal to simulated
// sensors as a PC talks to sensors on its serial port, with a stand-in for the confirmation dialog
// that records what it was asked and gives a set answer. start() selects the main sensor object as
// the search dialog leaves it; startUnselected() shows the window before any sensor is chosen, and
// connectSensor() then does what a pick in the search dialog does.

#include "FakeMsgDlg.h"
#include "dialogs/MsgDlg.h"
#include "mainwindow/AppWindows.h"
#include "mainwindow/UMain.h"
#include "protocol/SensorLink.h"
#include "protocol/TDUT.h"
#include "serial/SerialLink.h"
#include "settings/FormSettings.h"
#include "sim/PtyBus.h"
#include "tests/support/SimBus.h"
#include "tests/support/Widgets.h"
#include "tests/support/WorkingDir.h"
#include "ui/ErrorMark.h"
#include "ui/Pictures.h"

#include <QDir>
#include <QLabel>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>

namespace orsa::testing {

class PageRig {
public:
    struct Sensor {
        uint8_t address;
        uint32_t baud = 19200;
    };

    // Starts the bus with the sensors, shows the window and selects the first sensor; false (with a
    // warning) when any step fails.
    bool start(const QList<Sensor> &sensors, const AppOptions &options = {}) {
        if (!dir.enter())
            return fail("no working directory");
        setBusy(false);
        sim::PtyBus::Options busOptions;
        busOptions.replyDelayMs = 1;
        QList<sim::SensorConfig> configs;
        for (const Sensor &s : sensors)
            configs.append(testing::sensorAt(s.address, s.baud));
        bus = testing::startSimBus(configs, busOptions);
        if (!bus)
            return fail("no bus");
        dut = TDUT(link);
        dlg = FakeMsgDlg();
        testing::PresetEngineer(QString::fromLatin1(kFormIniName));
        window = CreateAppWindows(dut, options, QString::fromLatin1(kFormIniName));
        window->SetMsgDlg(&dlg);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            return fail("window not exposed");
        const QString path = testing::portPath(*bus);
        if (!testing::openOnBus(link.port(), *bus, sensors.first().baud))
            return fail("port not opened");
        dut.PortName = path;
        dut.Speed = sensors.first().baud;
        dut.Address = sensors.first().address;
        dut.PcId = kPcId;
        if (!dut.Identify())
            return fail("sensor not identified");
        dut.Connected = true;
        // As the selection does: the day's snapshot, so the test's own exchanges stay its own.
        if (IWindowHistory *history = window->History())
            history->SensorIdentified(dut);
        return true;
    }

    // A window with one simulated sensor, none selected yet; `prepare` may change the sensor before
    // the bus starts. The bus sits behind a link in the test's own directory, so that a dropped port
    // stays gone (SimBus.h).
    bool startUnselected(const sim::SensorConfig &config = {},
                         const std::function<void(sim::SensorState &)> &prepare = {}) {
        if (!dir.enter())
            return fail("no working directory");
        setBusy(false);
        sim::PtyBus::Options options;
        options.linkPath = dir.filePath(QStringLiteral("bus")).toStdString();
        bus = std::make_unique<sim::PtyBus>(options);
        sim::SensorModel model(config);
        if (prepare)
            prepare(model.state());
        bus->addSensor(model);
        if (!bus->start())
            return fail("no bus");
        dut = TDUT(link);
        dlg = FakeMsgDlg();
        testing::PresetEngineer(QString::fromLatin1(kFormIniName));
        window = CreateAppWindows(dut, {}, QString::fromLatin1(kFormIniName));
        window->SetMsgDlg(&dlg);
        window->show();
        return QTest::qWaitForWindowExposed(window.get());
    }

    // What a pick in the search dialog does: the port at the sensor's speed, the sensor answering.
    void connectSensor(uint8_t address, uint32_t speed) {
        PortAccess &port = link.port();
        if (port.isOpen())
            port.close();
        dut.Connected = false;
        dut.PortName = testing::portPath(*bus);
        dut.Speed = speed;
        dut.Address = address;
        if (testing::openOnBus(port, *bus, speed, lineTime) && dut.Identify()) {
            dut.Connected = true;
            // As the selection does: the day's snapshot, so the test's own exchanges stay its own.
            if (IWindowHistory *history = window ? window->History() : nullptr)
                history->SensorIdentified(dut);
        }
    }

    void stop() {
        window.reset();
        setBusy(false);
        if (link.port().isOpen())
            link.port().close();
        bus.reset();
        dut = TDUT(link);
        dlg = FakeMsgDlg();
        dir.leave();
    }

    QString dirPath(const QString &name) const { return dir.filePath(name); }

    template <typename T> T *child(const char *name) const { return testing::childOf<T>(window.get(), name); }
    void click(const char *name) const { testing::clickIn(window.get(), name); }

    QString statusText() const { return child<QLabel>("LbStatusBar")->text(); }
    int statusKind() const {
        const QImage icon = child<QLabel>("ImgStatusBar")->pixmap().toImage();
        const QList<QPixmap> list = pictures::mainWindowList();
        if (icon == list[pictures::StatusSuccess].toImage())
            return StatSuccess;
        if (icon == list[pictures::StatusError].toImage())
            return StatError;
        if (icon == list[pictures::StatusInformation].toImage())
            return StatInfo;
        return -1;
    }
    // The status line shows text with the picture of kind; warns with what it shows otherwise.
    bool statusIs(int kind, const QString &text) const {
        if (statusText() == text && statusKind() == kind)
            return true;
        qWarning() << "status" << statusKind() << statusText();
        return false;
    }

    sim::SensorState sensor(uint8_t address) const {
        sim::SensorState state;
        bus->withSensor(address, [&](sim::SensorModel &s) { state = s.state(); });
        return state;
    }
    template <typename Fn> void changeSensor(uint8_t address, Fn &&fn) {
        bus->withSensor(address, [&](sim::SensorModel &s) { fn(s); });
    }

    void setBusy(bool on) {
        if (on && !busy)
            busy.emplace(link);
        else if (!on)
            busy.reset();
    }

    static constexpr uint32_t kPcId = 0xA1B2C3D4;

    std::unique_ptr<sim::PtyBus> bus;
    SensorLink link{std::make_unique<SerialLink>()};
    TDUT dut{link};
    // While set, the link is busy as if an exchange were waiting for its reply.
    std::optional<SensorLink::Hold> busy;
    std::unique_ptr<TFMain> window;
    FakeMsgDlg dlg;
    testing::FreshWorkingDir dir;
    // The timing connectSensor gives the port: LineTime::Protocol for tests of the line's time.
    LineTime lineTime = LineTime::Brisk;

private:
    static bool fail(const char *what) {
        qWarning("%s", what);
        return false;
    }
};

} // namespace orsa::testing
