/*
 * Turns command-line words into checked values; an empty optional means the word was not
 * acceptable.
 */
#include "CliArgs.h"

#include "codec/Commands.h"

namespace orsa::cli {

std::optional<uint32_t> ParseNumber(const QString &text, uint32_t low, uint32_t high) {
    bool ok = false;
    const qulonglong value = text.toULongLong(&ok, 10);
    // toULongLong accepts a leading plus, so it is refused here. The range is checked on 64 bits,
    // before the cast could wrap 4294967296 to 0.
    if (!ok || text.startsWith(QLatin1Char('+')) || value < low || value > high)
        return std::nullopt;
    return static_cast<uint32_t>(value);
}

std::optional<bool> ParseOnOff(const QString &text) {
    if (text == QLatin1String("on") || text == QLatin1String("1"))
        return true;
    if (text == QLatin1String("off") || text == QLatin1String("0"))
        return false;
    return std::nullopt;
}

std::optional<uint32_t> ParseSpeed(const QString &text) {
    const auto baud = ParseNumber(text, 0, 115200);
    if (!baud || SpeedCode(*baud) == 0)
        return std::nullopt;
    return baud;
}

// Takes the first occurrence only, so a repeatable option needs repeated calls. An absent option
// returns true with value untouched.
bool TakeOption(QStringList &args, const QString &name, std::optional<QString> &value) {
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == name) {
            if (i + 1 >= args.size())
                return false;
            value = args[i + 1];
            args.remove(i, 2);
            return true;
        }
        if (args[i].startsWith(name + QLatin1Char('='))) {
            value = args[i].mid(name.size() + 1);
            args.remove(i);
            return true;
        }
    }
    return true;
}

} // namespace orsa::cli
