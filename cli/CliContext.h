#pragma once

// Everything a command of orsa-cli works with on one port: the global options, the link to the port
// and the sensor object on it, the host the sensor object reports to, and the output. With several
// ports each has a context of its own, on a thread of its own.

#include "CliOutput.h"
#include "protocol/SensorLink.h"
#include "protocol/TDUT.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace orsa {
class HistoryRecorder;
}

namespace orsa::cli {

enum ExitCode : int {
    ExitOk = 0,
    ExitSensor = 1, // the sensor refused or did not answer
    ExitUsage = 2,  // bad usage or bad input: nothing was sent
};

struct GlobalOptions {
    QString port;      // the port this context works on
    QStringList ports; // every port given; a command runs on each of them
    uint32_t speed = 19200;
    uint8_t address = 255; // 255: whichever sensor answers; its own address is used from then on
    QString password;
    QString lang = QStringLiteral("ru"); // ParseCommandLine sets the system's without --lang
    bool json = false;
    bool verbose = false;
    // The fast exchange (--fast) and its pause after each reply (--turnaround).
    bool fast = false;
    int turnaroundMs = kProtocolTurnaroundMs;
    // The service history: the engineer entries are recorded under (--engineer, else [History]
    // Engineer of Form.ini) and a shared server (--history, else [History] Url).
    QString engineer;
    QString historyUrl;
    // The history every port of the run records to, once opened (StartHistory); none without.
    std::shared_ptr<HistoryRecorder> history;
};

// The sensor object's host on a terminal: reports go to the output, the settings password comes
// from --password, and the settings a type-7 stamp reports are the identified ones with the
// requested changes applied. A port that fails under a command is named once, instead of the
// command's "faulty reply".
class CliHost : public IDutHost {
public:
    CliHost(CliOutput &output, const PortAccess &port) : m_output(output), m_port(port) {}

    void StatMsg(int kind, const QString &text) override;
    bool PortFailed() override;
    QString SettingsPassword() const override { return password; }
    void MarkPasswordRefused() override { passwordRefused = true; }
    SettingsEdit CurrentSettings() const override { return settings; }

    // Errors reported since the last call, so that a command can tell whether an operation already
    // explained its failure.
    int takeErrorCount();
    // Errors reported in the whole run.
    int errorsReported() const { return m_allErrors; }

    QString password;
    SettingsEdit settings;
    bool passwordRefused = false;

private:
    CliOutput &m_output;
    const PortAccess &m_port;
    bool m_portLossReported = false;
    int m_errors = 0;
    int m_allErrors = 0;
};

struct CliContext {
    CliContext();
    CliContext(const CliContext &) = delete;
    CliContext &operator=(const CliContext &) = delete;

    GlobalOptions options;
    CliOutput output;
    SensorLink link;
    CliHost host;
    TDUT dut;

    // Reports bad usage of the command (its synopsis follows) and returns ExitUsage.
    int usageError(const QString &command, const QString &why);
    // Reports bad input with a message of the catalogue and returns ExitUsage.
    int inputError(const QString &text);
    // Reports a file that cannot be read, written or created ("lead: PATH: reason") and returns
    // ExitUsage. The file is named by the path as given, since the user typed it; a reason about a
    // folder that does not exist says so.
    int fileError(const QString &lead, const QString &path, const QString &error);
};

} // namespace orsa::cli
