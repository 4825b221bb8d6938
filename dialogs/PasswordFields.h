#pragma once

// The password fields of the password dialogs: centred, at most four characters, and a '*' for each
// character while the characters are hidden.

#include <QList>

#include <functional>

class QLineEdit;

namespace orsa {

void SetupPasswordField(QLineEdit *field);
void SetCharactersHidden(const QList<QLineEdit *> &fields, bool hidden);
bool CharactersHidden(const QLineEdit *field);

// Runs onKey for every key press in field that types or erases a character (not for cursor keys).
void WatchFieldKeys(QLineEdit *field, std::function<void()> onKey);

// Keys may type only digits into the field; pasted text is taken as it is.
void TypeDigitsOnly(QLineEdit *field);

} // namespace orsa
