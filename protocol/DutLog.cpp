// The sensor's change log: its counters and its records one by one.

#include "codec/Commands.h"
#include "protocol/TDUT.h"

namespace orsa {

bool TDUT::ReadLogSummary() {
    const Reply d = run(CmdReadLogSummary);
    if (!d)
        return dataError();
    const LogSummary summary = DecodeLogSummary(d.data);
    PowerOnCount = summary.powerOnCount;
    ChangeCount = summary.changeCount;
    WorkTime = summary.workTime;
    return true;
}

bool TDUT::ReadLogRecord(uint8_t index) {
    if (!run(CmdReadLogRecord, {index}))
        return dataError();
    return true;
}

LogRecord TDUT::LastLogRecord() const {
    return DecodeLogRecord(replyData());
}

} // namespace orsa
