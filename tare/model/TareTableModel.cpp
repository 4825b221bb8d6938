/*
 * Presents a tare table to Qt views and keeps its colours and tooltips in step with edits. An edit
 * goes through setData, insertRows or removeRows into m_table, after which recheckOrder compares
 * the new breaks with m_breaks and repaints the cells concerned. data computes its answers from
 * m_table, m_breaks and m_mark at the moment it is asked, so these must be up to date before a
 * change is signalled. Model rows count from 0 and the table's rows from 1; the conversion is made
 * at each crossing between them.
 */
#include "TareTableModel.h"

#include "catalog/uresstr.h"

#include <QColor>
#include <QCoreApplication>

namespace orsa {

namespace {

constexpr int kColumns = 3;

// The earlier value is looked up when the tooltip is asked for, so b must come from the breaks of
// this same table: its row numbers mean nothing in another one.
QString breakToolTip(const TareOrderBreak &b, const TareTable &table) {
    const QString previous = table.text(b.previousRow, b.cell.column);
    if (b.repeated)
        return QCoreApplication::translate("TareTableModel", "Повторяет значение строки %1 (%2)")
            .arg(b.previousRow)
            .arg(previous);
    return QCoreApplication::translate("TareTableModel", "Меньше значения строки %1 (%2)")
        .arg(b.previousRow)
        .arg(previous);
}

} // namespace

TareTableModel::TareTableModel(QObject *parent) : QAbstractTableModel(parent) {}

void TareTableModel::setTable(const TareTable &table) {
    beginResetModel();
    m_table = table;
    // Found inside the reset, so that a view reading the model afterwards never meets the new
    // table with the old breaks.
    m_breaks = findTareOrderBreaks(m_table);
    endResetModel();
}

void TareTableModel::recheckOrder() {
    QList<TareOrderBreak> breaks = findTareOrderBreaks(m_table);
    if (breaks == m_breaks)
        return;
    // After the swap, breaks holds the old list and m_breaks the new one. Both are repainted: the
    // old cells to lose the colour, the new ones to gain it. The swap comes first because data
    // reads m_breaks when the view reacts to the signal.
    std::swap(breaks, m_breaks);
    repaintBreaks(breaks);
    repaintBreaks(m_breaks);
}

void TareTableModel::repaintBreaks(const QList<TareOrderBreak> &breaks) {
    for (const TareOrderBreak &b : breaks) {
        const QModelIndex cell = indexOfCell(b.cell.row, b.cell.column);
        // After a row was removed, an old break may point past the end of the table; it has no
        // cell to repaint.
        if (cell.isValid())
            emit dataChanged(cell, cell, {Qt::BackgroundRole, Qt::ToolTipRole});
    }
}

void TareTableModel::setMark(const CellMark &mark) {
    if (mark == m_mark)
        return;
    const CellMark old = m_mark;
    // The new mark is stored before either signal, so that a view repainting the old cell already
    // finds it unmarked.
    m_mark = mark;
    markChanged(old);
    markChanged(m_mark);
}

void TareTableModel::markChanged(const CellMark &mark) {
    const QModelIndex cell = indexOfCell(mark.row, mark.column);
    if (cell.isValid())
        emit dataChanged(cell, cell, {Qt::BackgroundRole});
}

QModelIndex TareTableModel::indexOfCell(int gridRow, int column) const {
    if (gridRow < 1 || gridRow > m_table.rowCount())
        return {};
    // Only the row is checked above; index itself returns an invalid index for a column outside
    // the table.
    return index(gridRow - 1, column);
}

bool TareTableModel::holdsTooLargeNumber(int gridRow, int column) const {
    return (column == TareColVolume || column == TareColValue) &&
           checkTareCell(column, m_table.text(gridRow, column)).problem == TareCellProblem::TooLarge;
}

bool TareTableModel::isMarkedCell(int gridRow, int column) const {
    // Without the isSet test, an unset mark could be compared with a cell as if it were a real
    // place.
    return (m_mark.isSet() && m_mark == CellMark{gridRow, column}) || holdsTooLargeNumber(gridRow, column);
}

bool TareTableModel::appendEmptyRow() {
    return insertRows(rowCount(), 1);
}

void TareTableModel::retranslate() {
    emit headerDataChanged(Qt::Horizontal, 0, kColumns - 1);
}

int TareTableModel::rowCount(const QModelIndex &parent) const {
    // A table has no child rows: a valid parent is a cell, and cells report no rows or columns
    // beneath them.
    return parent.isValid() ? 0 : m_table.rowCount();
}

int TareTableModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : kColumns;
}

