#pragma once

// What the service dialogs' tests share: a main window stand-in that records every report, and a
// simulated sensor on a pseudo-terminal that the main sensor object is connected to.

#include "catalog/uresstr.h"
#include "codec/SensorDefaults.h"
#include "dialogs/MsgDlg.h"
#include "dialogs/ServiceHost.h"
#include "protocol/SensorLink.h"
#include "protocol/TDUT.h"
#include "serial/SerialLink.h"
#include "serial/URS232.h"
#include "sim/PtyBus.h"
#include "tests/support/SimBus.h"

#include <QList>
#include <QStringList>
#include <QTest>

#include <functional>
#include <memory>

// Plays the main window: the sensor object's host, the dialogs' service host and the message dialog.
class ServiceHostStub : public orsa::IDutHost, public orsa::IServiceHost, public orsa::IMsgDlg {
public:
    struct Message {
        int kind;
        QString text;
    };
    struct Dialog {
        int icon;
        QString title;
        QString text;
        int flags;
        QString applyCaption;
    };

    // IDutHost and IServiceHost: one status line and one password field serve both.
    void StatMsg(int kind, const QString &text) override { messages.append({kind, text}); }
    QString SettingsPassword() const override { return password; }
    void MarkPasswordRefused() override { ++passwordMarks; }
    orsa::SettingsEdit CurrentSettings() const override {
        return {.speed = 19200, .outInterval = 2, .filterInterval = 3, .freqOutMax = 2000, .outMode = 1};
    }

    // IServiceHost
    void SetSettingsPassword(const QString &text) override {
        password = text;
        ++passwordWrites;
    }
    void ReturnToGeneralPage() override { ++generalPageReturns; }

    // IMsgDlg: recorded, and answered with "applied" at once.
    int ShowMsgDlg(int icon, const QString &title, const QString &text, int flags, const QString &,
                   const QString &applyCaption) override {
        dialogs.append({icon, title, text, flags, applyCaption});
        if (onDialog)
            onDialog();
        return orsa::DlgApplied;
    }

    QStringList texts() const {
        QStringList result;
        for (const Message &message : messages)
            result << message.text;
        return result;
    }

    QString password = orsa::CurrentSensorDefaults().factoryPassword; // `EdDUTPwd`
    QList<Message> messages;
    QList<Dialog> dialogs;
    std::function<void()> onDialog;
    int passwordMarks = 0;
    int passwordWrites = 0;
    int generalPageReturns = 0;
};

// One simulated sensor, and a link with the port open to it.
class SimSensor {
public:
    static constexpr uint8_t kAddress = 3;
    static constexpr uint32_t kBaud = 115200;

    explicit SimSensor(const orsa::sim::SensorConfig &config = defaultConfig(), int replyDelayMs = 1) {
        m_bus = std::make_unique<orsa::sim::PtyBus>(orsa::sim::PtyBus::Options{{}, replyDelayMs});
        m_bus->addSensor(orsa::sim::SensorModel(config));
        m_started = m_bus->start();
    }
    ~SimSensor() {
        if (m_link.port().isOpen())
            m_link.port().close();
    }

    // The link a sensor object on this bus is bound to.
    orsa::SensorLink &link() { return m_link; }

    static orsa::sim::SensorConfig defaultConfig() {
        orsa::sim::SensorConfig config;
        config.address = kAddress;
        config.baud = kBaud;
        return config;
    }

    // Opens the port and points the sensor object (bound to link()) at the sensor, as a device
    // selection does.
    bool connect(orsa::TDUT &dut) {
        if (!m_started || !orsa::testing::openOnBus(m_link.port(), *m_bus, kBaud))
            return false;
        dut.Address = kAddress;
        dut.Speed = kBaud;
        dut.Connected = true;
        return true;
    }

    orsa::sim::SensorState state() {
        orsa::sim::SensorState result;
        m_bus->withSensors(
            [&](std::vector<orsa::sim::SensorModel> &sensors) { result = sensors.front().state(); });
        return result;
    }
    template <typename Fn> void withModel(Fn &&fn) {
        m_bus->withSensors([&](std::vector<orsa::sim::SensorModel> &sensors) { fn(sensors.front()); });
    }
    orsa::sim::PtyBus &bus() { return *m_bus; }
    uint64_t frames() const { return m_bus->framesSeen(); }

private:
    std::unique_ptr<orsa::sim::PtyBus> m_bus;
    orsa::SensorLink m_link{std::make_unique<orsa::SerialLink>()};
    bool m_started = false;
};

// One test's set-up for a service dialog: the simulated sensor, the host stand-in, the main sensor
// object connected to the sensor through its link, and the dialog on show.
template <typename Dialog> class ServiceDialogRig {
public:
    std::unique_ptr<SimSensor> sensor;
    std::unique_ptr<ServiceHostStub> host;
    std::unique_ptr<orsa::TDUT> dut;
    std::unique_ptr<Dialog> dialog;

    // The sensor, the host and the connected sensor object; the host may be changed before show().
    bool connect(const orsa::sim::SensorConfig &config = SimSensor::defaultConfig()) {
        sensor = std::make_unique<SimSensor>(config);
        host = std::make_unique<ServiceHostStub>();
        dut = std::make_unique<orsa::TDUT>(sensor->link());
        dut->setHost(host.get());
        return sensor->connect(*dut);
    }
    // Shows the dialog, made on the sensor object and the host; true once it is on screen.
    bool show(std::unique_ptr<Dialog> made) {
        dialog = std::move(made);
        dialog->show();
        return QTest::qWaitForWindowExposed(dialog.get());
    }
    // Everything gone, the dialog first, and the catalogue back to its own texts.
    void stop() {
        dialog.reset();
        sensor.reset();
        dut.reset();
        host.reset();
        orsa::resetToDefaults();
    }
};

// The password as the simulated sensor holds it.
inline QString passwordText(const orsa::sim::Password &password) {
    return QString::fromUtf8(reinterpret_cast<const char *>(password.data()), qsizetype(password.size()));
}
