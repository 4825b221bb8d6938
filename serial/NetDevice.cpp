#include "NetDevice.h"

#include <gensio/gensio.h>
#include <gensio/gensio_err.h>
#include <gensio/gensio_os_funcs.h>
#include <gensio/gensio_os_funcs_public.h>
#include <gensio/sergensio.h>

#include <QElapsedTimer>
#include <QSet>

#include <algorithm>
#include <mutex>
#include <vector>

#ifndef _WIN32
#include <csignal>
#include <pthread.h>
#endif

namespace orsa {

namespace {

// Connecting (and the Telnet negotiation) may take this long; an address that does not answer
// would otherwise hold the worker for the system's connect time-out of minutes.
constexpr int kConnectTimeoutMs = 3000;
// One line setting of RFC 2217 is a request and its acknowledgement: a server in front of a virtual
// port may never acknowledge some of them, and the link must go on without.
constexpr int kSettingTimeoutMs = 700;
constexpr int kWriteTimeoutMs = 1000;
constexpr int kCloseTimeoutMs = 1000;

gensio_time timeOf(int ms) {
    return gensio_time{ms / 1000, (ms % 1000) * 1000000};
}

#ifndef _WIN32
void wakeHandler(int) {}
#endif

// The library's OS layer, one for the process. Several workers wait in it at once; on a POSIX
// system it wakes them with a signal, which gets an empty handler once and is blocked in every
// worker that uses the library (the library unblocks it while it waits). Windows has no such
// signal: there the layer wakes its waiters through events of its own (the signal number is 0).
gensio_os_funcs *osFuncs() {
    static gensio_os_funcs *funcs = nullptr;
    static std::once_flag once;
    std::call_once(once, [] {
#ifndef _WIN32
        struct sigaction action = {};
        action.sa_handler = wakeHandler;
        sigemptyset(&action.sa_mask);
        sigaction(GENSIO_DEF_WAKE_SIG, &action, nullptr);
#endif
        if (gensio_default_os_hnd(GENSIO_DEF_WAKE_SIG, &funcs) != 0)
            funcs = nullptr;
    });
    return funcs;
}

// The wake signal and SIGPIPE of a dropped connection (the write fails instead) are blocked in the
// worker. Windows has neither: a send on a dropped connection fails with an error there.
void blockSignalsOfThisThread() {
#ifndef _WIN32
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, GENSIO_DEF_WAKE_SIG);
    sigaddset(&set, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
#endif
}

int onEvent(struct gensio *, void *, int, int, unsigned char *, gensiods *, const char *const *) {
    return GE_NOTSUP;
}

class NetDevice final : public LineDevice {
public:
    explicit NetDevice(const NetPortAddress &address) : m_address(address) {}
    ~NetDevice() override { closeConnection(); }

    bool open() override {
        blockSignalsOfThisThread();
        m_os = osFuncs();
        if (!m_os)
            return refuse(PortFault::Other);
        const QString spec = (m_address.kind == NetPortKind::Rfc2217 ? QStringLiteral("telnet(rfc2217),tcp,")
                                                                     : QStringLiteral("tcp,")) +
                             m_address.host + QLatin1Char(',') + QString::number(m_address.port);
        if (str_to_gensio(spec.toUtf8().constData(), m_os, onEvent, this, &m_io) != 0) {
            m_io = nullptr;
            return refuse(PortFault::NetUnreachable); // the host name does not resolve
        }
        QElapsedTimer clock;
        clock.start();
        if (!waitForOpen())
            return refuse(PortFault::NetUnreachable);
        // A raw connection has no exchange of its own before the sensor's: its handshake (one round
        // trip) is the measure. The Telnet negotiation is several, so there the line settings below,
        // one round trip each, measure it.
        if (m_address.kind == NetPortKind::Raw)
            seeRoundTrip(int(clock.elapsed()));
        if (gensio_set_sync(m_io) != 0)
            return refuse(PortFault::Other);
        m_open = true;
        if (m_address.kind == NetPortKind::Rfc2217) {
            m_serial = gensio_to_sergensio(m_io);
            if (!m_serial)
                return refuse(PortFault::NotSerialPort);
        } else {
            m_notes << QStringLiteral("Скорость линии задаёт сервер");
        }
        return true;
    }

