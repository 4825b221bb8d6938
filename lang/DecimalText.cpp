/*
 * Reads decimals by first rewriting the typed text into a plain C-locale number, so the result
 * does not depend on the system's locale. Writing goes the other way, with the decimal sign of the
 * locale passed in, which by default follows the installed translator.
 */
#include "DecimalText.h"

#include "LanguageSwitch.h"
#include "PoTranslator.h"

#include <cmath>

namespace orsa {

namespace {

bool isGroupBlank(QChar c) {
    // The space, the no-break space and the narrow no-break space that locales put between groups.
    return c == u' ' || c == QChar(0x00A0) || c == QChar(0x202F);
}

} // namespace

std::optional<double> ParseDecimal(const QString &text) {
    const QString trimmed = text.trimmed();
    QString plain;
    plain.reserve(trimmed.size());
    bool digits = false;
    // Set by the decimal sign, not by plus or minus; a second "," or "." then falls through to the
    // refusal.
    bool sign = false;
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        const QChar c = trimmed[i];
        // isDigit() also accepts digits of other scripts; these are refused.
        if (c.isDigit() && c.unicode() < 128) {
            digits = true;
            plain += c;
        } else if ((c == u',' || c == u'.') && !sign) {
            sign = true;
            plain += u'.';
        } else if ((c == u'+' || c == u'-') && i == 0) {
            // "1 000,5" becomes "1000.5" here; "1  000" with two blanks is refused.
            plain += c;
        } else if (isGroupBlank(c) && digits && !sign && i + 1 < trimmed.size() && trimmed[i + 1].isDigit()) {
            continue; // between two digit groups
        } else {
            return std::nullopt;
        }
    }
    if (!digits)
        return std::nullopt;
    bool ok = false;
    const double value = QLocale::c().toDouble(plain, &ok);
    // A very long run of digits can exceed the range of double.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QLocale LanguageLocale() {
    const PoTranslator *translator = currentTranslator();
    const QString language = translator ? translator->catalogueLanguage() : QString();
    // No translator, or a catalogue without a Language field, gives the built-in language.
    return QLocale(language.isEmpty() ? QString::fromLatin1(kBuiltInLanguage) : language);
}

QString DecimalText(double value, int decimals, const QLocale &locale) {
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    return plain.toString(value, 'f', decimals);
}

} // namespace orsa
