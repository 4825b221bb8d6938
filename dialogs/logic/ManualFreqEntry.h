#pragma once

// The rules of the manual calibration frequency field, apart from the widget.

#include <QString>

#include <cstdint>
#include <optional>

namespace orsa {

// The field takes at most this many digits from the keyboard.
constexpr int kManualFreqDigits = 5;

// The frequency the field's text stands for; nothing for an empty text or one that is no number.
std::optional<uint32_t> ParseCalibFrequency(const QString &text);

// Whether a typed key may reach the field: shortcuts (shortcut: Ctrl, Alt or Meta held), keys
// without text and control characters (erase, cut, paste) always do; a digit only while the field
// then holds at most kManualFreqDigits characters; anything else never. lengthAfter is the text's
// length once the key's text is in.
bool ManualFreqKeyAccepted(const QString &keyText, bool shortcut, int lengthAfter);

} // namespace orsa
