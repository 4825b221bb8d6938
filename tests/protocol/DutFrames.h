#pragma once

// Frame helpers for sensor-object tests: requests as the object must send them, replies as a sensor
// would give them.

#include "codec/Crc8.h"
#include "codec/Frame.h"

#include <QByteArray>

inline QByteArray hexBytes(const char *text) {
    return QByteArray::fromHex(text);
}

// A request frame: prefix, address, command and payload, checksum.
inline QByteArray requestFrame(uint8_t address, const QByteArray &commandAndPayload) {
    QByteArray frame;
    frame.append(char(orsa::kRequestPrefix));
    frame.append(char(address));
    frame.append(commandAndPayload);
    frame.append(
        char(orsa::Crc8(reinterpret_cast<const uint8_t *>(frame.constData()), std::size_t(frame.size()))));
    return frame;
}

// A reply frame from address to command with the data bytes.
inline QByteArray replyFrame(uint8_t address, uint8_t command, const QByteArray &data) {
    QByteArray frame(data.size() + 4, '\0');
    orsa::BuildReply(reinterpret_cast<uint8_t *>(frame.data()), address, command,
                     reinterpret_cast<const uint8_t *>(data.constData()), std::size_t(data.size()));
    return frame;
}
