#pragma once

// The program's model of one sensor on the line: where it is, whether it was selected, the values
// last read from it, and every sensor command as an operation.

#include <QString>

#include <array>
#include <cstdint>

namespace orsa {

// Kinds of status-line report.
enum StatKind : int { StatSuccess = 0, StatError = 1, StatInfo = 2 };

// The values of the settings controls at the moment a settings change is stamped.
struct SettingsSelection {
    uint32_t speed = 0; // selected line speed in baud; 0 when nothing is selected
    int outMode = 0;    // 0..2
    uint8_t outInterval = 0;
    uint8_t filterInterval = 0;
    uint16_t freqOutMax = 0;
};

// What a sensor object needs of the program that drives it: the main window in the GUI, a terminal
// in orsa-cli.
class DutHost {
public:
    virtual ~DutHost() = default;
    virtual void StatMsg(int kind, const QString &text) = 0;
    // The settings password as the user typed it.
    virtual QString SettingsPassword() const = 0;
    // The password was refused: mark the field that holds it.
    virtual void MarkPasswordRefused() = 0;
    // The settings as the user has them selected now (the type-7 change stamp reports these).
    virtual SettingsSelection CurrentSettings() const = 0;
};

struct TableRow {
    uint16_t Volume = 0; // litres; 60000 or more marks an empty row
    uint16_t Value = 0;  // level N or frequency F
};

constexpr int kTableRows = 128;
constexpr uint16_t kEmptyRowVolume = 60000;

class TDUT {
public:
    TDUT() = default;

    void setHost(DutHost *host) { m_host = host; }
    DutHost *host() const { return m_host; }

    QString PortName;
    uint32_t Speed = 0;
    uint8_t Address = 255;
    bool Connected = false;
    int8_t Temperature = 0;
    uint16_t LevelN = 0;
    uint16_t FreqF = 0;
    int32_t OutMode = 0;
    uint8_t OutInterval = 0;
    uint8_t FilterInterval = 0;
    uint16_t FreqOutMax = 0;
    uint8_t BootMode = 0;
    uint16_t DacVdd = 0;
    uint16_t DacVMax = 0;
    uint16_t DacVMin = 0;
    uint16_t PowerOnCount = 0;
    uint16_t ChangeCount = 0;
    uint32_t WorkTime = 0;
    uint32_t SerialNumber = 0;
    uint16_t DeltaStab = 0;
    QString FwDate;
    QString FwVersion;
    uint32_t RawFreq = 0;
    bool LevelStable = false;
    uint8_t CalibState = 0;
    bool PullUp = false;
    bool UseTable = false;
    uint8_t CalibError = 0;
    uint8_t TableRows = 0;
    uint32_t FreqFull = 0;
    uint32_t FreqEmpty = 0;
    std::array<TableRow, kTableRows> Table{};
    uint32_t PcId = 0;

private:
    DutHost *m_host = nullptr;
};

} // namespace orsa
