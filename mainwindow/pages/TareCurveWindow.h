#pragma once

// The tare curve in a window of its own beside the main window: the Taring page has no free room
// for a chart big enough to read, and a window can be placed where the grid stays in view. It stays
// open while the user edits, so the curve and its breaks follow every keystroke.

#include "dialogs/BorderlessDialog.h"

class QLabel;

namespace orsa {

class TTareCurveChart;
class TPanel;
class THoverImage;

class TTareCurveWindow : public TBorderlessDialog {
    Q_OBJECT

public:
    explicit TTareCurveWindow(QWidget *parent = nullptr);

    TTareCurveChart *chart() const { return m_chart; }
    void relabel();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void layOut();

    TPanel *m_border;
    TPanel *m_titleBar;
    QLabel *m_title;
    THoverImage *m_close;
    TTareCurveChart *m_chart;
};

} // namespace orsa