QVariant TareTableModel::data(const QModelIndex &index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const int gridRow = index.row() + 1;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return m_table.text(gridRow, index.column());
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    case Qt::BackgroundRole:
        // The error background takes precedence over the break colour when a cell earns both.
        if (isMarkedCell(gridRow, index.column()))
            return QColor::fromRgb(kTareMarkedCellRgb);
        if (findBreakOfCell(m_breaks, gridRow, index.column()))
            return QColor::fromRgb(kTareBreakCellRgb);
        return {};
    case Qt::ToolTipRole:
        // Only a number that is too large explains itself here. A cell that is merely marked has
        // no text for its mark, but still shows its break, if it has one.
        if (holdsTooLargeNumber(gridRow, index.column()))
            return tareCellProblemText(TareCellProblem::TooLarge, index.column(),
                                       m_table.text(gridRow, index.column()));
        if (const TareOrderBreak *b = findBreakOfCell(m_breaks, gridRow, index.column()))
            return breakToolTip(*b, m_table);
        return {};
    default:
        return {};
    }
}

bool TareTableModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    if (role != Qt::EditRole || !checkIndex(index, CheckIndexOption::IndexIsValid) ||
        index.column() == TareColNumber)
        return false;
    const CellMark cell{index.row() + 1, index.column()};
    const QString text = value.toString();
    // The text is stored whatever it holds, and setData returns true even for a number above the
    // limit; refusing it would throw away what the user typed.
    m_table.setText(cell.row, cell.column, text);
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    recheckOrder();
    if (checkTareCell(cell.column, text).problem == TareCellProblem::TooLarge) {
        // Marked before the signal, so that whoever receives numberTooLarge finds mark() already
        // at this cell.
        setMark(cell);
        emit numberTooLarge(cell, text);
    }
    return true;
}

Qt::ItemFlags TareTableModel::flags(const QModelIndex &index) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return Qt::NoItemFlags;
    const Qt::ItemFlags base = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return index.column() == TareColNumber ? base : base | Qt::ItemIsEditable;
}

QVariant TareTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical headers come from the base class, which numbers the sections from 1.
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    if (role != Qt::DisplayRole)
        return {};
    switch (section) {
    case TareColNumber:
        return QStringLiteral("№");
    case TareColVolume:
        return msg(msg_tar_value);
    case TareColValue:
        return msg(msg_tar_sensor);
    default:
        return {};
    }
}

bool TareTableModel::insertRows(int row, int count, const QModelIndex &parent) {
    // row may equal rowCount(), which appends; appendEmptyRow relies on this, and on the refusal
    // when the table is full.
    if (parent.isValid() || count != 1 || m_table.isFull() || row < 0 || row > rowCount())
        return false;
    beginInsertRows(parent, row, row);
    m_table.insertRow(row + 1);
    endInsertRows();
    // Only after endInsertRows: the repainting emits dataChanged, which views must not receive in
    // the middle of an insertion.
    recheckOrder();
    // Every row below moved: its number changed.
    if (row + 1 < rowCount())
        emit dataChanged(index(row + 1, TareColNumber), index(rowCount() - 1, TareColNumber));
    return true;
}

bool TareTableModel::removeRows(int row, int count, const QModelIndex &parent) {
    // The last remaining row cannot be removed, so removal never leaves the table empty.
    if (parent.isValid() || count != 1 || rowCount() < 2 || row < 0 || row >= rowCount())
        return false;
    beginRemoveRows(parent, row, row);
    m_table.removeRow(row + 1);
    endRemoveRows();
    recheckOrder();
    // The rows below moved up and took new numbers. Removing model row 1 of 5 renumbers model rows
    // 1 to 3; removing the last row renumbers none.
    if (row < rowCount())
        emit dataChanged(index(row, TareColNumber), index(rowCount() - 1, TareColNumber));
    return true;
}

} // namespace orsa
