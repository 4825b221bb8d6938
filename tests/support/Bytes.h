#pragma once

// Raw bytes written as numbers, as a frame is drawn in the protocol's tables.

#include <QByteArray>

#include <initializer_list>

namespace orsa::testing {

inline QByteArray bytes(std::initializer_list<int> values) {
    QByteArray result;
    for (int value : values)
        result.append(static_cast<char>(value));
    return result;
}

} // namespace orsa::testing
