#include "CliContext.h"

#include "CliCommands.h"
#include "serial/QuitSignals.h"
#include "serial/SerialLink.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace orsa::cli {

CliContext::CliContext() : link(std::make_unique<SerialLink>()), host(output, link.port()), dut(link) {
    dut.setHost(&host);
    // The window stamps every change with this PC's identifier; a change made from the terminal on
    // the same PC must carry the same one, or the change log blames an unknown machine.
    dut.ReadPcId();
}

void CliHost::StatMsg(int kind, const QString &text) {
    if (kind == StatError) {
        ++m_errors;
        ++m_allErrors;
    }
    // After a signal asked the tool to end, the command's failures are its consequence, not the
    // sensor's: only the interruption is told.
    if (QuitSignal() != 0 && kind == StatError)
        return;
    m_output.message(kind, text);
}

bool CliHost::PortFailed() {
    if (m_port.isOpen())
        return false;
    if (!m_portLossReported)
        StatMsg(StatError, PortLostText(m_port.name()));
    m_portLossReported = true;
    return true;
}

// Clears only the recent count; errorsReported keeps the run's total.
int CliHost::takeErrorCount() {
    const int errors = m_errors;
    m_errors = 0;
    return errors;
}

int CliContext::usageError(const QString &command, const QString &why) {
    const CliCommand *known = FindCommand(command);
    output.usage(why, known ? known->synopsis : QString());
    return ExitUsage;
}

int CliContext::inputError(const QString &text) {
    host.StatMsg(StatError, text);
    return ExitUsage;
}

// The file operations name the file by its name alone ("a.csv: reason"), as the window's messages do
// after a file dialog.
int CliContext::fileError(const QString &lead, const QString &path, const QString &error) {
    const QFileInfo file(path);
    QString reason = error;
    if (const QString name = file.fileName() + QStringLiteral(": "); reason.startsWith(name))
        reason = reason.mid(name.size());
    if (!file.exists() && !file.absoluteDir().exists())
        reason = QCoreApplication::translate("orsa-cli", "папка %1 не существует").arg(file.path());
    const QString text = reason.isEmpty() ? path : path + QStringLiteral(": ") + reason;
    return inputError(lead + QStringLiteral(": ") + text);
}

} // namespace orsa::cli
