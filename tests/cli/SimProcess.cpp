/*
 * Runs the built programs as child processes for tests: a simulator that stays up and is spoken to
 * line by line, and the command-line program, run once per call. start launches the simulator and
 * waits for its READY line; only then do control and state make sense, each sending a line and
 * waiting for one in return. RunCli stands apart: it builds a controlled environment, feeds the
 * input, and returns exit code and output. Waits for a start, an answer or the end of a run have
 * time limits, so a hanging program fails a test instead of blocking it.
 */
#include "SimProcess.h"

#include <QJsonDocument>
#include <QProcessEnvironment>

#include <algorithm>

#include <unistd.h>

namespace {

constexpr int kStartMs = 10000;
constexpr int kAnswerMs = 5000;
constexpr int kCliMs = 120000;

} // namespace

QString BuildProgram(const QString &relativePath) {
    // ORSA_BUILD_DIR has to be set: without it the path would begin at the file system's root.
    return qEnvironmentVariable("ORSA_BUILD_DIR") + QLatin1Char('/') + relativePath;
}

SimProcess::~SimProcess() {
    if (m_process.state() == QProcess::NotRunning)
        return;
    // The simulator is asked to quit first and killed only if it is still running after 3 seconds;
    // the second wait collects the killed process.
    m_process.write("quit\n");
    if (!m_process.waitForFinished(3000)) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
}

bool SimProcess::start(const QStringList &args) {
    if (!m_dir.isValid())
        return false;
    m_link = m_dir.filePath(QStringLiteral("bus"));
    // Kept apart so that messages on standard error cannot slip between the lines read as READY or
    // as answers.
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start(BuildProgram(QStringLiteral("sim/orsa-sim")),
                    args + QStringList{QStringLiteral("--link"), m_link});
    if (!m_process.waitForStarted(kStartMs))
        return false;
    // Data may arrive in pieces, so this loops until a whole line is there. The limit applies to
    // each wait, not to their sum.
    while (!m_process.canReadLine())
        if (!m_process.waitForReadyRead(kStartMs))
            return false;
    return m_process.readLine().startsWith("READY ");
}

// Commands and answers are matched by order alone, so each command must produce exactly one line.
// A timeout gives a null string, which state turns into an empty object.
QString SimProcess::control(const QString &line) {
    m_process.write((line + QLatin1Char('\n')).toUtf8());
    while (!m_process.canReadLine())
        if (!m_process.waitForReadyRead(kAnswerMs))
            return QString();
    return QString::fromUtf8(m_process.readLine()).trimmed();
}

QJsonObject SimProcess::state(int address) {
    return QJsonDocument::fromJson(control(QStringLiteral("state %1").arg(address)).toUtf8()).object();
}

CliRun RunCli(const QStringList &args, const QByteArray &input, const QString &workingDir, CliStdout output,
              const QMap<QString, QString> &extra) {
    QProcess process;
    if (!workingDir.isEmpty())
        process.setWorkingDirectory(workingDir);
    // Writes to /dev/full fail as on a full disk. The modifier runs in the child between fork and
    // exec, where only async-signal-safe calls such as close are allowed; the program then starts
    // without descriptor 1.
    if (output == CliStdout::DiskFull)
        process.setStandardOutputFile(QStringLiteral("/dev/full"));
    else if (output == CliStdout::Closed)
        process.setChildProcessModifier([] { ::close(STDOUT_FILENO); });
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    environment.remove(QStringLiteral("LANGUAGE"));
    environment.remove(QStringLiteral("ORSA_PORT"));
    // The service history the changing commands record goes to a folder of the test run's own, never
    // the user's; a test of the history names its own.
    static const QTemporaryDir dataHome;
    // Static, so the runs of one test program share this folder and later ones see what earlier
    // ones recorded there.
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome.path());
    // Applied last, so a test can override the settings above. A null value removes the variable,
    // whereas an empty one sets it to nothing.
    for (auto it = extra.cbegin(); it != extra.cend(); ++it) {
        if (it.value().isNull())
            environment.remove(it.key());
        else
            environment.insert(it.key(), it.value());
    }
    process.setProcessEnvironment(environment);
    // Russian by --lang rather than by the environment: LANGUAGE=ru would also turn the system's own
    // reasons (strerror) Russian where the C library's translations are installed, and not elsewhere.
    // A run whose environment names a language is about that language, and gets none.
    QStringList arguments = args;
    // The name alone counts: a test that removes LANG with a null value also gets no --lang.
    const bool languageGiven = std::any_of(extra.keyBegin(), extra.keyEnd(), [](const QString &name) {
        return name == u"LANGUAGE" || name == u"LC_ALL" || name == u"LC_MESSAGES" || name == u"LANG";
    });
    if (!languageGiven && !args.contains(QStringLiteral("--lang")))
        arguments = QStringList{QStringLiteral("--lang"), QStringLiteral("ru")} + args;
    process.start(BuildProgram(QStringLiteral("cli/orsa-cli")), arguments);
    CliRun run;
    if (!process.waitForStarted(kStartMs))
        return run;
    process.write(input);
    // A program that reads its input to the end would otherwise wait for more until the time
    // limit.
    process.closeWriteChannel();
    if (!process.waitForFinished(kCliMs)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    // After a crash exitCode() means nothing, so -1 stands for it.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}
