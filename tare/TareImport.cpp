/*
 * Turns rows of cell texts into a tare table or a single refusal. Rows come in file order through
 * addRow, for worksheets by way of addSheetRow, which first reduces the cells to texts. Headings
 * may set the layout, the first data row settles it, and from then on rows are checked and stored.
 * A refusal is kept in m_error and makes the object ignore later rows. Ask for result() after the
 * last row, because too many rows or none at all are reported only there.
 */
#include "TareImport.h"

#include "files/Outcome.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace orsa {

namespace {

// Reading a used range larger than this (a tare table has 3 x 129 cells) would take long for
// nothing: such a sheet is refused as a whole.
constexpr qint64 kMaxSheetCells = qint64{1} << 22;

// Columns up to the last one that is not empty.
int widthOf(const QStringList &cells) {
    int width = static_cast<int>(cells.size());
    while (width > 0 && cells[width - 1].isEmpty())
        --width;
    return width;
}

// Looks at no more than two characters, so "12 l" or "-5" makes its row a data row, which the cell
// check then judges, instead of a heading that is silently skipped. A lone "-" is no number.
bool beginsLikeANumber(const QString &text) {
    if (text.isEmpty())
        return false;
    if (text.front().isDigit())
        return true;
    const bool signOrPoint = QStringLiteral("+-.,").contains(text.front());
    return signOrPoint && text.size() > 1 && text[1].isDigit();
}

// A heading names columns or the table: none of its cells is a number.
bool isHeading(const QStringList &cells) {
    for (const QString &cell : cells)
        if (beginsLikeANumber(cell))
            return false;
    return true;
}

// Case and one final dot do not matter: "No." is compared as "no".
bool isRowNumberTitle(const QString &title) {
    QString word = title.toLower();
    if (word.endsWith(u'.'))
        word.chop(1);
    for (const char16_t *known : {u"№", u"#", u"no", u"n", u"nr", u"nº"})
        if (word == QStringView(known))
            return true;
    return false;
}

} // namespace

void TareImport::addRow(int fileRow, const QStringList &rawCells) {
    if (refused())
        return;
    QStringList cells;
    // Trimming comes before the width is taken, so a row holding only spaces counts as blank.
    for (const QString &cell : rawCells)
        cells.append(trimControl(cell));
    if (widthOf(cells) == 0)
        return;
    // Headings are accepted only before the first data row. Later a row of words goes on to
    // takeDataRow and its checks, so it cannot vanish from the middle of a table.
    if (!m_dataStarted && isHeading(cells))
        return takeHeading(cells);
    if (!m_dataStarted && !decideLayout(fileRow, cells))
        return;
    m_dataStarted = true;
    takeDataRow(fileRow, cells);
}

void TareImport::addSheetRow(int fileRow, const QList<SheetCell> &cells) {
    if (refused())
        return;
    QStringList texts;
    for (qsizetype column = 0; column < cells.size(); ++column) {
        const SheetCell &cell = cells[column];
        // This runs before blank rows and headings are sorted out, so an error cell refuses the
        // file even in a title row.
        if (cell.kind == SheetCell::Value) {
            texts.append(cell.text);
            continue;
        }
        // Whatever the cell was meant to hold is unknown: skipping the row or taking the error's
        // text for a heading would lose a table row without a word.
        const QString columnNumber = QString::number(column + 1);
        if (cell.kind == SheetCell::Unreadable)
            return refuse(fileRow, QCoreApplication::translate(
                                       "TareImport", "текст ячейки в столбце %1 не удаётся прочитать")
                                       .arg(columnNumber));
        return refuse(fileRow,
                      cell.text.isEmpty()
                          ? QCoreApplication::translate("TareImport", "формула без значения в столбце %1")
                                .arg(columnNumber)
                          : QCoreApplication::translate("TareImport", "ошибка «%1» в столбце %2")
                                .arg(cell.text, columnNumber));
    }
    addRow(fileRow, texts);
}

void TareImport::takeHeading(const QStringList &cells) {
    const int width = widthOf(cells);
    if (width != 2 && width != 3)
        return; // a title above the table
    // Both fields are set together so that a later heading fully replaces an earlier one: "No. | V
    // | N" gives width 3 with an unread number column, and a following "V | N" gives width 2 and
    // clears the flag.
    m_width = width;
    m_numbersTitled = width == 3 && isRowNumberTitle(cells[0]);
}

bool TareImport::decideLayout(int fileRow, const QStringList &cells) {
    if (m_width != 0)
        return true;
    const int width = widthOf(cells);
    if (width > 3) {
        refuse(fileRow, QCoreApplication::translate(
                            "TareImport", "больше трёх столбцов; таблица — это «объём; значение датчика» "
                                          "или «№; объём; значение датчика»"));
        return false;
    }
    // A first row holding only a volume still means two columns; the absent value reaches the cell
    // check as empty text.
    m_width = std::max(width, 2);
    return true;
}

