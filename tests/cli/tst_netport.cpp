// orsa-cli through a serial device server: a real ser2net on loopback in front of the simulator's
// pseudo-terminal, with a raw TCP accepter and an RFC 2217 (Telnet COM port option) one on ports
// chosen free at run time, and a relay that holds every chunk back as a distant network does.

#include "SimProcess.h"
#include "tests/support/FirmwareImages.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <thread>

namespace {

constexpr int kRelayDelayMs = 50;

sockaddr_in loopback(quint16 port) {
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// A loopback port nobody listens on now: the system's pick for a socket bound to port 0.
quint16 freePort() {
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof address;
    quint16 port = 0;
    if (::bind(probe, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 &&
        getsockname(probe, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(probe);
    return port;
}

bool accepts(quint16 port) {
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in address = loopback(port);
    const bool connected =
        ::connect(probe, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::close(probe);
    return connected;
}

QString ser2netProgram() {
    const QString found = QStandardPaths::findExecutable(QStringLiteral("ser2net"));
    if (!found.isEmpty())
        return found;
    return QStandardPaths::findExecutable(QStringLiteral("ser2net"),
                                          {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
}

// ser2net serving one device: a raw accepter at the device's speed and an RFC 2217 one.
class Ser2Net {
public:
    ~Ser2Net() { stop(); }

    bool start(const QString &device, int rawSpeed) {
        m_raw = freePort();
        m_rfc2217 = freePort();
        const QString config = m_dir.filePath(QStringLiteral("ser2net.yaml"));
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        const QString entry = QStringLiteral("connection: &%1\n"
                                             "  accepter: %2tcp,127.0.0.1,%3\n"
                                             "  connector: serialdev,%4,%5n81,local\n"
                                             "  options:\n"
                                             "    kickolduser: true\n");
        file.write(entry.arg(QStringLiteral("raw"), QString(), QString::number(m_raw), device)
                       .arg(rawSpeed)
                       .toUtf8());
        file.write(entry
                       .arg(QStringLiteral("rfc2217"), QStringLiteral("telnet(rfc2217),"),
                            QString::number(m_rfc2217), device)
                       .arg(9600)
                       .toUtf8());
        file.close();
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(ser2netProgram(), {QStringLiteral("-n"), QStringLiteral("-d"), QStringLiteral("-u"),
                                           QStringLiteral("-c"), config, QStringLiteral("-P"),
                                           m_dir.filePath(QStringLiteral("ser2net.pid"))});
        if (!m_process.waitForStarted(5000))
            return false;
        for (int attempt = 0; attempt < 50; ++attempt) {
            if (accepts(m_raw) && accepts(m_rfc2217))
                return true;
            QTest::qWait(100);
        }
        return false;
    }
    // Ends the server at once, as a power cut of the device server does.
    void kill() {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    void stop() {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(3000))
            kill();
    }
    quint16 rawPort() const { return m_raw; }
    quint16 rfc2217Port() const { return m_rfc2217; }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_raw = 0;
    quint16 m_rfc2217 = 0;
};

// A TCP relay on loopback that holds every chunk it passes, either way, for delayMs: a server that
// far away. One connection at a time, on a thread of its own (the tool runs as a child process
// while the test waits for it).
class DelayRelay {
public:
    DelayRelay(quint16 upstream, int delayMs) : m_upstream(upstream), m_delay(delayMs) {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = loopback(0);
        const int on = 1;
        setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        if (::bind(m_listen, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
            ::listen(m_listen, 4) != 0)
            return;
        socklen_t length = sizeof address;
        getsockname(m_listen, reinterpret_cast<sockaddr *>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { run(); });
    }
    ~DelayRelay() {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        ::close(m_listen);
    }
    quint16 port() const { return m_port; }

private:
    using Clock = std::chrono::steady_clock;
    struct Held {
        Clock::time_point due;
        QByteArray bytes;
    };

    void run() {
        while (!m_stop) {
            pollfd listening{m_listen, POLLIN, 0};
            if (poll(&listening, 1, 50) <= 0)
                continue;
            const int client = ::accept(m_listen, nullptr, nullptr);
            if (client < 0)
                continue;
            const int server = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in address = loopback(m_upstream);
            if (::connect(server, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0)
                relay(client, server);
            ::close(server);
            ::close(client);
        }
    }

    void relay(int client, int server) {
        const int ends[2] = {client, server};
        std::deque<Held> held[2]; // held[i]: read from ends[i], to be written to the other end
        while (!m_stop) {
            int timeout = 20;
            for (const auto &queue : held)
                if (!queue.empty()) {
                    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        queue.front().due - Clock::now());
                    timeout = std::max(0, std::min(timeout, int(left.count())));
                }
            pollfd fds[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
            if (poll(fds, 2, timeout) < 0)
                return;
            for (int i = 0; i < 2; ++i) {
                if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                    continue;
                char buffer[4096];
                const ssize_t count = ::read(ends[i], buffer, sizeof buffer);
                if (count <= 0)
                    return;
                held[i].push_back(
                    {Clock::now() + std::chrono::milliseconds(m_delay), QByteArray(buffer, count)});
            }
            for (int i = 0; i < 2; ++i)
                while (!held[i].empty() && held[i].front().due <= Clock::now()) {
                    const QByteArray &bytes = held[i].front().bytes;
                    if (::write(ends[1 - i], bytes.constData(), size_t(bytes.size())) != bytes.size())
                        return;
                    held[i].pop_front();
                }
        }
    }

    quint16 m_upstream;
    int m_delay;
    int m_listen = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// A Telnet server in front of the device that agrees to the COM port option and then answers none of
// its settings, as some servers in front of a virtual port do: the bytes pass, the line stays as it is.
class MuteComPortServer {
public:
    explicit MuteComPortServer(const QString &device) : m_device(device.toLocal8Bit()) {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = loopback(0);
        socklen_t length = sizeof address;
        if (::bind(m_listen, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
            ::listen(m_listen, 4) != 0 ||
            getsockname(m_listen, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { run(); });
    }
    ~MuteComPortServer() {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        ::close(m_listen);
    }
    quint16 port() const { return m_port; }

private:
    static constexpr unsigned char kIac = 255, kWill = 251, kWont = 252, kDo = 253, kDont = 254, kSb = 250,
                                   kSe = 240, kComPort = 44;

    static QByteArray reply(unsigned char verb, unsigned char option) {
        QByteArray bytes;
        bytes += char(kIac);
        bytes += char(verb);
        bytes += char(option);
        return bytes;
    }

    void run() {
        while (!m_stop) {
            pollfd listening{m_listen, POLLIN, 0};
            if (poll(&listening, 1, 50) <= 0)
                continue;
            const int client = ::accept(m_listen, nullptr, nullptr);
            const int line = ::open(m_device.constData(), O_RDWR | O_NOCTTY);
            if (client >= 0 && line >= 0)
                serve(client, line);
            ::close(line);
            ::close(client);
        }
    }

    void serve(int client, int line) {
        enum { Data, Command, Option, Sub, SubIac } state = Data;
        unsigned char verb = 0;
        while (!m_stop) {
            pollfd fds[2] = {{client, POLLIN, 0}, {line, POLLIN, 0}};
            if (poll(fds, 2, 20) < 0)
                return;
            unsigned char buffer[512];
            if (fds[1].revents & POLLIN) {
                const ssize_t count = ::read(line, buffer, sizeof buffer);
                QByteArray out;
                for (ssize_t i = 0; i < count; ++i) {
                    out += char(buffer[i]);
                    if (buffer[i] == kIac)
                        out += char(kIac);
                }
                if (count > 0 && ::write(client, out.constData(), size_t(out.size())) != out.size())
                    return;
            }
            if (!(fds[0].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            const ssize_t count = ::read(client, buffer, sizeof buffer);
            if (count <= 0)
                return;
            QByteArray data, answer;
            for (ssize_t i = 0; i < count; ++i) {
                const unsigned char byte = buffer[i];
                switch (state) {
                case Data:
                    if (byte == kIac)
                        state = Command;
                    else
                        data += char(byte);
                    break;
                case Command:
                    if (byte == kIac) {
                        data += char(kIac);
                        state = Data;
                    } else if (byte == kSb) {
                        state = Sub; // a COM port setting: never answered
                    } else if (byte >= kWill && byte <= kDont) {
                        verb = byte;
                        state = Option;
                    } else {
                        state = Data;
                    }
                    break;
                case Option: {
                    const bool comPort = byte == kComPort;
                    if (verb == kWill)
                        answer += reply(comPort ? kDo : kDont, byte);
                    else if (verb == kDo)
                        answer += reply(kWont, byte);
                    state = Data;
                    break;
                }
                case Sub:
                    if (byte == kIac)
                        state = SubIac;
                    break;
                case SubIac:
                    state = byte == kSe ? Data : Sub;
                    break;
                }
            }
            if (!answer.isEmpty() &&
                ::write(client, answer.constData(), size_t(answer.size())) != answer.size())
                return;
            if (!data.isEmpty() && ::write(line, data.constData(), size_t(data.size())) != data.size())
                return;
        }
    }

    QByteArray m_device;
    int m_listen = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// A table of rows rows, volume and value rising.
QByteArray tableFile(int rows) {
    QByteArray text;
    for (int row = 0; row < rows; ++row)
        text += QByteArray::number(row * 10) + ';' + QByteArray::number(30 + row * 7) + '\n';
    return text;
}

} // namespace

class TestNetPort : public QObject {
    Q_OBJECT

    std::unique_ptr<SimProcess> m_sim;
    std::unique_ptr<Ser2Net> m_server;
    std::unique_ptr<DelayRelay> m_relay;
    QTemporaryDir m_files;

    void startBench(const QStringList &simArgs, int rawSpeed = 19200) {
        m_sim = std::make_unique<SimProcess>();
        QVERIFY(m_sim->start(simArgs));
        m_server = std::make_unique<Ser2Net>();
        QVERIFY2(m_server->start(QFileInfo(m_sim->link()).canonicalFilePath(), rawSpeed),
                 "ser2net did not start");
    }
    // The bench's network port of the kind: "raw", "rfc2217"; "raw+delay", "rfc2217+delay" go through
    // the relay.
    QString portOf(const QString &kind) {
        const bool raw = kind.startsWith(QLatin1String("raw"));
        quint16 port = raw ? m_server->rawPort() : m_server->rfc2217Port();
        if (kind.endsWith(QLatin1String("+delay"))) {
            m_relay = std::make_unique<DelayRelay>(port, kRelayDelayMs);
            port = m_relay->port();
        }
        return (raw ? QStringLiteral("tcp://127.0.0.1:%1") : QStringLiteral("rfc2217://127.0.0.1:%1"))
            .arg(port);
    }
    CliRun cli(const QString &port, const QStringList &args) {
        return RunCli(QStringList{QStringLiteral("--port"), port} + args, {}, m_files.path());
    }
    QString file(const QString &name) const { return m_files.filePath(name); }
    static void addKinds() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("fast");
        for (const char *kind : {"raw", "rfc2217"}) {
            QTest::addRow("%s", kind) << QString::fromLatin1(kind) << false;
            QTest::addRow("%s --fast", kind) << QString::fromLatin1(kind) << true;
        }
    }
    static QStringList fastArgs(bool fast) {
        return fast ? QStringList{QStringLiteral("--fast"), QStringLiteral("--turnaround"),
                                  QStringLiteral("2")}
                    : QStringList{};
    }

private slots:
    void initTestCase() {
        if (ser2netProgram().isEmpty())
            QSKIP("ser2net is not installed (Debian package ser2net): the network ports are not tested");
    }
    void cleanup() {
        m_relay.reset();
        m_server.reset();
        m_sim.reset();
    }

    // Through RFC 2217 the speed is set remotely: the search asks all five and finds what it finds on
    // the local port, listed under the network port's name.
    void searchAtFiveSpeedsThroughRfc2217_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("quick");
        QTest::newRow("rfc2217") << QStringLiteral("rfc2217") << false;
        QTest::newRow("rfc2217 quick range") << QStringLiteral("rfc2217") << true;
        QTest::newRow("rfc2217 50 ms away") << QStringLiteral("rfc2217+delay") << false;
    }
    void searchAtFiveSpeedsThroughRfc2217() {
        QFETCH(QString, kind);
        QFETCH(bool, quick);
        startBench({QStringLiteral("--sensor"), QStringLiteral("7:9600"), QStringLiteral("--sensor"),
                    QStringLiteral("4:57600"), QStringLiteral("--sensor"), QStringLiteral("5:115200")});
        const QStringList args = quick ? QStringList{QStringLiteral("search"), QStringLiteral("--range"),
                                                     QStringLiteral("3-8"), QStringLiteral("--quick")}
                                       : QStringList{QStringLiteral("search")};
        const CliRun local = RunCli(QStringList{QStringLiteral("--port"), m_sim->link()} + args);
        QCOMPARE(local.exitCode, 0);
        const QString port = portOf(kind);
        const CliRun run = cli(port, args);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, QString(local.out).replace(m_sim->link(), port));
        QCOMPARE(run.out.count(QLatin1Char('\n')), 3);
        QVERIFY2(run.err.contains(QStringLiteral("Поиск датчиков завершен")), qPrintable(run.err));
    }

    // A raw port runs at the server's speed: the search asks only the speed given and says so, and
    // finds no sensor that listens at another speed.
    void searchOverRawAsksTheGivenSpeedOnly() {
        startBench({QStringLiteral("--sensor"), QStringLiteral("7:19200"), QStringLiteral("--sensor"),
                    QStringLiteral("4:57600")});
        const QString port = portOf(QStringLiteral("raw"));
        const CliRun run = cli(port, {QStringLiteral("--verbose"), QStringLiteral("search")});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, QStringLiteral(" 1. %1 : 7 : 19200 \n").arg(port));
        QVERIFY2(run.err.contains(QStringLiteral("поиск только на скорости 19200")), qPrintable(run.err));
        QVERIFY2(!run.err.contains(QStringLiteral("Conf: speed 57600")), qPrintable(run.err));
    }

    // Found and read like a local sensor: the same lines as over the local port.
    void infoReadsAsOnTheLocalPort_data() {
        addKinds();
        QTest::newRow("raw 50 ms away") << QStringLiteral("raw+delay") << false;
        QTest::newRow("rfc2217 50 ms away") << QStringLiteral("rfc2217+delay") << false;
        QTest::newRow("rfc2217 50 ms away --fast") << QStringLiteral("rfc2217+delay") << true;
    }
    void infoReadsAsOnTheLocalPort() {
        QFETCH(QString, kind);
        QFETCH(bool, fast);
        startBench({QStringLiteral("--sensor"), QStringLiteral("3:19200")});
        const CliRun local = RunCli({QStringLiteral("--port"), m_sim->link(), QStringLiteral("info")});
        QCOMPARE(local.exitCode, 0);
        const QString port = portOf(kind);
        const CliRun run = cli(port, fastArgs(fast) + QStringList{QStringLiteral("info")});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, QString(local.out).replace(m_sim->link(), port));
        QVERIFY2(!run.err.contains(QStringLiteral("быстрый обмен выключен")), qPrintable(run.err));
    }

    // The round trip measured on opening is in the port log; through the relay it is at least the
    // relay's two holds (only RFC 2217 has an exchange of its own to measure it by).
    void theRoundTripIsLogged() {
        startBench({QStringLiteral("--sensor"), QStringLiteral("3:19200")});
        const CliRun run = cli(portOf(QStringLiteral("rfc2217+delay")),
                               {QStringLiteral("--verbose"), QStringLiteral("info")});
        QCOMPARE(run.exitCode, 0);
        const QRegularExpression line(
            QStringLiteral("Время прохождения сети туда и обратно \\(мс\\): (\\d+)"));
        const QRegularExpressionMatch match = line.match(run.err);
        QVERIFY2(match.hasMatch(), qPrintable(run.err));
        QVERIFY2(match.captured(1).toInt() >= 2 * kRelayDelayMs, qPrintable(match.captured(0)));
    }

    // A full table of 128 rows written and read back over the network, row for row.
    void tableWriteAndRead_data() { addKinds(); }
    void tableWriteAndRead() {
        QFETCH(QString, kind);
        QFETCH(bool, fast);
        startBench({QStringLiteral("--sensor"), QStringLiteral("3:19200")});
        QFile source(file(QStringLiteral("in.csv")));
        QVERIFY(source.open(QIODevice::WriteOnly));
        source.write(tableFile(128));
        source.close();
        const QString port = portOf(kind);
        CliRun run = cli(port, fastArgs(fast) + QStringList{QStringLiteral("tare"), QStringLiteral("write"),
                                                            file(QStringLiteral("in.csv"))});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QCOMPARE(m_sim->state(3).value(QStringLiteral("tableRows")).toInt(), 128);
        run = cli(port, fastArgs(fast) + QStringList{QStringLiteral("tare"), QStringLiteral("read"),
                                                     file(QStringLiteral("out.csv"))});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        const CliRun local = RunCli({QStringLiteral("--port"), m_sim->link(), QStringLiteral("tare"),
                                     QStringLiteral("read"), file(QStringLiteral("local.csv"))});
        QCOMPARE(local.exitCode, 0);
        QFile read(file(QStringLiteral("out.csv")));
        QFile readLocally(file(QStringLiteral("local.csv")));
        QVERIFY(read.open(QIODevice::ReadOnly) && readLocally.open(QIODevice::ReadOnly));
        const QByteArray table = read.readAll();
        QCOMPARE(table, readLocally.readAll());
        QVERIFY(table.contains("1270"));
    }

    void firmwareUpdate_data() { addKinds(); }
    void firmwareUpdate() {
        QFETCH(QString, kind);
        QFETCH(bool, fast);
        startBench({QStringLiteral("--sensor"), QStringLiteral("3:19200")});
        QFile image(file(QStringLiteral("fw.bin")));
        QVERIFY(image.open(QIODevice::WriteOnly));
        image.write(orsa::testing::patternFirmwareFile(66, 29, 5));
        image.close();
        const CliRun run = cli(portOf(kind), fastArgs(fast) + QStringList{QStringLiteral("firmware"),
                                                                          file(QStringLiteral("fw.bin"))});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QVERIFY2(run.err.contains(QStringLiteral("Обновление ПО датчика завершено успешно!")),
                 qPrintable(run.err));
        QCOMPARE(m_sim->state(3)
                     .value(QStringLiteral("boot"))
                     .toObject()
                     .value(QStringLiteral("imageSize"))
                     .toInt(),
                 65 * 64);
    }

    // The server goes away while the tool reads: told as a lost port, once, never as a sensor's fault.
    void aServerKilledMidRunIsALostPort_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("raw") << QStringLiteral("raw");
        QTest::newRow("rfc2217") << QStringLiteral("rfc2217");
    }
    void aServerKilledMidRunIsALostPort() {
        QFETCH(QString, kind);
        startBench({QStringLiteral("--sensor"), QStringLiteral("3:19200")});
        const QString port = portOf(kind);
        QProcess tool;
        tool.start(BuildProgram(QStringLiteral("cli/orsa-cli")),
                   {QStringLiteral("--lang"), QStringLiteral("ru"), QStringLiteral("--port"), port,
                    QStringLiteral("live"), QStringLiteral("--count"), QStringLiteral("1000")});
        QVERIFY(tool.waitForStarted(5000));
        // The first sample is out: the link stands and is in use.
        while (!tool.readAllStandardOutput().contains("Гц"))
            QVERIFY(tool.waitForReadyRead(10000));
        m_server->kill();
        QVERIFY(tool.waitForFinished(30000));
        const QString err = QString::fromUtf8(tool.readAllStandardError());
        QCOMPARE(tool.exitCode(), 1);
        QVERIFY2(err.contains(QStringLiteral("Связь с портом %1 потеряна").arg(port)), qPrintable(err));
        QVERIFY2(!err.contains(QStringLiteral("Ошибка в полученных данных")), qPrintable(err));
        QCOMPARE(err.count(QStringLiteral("потеряна")), 1);
    }

    // Several network ports at once, each on a worker of its own that waits in the network library
    // while the others do: every sensor is read, every line names its port.
    void severalNetworkPortsAtOnce() {
        startBench({QStringLiteral("--sensor"), QStringLiteral("3:19200")});
        SimProcess secondSim;
        QVERIFY(secondSim.start({QStringLiteral("--sensor"), QStringLiteral("5:19200")}));
        Ser2Net secondServer;
        QVERIFY(secondServer.start(QFileInfo(secondSim.link()).canonicalFilePath(), 19200));
        const QString a = portOf(QStringLiteral("rfc2217"));
        const QString b = QStringLiteral("tcp://127.0.0.1:%1").arg(secondServer.rawPort());
        const CliRun run =
            RunCli({QStringLiteral("--port"), a, QStringLiteral("--port"), b, QStringLiteral("info")});
        QCOMPARE(run.exitCode, 0);
        const QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY2(lines.contains(a + QStringLiteral(": address: 3")), qPrintable(run.out));
        QVERIFY2(lines.contains(b + QStringLiteral(": address: 5")), qPrintable(run.out));
        QVERIFY2(lines.contains(b + QStringLiteral(": serial: 001903017")), qPrintable(run.out));
    }

    // A server that agrees to the COM port option but answers none of its settings does not hold
    // the link up: the settings are told as unanswered, and the sensor is read at the line's speed.
    void aServerThatAnswersNoSettingDoesNotStallTheLink() {
        m_sim = std::make_unique<SimProcess>();
        QVERIFY(m_sim->start({QStringLiteral("--sensor"), QStringLiteral("3:19200")}));
        MuteComPortServer server(QFileInfo(m_sim->link()).canonicalFilePath());
        const QString port = QStringLiteral("rfc2217://127.0.0.1:%1").arg(server.port());
        // The search sets the speed five times: each must end within the link's wait for it. The
        // server's line stays at the sensor's speed, so the sensor answers at every speed asked.
        CliRun run = cli(port, {QStringLiteral("--verbose"), QStringLiteral("search")});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QVERIFY2(run.out.contains(QStringLiteral(" : 3 : 115200 \n")), qPrintable(run.out));
        QVERIFY2(!run.err.contains(QStringLiteral("ser.config error")), qPrintable(run.err));
        run = cli(port, {QStringLiteral("--verbose"), QStringLiteral("info")});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QVERIFY2(run.out.contains(QStringLiteral("serial: 001903017")), qPrintable(run.out));
        QVERIFY2(run.err.contains(QStringLiteral("Сервер не подтвердил настройку линии: speed")),
                 qPrintable(run.err));
    }

    // set speed= over a raw port: the sensor is changed, and the user is told the server must be too.
    void setSpeedOverRawTellsToChangeTheServer_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("told");
        QTest::newRow("raw") << QStringLiteral("raw") << true;
        QTest::newRow("rfc2217") << QStringLiteral("rfc2217") << false;
    }
    void setSpeedOverRawTellsToChangeTheServer() {
        QFETCH(QString, kind);
        QFETCH(bool, told);
        startBench({QStringLiteral("--sensor"), QStringLiteral("3:19200")});
        const CliRun run = cli(portOf(kind), {QStringLiteral("set"), QStringLiteral("speed=57600")});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QCOMPARE(m_sim->state(3).value(QStringLiteral("baud")).toInt(), 57600);
        QCOMPARE(run.err.contains(QStringLiteral("измените на ту же скорость и сетевой сервер")), told);
    }

    // Names that ask for a network port and cannot be one, or a server that is not there: refused
    // with the cause, nothing sent.
    void badNetworkPortsAreRefused_data() {
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("message");
        QTest::newRow("no port number") << "tcp://127.0.0.1"
                                        << "tcp://127.0.0.1: сетевой порт задаётся как tcp://УЗЕЛ:ПОРТ";
        QTest::newRow("port 0") << "rfc2217://127.0.0.1:0"
                                << "сетевой порт задаётся как";
        QTest::newRow("port too large") << "tcp://localhost:70000"
                                        << "сетевой порт задаётся как";
        QTest::newRow("nobody listens") << QStringLiteral("tcp://127.0.0.1:%1").arg(freePort())
                                        << "не отвечает или не принимает соединение";
    }
    void badNetworkPortsAreRefused() {
        QFETCH(QString, port);
        QFETCH(QString, message);
        const CliRun run = RunCli({QStringLiteral("--port"), port, QStringLiteral("info")});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
    }
};

QTEST_GUILESS_MAIN(TestNetPort)
#include "tst_netport.moc"
