/*
 * Implements a panel whose caption and picture are inner labels that let the mouse through, so all
 * input arrives at the panel itself. Hover and focus events each emit a signal and then call
 * showLook(), so the latest event decides the colours. A left press followed by a release inside
 * ends in click(), the virtual that press() also calls. Keys are announced first and then offered
 * to handleKey().
 */
#include "CaptionPanel.h"

#include <QAccessible>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace orsa {

namespace {

constexpr int kFocusFrameWidth = 2;

QLabel *makeInnerLabel(QWidget *owner) {
    auto *label = new QLabel(owner);
    // One surface: the pointer always talks to the control itself.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setFocusPolicy(Qt::NoFocus);
    return label;
}

} // namespace

TCaptionPanel::TCaptionPanel(const QString &caption, const QPoint &captionPos, QWidget *parent)
    : TPanel(parent), m_label(makeInnerLabel(this)), m_image(makeInnerLabel(this)) {
    m_label->setObjectName(QStringLiteral("mlbl"));
    m_image->setObjectName(QStringLiteral("mimg"));
    m_label->move(captionPos);
    setCaption(caption);
    // A new child widget has a default size that is not empty. Clearing it lets setPicture()
    // recognise that no place was set and take the size of the first picture.
    m_image->setGeometry(QRect());
}

QString TCaptionPanel::caption() const {
    return m_label->text();
}

void TCaptionPanel::setCaption(const QString &text) {
    m_label->setText(text);
    if (!m_captionSized)
        m_label->adjustSize();
    // The caption is the control's accessible name.
    QAccessibleEvent renamed(this, QAccessible::NameChanged);
    // Sent after the text is stored, so a client that asks for the name in response gets the new
    // one.
    QAccessible::updateAccessibility(&renamed);
}

QRect TCaptionPanel::captionGeometry() const {
    return m_label->geometry();
}

void TCaptionPanel::setCaptionGeometry(const QRect &geometry) {
    // Never reset: from here on a new caption leaves the label's rectangle as it is, even when the
    // text is longer.
    m_captionSized = true;
    m_label->setGeometry(geometry);
}

Qt::Alignment TCaptionPanel::captionAlignment() const {
    return m_label->alignment();
}

void TCaptionPanel::setCaptionAlignment(Qt::Alignment alignment) {
    m_label->setAlignment(alignment);
}

QColor TCaptionPanel::captionColor() const {
    return m_label->palette().color(QPalette::WindowText);
}

void TCaptionPanel::setCaptionColor(const QColor &color) {
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, color);
    m_label->setPalette(palette);
}

QPixmap TCaptionPanel::picture() const {
    return m_image->pixmap();
}

void TCaptionPanel::setPicture(const QPixmap &picture) {
    m_image->setPixmap(picture);
    // Only an empty rectangle is sized, so later pictures keep the first one's size or the one set
    // by the form. The size is in logical units: 48x48 pixels at a device ratio of 2 take 24x24.
    if (m_image->geometry().isEmpty() && !picture.isNull())
        m_image->resize(picture.deviceIndependentSize().toSize());
}

QRect TCaptionPanel::pictureGeometry() const {
    return m_image->geometry();
}

void TCaptionPanel::setPictureGeometry(const QRect &geometry) {
    m_image->setGeometry(geometry);
}

void TCaptionPanel::showLook(bool highlighted) {
    const QColor color = highlighted ? m_clfocus : m_clnormal;
    setColor(color);
    setBorderColor(color);
}

void TCaptionPanel::click() {
    emit clicked();
}

bool TCaptionPanel::handleKey(const QKeyEvent &) {
    return false;
}

void TCaptionPanel::enterEvent(QEnterEvent *event) {
    TPanel::enterEvent(event);
    // The signal precedes the repaint, so a slot that changes clfocus sees the new colour used at
    // once.
    emit mouseEntered();
    showLook(true);
}

void TCaptionPanel::leaveEvent(QEvent *event) {
    TPanel::leaveEvent(event);
    emit mouseLeft();
    showLook(false);
}

void TCaptionPanel::focusInEvent(QFocusEvent *event) {
    TPanel::focusInEvent(event);
    emit focusEntered();
    showLook(true);
}

void TCaptionPanel::focusOutEvent(QFocusEvent *event) {
    TPanel::focusOutEvent(event);
    emit focusLeft();
    showLook(false);
}

void TCaptionPanel::mousePressEvent(QMouseEvent *event) {
    event->accept();
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
    // Sent for any button, while only the left one arms a click.
    emit mouseDown(event->button(), event->position().toPoint());
}

void TCaptionPanel::mouseReleaseEvent(QMouseEvent *event) {
    event->accept();
    // A release counts only if the left press began on this control.
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    // Cleared before click(), whose handlers may run for long or open a dialog, and also when the
    // release falls outside.
    m_pressed = false;
    // Like any push control: releasing outside the control cancels the click.
    if (rect().contains(event->position().toPoint()))
        click();
}

void TCaptionPanel::keyPressEvent(QKeyEvent *event) {
    emit keyDown(event->key(), event->modifiers());
    // An ignored key travels on to the parent widget, so keys this control has no use for still
    // work in the window.
    if (!handleKey(*event))
        event->ignore();
}

void TCaptionPanel::paintEvent(QPaintEvent *event) {
    TPanel::paintEvent(event);
    if (!hasFocus())
        return;
    // Drawn along the edge, where neither the caption nor the picture lies.
    QPainter painter(this);
    QPen pen(captionColor(), kFocusFrameWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    // A pen is centred on its line, so the rectangle moves in by half the width. With width 2 on a
    // 100x30 control it runs from (1, 1) to (99, 29), and the stroke just reaches the edges.
    const qreal half = kFocusFrameWidth / 2.0;
    painter.drawRect(QRectF(rect()).adjusted(half, half, -half, -half));
}

} // namespace orsa