    PortFault openFault() const override {
        return m_fault != PortFault::None || m_open ? m_fault : PortFault::NetUnreachable;
    }

    bool configure(uint32_t speed) override {
        if (!m_open)
            return false;
        if (!m_serial)
            return alive();
        const int asked = int(speed);
        int value = asked;
        if (setting(sergensio_baud, value, "speed") && value != asked)
            note(QStringLiteral("Сервер не подтвердил настройку линии: speed %1 (%2)").arg(asked).arg(value));
        int dataBits = 8;
        int parity = SERGENSIO_PARITY_NONE;
        int stopBits = 1;
        int flow = SERGENSIO_FLOWCONTROL_NONE;
        setting(sergensio_datasize, dataBits, "data bits 8");
        setting(sergensio_parity, parity, "parity none");
        setting(sergensio_stopbits, stopBits, "stop bits 1");
        setting(sergensio_flowcontrol, flow, "flow control none");
        return alive();
    }

    bool clearInput() override {
        if (!m_open)
            return false;
        if (m_serial)
            sergensio_flush(m_serial, SERGENSIO_FLUSH_RCV_XMIT_BUFFERS);
        const bool ok = alive();
        m_input.clear();
        return ok;
    }

    bool write(const QByteArray &bytes) override {
        if (!m_open)
            return false;
        gensiods count = 0;
        gensio_time timeout = timeOf(kWriteTimeoutMs);
        const int error = gensio_write_s(m_io, &count, bytes.constData(), gensiods(bytes.size()), &timeout);
        if (error != 0 || count != gensiods(bytes.size())) {
            m_open = false;
            return false;
        }
        return true;
    }

    qint64 bytesAvailable() override { return m_input.size(); }
    QByteArray peek(qint64 count) override { return m_input.left(count); }
    QByteArray read(qint64 count) override {
        const QByteArray taken = m_input.left(count);
        m_input.remove(0, taken.size());
        return taken;
    }

    bool pump(int ms, qint64 enough) override {
        QElapsedTimer clock;
        clock.start();
        for (qint64 left = ms; left > 0; left = ms - clock.elapsed()) {
            if (enough > 0 && m_input.size() >= enough)
                return true;
            if (!take(int(left)))
                return false;
        }
        return true;
    }

    int roundTripMs() const override { return std::max(m_roundTripMs, 0); }

    QStringList takeNotes() override {
        QStringList notes = m_notes;
        if (m_roundTripMs >= 0 && !m_roundTripTold) {
            notes << QStringLiteral("Время прохождения сети туда и обратно (мс): ") +
                         QString::number(m_roundTripMs);
            m_roundTripTold = true;
        }
        m_notes.clear();
        return notes;
    }

private:
    using SettingCall = int (*)(struct sergensio *, unsigned int, sergensio_done, void *);

    // The acknowledgement of one line setting. Each setting has its own, kept as long as the device:
    // one that comes after its wait has ended finds it still there.
    struct Acknowledgement {
        bool arrived = false;
        int error = 0;
        unsigned int value = 0;
    };

    // Sets one line option and waits a bounded time for its acknowledgement, taking in the line's
    // bytes meanwhile (the acknowledgement is read with them); an acknowledged one counts as a measure
    // of the round trip. False when it was not acknowledged.
    bool setting(SettingCall call, int &value, const char *what) {
        if (!m_open)
            return false;
        m_acknowledgements.push_back(std::make_unique<Acknowledgement>());
        Acknowledgement *ack = m_acknowledgements.back().get();
        auto done = [](struct sergensio *, int error, unsigned int val, void *data) {
            auto *state = static_cast<Acknowledgement *>(data);
            state->arrived = true;
            state->error = error;
            state->value = val;
        };
        QElapsedTimer clock;
        clock.start();
        if (call(m_serial, unsigned(value), done, ack) != 0) {
            note(QStringLiteral("Сервер не подтвердил настройку линии: ") + QString::fromLatin1(what));
            return false;
        }
        // A server that has let one setting go unanswered is not waited for again: the settings of
        // one request must stay within the link's wait for it.
        while (!ack->arrived && !m_unanswering && clock.elapsed() < kSettingTimeoutMs)
            if (!take(1))
                return false;
        if (!ack->arrived)
            m_unanswering = true;
        if (!ack->arrived || ack->error != 0) {
            note(QStringLiteral("Сервер не подтвердил настройку линии: ") + QString::fromLatin1(what));
            return false;
        }
        seeRoundTrip(int(clock.elapsed()));
        value = int(ack->value);
        return true;
    }

