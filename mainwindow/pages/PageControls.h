#pragma once

// Looks the main window's pages give to standard controls: the program's drawn lists, its
// up-down editors and coloured value texts.

#include <QStyledItemDelegate>

class QColor;
class QComboBox;
class QSpinBox;
class QWidget;

namespace orsa {

// Draws each list item as its text at the top-left corner of the filled item rectangle: black on
// light grey, the selected item white on dark grey.
class TListItemDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
};

// A read-only list drawn by TListItemDelegate, its closed box in the same colours.
void StyleDrawnList(QComboBox *list);

// An up-down editor: range, step 1, centred value; holding an arrow repeats after 400 ms, then
// every 100 ms.
void SetUpUpDown(QSpinBox *editor, int minimum, int maximum, int value);

// Draws the control's text in the colour; the rest of its look (a form's font size) stays.
void SetTextColour(QWidget *widget, const QColor &colour);

// The colour of a reading that is no longer live (the sensor stopped answering): lighter than every
// live colour, the temperature's grey included.
QColor StaleReadingColour();

} // namespace orsa
