// The network device of a link (tcp:// names) against a TCP server of the test's own on loopback:
// it connects, passes every byte unchanged both ways, says what it measured, notices a server that
// hangs up and refuses an address nobody listens at. Plain sockets on both systems, so that the same
// test proves the network client of the Windows build under Wine and of the Linux one.

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include "serial/LineDevice.h"
#include "serial/PortFault.h"

#include <QElapsedTimer>
#include <QTest>

#include <atomic>
#include <thread>

using namespace orsa;

namespace {

#ifdef _WIN32
using Socket = SOCKET;
constexpr Socket kNoSocket = INVALID_SOCKET;
constexpr int kShutBoth = SD_BOTH;
void closeSocket(Socket socket) {
    closesocket(socket);
}
#else
using Socket = int;
constexpr Socket kNoSocket = -1;
constexpr int kShutBoth = SHUT_RDWR;
void closeSocket(Socket socket) {
    ::close(socket);
}
#endif

sockaddr_in loopback(quint16 port) {
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// A server of one connection on a loopback port the system picks: it echoes what it receives until
// the client closes, or hangs up once the first bytes came (a device server that drops the link in
// the middle of an exchange).
class LoopbackServer {
public:
    enum class Mode { Echo, HangUp };

    explicit LoopbackServer(Mode mode) {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = loopback(0);
        socklen_t length = sizeof address;
        if (m_listener == kNoSocket ||
            ::bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
            ::listen(m_listener, 1) != 0 ||
            getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this, mode] { serve(mode); });
    }
    ~LoopbackServer() {
        // Shutting the listener down ends an accept that still waits (closing it alone does not on
        // Linux).
        ::shutdown(m_listener, kShutBoth);
        closeSocket(m_listener);
        if (m_thread.joinable())
            m_thread.join();
    }
    quint16 port() const { return m_port; }
    bool accepted() const { return m_accepted; }

private:
    void serve(Mode mode) {
        const Socket client = ::accept(m_listener, nullptr, nullptr);
        if (client == kNoSocket)
            return;
        m_accepted = true;
        char buffer[700];
        if (mode == Mode::HangUp) {
            ::recv(client, buffer, sizeof buffer, 0);
        } else {
            for (;;) {
                const int count = int(::recv(client, buffer, sizeof buffer, 0));
                if (count <= 0)
                    break;
                for (int sent = 0; sent < count;) {
                    const int now = int(::send(client, buffer + sent, count - sent, 0));
                    if (now <= 0)
                        break;
                    sent += now;
                }
            }
        }
        closeSocket(client);
    }

    Socket m_listener = kNoSocket;
    quint16 m_port = 0;
    std::atomic<bool> m_accepted{false};
    std::thread m_thread;
};

QString rawPortAt(quint16 port) {
    return QStringLiteral("tcp://127.0.0.1:%1").arg(port);
}

// Pumps until `count` bytes wait or the device fails, at most about ms: a slow machine only waits
// longer, the result is what arrived.
bool pumpUntil(LineDevice &device, qint64 count, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (device.bytesAvailable() < count && clock.elapsed() < ms)
        if (!device.pump(100, count))
            return false;
    return true;
}

class TstNetDevice : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
#ifdef _WIN32
        WSADATA data;
        QCOMPARE(WSAStartup(MAKEWORD(2, 2), &data), 0);
#endif
    }

    // What goes out comes back as it was: a raw port passes the Telnet escape byte 0xFF and the
    // request prefix alike, and a reply longer than one read of the device arrives whole.
    void passesEveryByteUnchanged_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("a request") << QByteArray::fromHex("3101064e");
        QByteArray all;
        for (int value = 0; value < 256; ++value)
            all.append(char(value));
        QTest::newRow("every byte value") << all;
        QTest::newRow("escape bytes only") << QByteArray(64, char(0xFF));
        QByteArray longer;
        for (int i = 0; i < 3000; ++i)
            longer.append(char((i * 7 + 3) & 0xFF));
        QTest::newRow("longer than one read") << longer;
    }
    void passesEveryByteUnchanged() {
        QFETCH(QByteArray, bytes);
        LoopbackServer server(LoopbackServer::Mode::Echo);
        QVERIFY(server.port() != 0);
        auto device = MakeLineDevice(rawPortAt(server.port()));
        QVERIFY2(device->open(), qPrintable(QString::number(int(device->openFault()))));
        QCOMPARE(device->openFault(), PortFault::None);
        // The server's speed is its own: any speed is taken and changes nothing.
        QVERIFY(device->configure(19200));
        QVERIFY(device->clearInput());
        QVERIFY(device->write(bytes));
        QVERIFY(pumpUntil(*device, bytes.size(), 10000));
        QCOMPARE(device->bytesAvailable(), qint64(bytes.size()));
        QCOMPARE(device->peek(2), bytes.left(2));
        QCOMPARE(device->read(bytes.size()), bytes);
        QCOMPARE(device->bytesAvailable(), qint64(0));
        // The port log hears that the speed is the server's and what the round trip was, once.
        const QStringList notes = device->takeNotes();
        QVERIFY2(notes.contains(QStringLiteral("Скорость линии задаёт сервер")), qPrintable(notes.join('|')));
        QCOMPARE(notes.filter(QStringLiteral("Время прохождения сети")).size(), 1);
        QVERIFY(device->takeNotes().isEmpty());
    }

    // A server that hangs up is a device that failed, not a silent line: the link reports the
    // port lost instead of a sensor that did not answer.
    void noticesAServerThatHangsUp() {
        LoopbackServer server(LoopbackServer::Mode::HangUp);
        QVERIFY(server.port() != 0);
        auto device = MakeLineDevice(rawPortAt(server.port()));
        QVERIFY(device->open());
        // The request reaches the server, which goes away before it answers.
        QVERIFY(device->write(QByteArray::fromHex("3101064e")));
        bool failed = false;
        for (int attempt = 0; attempt < 100 && !failed; ++attempt)
            failed = !device->pump(100, 1);
        QVERIFY(server.accepted());
        QVERIFY(failed);
        QVERIFY(!device->write(QByteArray::fromHex("3101064e")));
    }

    // An address nobody listens at: no connection, told as such.
    void refusesAnAddressNobodyListensAt() {
        quint16 port = 0;
        {
            LoopbackServer probe(LoopbackServer::Mode::HangUp);
            port = probe.port();
        }
        QVERIFY(port != 0);
        auto device = MakeLineDevice(rawPortAt(port));
        QVERIFY(!device->open());
        QCOMPARE(device->openFault(), PortFault::NetUnreachable);
    }
};

} // namespace

QTEST_GUILESS_MAIN(TstNetDevice)
#include "tst_net_device.moc"
