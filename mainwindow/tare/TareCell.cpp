/*
 * Turns cell text into a 16-bit number and decides which typed keys a cell takes.
 */
#include "TareCell.h"

#include <limits>

namespace orsa {

namespace {

constexpr QChar kBackspace{8};

bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

} // namespace

std::optional<uint16_t> parseTareNumber(const QString &text) {
    if (text.isEmpty())
        return std::nullopt;
    constexpr int64_t kLimit = std::numeric_limits<int32_t>::max();
    int64_t number = 0;
    for (QChar c : text) {
        if (!isAsciiDigit(c))
            return std::nullopt;
        number = number * 10 + (c.unicode() - u'0');
        // Checked after each digit, so the 64-bit number cannot overflow however long the text is.
        if (number > kLimit)
            return std::nullopt;
    }
    // Larger numbers wrap: 65537 becomes 1.
    return static_cast<uint16_t>(number & 0xFFFF);
}

uint16_t tareExportNumber(const QString &text) {
    return parseTareNumber(text).value_or(0);
}

bool isTareKeyAccepted(QChar key) {
    return key == kBackspace || isAsciiDigit(key);
}

} // namespace orsa
