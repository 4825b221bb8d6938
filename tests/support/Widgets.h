#pragma once

// Reaching a window's controls by their object names, as the forms give them.

#include <QObject>
#include <QTest>
#include <QWidget>

namespace orsa::testing {

// The named child of parent. A test cannot go on without it, so a missing one ends the run with the
// name in the output.
template <typename T = QWidget> T *childOf(const QObject *parent, const char *name) {
    T *found = parent->findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qFatal("no child %s", name);
    return found;
}

// A left click on the named child, as the user gives it.
inline void clickIn(const QObject *parent, const char *name) {
    QTest::mouseClick(childOf(parent, name), Qt::LeftButton);
}

} // namespace orsa::testing
