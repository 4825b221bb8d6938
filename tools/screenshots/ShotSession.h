#pragma once

// One run of the program's windows for the guide's pictures: a fresh working directory whose
// "Form.ini" holds the language, the simulated sensor on a pseudo-terminal, the windows created as
// the program creates them (service mode, so that every page can be shown), and the steps a user
// takes, each followed by a picture of what the screen then shows.

#include "dialogs/MsgDlg.h"
#include "mainwindow/UMain.h"
#include "protocol/SensorLink.h"
#include "protocol/TDUT.h"
#include "serial/SerialLink.h"
#include "sim/PtyBus.h"

#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>

class QWidget;

namespace orsa::shots {

class ShotSession {
public:
    // `lang` is "RU" or "EN"; the pictures go to `outDir`.
    ShotSession(const QString &lang, const QDir &outDir);
    ~ShotSession();

    // Starts the sensor and shows the main window; false with a message on standard error on failure.
    bool start();
    // Opens the search dialog, searches the port, pictures the result and picks the sensor.
    bool searchAndSelect(const QString &picture);
    // Clicks the menu button of a page, lets it read the sensor, optionally clicks one of the page's
    // buttons and waits for its transfer, then pictures the window.
    bool page(const char *menuButton, const QString &picture, const char *pageButton = nullptr);
    // The General page after ten minutes of polling while the tank was filled, on a clock that runs
    // fast for the trend.
    bool generalWithTrend(const QString &picture);
    // Opens the tare curve of the table on screen, with one row made to repeat the value above it
    // so that the picture shows how a break is marked.
    bool tareCurve(const QString &picture);
    // Pictures one of the program's dialogs as it opens.
    bool dialog(QWidget *dialog, const QString &picture);
    // Writes the tare table on screen and restarts the sensor for a truck's tank named on the
    // Service page, then pictures the service history window with the table's entry chosen.
    bool history(const QString &picture);
    TFMain &window() { return *m_window; }

private:
    bool save(QWidget &widget, const QString &picture);
    bool click(const char *name);
    bool fail(const QString &what);

    // Questions a step may ask are answered yes without a modal window, which would stop the run.
    class Consent : public IMsgDlg {
    public:
        int ShowMsgDlg(int, const QString &, const QString &, int, const QString &,
                       const QString &) override {
            return DlgApplied;
        }
    };

    Consent m_consent;
    QString m_lang;
    QDir m_outDir;
    QTemporaryDir m_workDir;
    std::unique_ptr<sim::PtyBus> m_bus;
    SensorLink m_link{std::make_unique<SerialLink>()};
    TDUT m_dut{m_link};
    std::unique_ptr<TFMain> m_window;
};

// Lets the event loop run for `ms` milliseconds (the window's timers and the serial waits need it).
void WaitMs(int ms);

} // namespace orsa::shots