    // Each note once a session: a server that refuses a setting refuses it at every speed change.
    void note(const QString &text) {
        if (m_told.contains(text))
            return;
        m_told.insert(text);
        m_notes << text;
    }

    void seeRoundTrip(int ms) {
        if (m_roundTripMs < 0 || ms < m_roundTripMs)
            m_roundTripMs = ms;
    }

    // Takes in what arrives within ms milliseconds (at least what already waits); false when the
    // connection is gone.
    bool take(int ms) {
        char buffer[512];
        gensiods count = 0;
        gensio_time timeout = timeOf(ms);
        const int error = gensio_read_s(m_io, &count, buffer, sizeof buffer, &timeout);
        if (error == GE_TIMEDOUT)
            return true;
        if (error != 0) {
            m_open = false;
            return false;
        }
        m_input.append(buffer, qsizetype(count));
        return true;
    }

    // The connection still stands: what waits is taken in, nothing is waited for.
    bool alive() { return m_open && take(0); }

    bool waitForOpen() {
        struct Opening {
            gensio_os_funcs *os;
            gensio_waiter *waiter;
            int error = GE_INPROGRESS;
        };
        Opening opening{m_os, gensio_os_funcs_alloc_waiter(m_os)};
        if (!opening.waiter)
            return false;
        auto done = [](struct gensio *, int error, void *data) {
            auto *state = static_cast<Opening *>(data);
            state->error = error;
            gensio_os_funcs_wake(state->os, state->waiter);
        };
        bool opened = false;
        if (gensio_open(m_io, done, &opening) == 0) {
            gensio_time timeout = timeOf(kConnectTimeoutMs);
            const int waited = gensio_os_funcs_wait(m_os, opening.waiter, 1, &timeout);
            opened = waited == 0 && opening.error == 0;
            if (waited != 0) {
                // Still connecting: freeing the gensio ends the attempt without its callback.
                gensio_free(m_io);
                m_io = nullptr;
            }
        }
        gensio_os_funcs_free_waiter(m_os, opening.waiter);
        return opened;
    }

    void closeConnection() {
        if (!m_io)
            return;
        if (m_open) {
            gensio_clear_sync(m_io);
            gensio_waiter *waiter = gensio_os_funcs_alloc_waiter(m_os);
            struct Closing {
                gensio_os_funcs *os;
                gensio_waiter *waiter;
            } closing{m_os, waiter};
            auto done = [](struct gensio *, void *data) {
                auto *state = static_cast<Closing *>(data);
                gensio_os_funcs_wake(state->os, state->waiter);
            };
            if (waiter && gensio_close(m_io, done, &closing) == 0) {
                gensio_time timeout = timeOf(kCloseTimeoutMs);
                gensio_os_funcs_wait(m_os, waiter, 1, &timeout);
            }
            if (waiter)
                gensio_os_funcs_free_waiter(m_os, waiter);
        }
        gensio_free(m_io);
        m_io = nullptr;
        m_open = false;
    }

    bool refuse(PortFault fault) {
        m_fault = fault;
        closeConnection();
        return false;
    }

    NetPortAddress m_address;
    gensio_os_funcs *m_os = nullptr;
    struct gensio *m_io = nullptr;
    struct sergensio *m_serial = nullptr;
    std::vector<std::unique_ptr<Acknowledgement>> m_acknowledgements;
    bool m_open = false;
    PortFault m_fault = PortFault::None;
    QByteArray m_input;
    int m_roundTripMs = -1;
    bool m_roundTripTold = false;
    QStringList m_notes;
    QSet<QString> m_told;
    bool m_unanswering = false;
};

} // namespace

std::unique_ptr<LineDevice> MakeNetDevice(const NetPortAddress &address) {
    return std::make_unique<NetDevice>(address);
}

} // namespace orsa