void TareImport::takeDataRow(int fileRow, const QStringList &cells) {
    // Counting comes before the checks because checkRowNumber compares with this count, and
    // because result() reports the file's full number of rows, not just the limit.
    if (++m_dataRows > kTareMaxRows)
        return; // only counted: the file is refused for its length
    for (int column = m_width; column < cells.size(); ++column) {
        if (!cells[column].isEmpty())
            return refuse(fileRow,
                          QCoreApplication::translate("TareImport", "лишнее значение «%1» в столбце %2")
                              .arg(quotedValue(cells[column]), QString::number(column + 1)));
    }
    if (m_width == 3 && !m_numbersTitled && !checkRowNumber(fileRow, cells.value(0)))
        return;
    // Counted from the right, volume and value are columns 0 and 1 at width 2, and 1 and 2 at
    // width 3. value() gives an empty text for a short row, where [] would go out of range.
    const TareRow row{cells.value(m_width - 2), cells.value(m_width - 1)};
    if (!checkCell(fileRow, TareColVolume, row.volume) || !checkCell(fileRow, TareColValue, row.value))
        return;
    // Appended as a pair and only after the checks, so entry i of m_fileRows is the file row of
    // entry i of m_rows.
    m_rows.append(row);
    m_fileRows.append(fileRow);
}

bool TareImport::checkRowNumber(int fileRow, const QString &text) {
    // Compared as text, so the third data row must read exactly "3"; "03" is refused. Blank rows
    // and headings do not count.
    if (text == QString::number(m_dataRows))
        return true;
    // One arg call: a cell's own "%2" must stay as it is.
    refuse(fileRow, QCoreApplication::translate("TareImport", "в первом столбце «%1», а не номер строки %2")
                        .arg(quotedValue(text), QString::number(m_dataRows)));
    return false;
}

bool TareImport::checkCell(int fileRow, int column, const QString &text) {
    const TareNumber number = checkTareCell(column, text);
    if (number.ok())
        return true;
    refuse(fileRow, tareCellProblemText(number.problem, column, text));
    return false;
}

// refused() tests whether m_error is empty; the separator added here keeps the text non-empty
// whatever the reason is.
void TareImport::refuse(int fileRow, const QString &reason) {
    m_error = tareRowText(fileRow) + QStringLiteral(": ") + reason;
}

TareFileResult TareImport::result() const {
    if (refused())
        return TareFileResult::contentFailure(m_error);
    // Rows past the limit were never stored, so m_rows would be a shortened table here.
    if (m_dataRows > kTareMaxRows)
        return TareFileResult::contentFailure(
            QCoreApplication::translate("TareImport",
                                        "в файле строк таблицы: %1, а датчик хранит не более %2")
                .arg(m_dataRows)
                .arg(kTareMaxRows));
    if (m_dataRows == 0)
        return TareFileResult::contentFailure(
            QCoreApplication::translate("TareImport", "в файле нет строк таблицы"));
    TareFileResult result;
    result.ok = true;
    result.rowsRead = m_dataRows;
    result.table = TareTable::fromRows(m_rows);
    result.fileRows = m_fileRows;
    return result;
}

// Indexes count from 0 and sizes from 1: a cell at (9, 2) needs 10 rows and 3 columns. The sizes
// are only raised, never lowered.
void coverCells(const SheetCellOverrides &cells, int *rows, int *columns) {
    for (auto at = cells.keyBegin(); at != cells.keyEnd(); ++at) {
        *rows = std::max(*rows, at->first + 1);
        *columns = std::max(*columns, at->second + 1);
    }
}

TareFileResult tableFromSheet(int rows, int columns, const SheetCellRead &cellAt) {
    // Multiplied in 64 bits, since a sheet of 1048576 x 16384 cells would overflow an int.
    if (qint64{rows} * columns > kMaxSheetCells)
        return TareFileResult::contentFailure(
            QCoreApplication::translate("TareImport",
                                        "заполненная область листа слишком велика для тарировочной таблицы "
                                        "(строк: %1, столбцов: %2)")
                .arg(rows)
                .arg(columns));
    TareImport import;
    // Stops at the first refusal, so the remaining cells are not fetched. cellAt counts rows from
    // 0, the import from 1.
    for (int row = 0; row < rows && !import.refused(); ++row) {
        QList<SheetCell> cells;
        for (int column = 0; column < columns; ++column)
            cells.append(cellAt(row, column));
        import.addSheetRow(row + 1, cells);
    }
    return import.result();
}

// The second loop stops at first, so a text of nothing but blanks gives an empty string.
// Characters inside the text stay.
QString trimControl(const QString &text) {
    qsizetype first = 0;
    qsizetype end = text.size();
    while (first < end && text[first].unicode() <= 32)
        ++first;
    while (end > first && text[end - 1].unicode() <= 32)
        --end;
    return text.mid(first, end - first);
}

// Rounding hides binary remainders: 0.1 + 0.2 gives "0.3". A whole 1500.0 gives "1500", with no
// decimal part.
QString sheetNumberText(double value) {
    if (!std::isfinite(value))
        return QString::number(value);
    // Fifteen significant digits: what a double holds reliably, and what spreadsheets display.
    return QString::number(value, 'g', 15);
}

} // namespace orsa
