#pragma once

// The real main window, headless, in a fresh working directory, talking over a pseudo-terminal to
// simulated sensors, with a stand-in for the confirmation dialog that records what it was asked
// and gives a set answer.

#include "FakeMsgDlg.h"
#include "dialogs/MsgDlg.h"
#include "mainwindow/AppWindows.h"
#include "mainwindow/UMain.h"
#include "protocol/SensorLink.h"
#include "protocol/TDUT.h"
#include "serial/SerialLink.h"
#include "sim/PtyBus.h"
#include "tests/support/SimBus.h"
#include "tests/support/Widgets.h"
#include "tests/support/WorkingDir.h"
#include "ui/Pictures.h"

#include <QDir>
#include <QLabel>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>

namespace orsa::testing {

using orsa::test::FakeMsgDlg;

class PageFixture {
public:
    FreshWorkingDir dir;
    std::unique_ptr<sim::PtyBus> bus;
    std::unique_ptr<TFMain> window;
    FakeMsgDlg msgDlg;
    SensorLink link{std::make_unique<SerialLink>()};
    TDUT dut{link};
    // The timing connectSensor gives the port: LineTime::Protocol for tests of the line's time.
    LineTime lineTime = LineTime::Brisk;
    // While set, the link is busy as if an exchange were waiting for its reply.
    std::optional<SensorLink::Hold> busy;

    void setBusy(bool on) {
        if (on && !busy)
            busy.emplace(link);
        else if (!on)
            busy.reset();
    }

    // A window with one simulated sensor; `prepare` may change the sensor before the bus starts.
    bool start(const sim::SensorConfig &config = {},
               const std::function<void(sim::SensorState &)> &prepare = {}) {
        if (!dir.enter())
            return false;
        setBusy(false);
        // Behind a link in the test's own directory, so that a dropped port stays gone (SimBus.h).
        sim::PtyBus::Options options;
        options.linkPath = dir.filePath(QStringLiteral("bus")).toStdString();
        bus = std::make_unique<sim::PtyBus>(options);
        sim::SensorModel sensor(config);
        if (prepare)
            prepare(sensor.state());
        bus->addSensor(sensor);
        if (!bus->start())
            return false;
        testing::PresetEngineer(QStringLiteral("Form.ini"));
        window = CreateAppWindows(dut, {}, QStringLiteral("Form.ini"));
        window->SetMsgDlg(&msgDlg);
        window->show();
        return QTest::qWaitForWindowExposed(window.get());
    }

    void stop() {
        window.reset();
        setBusy(false);
        if (link.port().PortOpen())
            link.port().close232();
        bus.reset();
        dut = TDUT(link);
        msgDlg = FakeMsgDlg();
        dir.leave();
    }

    // What a pick in the search dialog does: the port at the sensor's speed, the sensor answering.
    void connectSensor(uint8_t address, uint32_t speed) {
        PortAccess &port = link.port();
        if (port.PortOpen())
            port.close232();
        dut.Connected = false;
        dut.PortName = portPath(*bus);
        dut.Speed = speed;
        dut.Address = address;
        if (openOnBus(port, *bus, speed, lineTime) && dut.Identify()) {
            dut.Connected = true;
            // As the selection does: the day's snapshot, so the test's own exchanges stay its own.
            if (IWindowHistory *history = window ? window->History() : nullptr)
                history->SensorIdentified(dut);
        }
    }

    sim::SensorState sensorState(uint8_t address) {
        sim::SensorState state;
        bus->withSensor(address, [&](sim::SensorModel &s) { state = s.state(); });
        return state;
    }

    template <typename T> T *child(const char *name) const { return testing::childOf<T>(window.get(), name); }

    QString statusText() const { return child<QLabel>("LbStatusBar")->text(); }

    // The kind of the report on show, told by its picture; -1 for none of the three.
    int statusKind() const {
        const QImage shown = child<QLabel>("ImgStatusBar")->pixmap().toImage();
        const QList<QPixmap> list = pictures::mainWindowList();
        const std::pair<int, int> kinds[] = {{StatSuccess, pictures::StatusSuccess},
                                             {StatError, pictures::StatusError},
                                             {StatInfo, pictures::StatusInformation}};
        for (const auto &[kind, picture] : kinds)
            if (list.value(picture).toImage() == shown)
                return kind;
        return -1;
    }
};

} // namespace orsa::testing
