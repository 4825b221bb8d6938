#include "SimProcess.h"

#include <QJsonDocument>
#include <QProcessEnvironment>

#include <unistd.h>

namespace {

constexpr int kStartMs = 10000;
constexpr int kAnswerMs = 5000;
constexpr int kCliMs = 120000;

} // namespace

QString BuildProgram(const QString &relativePath) {
    return qEnvironmentVariable("ORSA_BUILD_DIR") + QLatin1Char('/') + relativePath;
}

SimProcess::~SimProcess() {
    if (m_process.state() == QProcess::NotRunning)
        return;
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
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start(BuildProgram(QStringLiteral("sim/orsa-sim")),
                    args + QStringList{QStringLiteral("--link"), m_link});
    if (!m_process.waitForStarted(kStartMs))
        return false;
    while (!m_process.canReadLine())
        if (!m_process.waitForReadyRead(kStartMs))
            return false;
    return m_process.readLine().startsWith("READY ");
}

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
    if (output == CliStdout::DiskFull)
        process.setStandardOutputFile(QStringLiteral("/dev/full"));
    else if (output == CliStdout::Closed)
        process.setChildProcessModifier([] { ::close(STDOUT_FILENO); });
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    environment.insert(QStringLiteral("LANGUAGE"), QStringLiteral("ru"));
    environment.remove(QStringLiteral("ORSA_PORT"));
    for (auto it = extra.cbegin(); it != extra.cend(); ++it) {
        if (it.value().isNull())
            environment.remove(it.key());
        else
            environment.insert(it.key(), it.value());
    }
    process.setProcessEnvironment(environment);
    process.start(BuildProgram(QStringLiteral("cli/orsa-cli")), args);
    CliRun run;
    if (!process.waitForStarted(kStartMs))
        return run;
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(kCliMs)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}
