// The sensor's change log: its counters and its records one by one.

#include "codec/Commands.h"
#include "protocol/TDUT.h"

namespace orsa {

bool TDUT::ReadLogSummary() {
    tx()[2] = CmdReadLogSummary;
    if (run(1) != 11)
        return dataError();
    const LogSummary summary = DecodeLogSummary(rx() + 3);
    PowerOnCount = summary.powerOnCount;
    ChangeCount = summary.changeCount;
    WorkTime = summary.workTime;
    return true;
}

bool TDUT::ReadLogRecord(uint8_t index) {
    tx()[2] = CmdReadLogRecord;
    tx()[3] = index;
    if (run(2) != 20)
        return dataError();
    return true;
}

LogRecord TDUT::LastLogRecord() const {
    return DecodeLogRecord(rx() + 3);
}

} // namespace orsa
