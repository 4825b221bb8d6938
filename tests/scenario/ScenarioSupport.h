#pragma once

// What the whole-program tests need besides the page fixture: modal dialogs answered from inside
// their own event loops, a heartbeat that shows the event loop kept running through a blocking
// exchange, firmware files, and the waits the serial link promises.

#include "tests/mainwindow/PageRig.h"

#include "codec/Crc16.h"
#include "codec/FirmwareFile.h"
#include "dialogs/ULogs.h"
#include "dialogs/UMyMsgDlg.h"
#include "tests/support/Widgets.h"
#include "ui/HoverImage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QTimer>

#include <functional>

namespace orsa::scenario {

// A blocking port call gives up after 500 sleeps of 2 ms; the first-byte wait of a reply is at most
// 120 ms. An operation that loses its port meets a few such waits, then every call fails at once, so
// a small multiple of them is a generous bound: beyond it the program hangs.
constexpr int kPortWaitMs = 500 * 2;
constexpr int kReplyWaitMs = 120;
constexpr int kLostPortBoundMs = 8 * kPortWaitMs;
// A sensor answers a millisecond after a request has crossed the line; the rest of the 120 ms is
// left to a busy machine's scheduling.
constexpr int kSensorReplyMs = 1;
// Polling ticks come once a second; a report of the tick needs a few of them under load.
constexpr int kTicksWaitMs = 6000;

// Runs `action` once `dialog` is the active modal window, from inside the dialog's own event loop,
// as a user's clicks would arrive. Stays armed until then. Should the action leave the dialog open,
// it is hidden a little later, so that the test fails (leftOpen) instead of hanging.
class WhenModal : public QObject {
public:
    WhenModal(QWidget *dialog, std::function<void()> action) : m_dialog(dialog), m_action(std::move(action)) {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (QApplication::activeModalWidget() != m_dialog)
                return;
            m_timer.stop();
            m_ran = true;
            m_action();
            QTimer::singleShot(kLeftOpenMs, this, [this] {
                if (m_dialog->isVisible()) {
                    m_leftOpen = true;
                    m_dialog->hide();
                }
            });
        });
        m_timer.start(10);
    }
    bool ran() const { return m_ran; }
    bool leftOpen() const { return m_leftOpen; }

private:
    static constexpr int kLeftOpenMs = 3000;
    QWidget *m_dialog;
    std::function<void()> m_action;
    QTimer m_timer;
    bool m_ran = false;
    bool m_leftOpen = false;
};

// Answers the program's own message dialog with its apply button and remembers what it showed.
class MessageAnswer {
public:
    explicit MessageAnswer(TFMyMsgDlg *dialog)
        : m_watch(dialog, [this, dialog] {
              shown = dialog->request();
              QTest::mouseClick(dialog->findChild<QWidget *>(QStringLiteral("BtnApply")), Qt::LeftButton);
          }) {}
    bool answered() const { return m_watch.ran(); }
    MsgDlgRequest shown;

private:
    WhenModal m_watch;
};

// Counts timer events: beats that arrive while a click is being handled prove the event loop kept
// running through the exchange.
class HeartBeat : public QObject {
public:
    HeartBeat() {
        connect(&m_timer, &QTimer::timeout, this, [this] { ++beats; });
        m_timer.start(10);
    }
    int beats = 0;

private:
    QTimer m_timer;
};

// A click and what it cost: how long the handler held the caller, how many heartbeats ran meanwhile.
struct TimedClick {
    qint64 elapsedMs = 0;
    int beats = 0;
};

inline TimedClick timedClick(QWidget *button) {
    HeartBeat heart;
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(button, Qt::LeftButton);
    return {clock.elapsed(), heart.beats};
}

using orsa::testing::childOf;
using orsa::testing::clickIn;

// The dialog's close picture, as the user presses it.
inline void pressClosePicture(QWidget *dialog) {
    QTest::mousePress(childOf<THoverImage>(dialog, "ImgFClose"), Qt::LeftButton);
}

struct FirmwareVersion {
    uint8_t major = 0;
    uint8_t minor = 0;
    uint16_t build = 0;
    uint16_t date = 0; // bits 0..4 day, 5..8 month, 9..14 year - 2000
};

// A firmware file of `blocks` 64-byte blocks whose trailer carries the version and the checksum the
// bootloader's file check expects.
inline QByteArray makeFirmwareFile(int blocks, const FirmwareVersion &version) {
    QByteArray file(qsizetype{blocks} * kFirmwareBlockSize, '\0');
    for (qsizetype i = 0; i < file.size(); ++i)
        file[i] = char((i * 31 + i / 64) & 0xFF);
    const qsizetype t = file.size() - kFirmwareBlockSize;
    file[t] = char(version.major);
    file[t + 1] = char(version.minor);
    file[t + 2] = char(version.build & 0xFF);
    file[t + 3] = char(version.build >> 8);
    file[t + 4] = char(version.date & 0xFF);
    file[t + 5] = char(version.date >> 8);
    const uint16_t crc = Crc16Modbus(reinterpret_cast<const uint8_t *>(file.constData()), std::size_t(t + 5));
    file[t + 6] = char(crc & 0xFF);
    file[t + 7] = char(crc >> 8);
    return file;
}

// The end of the port log window's text: what went over the line just before a failure.
inline void printPortLogTail(const TFMain &window, int lines = 40) {
    if (!window.Dialogs().FLogs)
        return;
    const QStringList all = window.Dialogs().FLogs->memo()->toPlainText().split(QLatin1Char('\n'));
    for (const QString &line : all.mid(std::max<qsizetype>(0, all.size() - lines)))
        qInfo().noquote() << "port log:" << line;
}

inline bool writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace orsa::scenario
