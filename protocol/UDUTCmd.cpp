#include "UDUTCmd.h"

#include "protocol/TDUT.h"
#include "serial/URS232.h"

namespace orsa {

uint8_t TxFrame[kFrameSize];
uint8_t RxFrame[kFrameSize];

uint16_t Transact(const TDUT &sensor, std::size_t n, LogMask mask) {
    const std::size_t length = CompleteRequest(TxFrame, sensor.Address, n);
    if (rs232send(TxFrame, static_cast<uint8_t>(length), mask) != 0)
        return kTrPortFailure;
    const uint16_t received = rs232rd(RxFrame, kReplyTimeoutMs);
    if (received == 0xFFFF)
        return kTrPortFailure;
    return CheckReply(RxFrame, received, TxFrame[1], TxFrame[2]);
}

TDUT &DUT() {
    static TDUT dut = [] {
        TDUT object;
        object.ReadPcId();
        return object;
    }();
    return dut;
}

} // namespace orsa
