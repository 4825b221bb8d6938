#pragma once

#include <QDialog>
#include <QTest>
#include <QTimer>

#include <functional>

// Runs `action` once the modal loop of `dialog` is running. Should the action leave the dialog
// open, it is closed a little later so that the test fails instead of hanging; `leftOpen` tells.
inline void whenShown(QDialog *dialog, std::function<void()> action, bool *leftOpen) {
    *leftOpen = false;
    QTimer::singleShot(0, dialog, [=] {
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        action();
        QTimer::singleShot(500, dialog, [=] {
            if (dialog->isVisible()) {
                *leftOpen = true;
                dialog->hide();
            }
        });
    });
}
