// orsa-configurator: the desktop configurator of ORSA fuel-level sensors.

#include "AppIcon.h"
#include "AppWindows.h"
#include "CaptionReport.h"
#include "UMain.h"
#include "codec/SensorDefaults.h"
#include "mainwindow/logic/AppOptions.h"
#include "protocol/UDUTCmd.h"
#include "serial/QuitSignals.h"
#include "settings/ConfigOverrides.h"
#include "settings/FilesFolder.h"
#include "settings/FormSettings.h"

#include <QApplication>
#include <QLocale>

#include <cstdio>

namespace {

int printAndExit(const QString &text, FILE *stream, int status) {
    std::fputs(qPrintable(text + QLatin1Char('\n')), stream);
    return status;
}

// The command line is read before the windowing system is opened, so that --help and --version also
// work without a display.
orsa::CommandLine readCommandLine(int &argc, char **argv) {
    const QCoreApplication probe(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("orsa-configurator"));
    return orsa::ParseCommandLine(QCoreApplication::arguments());
}

// --print-captions: the window goes through its start-up as on screen, but on the off-screen
// platform, so that the check runs without a display. The window is not closed, so "Form.ini" is left
// as it was.
int printCaptions(orsa::TFMain &window) {
    window.show();
    QCoreApplication::processEvents();
    std::fputs(qPrintable(orsa::CaptionReport(window) + QLatin1Char('\n')), stdout);
    return 0;
}

} // namespace

int main(int argc, char *argv[]) {
    const orsa::CommandLine command = readCommandLine(argc, argv);
    switch (command.outcome) {
    case orsa::CommandLine::ShowHelp:
    case orsa::CommandLine::ShowVersion:
        return printAndExit(command.text, stdout, 0);
    case orsa::CommandLine::Error:
        return printAndExit(command.text + QStringLiteral("\nTry --help."), stderr, 2);
    case orsa::CommandLine::Run:
        break;
    }

    if (command.options.printCaptions && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("orsa-configurator"));
    QApplication::setApplicationDisplayName(QStringLiteral("VELMAR ORSA"));
    QGuiApplication::setDesktopFileName(QStringLiteral("orsa-configurator"));
    QApplication::setWindowIcon(orsa::AppIcon());
    // SIGTERM, Ctrl+C and a closed terminal end the event loop (status 128 + the signal), and the
    // port is closed below as after the window is closed, so its lock file goes with it.
    orsa::QuitEventLoopOnSignals();
    for (const QString &port : command.options.ports)
        orsa::AddExtraPortName(port);
    const QString ini = orsa::FilesPath(QString::fromLatin1(orsa::kFormIniName));
    const QStringList refusedOverrides = orsa::ApplySensorOverrides(orsa::CurrentSensorDefaults(), ini);

    // The main sensor and the two logged ones share the one link of the port the search selects.
    orsa::SensorLink link(std::make_unique<orsa::SerialLink>());
    orsa::TDUT DUT(link);
    DUT.ReadPcId();
    orsa::ApplyQtStartLanguage(ini, QLocale::system().uiLanguages());
    const std::unique_ptr<orsa::TFMain> FMain = orsa::CreateAppWindows(DUT, command.options, ini);
    FMain->SetDesktopLanguages(QLocale::system().uiLanguages());
    link.setFallbackNotice([&FMain](const QString &text) { FMain->StatMsg(orsa::StatInfo, text); });
    for (const QString &key : refusedOverrides)
        FMain->StatMsg(orsa::StatError,
                       orsa::SensorOverrideProblemText(key, ini, orsa::CurrentSensorDefaults()));
    if (command.options.printCaptions)
        return printCaptions(*FMain);
    QObject::connect(FMain.get(), &orsa::TFMain::closed, &app, &QCoreApplication::quit);
    FMain->show();
    const int status = QApplication::exec();

    // The worker thread must not outlive the program: close the port while the window still exists
    // to receive the worker's last notifications.
    if (link.port().isOpen())
        link.port().close();
    return status;
}
