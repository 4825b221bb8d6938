#include "CliContext.h"

#include "CliCommands.h"

namespace orsa::cli {

void CliHost::StatMsg(int kind, const QString &text) {
    if (kind == StatError) {
        ++m_errors;
        ++m_allErrors;
    }
    m_output.message(kind, text);
}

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

} // namespace orsa::cli
