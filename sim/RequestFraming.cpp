/*
 * Splits the incoming byte stream into request frames by looking only at its front: the caller
 * drops or takes the reported length and scans again. Fixed commands get their length from the
 * command table, stamps from their type byte or, failing that, from the checksum. Scanning leaves
 * most checksums unverified; IsWellFormedRequest repeats the length rules and adds that check.
 */
#include "RequestFraming.h"

#include "codec/Commands.h"
#include "codec/Crc8.h"
#include "codec/Frame.h"

namespace orsa::sim {

namespace {

constexpr std::size_t kHeader = 3; // prefix, address, command

bool checksumMatches(const uint8_t *frame, std::size_t length) {
    return length >= kHeader + 1 && frame[length - 1] == Crc8(frame, length - 1);
}

// The first stamp length at which the checksum fits, or 0. Used for change types whose length the
// configurator does not know: the checksum is the only delimiter left.
std::size_t stampLengthByChecksum(const uint8_t *bytes, std::size_t count) {
    for (std::size_t length = kStampMinFrame; length <= kStampMaxFrame && length <= count; ++length)
        if (checksumMatches(bytes, length))
            return length;
    return 0;
}

FrameScan scanStamp(const uint8_t *bytes, std::size_t count, bool gapElapsed) {
    if (count <= kStampTypeOffset)
        return gapElapsed ? FrameScan{FrameScan::Garbage, count} : FrameScan{};
    const std::size_t changeBytes = StampChangeBytes(bytes[kStampTypeOffset]);
    if (changeBytes != 0) {
        // The type byte at offset 13 is followed by the change bytes and a checksum: 4 change
        // bytes give 13 + 4 + 1 = 18.
        const std::size_t expected = kStampTypeOffset + changeBytes + 1;
        if (count >= expected)
            return {FrameScan::Frame, expected};
        return gapElapsed ? FrameScan{FrameScan::Garbage, count} : FrameScan{};
    }
    // A shorter run could match the checksum by chance, so the search waits for 20 bytes or a
    // quiet line.
    if (!gapElapsed && count < kStampMaxFrame)
        return {};
    if (const std::size_t length = stampLengthByChecksum(bytes, count))
        return {FrameScan::Frame, length};
    // With 20 or more bytes only the first is dropped, since a real frame may begin inside the
    // rest. Fewer get here only after the gap and go as a whole.
    return {FrameScan::Garbage, count < kStampMaxFrame ? count : std::size_t{1}};
}

} // namespace

FrameScan ScanRequest(const uint8_t *bytes, std::size_t count, bool gapElapsed) {
    if (count == 0)
        return {};
    if (bytes[0] != kRequestPrefix)
        return {FrameScan::Garbage, 1};
    if (count < kHeader)
        return gapElapsed ? FrameScan{FrameScan::Garbage, count} : FrameScan{};
    const auto info = FindCommand(bytes[2]);
    if (!info) // a prefix byte inside noise: resynchronise on the next one
        return {FrameScan::Garbage, 1};
    if (info->variablePayload)
        return scanStamp(bytes, count, gapElapsed);
    const std::size_t expected = kHeader + info->payloadBytes + 1;
    if (count >= expected)
        return {FrameScan::Frame, expected};
    return gapElapsed ? FrameScan{FrameScan::Garbage, count} : FrameScan{};
}

bool IsWellFormedRequest(const uint8_t *frame, std::size_t length) {
    // The length test comes first because the prefix and command are read without further checks.
    if (length < kHeader + 1 || frame[0] != kRequestPrefix || !checksumMatches(frame, length))
        return false;
    const auto info = FindCommand(frame[2]);
    if (!info)
        return false;
    if (!info->variablePayload)
        return length == kHeader + info->payloadBytes + 1;
    if (length < kStampMinFrame || length > kStampMaxFrame)
        return false;
    const std::size_t changeBytes = StampChangeBytes(frame[kStampTypeOffset]);
    // An unknown type passes with any length from 15 to 20, the checksum having matched already.
    return changeBytes == 0 || length == kStampTypeOffset + changeBytes + 1;
}

} // namespace orsa::sim
