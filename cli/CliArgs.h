#pragma once

// Reading the words of a command line as numbers and switches.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace orsa::cli {

// A decimal integer within [low, high].
std::optional<uint32_t> ParseNumber(const QString &text, uint32_t low, uint32_t high);
// "on"/"1" or "off"/"0".
std::optional<bool> ParseOnOff(const QString &text);
// One of the five line speeds.
std::optional<uint32_t> ParseSpeed(const QString &text);

// Takes "--name VALUE" or "--name=VALUE" out of args. Returns false when the option is there
// without a value.
bool TakeOption(QStringList &args, const QString &name, std::optional<QString> &value);

} // namespace orsa::cli
