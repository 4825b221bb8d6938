#pragma once

// Everything a command of orsa-cli works with: the global options, the host the sensor object
// reports to, and the output.

#include "CliOutput.h"
#include "protocol/TDUT.h"

#include <QString>
#include <QStringList>

namespace orsa::cli {

enum ExitCode : int {
    ExitOk = 0,
    ExitSensor = 1, // the sensor refused or did not answer
    ExitUsage = 2,  // bad usage or bad input: nothing was sent
};

struct GlobalOptions {
    QString port;
    uint32_t speed = 19200;
    uint8_t address = 255; // 255: whichever sensor answers; its own address is used from then on
    QString password;
    QString lang = QStringLiteral("ru");
    bool json = false;
    bool verbose = false;
};

// The sensor object's host on a terminal: reports go to the output, the settings password comes
// from --password, and the settings a type-7 stamp reports are the identified ones with the
// requested changes applied.
class CliHost : public DutHost {
public:
    explicit CliHost(CliOutput &output) : m_output(output) {}

    void StatMsg(int kind, const QString &text) override;
    QString SettingsPassword() const override { return password; }
    void MarkPasswordRefused() override { passwordRefused = true; }
    SettingsSelection CurrentSettings() const override { return settings; }

    // Errors reported since the last call, so that a command can tell whether an operation already
    // explained its failure.
    int takeErrorCount();
    // Errors reported in the whole run.
    int errorsReported() const { return m_allErrors; }

    QString password;
    SettingsSelection settings;
    bool passwordRefused = false;

private:
    CliOutput &m_output;
    int m_errors = 0;
    int m_allErrors = 0;
};

struct CliContext {
    CliContext() : host(output) {}
    CliContext(const CliContext &) = delete;
    CliContext &operator=(const CliContext &) = delete;

    GlobalOptions options;
    CliOutput output;
    CliHost host;

    // Reports bad usage of the command (its synopsis follows) and returns ExitUsage.
    int usageError(const QString &command, const QString &why);
    // Reports bad input with a message of the catalogue and returns ExitUsage.
    int inputError(const QString &text);
};

} // namespace orsa::cli
