#pragma once

// Decimal numbers as people type and read them. A Russian keyboard gives "," and an English one ".",
// and either may be used in either language, so both are taken as the decimal sign wherever the
// program reads a decimal; it writes one with the sign of its interface language.

#include <QLocale>
#include <QString>

#include <optional>

namespace orsa {

// The number in text: optional blanks around it, an optional sign, digits with at most one decimal
// sign ("," or "."), blanks between digit groups ("1 000,5"). Nothing else: "2,5.1", "1e3", "abc"
// and an empty text are not numbers, so no character is ever dropped unnoticed.
std::optional<double> ParseDecimal(const QString &text);

// The locale of the interface language ("ru" until another language is switched to).
QLocale LanguageLocale();

// value with decimals places and the locale's decimal sign, without group separators: "285,2".
QString DecimalText(double value, int decimals, const QLocale &locale = LanguageLocale());

} // namespace orsa
