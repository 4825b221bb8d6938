/*
 * Computes the row that filling or draining a tank adds to the tare table, and the texts shown for
 * it. Filling appends below the last row and draining inserts above the first, so with a positive
 * step both give volumes that rise down the grid. Each operation finishes its checks before it
 * touches the table and returns a status with the cell concerned, which addRowMessage turns into
 * text. Grid rows count from 1, so rowCount() is also the last row's number.
 */
#include "TareEdit.h"

#include <QCoreApplication>

namespace orsa {

AddRowResult addMeasuredRow(TareTable &table, int step, std::optional<uint16_t> sensorValue) {
    if (table.isFull())
        return {AddRowStatus::TableFull, {}};
    const int last = table.rowCount();
    const TareNumber lastVolume = checkTareCell(TareColVolume, table.text(last, TareColVolume));
    if (!lastVolume.ok())
        return {AddRowStatus::BadLastVolume, {last, TareColVolume}};

    const int added = last + 1;
    // The sum goes back through the cell check as text, so the limit is kept in one place: 59990 +
    // 20 gives 60010, which is refused before a row is added.
    const int volume = int{lastVolume.value} + step;
    if (!checkTareCell(TareColVolume, QString::number(volume)).ok())
        return {AddRowStatus::VolumeTooLarge, {last, TareColVolume}, volume};
    table.setRowCount(added);
    table.setText(added, TareColVolume, QString::number(volume));
    if (sensorValue)
        table.setText(added, TareColValue, QString::number(*sensorValue));
    return {AddRowStatus::Added, {}};
}

bool isDrainUnderway(const TareTable &table, int fullVolume) {
    const std::optional<uint16_t> lastVolume = parseTareNumber(table.text(table.rowCount(), TareColVolume));
    return lastVolume && *lastVolume == fullVolume;
}

bool holdsEnteredRows(const TareTable &table) {
    return table != TareTable() && table != TareTable::cleared();
}

AddRowResult addDrainedRow(TareTable &table, int fullVolume, int step, std::optional<uint16_t> sensorValue) {
    const QString value = sensorValue ? QString::number(*sensorValue) : QString();
    // Starting a drain replaces the whole table, so this comes before the full check: a full table
    // does not stop a new drain.
    if (!isDrainUnderway(table, fullVolume)) {
        table = TareTable::fromRows({TareRow{QString::number(fullVolume), value}});
        return {AddRowStatus::Added, {}};
    }
    if (table.isFull())
        return {AddRowStatus::TableFull, {}};
    const CellMark top{1, TareColVolume};
    const TareNumber topVolume = checkTareCell(top.column, table.text(top.row, top.column));
    if (!topVolume.ok())
        return {AddRowStatus::BadLastVolume, top};
    const int volume = int{topVolume.value} - step;
    if (volume < 0)
        return {AddRowStatus::VolumeBelowZero, top, volume};
    // The full volume must stay in the last row, where isDrainUnderway looks for it. From 500 with
    // step 50 the table grows to 450, 500 and then 400, 450, 500.
    table.insertRow(top.row);
    table.setText(top.row, TareColVolume, QString::number(volume));
    table.setText(top.row, TareColValue, value);
    return {AddRowStatus::Added, {}};
}

QString addRowMessage(const AddRowResult &result) {
    switch (result.status) {
    case AddRowStatus::TableFull:
        return msg(msg_mfsc_tartbl_memoryfull);
    case AddRowStatus::BadLastVolume:
        return msg(msg_mfsc_tartbl_errval);
    case AddRowStatus::VolumeTooLarge:
        // The mark is on the row that was followed, but the text names the row that would have
        // come after it, hence the + 1.
        return msg(msg_mfsc_tartbl_errval) + QStringLiteral(": ") +
               tareRowProblemText(result.mark.row + 1, TareCellProblem::TooLarge, TareColVolume,
                                  QString::number(result.newVolume));
    case AddRowStatus::VolumeBelowZero:
        return msg(msg_mfsc_tartbl_errval) + QStringLiteral(": ") + tareRowText(result.mark.row) +
               QStringLiteral(": ") +
               QCoreApplication::translate("TareEdit", "после слива объём стал бы %1 л, меньше 0")
                   .arg(result.newVolume);
    case AddRowStatus::Added:
        break;
    }
    return msg(msg_mfsc_tartbl_lineaddok);
}

QString deleteRowQuestion(int gridRow) {
    return msg(msg_mfsc_tbl_delline_query) + QString::number(gridRow) + u'?';
}

} // namespace orsa
