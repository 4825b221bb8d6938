/*
 * Walks the stream record by record and stops at the first one whose length does not fit.
 */
#include "BiffFraming.h"

#include <cstdint>

namespace orsa {

namespace {

constexpr qsizetype kHeaderBytes = 4;

uint16_t le16(QByteArrayView bytes, qsizetype at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) |
                                 (static_cast<uint8_t>(bytes[at + 1]) << 8));
}

} // namespace

bool biffFramingValid(QByteArrayView stream) {
    qsizetype at = 0;
    while (stream.size() - at >= kHeaderBytes) {
        const int length = le16(stream, at + 2);
        // A record with exactly 8224 data bytes passes; the header is subtracted because length
        // counts data only.
        if (length > kBiff8MaxRecordData || length > stream.size() - at - kHeaderBytes)
            return false;
        at += kHeaderBytes + length;
    }
    return true;
}

} // namespace orsa
