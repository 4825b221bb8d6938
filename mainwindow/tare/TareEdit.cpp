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
    table.setRowCount(added);
    // The sum is not narrowed: a volume past 65535 shows as typed and is caught by the write.
    table.setText(added, TareColVolume, QString::number(int{*lastVolume} + step));
    if (sensorValue)
        table.setText(added, TareColValue, QString::number(*sensorValue));
    return {AddRowStatus::Added, {}};
}

MsgId addRowMessage(AddRowStatus status) {
    switch (status) {
    case AddRowStatus::TableFull:
        return msg_mfsc_tartbl_memoryfull;
    case AddRowStatus::BadLastVolume:
        return msg_mfsc_tartbl_errval;
    case AddRowStatus::Added:
        break;
    }
    return msg_mfsc_tartbl_lineaddok;
}

QString deleteRowQuestion(int gridRow) {
    return msg(msg_mfsc_tbl_delline_query) + QString::number(gridRow) + u'?';
}

} // namespace orsa
