#pragma once

// Request frames for the simulator's tests, built with the protocol's own frame completion.

#include "codec/Crc8.h"
#include "codec/Frame.h"

#include <QByteArray>
#include <QMetaType>

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace simtest {

using Bytes = std::vector<uint8_t>;

inline Bytes Request(uint8_t address, uint8_t command, const Bytes &payload = {}) {
    Bytes frame(payload.size() + 4);
    frame[2] = command;
    std::copy(payload.begin(), payload.end(), frame.begin() + 3);
    orsa::CompleteRequest(frame.data(), address, payload.size() + 1);
    return frame;
}

// A change stamp of 5 March 2019 12:00:00 from PC 0x01020304 with the given change bytes.
inline Bytes StampRequest(uint8_t address, const Bytes &change) {
    Bytes payload{19, 3, 5, 12, 0, 0, 1, 2, 3, 4};
    payload.insert(payload.end(), change.begin(), change.end());
    return Request(address, 0x9B, payload);
}

inline QByteArray ToQt(const Bytes &bytes) {
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

inline Bytes FromQt(const QByteArray &bytes) {
    return Bytes(reinterpret_cast<const uint8_t *>(bytes.constData()),
                 reinterpret_cast<const uint8_t *>(bytes.constData()) + bytes.size());
}

} // namespace simtest
