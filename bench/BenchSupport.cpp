/*
 * Works out the least time the serial timings allow an exchange, connects a link to a simulated
 * bus, and measures event loop stalls, CPU time and memory. The floors build on the line time of
 * the bytes and add the link's own pauses. A SimLink starts its bus before opening the port,
 * because the port's path comes from the bus, and takes both down in reverse. A StallMeter is fed
 * by its timer and by one last tick when it stops, each tick comparing the clock and the core-wait
 * counter with the previous one.
 */
#include "BenchSupport.h"

#include "codec/Crc16.h"
#include "codec/FirmwareFile.h"
#include "serial/SerialLink.h"

#include <QFile>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace orsa::bench {

namespace {

constexpr int kBitsPerByte = 10;
constexpr qint64 kLongGapNs = 12'500'000;
// The link's own timing is the floor's.
const LinkTiming kTiming;

double writePauseMs(int requestBytes) {
    return kTiming.writePauseMs(requestBytes);
}

double seconds(const timeval &value) {
    return static_cast<double>(value.tv_sec) + value.tv_usec / 1e6;
}

// A "Name:  1234 kB" line of /proc/self/status, in MiB; -1 when it is missing.
double statusMiB(const char *name) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    const QByteArray prefix = QByteArray(name) + ':';
    // Ends on an empty read, not a blank line, since readLine keeps the newline. "VmRSS:  2048 kB"
    // is cut to "2048" and gives 2.0.
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

} // namespace

double WireMs(int bytes, uint32_t baud) {
    return 1000.0 * kBitsPerByte * bytes / baud;
}

double TransactionFloorMs(uint32_t baud, int requestBytes, int replyBytes, int replyDelayMs) {
    const double untilReplyMs = WireMs(requestBytes, baud) + replyDelayMs + WireMs(replyBytes, baud);
    // The write pause overlaps the exchange, so only the longer counts. For 70 bytes out and 5
    // back at 19200 baud with a 5 ms delay: 36.46 + 5 + 2.60 = 44.06 ms, plus 20 and 15 makes
    // 79.06 ms.
    return std::max(writePauseMs(requestBytes), untilReplyMs) + kTiming.quietMs + kTiming.turnaroundMs;
}

double NoReplyFloorMs(int requestBytes) {
    const double firstByteWaitMs =
        kTiming.firstByteSteps(kTiming.replyTimeoutMs) * double(kTiming.firstByteStepMs);
    return std::max(writePauseMs(requestBytes), firstByteWaitMs) + kTiming.turnaroundMs;
}

double Median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    // An even count takes the upper middle value without averaging: 1, 2, 3, 4 gives 3.
    return values[values.size() / 2];
}

void Report(const std::string &name, double measured, double floor) {
    // A floor of zero or less prints a ratio of 0 instead of dividing by it.
    std::printf("%s %.2f %.2f %.3f\n", name.c_str(), measured, floor, floor > 0 ? measured / floor : 0.0);
    std::fflush(stdout);
}

SimLink::SimLink() : m_link(std::make_unique<SerialLink>()) {}

bool SimLink::start(const std::vector<Sensor> &sensors, uint32_t baud, int replyDelayMs) {
    sim::PtyBus::Options options;
    options.replyDelayMs = replyDelayMs;
    m_bus = std::make_unique<sim::PtyBus>(options);
    for (const Sensor &sensor : sensors) {
        sim::SensorConfig config;
        config.address = sensor.address;
        config.baud = sensor.baud;
        config.bootloader = sensor.bootloader;
        m_bus->addSensor(sim::SensorModel(config));
    }
    std::string error;
    if (!m_bus->start(&error)) {
        std::fprintf(stderr, "simulator: %s\n", error.c_str());
        return false;
    }
    if (m_link.port().open(path(), baud) != 0) {
        std::fprintf(stderr, "cannot open %s\n", m_bus->slavePath().c_str());
        return false;
    }
    return true;
}

// May run twice, as when a caller stops the link before the destructor does. Afterwards path() and
// bus() have no bus to refer to until the next start().
void SimLink::stop() {
    if (m_link.port().isOpen())
        m_link.port().close();
    m_bus.reset();
}

QString SimLink::path() const {
    return QString::fromStdString(m_bus->slavePath());
}

