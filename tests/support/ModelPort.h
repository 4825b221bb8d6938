#pragma once

// A simulated sensor's model answering on a port in memory: the sensor's whole behaviour, without a
// pseudo-terminal or the line's time. For tests of what a long exchange does (hundreds of records),
// where the real line would only add minutes of waiting.

#include "MemoryPort.h"
#include "sim/SensorModel.h"

#include <QByteArray>

#include <optional>

namespace orsa::testing {

// The port's every read is answered by the model as the sensor on the bus would answer; the model
// must outlive the port's use.
inline void answerWithModel(MemoryPort &port, sim::SensorModel &model) {
    port.setResponder([&model](const QByteArray &request) -> std::optional<QByteArray> {
        const auto reply =
            model.handle(reinterpret_cast<const uint8_t *>(request.constData()), std::size_t(request.size()));
        if (!reply)
            return std::nullopt;
        return QByteArray(reinterpret_cast<const char *>(reply->data()), qsizetype(reply->size()));
    });
}

} // namespace orsa::testing
