#pragma once

// The program's model of one sensor on the line: where it is, whether it was selected, the values
// last read from it, and every sensor command as an operation. An object is bound to the link of its
// port and uses the link's frames; operations run on the link's thread, report their own failures
// through the host and return whether the sensor did what was asked. An operation whose transaction
// the link refused because another one was in progress is skipped: it returns false and reports
// nothing.

#include "catalog/StatKind.h"
#include "codec/Codecs.h"
#include "codec/Commands.h"
#include "protocol/ChangeSink.h"
#include "protocol/DutHost.h"
#include "protocol/SettingsEdit.h"
#include "prototext/ProtocolTexts.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>

namespace orsa {

// Calibration point codes of Calibrate.
enum CalibKind : uint8_t { CalibEmpty = 1, CalibFull = 2, CalibReset = 3 };

// Change types the sensor's change log records.
enum ChangeType : uint8_t {
    ChangeAddress = 1,
    ChangePasswordChanged = 2,
    ChangeMasterReset = 3,
    ChangeCalibReset = 4,
    ChangeCalibEmpty = 5,
    ChangeCalibFull = 6,
    ChangeSettings = 7,
    ChangeTableCleared = 8,
    ChangeTableCommitted = 9,
    ChangePullUp = 12,
    ChangeAnalogOutput = 13,
    ChangeUseTable = 14,
    ChangeManualCalib = 15,
    ChangeFactoryReset = 16,
};

// Results of CheckPassword.
enum PasswordCheck : int {
    PwdAccepted = 0,
    PwdRefused = 1,
    PwdTooShort = 2, // nothing sent
    PwdTooLong = 3,  // nothing sent
    PwdNoReply = 4,
};

class SensorLink;

class TDUT {
public:
    explicit TDUT(SensorLink &link) : m_link(&link) {}

    SensorLink &link() const { return *m_link; }
    // The last operation was skipped: the link was busy with another transaction.
    bool Skipped() const;
    // After an operation that failed: bytes came back, but not the reply it wanted (a checksum or
    // frame error, or a reply of another length). False when the sensor was silent or the port failed.
    bool ReplyArrived() const;
    // What to tell when the sensor gave no usable reply to Identify: that it did not answer, or that
    // it answered with faults.
    QString NoValidReplyText() const;

    // Without a host the object reports nothing, uses the factory settings password and stamps its
    // own settings.
    void setHost(IDutHost *host) { m_host = host; }
    IDutHost *host() const { return m_host; }

    // Where the commands that change the sensor send their records (protocol/ChangeSink.h): the
    // service history installs itself here. Without a sink nothing is recorded.
    void setChangeSink(IChangeSink *sink) { m_sink = sink; }
    IChangeSink *changeSink() const { return m_sink; }
    // The scope the commands add to now, if any.
    ChangeScope *changeScope() const { return m_scope; }

    // Identity and live data (DutIdentity.cpp).
    bool Identify();
    bool ReadLiveData();
    bool ReadRawFreq();
    bool ReadFirmwareInfo();
    bool ReadSerialNumber();
    bool ReadPullUp();

    // Settings (DutSettings.cpp); all guarded by the settings password.
    int CheckPassword(const QString &text);
    // The guard every settings write runs, on its own: a series of writes asks it first, so that a
    // refused password stops the series before anything is sent. Reports a refusal itself.
    bool SettingsPasswordAccepted() { return passwordGuard(); }
    bool WriteAddress(uint8_t address);
    bool WriteSpeed(uint32_t baud);
    bool WriteOutMode(uint8_t mode);
    bool WriteOutInterval(uint8_t seconds);
    bool WriteFilterAndFreqMax(uint8_t seconds, uint16_t hz, uint8_t spare = 0);
    bool WritePullUp(bool on);

    // Change stamps (DutStamp.cpp). SendChangeStamp sends the k change bytes the caller has put at
    // the link's request() bytes 11 .. 10 + k.
    bool SendChangeStamp(std::size_t k);
    bool StampSettingsChange();
    void ReadPcId();

    // Calibration (DutCalibration.cpp). WriteManualCalib takes point 0 empty, 1 full.
    bool ReadCalibState();
    bool Calibrate(uint8_t kind);
    bool ReadCalibFreqs();
    bool WriteManualCalib(uint8_t point, uint32_t hz);

    // Service commands (DutService.cpp).
    bool ChangePassword(const QString &newPassword);
    bool MasterReset(const QString &masterPassword);
    bool Restart();
    bool FactoryReset();
    bool WriteAnalogOutput(uint16_t vdd, uint16_t vmax, uint16_t vmin);
    bool WriteSerialNumber(uint32_t serialNumber);
    bool ReadDeltaStab();
    bool WriteDeltaStab(uint16_t delta);

