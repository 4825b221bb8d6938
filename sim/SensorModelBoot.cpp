// The bootloader of the simulated sensor: it takes a firmware image block by block.

#include "ByteOrder.h"
#include "SensorModel.h"

namespace orsa::sim {

Bytes SensorModel::bootStart() {
    BootloaderState &boot = m_state.boot;
    boot.active = true;
    boot.blocksReceived = 0;
    boot.image.clear();
    boot.imageComplete = false;
    return Bytes{StatusOk};
}

SensorModel::Reply SensorModel::bootBlock(const uint8_t *payload) {
    BootloaderState &boot = m_state.boot;
    if (!boot.active) // the application firmware does not know the command
        return std::nullopt;
    const uint16_t number = GetLe16(payload);
    if (number != boot.blocksReceived || boot.blocksReceived >= kBootMaxBlocks)
        return Bytes{StatusRefused};
    boot.image.insert(boot.image.end(), payload + 2, payload + 2 + kBootBlockSize);
    ++boot.blocksReceived;
    return Bytes{StatusOk};
}

SensorModel::Reply SensorModel::bootFinish() {
    BootloaderState &boot = m_state.boot;
    if (!boot.active)
        return std::nullopt;
    if (boot.blocksReceived == 0) // nothing to start: stay in the bootloader
        return Bytes{StatusRefused};
    boot.active = false;
    boot.imageComplete = true;
    return Bytes{StatusOk};
}

} // namespace orsa::sim
