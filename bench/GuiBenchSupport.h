#pragma once

// What the benchmarks of the real main window share: dialogs answered without a user, the event
// loop run for a while as the program's own loop runs it, and orsa-sim started as a process of its
// own beside this program's build folder, so that only the window is measured.

#include "dialogs/MsgDlg.h"

#include <QApplication>
#include <QEventLoop>
#include <QProcess>
#include <QStringList>
#include <QTimer>

namespace orsa::bench {

// Answers every question of the pages with "apply".
class AnsweringDialogs : public IMsgDlg {
public:
    int ShowMsgDlg(int, const QString &, const QString &, int, const QString &, const QString &) override {
        return DlgApplied;
    }
};

// Lets the event loop run for ms milliseconds.
inline void runEventLoop(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// orsa-sim with one sensor ("ADDR:BAUD"), its pseudo-terminal linked at link, and the options
// given; true once it has said READY.
inline bool startSimulatorProcess(QProcess &sim, const QString &sensor, const QString &link,
                                  const QStringList &options = {}) {
    const QString program = QApplication::applicationDirPath() + QStringLiteral("/../sim/orsa-sim");
    sim.start(program, QStringList{QStringLiteral("--sensor"), sensor} + options +
                           QStringList{QStringLiteral("--link"), link});
    if (!sim.waitForStarted(10000))
        return false;
    while (!sim.canReadLine())
        if (!sim.waitForReadyRead(10000))
            return false;
    return sim.readLine().startsWith("READY ");
}

// Asks the simulator to quit, and ends it when it does not.
inline void stopSimulatorProcess(QProcess &sim) {
    sim.write("quit\n");
    if (!sim.waitForFinished(3000)) {
        sim.kill();
        sim.waitForFinished(3000);
    }
}

} // namespace orsa::bench
