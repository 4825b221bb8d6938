/*
 * Appends a measured row to the tare table and words the messages of the row commands. Each
 * refusal is decided before the first change, so a refused row leaves the table as it was.
 */
#include "TareEdit.h"

namespace orsa {

AddRowResult addMeasuredRow(TareTable &table, int step, std::optional<uint16_t> sensorValue) {
    if (table.isFull())
        return {AddRowStatus::TableFull, {}};
    const int last = table.rowCount();
    const std::optional<uint16_t> lastVolume = parseTareNumber(table.text(last, TareColVolume));
    if (!lastVolume)
        return {AddRowStatus::BadLastVolume, {last, TareColVolume}};

    const int added = last + 1;
    // Added as int, so a sum past 16 bits stays visible to the check: 65500 plus 100 is 65600, not
    // 64.
    const int volume = int{*lastVolume} + step;
    if (volume > kTareMaxNumber)
        return {AddRowStatus::VolumeTooLarge, {last, TareColVolume}, volume};
    table.setRowCount(added);
    table.setText(added, TareColVolume, QString::number(volume));
    if (sensorValue)
        table.setText(added, TareColValue, QString::number(*sensorValue));
    return {AddRowStatus::Added, {}};
}

QString addRowMessage(const AddRowResult &result) {
    switch (result.status) {
    case AddRowStatus::TableFull:
        return msg(msg_mfsc_tartbl_memoryfull);
    case AddRowStatus::BadLastVolume:
        return msg(msg_mfsc_tartbl_errval);
    case AddRowStatus::VolumeTooLarge:
        // The mark points at the last existing row, while the message names the row that would
        // have followed: mark row 4 is reported as row 5.
        return msg(msg_mfsc_tartbl_errval) + QStringLiteral(": ") +
               tareRowProblemText(result.mark.row + 1, TareCellProblem::TooLarge, TareColVolume,
                                  QString::number(result.newVolume));
    case AddRowStatus::Added:
        break;
    }
    return msg(msg_mfsc_tartbl_lineaddok);
}

QString deleteRowQuestion(int gridRow) {
    return msg(msg_mfsc_tbl_delline_query) + QString::number(gridRow) + u'?';
}

} // namespace orsa
