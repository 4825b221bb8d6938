/*
 * Checks the frequency field twice: key by key while typing, and as a whole when its text is
 * parsed.
 */
#include "ManualFreqEntry.h"

namespace orsa {

namespace {

// True for an empty text as well; toUInt then refuses that one, along with values above
// 4294967295.
bool allDigits(const QString &text) {
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

std::optional<uint32_t> ParseCalibFrequency(const QString &text) {
    if (!allDigits(text))
        return std::nullopt; // signs, blanks and other digit sets are no frequency
    bool ok = false;
    const uint value = text.toUInt(&ok);
    if (!ok)
        return std::nullopt;
    return static_cast<uint32_t>(value);
}

bool ManualFreqKeyAccepted(const QString &keyText, bool shortcut, int lengthAfter) {
    if (shortcut || keyText.isEmpty() || !keyText.at(0).isPrint())
        return true;
    // With four digits present a fifth gives lengthAfter 5 and passes; a sixth is refused.
    return allDigits(keyText) && lengthAfter <= kManualFreqDigits;
}

} // namespace orsa
