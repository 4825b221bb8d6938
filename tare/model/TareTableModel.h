#pragma once

// The tare table as an item model for the tare page's grid: three columns (row number, volume,
// value) with the catalogue's titles, centred cells, the number column read-only, the marked
// cell (ErrRow / ErrCol) and every cell holding a number above its column's limit on the error
// background, and every cell that breaks the rising order on the break colour, each with a tooltip
// that says why, as soon as it is typed. Model row i is grid row i + 1.

#include "tare/TareCell.h"
#include "tare/TareOrder.h"
#include "tare/TareTable.h"

#include <QAbstractTableModel>
#include <QRgb>

namespace orsa {

// Background of the marked cell.
constexpr QRgb kTareMarkedCellRgb = 0xFFC6C6;
// Background of a cell that breaks the rising order: a warning, lighter than the mark of a refusal.
constexpr QRgb kTareBreakCellRgb = 0xFFE0B2;

class TareTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit TareTableModel(QObject *parent = nullptr);

    const TareTable &table() const { return m_table; }
    // Replaces the whole table (a read, an import, clearing the screen). The mark stays.
    void setTable(const TareTable &table);

    CellMark mark() const { return m_mark; }
    // The cells that break the rising order now.
    const QList<TareOrderBreak> &breaks() const { return m_breaks; }
    void setMark(const CellMark &mark);
    void clearMark() { setMark(CellMark{}); }
    // Whether the cell holds a number above its column's limit: such a cell stays on the error
    // background, whatever the mark, until it is corrected.
    bool holdsTooLargeNumber(int gridRow, int column) const;
    // Whether the cell is painted on the error background: the mark or such a number.
    bool isMarkedCell(int gridRow, int column) const;
    // The model index of a grid cell (invalid for row 0 or outside the table).
    QModelIndex indexOfCell(int gridRow, int column) const;

    // The user moved down from the last row: a new empty row, unless the table is full.
    bool appendEmptyRow();

    // The column titles follow the interface language: call after a language switch.
    void retranslate();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // One row at a time, within 1..kTareMaxRows rows, as the context menu inserts and deletes.
    bool insertRows(int row, int count, const QModelIndex &parent = {}) override;
    bool removeRows(int row, int count, const QModelIndex &parent = {}) override;

signals:
    // A number above its column's limit was entered into a cell (a volume above 59999, a value above
    // 65535): the cell keeps the text, so that the user sees and corrects it, and is marked.
    void numberTooLarge(const CellMark &cell, const QString &text);

private:
    void markChanged(const CellMark &mark);
    // Finds the breaks again after an edit and repaints the cells whose colour changed.
    void recheckOrder();
    void repaintBreaks(const QList<TareOrderBreak> &breaks);

    TareTable m_table;
    CellMark m_mark;
    QList<TareOrderBreak> m_breaks;
};

} // namespace orsa