StallMeter::StallMeter(int intervalMs) : m_timer(new QTimer(this)) {
    m_timer->setTimerType(Qt::PreciseTimer);
    m_timer->setInterval(intervalMs);
    connect(m_timer, &QTimer::timeout, this, [this] { tick(); });
    // Opened on the GUI thread, so it keeps telling about this thread.
    m_schedstat = ::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC);
}

StallMeter::~StallMeter() {
    if (m_schedstat >= 0)
        ::close(m_schedstat);
}

// Second field of schedstat: nanoseconds spent runnable but waiting for a core.
qint64 StallMeter::runQueueWaitNs() const {
    char text[128] = {};
    // Reading at offset 0 lets one descriptor serve every tick, and the spare byte keeps the text
    // terminated for sscanf. A failed read gives 0, so the gap then counts wholly as the program's
    // own.
    if (m_schedstat < 0 || ::pread(m_schedstat, text, sizeof text - 1, 0) <= 0)
        return 0;
    unsigned long long onCpu = 0;
    unsigned long long waiting = 0;
    return std::sscanf(text, "%llu %llu", &onCpu, &waiting) == 2 ? static_cast<qint64>(waiting) : 0;
}

void StallMeter::start() {
    m_longestNs = 0;
    m_longestOwnNs = 0;
    m_ticks = 0;
    m_longGaps.clear();
    m_clock.start();
    m_lastNs = 0;
    // The kernel's counter runs from the thread's beginning, so waits before this point must be
    // taken off.
    m_lastWaitNs = runQueueWaitNs();
    m_timer->start();
}

// An operation that never returns to the event loop gets just this one tick, whose gap is its
// whole length.
void StallMeter::stop() {
    tick(); // the time since the last tick counts too
    m_timer->stop();
}

void StallMeter::tick() {
    const qint64 now = m_clock.nsecsElapsed();
    const qint64 wait = runQueueWaitNs();
    const qint64 gap = now - m_lastNs;
    // The clamp keeps the own share between 0 and the gap, even when a failed read makes the
    // counter seem to fall. A 20 ms gap with 6 ms of waiting leaves 14 ms.
    const qint64 waited = std::clamp<qint64>(wait - m_lastWaitNs, 0, gap);
    m_longestNs = std::max(m_longestNs, gap);
    m_longestOwnNs = std::max(m_longestOwnNs, gap - waited);
    if (gap > kLongGapNs)
        m_longGaps.push_back({now / 1e6, gap / 1e6, waited / 1e6});
    m_lastNs = now;
    m_lastWaitNs = wait;
    ++m_ticks;
}

QByteArray FirmwareFileBytes(int blocks) {
    constexpr int kBlock = kFirmwareBlockSize;
    QByteArray file(qsizetype{blocks} * kBlock, '\0');
    // The i / 251 term keeps the pattern from repeating every 256 bytes: byte 0 is 0, byte 256 is
    // 1.
    for (qsizetype i = 0; i < file.size(); ++i)
        file[i] = static_cast<char>(i * 7 + i / 251);
    // Needs at least one block, or this offset is negative.
    const qsizetype trailer = file.size() - kBlock;
    const uint16_t date = sim::PackFirmwareDate(2026, 12, 15);
    const uint8_t head[] = {3, 2, 17, 0, static_cast<uint8_t>(date), static_cast<uint8_t>(date >> 8)};
    std::copy(std::begin(head), std::end(head), file.begin() + trailer);
    // Runs after the head is copied in, because the sum takes in its first five bytes. With 638
    // blocks the trailer starts at 40768, the sum covers 40773 bytes, and it is stored low byte
    // first at 40774.
    const uint16_t crc = Crc16Modbus(reinterpret_cast<const uint8_t *>(file.constData()),
                                     static_cast<std::size_t>(trailer + 5));
    file[trailer + 6] = static_cast<char>(crc);
    file[trailer + 7] = static_cast<char>(crc >> 8);
    return file;
}

double ProcessCpuSeconds() {
    rusage usage{};
    // Child processes are not counted, so a simulator run as its own process stays out. The total
    // runs from process start; callers subtract two readings.
    getrusage(RUSAGE_SELF, &usage);
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double ResidentMiB() {
    return statusMiB("VmRSS");
}

double PeakResidentMiB() {
    return statusMiB("VmHWM");
}

} // namespace orsa::bench
