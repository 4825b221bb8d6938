#pragma once

// Simulated sensors behind a pseudo-terminal in the test's own process, and a link's port opened on
// them with a patient timing.
//
// The simulator's thread shares the machine with the test and with whatever else runs: on a loaded
// machine it can miss the protocol's 100 ms for a reply's first byte, and a test would then see a
// silent sensor where there is none. The patient timing waits longer for that first byte and keeps
// every other wait of the protocol. A sensor that really stays silent still ends the wait, only later.

#include "codec/LinkTiming.h"
#include "serial/PortAccess.h"
#include "sim/PtyBus.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <memory>

namespace orsa::testing {

inline constexpr uint16_t kPatientReplyTimeoutMs = 300;

// The timing with the patient wait for a reply's first byte; everything else as it was.
inline LinkTiming patientTiming(LinkTiming timing = {}) {
    timing.replyTimeoutMs = kPatientReplyTimeoutMs;
    return timing;
}

// A sensor as it leaves the factory, at the address and speed.
inline sim::SensorConfig sensorAt(uint8_t address, uint32_t speed) {
    sim::SensorConfig config;
    config.address = address;
    config.baud = speed;
    return config;
}

// A started bus with the sensors; null, with a warning, when the pseudo-terminal cannot be made.
inline std::unique_ptr<sim::PtyBus> startSimBus(const QList<sim::SensorConfig> &sensors,
                                                const sim::PtyBus::Options &options = {}) {
    auto bus = std::make_unique<sim::PtyBus>(options);
    for (const sim::SensorConfig &config : sensors)
        bus->addSensor(sim::SensorModel(config));
    std::string error;
    if (!bus->start(&error)) {
        qWarning("simulated bus not started: %s", error.c_str());
        return nullptr;
    }
    return bus;
}

// The bus falls silent: no sensor answers until the fault is taken back.
inline sim::FaultSpec silence() {
    sim::FaultSpec fault;
    fault.kind = sim::FaultKind::Silence;
    return fault;
}

inline QString portPath(const sim::PtyBus &bus) {
    return QString::fromStdString(bus.slavePath());
}

// Opens the port on the bus at the speed, with the patient timing; true when it is open.
inline bool openOnBus(PortAccess &port, const sim::PtyBus &bus, uint32_t speed) {
    port.setTiming(patientTiming(port.timing()));
    return port.open232(portPath(bus), speed) == 0;
}

} // namespace orsa::testing
