#pragma once

// Simulated sensors behind a pseudo-terminal in the test's own process, and a link's port opened on
// them with a patient timing.
//
// The simulator's thread shares the machine with the test and with whatever else runs: on a loaded
// machine it can miss the protocol's 100 ms for a reply's first byte, and a test would then see a
// silent sensor where there is none. The patient timing waits longer for that first byte and keeps
// every other wait of the protocol. A sensor that really stays silent still ends the wait, only later.
//
// Most tests look at what is said, not at how long the line takes: those get the brisk timing, which
// also ends a reply after a few milliseconds of silence and pauses only the transceiver's minimum
// after it. The simulator writes each reply in one piece, so a short silence tells its end as surely
// as the protocol's 20 ms; where several sensors answer one broadcast, one reply follows another
// with only the simulator's scheduling between them, and there (searches) the patient timing's
// protocol quiet wait is kept.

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

inline constexpr int kBriskQuietMs = 3;

// The patient timing, with the end of a reply told by a short silence and the shortest turnaround.
inline LinkTiming briskTiming(LinkTiming timing = {}) {
    timing = patientTiming(timing);
    timing.quietMs = kBriskQuietMs;
    timing.turnaroundMs = kMinTurnaroundMs;
    return timing;
}

// Which timing a port opened on the bus gets: brisk, or the protocol's own waits (with the patient
// first byte) for tests whose subject is the line's time.
enum class LineTime { Brisk, Protocol };

inline LinkTiming lineTiming(LinkTiming timing, LineTime time) {
    if (time == LineTime::Brisk)
        return briskTiming(timing);
    timing.quietMs = LinkTiming{}.quietMs;
    if (!timing.fastReply)
        timing.turnaroundMs = kProtocolTurnaroundMs;
    return patientTiming(timing);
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

// The name a test opens the bus by: its link when it has one, else the pseudo-terminal's own name.
// A test whose port vanishes gives the bus a link in a directory of its own: the system gives a
// closed pseudo-terminal's number to the next one opened, maybe a test's running beside, while a
// removed link names nothing.
inline QString portPath(const sim::PtyBus &bus) {
    return QString::fromStdString(bus.linkPath().empty() ? bus.slavePath() : bus.linkPath());
}

// Opens the port on the bus at the speed, with the brisk timing unless told otherwise; true when it
// is open.
inline bool openOnBus(PortAccess &port, const sim::PtyBus &bus, uint32_t speed,
                      LineTime time = LineTime::Brisk) {
    port.setTiming(lineTiming(port.timing(), time));
    return port.open(portPath(bus), speed) == 0;
}

} // namespace orsa::testing
