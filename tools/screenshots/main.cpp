// orsa-screenshots: takes the user guide's pictures off screen.
//   orsa-screenshots --lang en|ru OUTDIR
// writes OUTDIR/<name>-<lang>.png for the search dialog, every page and the main dialogs.

#include "ShotSession.h"

#include "dialogs/UFwUpd.h"
#include "dialogs/UPwdChange.h"
#include "dialogs/UTankGeometry.h"
#include "mainwindow/Page.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

using namespace orsa::shots;

namespace {

int usage() {
    std::fputs("Usage: orsa-screenshots --lang en|ru OUTDIR\n", stderr);
    // Status 2 means a bad command line or an output folder that cannot be made; a failed run
    // gives 1.
    return 2;
}

// The order matters, and && stops at the first step that fails: the search selects the sensor the
// later pages read, "tare" loads the table that tareCurve() needs on screen, and history() reads
// that table again because tareCurve() altered a row.
bool takeAll(ShotSession &session, const QString &suffix) {
    // With the suffix "-en.png", "search" becomes "search-en.png".
    const auto name = [&suffix](const char *base) { return QLatin1String(base) + suffix; };
    orsa::TFMain &window = session.window();
    return session.searchAndSelect(name("search")) && session.generalWithTrend(name("general")) &&
           session.page("MBtnCalib", name("calibration")) &&
           session.page("MBtnTarir", name("tare"), "MBtnGetTarTbl") &&
           session.tareCurve(name("tare-curve")) &&
           session.dialog(window.Page(orsa::PageTarir)->findChild<orsa::TFTankGeometry *>(),
                          name("tank-geometry")) &&
           session.page("MBtnLog", name("changelog"), "MBtnLogLoad") &&
           session.page("MBtnService", name("service")) && session.history(name("history")) &&
           session.dialog(window.Dialogs().FPwdChange, name("password")) &&
           session.dialog(window.Dialogs().FFWUpd, name("firmware")) &&
           session.page("MBtnConfig", name("technological")) &&
           session.page("MBtnTarirLog", name("tare-logging"));
}

} // namespace

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("orsa-configurator"));
    QApplication::setApplicationDisplayName(QStringLiteral("VELMAR ORSA"));
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 4 || args[1] != QLatin1String("--lang") ||
        (args[2] != QLatin1String("en") && args[2] != QLatin1String("ru")))
        return usage();
    // Made absolute before start() changes the working directory to a temporary folder, where a
    // relative OUTDIR would otherwise end up.
    const QDir outDir(QDir(args[3]).absolutePath());
    if (!outDir.exists() && !QDir().mkpath(outDir.path()))
        return usage();

    // The session compares the language with upper-case "EN", so "en" must be converted. Declared
    // after the application object, it is destroyed first, while its widgets still have one.
    ShotSession session(args[2].toUpper(), outDir);
    if (!session.start() || !takeAll(session, QLatin1Char('-') + args[2] + QLatin1String(".png")))
        return 1;
    return 0;
}
