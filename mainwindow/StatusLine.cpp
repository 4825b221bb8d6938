/*
 * Drives the status icon, text and progress bar through widgets it is given. The pictures are
 * fetched once, at construction, and picked by kind at each report.
 */
#include "StatusLine.h"

#include "ui/Pictures.h"

#include <QLabel>
#include <QProgressBar>

namespace orsa {

namespace {

int pictureOfKind(int kind) {
    switch (kind) {
    case 0:
        return pictures::StatusSuccess;
    case 1:
        return pictures::StatusError;
    case 2:
        return pictures::StatusInformation;
    default:
        // No picture for this kind: show() then keeps the previous icon and changes only the text.
        return -1;
    }
}

} // namespace

TStatusLine::TStatusLine(QLabel *icon, QLabel *text, QProgressBar *progress)
    : m_icon(icon), m_text(text), m_progress(progress), m_pictures(pictures::mainWindowList()) {}

void TStatusLine::show(int kind, const QString &text) {
    const int picture = pictureOfKind(kind);
    if (picture >= 0)
        m_icon->setPixmap(m_pictures.value(picture));
    m_text->setText(text);
}

void TStatusLine::progressSetRange(int minimum, int maximum) {
    m_progress->setRange(minimum, maximum);
    // An old value inside the new range would survive setRange(), so the bar is put back to its
    // start.
    m_progress->setValue(minimum);
    m_progress->show();
}

void TStatusLine::progressSetValue(int value) {
    m_progress->setValue(value);
}

void TStatusLine::progressAdvance(int step) {
    // QProgressBar ignores values beyond its range: at 95 of 100, a step of 10 would leave it at
    // 95, while the cap brings it to 100.
    m_progress->setValue(qMin(m_progress->value() + step, m_progress->maximum()));
}

void TStatusLine::progressHide() {
    m_progress->hide();
}

} // namespace orsa
