// Multi-frame transfers against the simulated sensor: a 128-row tare table written (32 blocks of four
// rows, the password check, the commit and its change stamp) and read back (32 blocks), and the whole
// 256-record change log loaded (summary and 256 records). Each on the protocol's timing, compared with
// the floor its fixed waits impose, and with the fast exchange at a 2 ms turnaround, compared with the
// wire limit (line time of every request and reply plus the sensor's reply delay). The floors are
// summed over the requests that really went out, as the port log shows them. Prints, in seconds,
// "tare-write@BAUD", "tare-read@BAUD", "log-load@BAUD" and their "-fast" twins: MEASURED FLOOR RATIO.

#include "BenchSupport.h"

#include "codec/Commands.h"
#include "protocol/ChangeLogLoad.h"
#include "protocol/TDUT.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>

#include <cstdio>
#include <functional>

namespace {

constexpr uint8_t kAddress = 1;
constexpr int kRows = 128;
constexpr int kRowsPerBlock = 4;
constexpr int kLogRecords = 256;

// The least time of the requests the port log shows: the protocol's floor or the wire limit.
class FloorCounter {
public:
    FloorCounter(orsa::PortLog &log, uint32_t baud) : m_baud(baud) {
        QObject::connect(&log, &orsa::PortLog::line, &m_context, [this](const QString &line) { take(line); });
    }
    double floorMs() const { return m_floorMs; }
    double wireMs() const { return m_wireMs; }

private:
    void take(const QString &line) {
        static const QRegularExpression send(
            QStringLiteral("Send\\((\\d+)\\): 31 [0-9A-F]{2} ([0-9A-F]{2})"));
        const QRegularExpressionMatch match = send.match(line);
        if (!match.hasMatch())
            return;
        const int request = match.captured(1).toInt();
        const auto info = orsa::FindCommand(uint8_t(match.captured(2).toUInt(nullptr, 16)));
        const int reply = info ? info->replyLength : 0;
        m_floorMs += orsa::bench::TransactionFloorMs(m_baud, request, reply);
        m_wireMs += orsa::bench::WireMs(request, m_baud) + orsa::bench::kReplyDelayMs +
                    orsa::bench::WireMs(reply, m_baud);
    }

    QObject m_context;
    uint32_t m_baud;
    double m_floorMs = 0;
    double m_wireMs = 0;
};

bool writeTable(orsa::TDUT &sensor) {
    for (int row = 0; row < kRows; ++row)
        sensor.Table[std::size_t(row)] = orsa::TableRow{uint16_t(row * 10), uint16_t(100 + row * 30)};
    for (int first = 0; first < kRows; first += kRowsPerBlock)
        if (!sensor.WriteTableRows(uint8_t(first)))
            return false;
    return sensor.CommitTable(kRows);
}

bool readTable(orsa::TDUT &sensor) {
    for (int first = 0; first < kRows; first += kRowsPerBlock)
        if (!sensor.ReadTableRows(uint8_t(first)))
            return false;
    return sensor.Table[kRows - 1].Volume == (kRows - 1) * 10;
}

bool loadLog(orsa::TDUT &sensor) {
    int lines = 0;
    const orsa::SensorOutcome result = orsa::LoadChangeLog(sensor, [&lines](const QString &) { ++lines; });
    return result == orsa::SensorOutcome::Done && lines > kLogRecords;
}

// A sensor whose log ring is full.
void fillLog(orsa::bench::SimLink &link) {
    link.bus().withSensor(kAddress, [](orsa::sim::SensorModel &sensor) {
        orsa::sim::SensorState &state = sensor.state();
        for (std::size_t i = 0; i < state.log.size(); ++i)
            state.log[i] = state.log[i % 3];
        state.changeCount = uint16_t(kLogRecords + 40);
    });
}

bool measure(const char *what, const std::function<bool(orsa::TDUT &)> &work, uint32_t baud, bool fast) {
    const std::string name = std::string(what) + (fast ? "-fast@" : "@") + std::to_string(baud);
    orsa::bench::SimLink link;
    if (!link.start({{kAddress, baud}}, baud))
        return false;
    fillLog(link);
    orsa::TDUT sensor(link.link());
    sensor.Address = kAddress;
    if (std::string(what) == "tare-read" && !writeTable(sensor)) {
        std::fprintf(stderr, "%s: the table could not be written first\n", name.c_str());
        return false;
    }
    orsa::PortAccess &port = link.link().port();
    if (fast)
        port.setTiming(port.timing().fast(orsa::kMinTurnaroundMs));
    const FloorCounter floor(port.log(), baud);
    QElapsedTimer clock;
    clock.start();
    const bool done = work(sensor);
    const double seconds = clock.nsecsElapsed() / 1e9;
    if (!done || port.timing().fastReply != fast) {
        std::fprintf(stderr, "%s failed%s\n", name.c_str(),
                     done ? ": fell back to the protocol's timing" : "");
        return false;
    }
    orsa::bench::Report(name, seconds, (fast ? floor.wireMs() : floor.floorMs()) / 1000.0);
    return true;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const std::pair<const char *, std::function<bool(orsa::TDUT &)>> transfers[] = {
        {"tare-write", writeTable}, {"tare-read", readTable}, {"log-load", loadLog}};
    bool ok = true;
    for (const auto &[what, work] : transfers)
        for (bool fast : {false, true})
            for (uint32_t baud : {19200u, 115200u})
                ok = orsa::bench::WithOneRetry(what,
                                               [&, baud, fast] { return measure(what, work, baud, fast); }) &&
                     ok;
    return ok ? 0 : 1;
}
