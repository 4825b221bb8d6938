#pragma once

// The refused-input mark: a field whose content was refused shows the error background until the
// user types in it again.

class QWidget;

namespace orsa {

void markRefused(QWidget *field);
void clearRefusedMark(QWidget *field);
bool isMarkedRefused(const QWidget *field);

} // namespace orsa
