#pragma once

// The widgets of the status line: the report's icon and text, and the progress bar of long
// operations. Only the latest report is visible; nothing is logged.

#include <QList>
#include <QPixmap>

class QLabel;
class QProgressBar;

namespace orsa {

class TStatusLine {
public:
    TStatusLine(QLabel *icon, QLabel *text, QProgressBar *progress);

    // Kinds 0 success, 1 error, 2 information pick the icon; any other kind keeps it.
    void show(int kind, const QString &text);

    void progressSetRange(int minimum, int maximum);
    void progressSetValue(int value);
    void progressAdvance(int step);
    void progressHide();

private:
    QLabel *m_icon;
    QLabel *m_text;
    QProgressBar *m_progress;
    QList<QPixmap> m_pictures;
};

} // namespace orsa
