#pragma once

// The configurator's command line:
//   --port NAME   a port name the platform does not list (a pseudo-terminal, a link); may be given
//                 several times. The names join the port list and the first is preselected in the
//                 search dialog.
//   --service     for production and support staff: offers the technological page ("Служебно"),
//                 the two-sensor logging page ("Логирование") and the port log button, which the
//                 program otherwise keeps hidden.
//   --print-captions  starts the main window off screen, prints its captions in the language it
//                 starts in (stored in "Form.ini", else the desktop's) and the catalogue they came
//                 from, and exits: a check of an installation that needs no display.
//   --help, --version

#include <QString>
#include <QStringList>

namespace orsa {

struct AppOptions {
    QStringList ports;
    bool service = false;
    bool printCaptions = false;

    QString preselectedPort() const { return ports.value(0); }
};

struct CommandLine {
    enum Outcome { Run, ShowHelp, ShowVersion, Error };
    Outcome outcome = Run;
    AppOptions options;
    QString text; // help text, version text or error message
};

// Reads the arguments (program name first). Needs a QCoreApplication for the help text only.
CommandLine ParseCommandLine(const QStringList &arguments);

} // namespace orsa