    // Tare table (DutTable.cpp): rows travel four at a time, s is the first of them (0..124).
    bool ReadTableRows(uint8_t s);
    bool WriteTableRows(uint8_t s);
    bool CommitTable(uint8_t count);
    bool ClearTable();
    bool WriteUseTable(bool on);

    // Change log (DutLog.cpp). ReadLogRecord leaves the record in the link's reply() from offset 3.
    bool ReadLogSummary();
    bool ReadLogRecord(uint8_t index);
    LogRecord LastLogRecord() const;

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
    // A command's reply: its data (the bytes after address and command byte) when the reply had the
    // length the command table gives the command, else nothing, the transaction's code kept for the
    // reports.
    struct Reply {
        const uint8_t *data = nullptr;
        explicit operator bool() const { return data != nullptr; }
        uint8_t operator[](std::size_t i) const { return data[i]; }
    };
    // One transaction of command with its payload: the request is built from the command table, and
    // a payload of a length the table does not give the command is not sent (kTrBadRequest). The
    // link checks the reply's address and echoed command; the length is checked here.
    Reply run(Command command, const uint8_t *payload, std::size_t bytes) const;
    Reply run(Command command, std::initializer_list<uint8_t> payload = {}) const;
    // A password request: its four bytes stay out of the port log.
    Reply runSecret(Command command, const QByteArray &password) const;
    Reply transact(Command command, const uint8_t *payload, std::size_t bytes, bool secret) const;
    // The data of the last reply, for the change-log record that the caller decodes.
    const uint8_t *replyData() const;
    // Shows "Ошибка в полученных данных" and returns false; a skipped transaction shows nothing.
    bool dataError() const;
    // Reports an operation's own failure text, unless the failure is told already.
    void reportFailure(const QString &text) const;
    // The last transaction's failure needs no text of the operation: it was skipped, or the host
    // told of the failed port.
    bool failureTold() const;
    void report(int kind, const QString &text) const;
    // The settings-password guard: true when the sensor accepted the password.
    bool passwordGuard();
    // Sends a stamp of type with its value bytes; the result is left to the caller to ignore.
    bool stamp(uint8_t type, std::initializer_list<uint8_t> values = {});
    bool stamp(uint8_t type, const uint8_t *values, std::size_t count);
    // Whether the sensor holds what a write asked for, found by reading it back (the read's own
    // repeats included).
    using ReadBack = std::function<bool(TDUT &)>;
    bool holdsTable(uint8_t count);
    // Writes command and a one-byte payload, guarded; true when d[0] is success.
    bool guardedByteWrite(Command command, uint8_t value, uint8_t success = 0, const ReadBack &holds = {});
    // Writes a command with a status reply; true when its status d[0] is success. A write is sent
    // once: when its reply is lost or spoilt and holds is given, the value is read back and the write
    // counts as done only when the sensor holds it; the port log says which.
    bool statusWrite(Command command, const uint8_t *payload, std::size_t bytes, uint8_t success = 0,
                     const ReadBack &holds = {});
    bool statusWrite(Command command, std::initializer_list<uint8_t> payload, uint8_t success = 0,
                     const ReadBack &holds = {});

    // One command that changes the sensor, for the service history: made before the command sends
    // anything, marked done when the sensor took it. When it ends it is added to the open scope, or
    // recorded alone as an operation of its own; a command that failed before it sent anything, or
    // was skipped, records nothing.
    struct CommandChange {
        CommandChange(TDUT &sensor, ChangeOperation operation, const QString &key = QString(),
                      const QString &before = QString(), const QString &after = QString());
        ~CommandChange();
        // A value the command sets, its before taken now: after the sink has read what it reads.
        void add(const QString &key, const QString &before, const QString &after) {
            record.changes.append({key, before, after});
        }
        CommandChange(const CommandChange &) = delete;
        CommandChange &operator=(const CommandChange &) = delete;
        TDUT &sensor;
        ChangeRecord record;
        bool done = false;
        uint32_t transactionsBefore;
    };

    friend class ChangeScope;
    SensorLink *m_link;
    IDutHost *m_host = nullptr;
    IChangeSink *m_sink = nullptr;
    ChangeScope *m_scope = nullptr;
    mutable uint32_t m_transactions = 0; // counted for CommandChange
    bool m_guardRefused = false;         // the last password guard met a refusal
    bool m_commandEnding = false;        // a command's own record is being made: the sink was asked
    mutable uint16_t m_lastResult = 0;
};

} // namespace orsa
