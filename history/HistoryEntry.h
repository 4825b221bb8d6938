#pragma once

// One entry of the service history: an operation that changed a sensor (or the day's first look at
// it), who did it where with which program, and on which sensor. Entries are made on the PC that
// did the work and never change afterwards; the id made there keeps an entry single when it travels
// to a shared server.

#include "files/Outcome.h"
#include "protocol/ChangeSink.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace orsa {

struct HistoryEntry {
    QString id;     // a UUID made on the PC, without braces
    QDateTime time; // UTC
    QString pcId;   // the PC identifier the change stamps carry (hexadecimal) and the host name
    QString engineer;
    QString program; // "orsa-cli", "orsa-configurator"
    QString programVersion;
    QString port;
    uint32_t serialNumber = 0;
    uint8_t address = 0;
    QString firmware; // the sensor's firmware version as read at selection
    // The installation, from the passport's fields when the engineer typed them.
    QString vehicle;
    QString tank;
    ChangeRecord change;
};

// A new id for an entry.
QString NewHistoryEntryId();

// The operation's name for the reader, in the language of the moment ("Запись настроек").
QString ChangeOperationText(ChangeOperation operation);
// The operation's stable name for files and the command line ("settings", "tare-write", ...), and
// back; nullopt for an unknown name.
QString ChangeOperationKey(ChangeOperation operation);
std::optional<ChangeOperation> ChangeOperationFromKey(const QString &key);
// Every operation, in the order of their numbers.
QList<ChangeOperation> AllChangeOperations();

// The result for the reader ("выполнено", "отказ", "ошибка", "частично") and its stable name
// ("done", "refused", "failed", "partial").
QString ChangeResultText(ChangeResult result);
QString ChangeResultKey(ChangeResult result);

// A value's name for the reader ("Скорость линии") from its key; the key itself when unknown.
QString ValueChangeName(const QString &key);
// "Скорость линии: 19200 → 38400".
QString ValueChangeLine(const ValueChange &change);

// The entry as JSON (history show --json, the CSV's detail) and back; a damaged object is refused
// with the reason.
QJsonObject HistoryEntryToJson(const HistoryEntry &entry);
Loaded<HistoryEntry> HistoryEntryFromJson(const QJsonObject &object);

// The CSV file of entries (history export, the window's "Export CSV"): a header line, one line per
// entry, UTF-8, fields quoted where they need it.
QByteArray HistoryEntriesToCsv(const QList<HistoryEntry> &entries);

} // namespace orsa
