// The sensor's change log: its counters and its records one by one.

#include "protocol/Commands.h"
#include "protocol/TDUT.h"
#include "protocol/UDUTCmd.h"

namespace orsa {

bool TDUT::ReadLogSummary() {
    TxFrame[2] = CmdReadLogSummary;
    if (run(1) != 11)
        return dataError();
    const LogSummary summary = DecodeLogSummary(RxFrame + 3);
    PowerOnCount = summary.powerOnCount;
    ChangeCount = summary.changeCount;
    WorkTime = summary.workTime;
    return true;
}

bool TDUT::ReadLogRecord(uint8_t index) {
    TxFrame[2] = CmdReadLogRecord;
    TxFrame[3] = index;
    if (run(2) != 20)
        return dataError();
    return true;
}

LogRecord TDUT::LastLogRecord() const {
    return DecodeLogRecord(RxFrame + 3);
}

} // namespace orsa
