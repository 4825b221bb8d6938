#pragma once

// Entries of the service history made up for tests: the fields a filter looks at, the rest fixed.

#include "history/HistoryEntry.h"

#include <QDateTime>
#include <QList>
#include <QString>

inline orsa::HistoryEntry TestEntry(const QString &id, const QDateTime &time, uint32_t serial,
                                    orsa::ChangeOperation operation, const QString &engineer) {
    orsa::HistoryEntry entry;
    entry.id = id;
    entry.time = time.toUTC();
    entry.pcId = QStringLiteral("0badf00d test");
    entry.engineer = engineer;
    entry.program = QStringLiteral("tst");
    entry.programVersion = QStringLiteral("1");
    entry.port = QStringLiteral("/dev/ttyUSB0");
    entry.serialNumber = serial;
    entry.address = 1;
    entry.firmware = QStringLiteral("3.2.17");
    entry.change.operation = operation;
    entry.change.result = orsa::ChangeResult::Done;
    return entry;
}

// A snapshot of sensor serial: speed 19200, output mode 1, interval 1 s, averaging 15 s, frequency
// maximum 1500 Hz, no pull-up, address 1, and table.
inline orsa::HistoryEntry TestSnapshot(const QString &id, const QDateTime &time, uint32_t serial,
                                       const QList<orsa::TableRow> &table) {
    orsa::HistoryEntry entry =
        TestEntry(id, time, serial, orsa::ChangeOperation::Snapshot, QStringLiteral("A"));
    for (const auto &[key, value] : QList<std::pair<QString, QString>>{{"address", "1"},
                                                                       {"speed", "19200"},
                                                                       {"outMode", "1"},
                                                                       {"outInterval", "1"},
                                                                       {"filter", "15"},
                                                                       {"freqMax", "1500"},
                                                                       {"pullUp", "0"}})
        entry.change.changes.append({key, QString(), value});
    entry.change.hasTable = true;
    entry.change.table = table;
    return entry;
}
