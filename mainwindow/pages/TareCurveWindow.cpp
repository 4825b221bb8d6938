#include "TareCurveWindow.h"

#include "TareCurveChart.h"
#include "mainwindow/logic/WindowPlacement.h"
#include "ui/HoverImage.h"
#include "ui/Look.h"
#include "ui/Panel.h"

#include <QCoreApplication>
#include <QLabel>
#include <QScreen>
#include <QShowEvent>

namespace orsa {

namespace {

constexpr QSize kStartSize(640, 480);
constexpr int kTitleBarHeight = 40;
constexpr int kCloseSize = 24;
constexpr int kInset = 5;

} // namespace

// The border is the parent of the title bar, and the title bar of the caption and close image, so
// the members must be declared in this order.
TTareCurveWindow::TTareCurveWindow(QWidget *parent)
    : TBorderlessDialog(parent), m_border(new TPanel(this)), m_titleBar(new TPanel(m_border)),
      m_title(new QLabel(m_titleBar)), m_close(new THoverImage(m_titleBar)),
      m_chart(new TTareCurveChart(m_border)) {
    setObjectName(QStringLiteral("FTareCurve"));
    // The user edits the table while the curve is open.
    setModal(false);
    setMinimumSize(360, 280);
    resize(kStartSize);
    m_chart->setObjectName(QStringLiteral("ChartTareCurve"));
    m_close->setObjectName(QStringLiteral("ImgFClose"));
    setupFrame({m_border, m_titleBar, m_title, m_close, look::messageBackground()});
    setEscapeCloses(true);
    relabel();
    layOut();
}

void TTareCurveWindow::relabel() {
    const QString title = QCoreApplication::translate("TareCurveWindow", "Тарировочная кривая");
    setWindowTitle(title);
    m_title->setText(title);
    m_close->setToolTip(QCoreApplication::translate("TareCurveWindow", "Закрыть окно"));
    m_chart->relabel();
}

void TTareCurveWindow::resizeEvent(QResizeEvent *event) {
    layOut();
    TBorderlessDialog::resizeEvent(event);
}

// Beside the main window rather than centred on it, as the other dialogs are: the grid it draws
// must stay in view while the user edits.
void TTareCurveWindow::showEvent(QShowEvent *event) {
    TBorderlessDialog::showEvent(event);
    const QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
    const QScreen *screen = owner && owner->isVisible() ? owner->screen() : nullptr;
    if (!event->spontaneous() && screen)
        move(BesideWindow(screen->availableGeometry(), owner->frameGeometry(), frameGeometry().size()));
}

// A hidden window gets its resize event only when shown: the captions are placed at once.
void TTareCurveWindow::layOut() {
    m_border->setGeometry(rect());
    m_titleBar->setGeometry(kInset, kInset, width() - 2 * kInset, kTitleBarHeight);
    m_title->setGeometry(kCloseSize, 0, m_titleBar->width() - 2 * kCloseSize, kTitleBarHeight);
    // Measured from the title bar's width, so the bar must be placed first; the image sits (40 -
    // 24) / 2 = 8 pixels from its top.
    m_close->setGeometry(m_titleBar->width() - kCloseSize - 8, (kTitleBarHeight - kCloseSize) / 2, kCloseSize,
                         kCloseSize);
    // At 640 by 480 the chart starts at 9, 49 and measures 622 by 422, which leaves 9 pixels at
    // the right and bottom.
    m_chart->setGeometry(kInset + 4, kInset + kTitleBarHeight + 4, width() - 2 * kInset - 8,
                         height() - 2 * kInset - kTitleBarHeight - 8);
}

} // namespace orsa
