#pragma once

// The simulator binary as a test peer: started with its pseudo-terminal linked in a temporary
// folder, driven through its control lines, stopped at the end.

#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

// A built program of this project: $ORSA_BUILD_DIR/<relativePath>.
QString BuildProgram(const QString &relativePath);

class SimProcess {
public:
    SimProcess() = default;
    ~SimProcess();
    SimProcess(const SimProcess &) = delete;
    SimProcess &operator=(const SimProcess &) = delete;

    // Starts orsa-sim with args (sensors, password...) and waits for READY.
    bool start(const QStringList &args);
    QString link() const { return m_link; }

    // One control line and its answer.
    QString control(const QString &line);
    // The state of the sensor at address, parsed (empty when there is none).
    QJsonObject state(int address);

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_link;
};

struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Where a run's standard output goes: read back into CliRun::out, into a full disk, or nowhere (the
// descriptor closed, as `>&-` does).
enum class CliStdout { Read, DiskFull, Closed };

// Runs orsa-cli with args in workingDir (where it looks for Form.ini; empty: this process's own) and
// waits for it to end. The tool speaks the system's language without --lang: the tests expect its
// Russian, so a run without --lang gets `--lang ru` in front, with the C formats (LC_ALL=C.UTF-8);
// `environment` is set over that (a null value removes the variable), and one that names a language
// (LANGUAGE, LC_ALL, LC_MESSAGES, LANG) gets no --lang. The service history goes to a temporary
// XDG_DATA_HOME unless `environment` names one.
CliRun RunCli(const QStringList &args, const QByteArray &input = QByteArray(), const QString &workingDir = {},
              CliStdout output = CliStdout::Read, const QMap<QString, QString> &environment = {});
