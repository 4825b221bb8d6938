/*
 * Turns service history entries into the forms they leave the program in: JSON that can be read
 * back, and CSV and single lines for people. Two tables pair stable keys with Russian source
 * texts; JSON is written with the keys, while CSV and messages use the texts, translated at the
 * moment of the call. Reading JSON goes back through the same keys and refuses an entry whose id,
 * time, numbers, operation or result cannot be restored, so the caller gets either an entry or a
 * reason. The shared data are constants; no call leaves state for the next.
 */
#include "HistoryEntry.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QUuid>

#include <array>

namespace orsa {

namespace {

// The text is an untranslated source string: the table is built once, while the language may
// change later, so tr() looks it up on each call.
struct OperationName {
    ChangeOperation operation;
    const char *key;
    const char *text;
};

// Stable keys are what files and the command line use; the texts what the reader sees.
const std::array<OperationName, 17> kOperations{{
    {ChangeOperation::Snapshot, "snapshot", QT_TRANSLATE_NOOP("History", "Снимок настроек")},
    {ChangeOperation::Settings, "settings", QT_TRANSLATE_NOOP("History", "Запись настроек")},
    {ChangeOperation::Address, "address", QT_TRANSLATE_NOOP("History", "Смена адреса")},
    {ChangeOperation::Calibration, "calibration", QT_TRANSLATE_NOOP("History", "Калибровка")},
    {ChangeOperation::ManualCalibration, "manual-calibration",
     QT_TRANSLATE_NOOP("History", "Ручная калибровка")},
    {ChangeOperation::TareWrite, "tare-write", QT_TRANSLATE_NOOP("History", "Запись тарировочной таблицы")},
    {ChangeOperation::TareClear, "tare-clear", QT_TRANSLATE_NOOP("History", "Очистка тарировочной таблицы")},
    {ChangeOperation::TareUse, "tare-use", QT_TRANSLATE_NOOP("History", "Использование таблицы")},
    {ChangeOperation::PasswordChange, "password", QT_TRANSLATE_NOOP("History", "Смена пароля")},
    {ChangeOperation::MasterReset, "master-reset",
     QT_TRANSLATE_NOOP("History", "Сброс пароля мастер-паролем")},
    {ChangeOperation::FactoryReset, "factory-reset",
     QT_TRANSLATE_NOOP("History", "Сброс к заводским настройкам")},
    {ChangeOperation::Restart, "restart", QT_TRANSLATE_NOOP("History", "Перезапуск")},
    {ChangeOperation::Firmware, "firmware", QT_TRANSLATE_NOOP("History", "Обновление прошивки")},
    {ChangeOperation::SerialNumber, "serial-number", QT_TRANSLATE_NOOP("History", "Запись серийного номера")},
    {ChangeOperation::Delta, "delta", QT_TRANSLATE_NOOP("History", "Запись дельты стабильности")},
    {ChangeOperation::AnalogOutput, "analog", QT_TRANSLATE_NOOP("History", "Аналоговый выход")},
    {ChangeOperation::ProfileApply, "profile-apply", QT_TRANSLATE_NOOP("History", "Применение профиля")},
}};

// Searches by enum value, so row order does not matter here. Null means an operation without a
// row, and both callers then fall back to its number.
const OperationName *findOperation(ChangeOperation operation) {
    for (const OperationName &name : kOperations)
        if (name.operation == operation)
            return &name;
    return nullptr;
}

// The same pairing for recorded values, but with no enum behind it: the key must match
// ValueChange::key letter for letter.
struct ValueName {
    const char *key;
    const char *text;
};

// The size is written out, so a new row means raising it too: too small does not compile, too
// large leaves a row with null key and text for the lookup to walk over.
const std::array<ValueName, 16> kValues{{
    {"speed", QT_TRANSLATE_NOOP("History", "Скорость линии")},
    {"outMode", QT_TRANSLATE_NOOP("History", "Режим выдачи")},
    {"outInterval", QT_TRANSLATE_NOOP("History", "Период выдачи")},
    {"filter", QT_TRANSLATE_NOOP("History", "Время усреднения")},
    {"freqMax", QT_TRANSLATE_NOOP("History", "Верхняя частота")},
    {"pullUp", QT_TRANSLATE_NOOP("History", "Подтяжка")},
    {"address", QT_TRANSLATE_NOOP("History", "Сетевой адрес")},
    {"freqEmpty", QT_TRANSLATE_NOOP("History", "Частота «пусто»")},
    {"freqFull", QT_TRANSLATE_NOOP("History", "Частота «полный»")},
    {"calibration", QT_TRANSLATE_NOOP("History", "Калибровка")},
    {"useTable", QT_TRANSLATE_NOOP("History", "Использовать таблицу")},
    {"serialNumber", QT_TRANSLATE_NOOP("History", "Серийный номер")},
    {"delta", QT_TRANSLATE_NOOP("History", "Дельта стабильности")},
    {"password", QT_TRANSLATE_NOOP("History", "Пароль")},
    {"table", QT_TRANSLATE_NOOP("History", "Тарировочная таблица, строк")},
    {"analog", QT_TRANSLATE_NOOP("History", "Аналоговый выход")},
}};

// The context must be the one QT_TRANSLATE_NOOP marks the strings with, otherwise no translation
// is found and the Russian source text comes back.
QString tr(const char *text) {
    return QCoreApplication::translate("History", text);
}

// Field names of the stored JSON, shared by the writer and the reader so the two cannot drift
// apart. Renaming one makes entries written earlier lose that field on reading or be refused.
const QString kId = QStringLiteral("id");
const QString kTime = QStringLiteral("time");
const QString kPc = QStringLiteral("pc");
const QString kEngineer = QStringLiteral("engineer");
const QString kProgram = QStringLiteral("program");
const QString kProgramVersion = QStringLiteral("programVersion");
const QString kPort = QStringLiteral("port");
// This name and the address below are also spelled like two ValueChange keys, but here they are
// fields of the entry: the sensor it was made on, not a value that changed.
const QString kSerial = QStringLiteral("serialNumber");
const QString kAddress = QStringLiteral("address");
const QString kFirmware = QStringLiteral("firmware");
const QString kVehicle = QStringLiteral("vehicle");
const QString kTank = QStringLiteral("tank");
const QString kOperation = QStringLiteral("operation");
const QString kResult = QStringLiteral("result");
const QString kChanges = QStringLiteral("changes");
// The next three are used inside the elements of the changes array, not at the top level.
const QString kKey = QStringLiteral("key");
const QString kBefore = QStringLiteral("before");
const QString kAfter = QStringLiteral("after");
const QString kTable = QStringLiteral("table");
const QString kFirmwareFile = QStringLiteral("firmwareFile");
const QString kDetail = QStringLiteral("detail");

// Indexed by the number of the ChangeResult, so the order must follow the enum: index 1 is
// "refused". A key inserted in the middle would shift the meaning of those after it.
const std::array<const char *, 4> kResultKeys{"done", "refused", "failed", "partial"};

// The position of the matching key is cast back to the enum. The match is exact, and a bare
// number, the fallback of ChangeResultKey, is not recognised, so an entry with one is refused on
// reading.
std::optional<ChangeResult> resultFromKey(const QString &key) {
    for (std::size_t i = 0; i < kResultKeys.size(); ++i)
        if (key == QLatin1String(kResultKeys[i]))
            return static_cast<ChangeResult>(i);
    return std::nullopt;
}

// Quotes a field only when a comma, a quote or a line break in it would be taken for CSV
// structure; other text, the empty string included, passes unchanged.
QString csvField(const QString &text) {
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    // Inner quotes are doubled before the outer pair is added, or the outer ones would be doubled
    // too: 5" tank becomes "5"" tank".
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

// Random, so separate PCs can make ids without asking one another.
QString NewHistoryEntryId() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QString ChangeOperationText(ChangeOperation operation) {
    const OperationName *name = findOperation(operation);
    return name ? tr(name->text) : QString::number(static_cast<int>(operation));
}

// The number given for an operation without a row is no key that ChangeOperationFromKey knows:
// such an entry could be written but not read back, so a new operation needs its row in
// kOperations.
QString ChangeOperationKey(ChangeOperation operation) {
    const OperationName *name = findOperation(operation);
    return name ? QString::fromLatin1(name->key) : QString::number(static_cast<int>(operation));
}

std::optional<ChangeOperation> ChangeOperationFromKey(const QString &key) {
    for (const OperationName &name : kOperations)
        if (key == QLatin1String(name.key))
            return name.operation;
    return std::nullopt;
}

// Follows the rows of kOperations without sorting, so the order by number holds only while the
// table is kept in enum order.
QList<ChangeOperation> AllChangeOperations() {
    QList<ChangeOperation> all;
    for (const OperationName &name : kOperations)
        all.append(name.operation);
    return all;
}

QString ChangeResultText(ChangeResult result) {
    // Without a default branch, a compiler that checks switches over enums can point at a result
    // added later without a text.
    switch (result) {
    case ChangeResult::Done:
        return tr(QT_TRANSLATE_NOOP("History", "выполнено"));
    case ChangeResult::Refused:
        return tr(QT_TRANSLATE_NOOP("History", "отказ"));
    case ChangeResult::Failed:
        return tr(QT_TRANSLATE_NOOP("History", "ошибка"));
    case ChangeResult::Partial:
        return tr(QT_TRANSLATE_NOOP("History", "частично"));
    }
    return QString();
}

QString ChangeResultKey(ChangeResult result) {
    // The cast to unsigned turns a negative value into a huge index, so one comparison catches
    // both ends.
    const auto index = static_cast<std::size_t>(result);
    return index < kResultKeys.size() ? QString::fromLatin1(kResultKeys[index])
                                      : QString::number(int(result));
}

QString ValueChangeName(const QString &key) {
    for (const ValueName &name : kValues)
        if (key == QLatin1String(name.key))
            return tr(name.text);
    return key;
}

QString ValueChangeLine(const ValueChange &change) {
    const QString name = ValueChangeName(change.key);
    // With neither side recorded, the line says only which value was touched.
    if (change.before.isEmpty() && change.after.isEmpty())
        return name;
    // Snapshots list values this way, with no value before: "Скорость линии: 19200", without an
    // arrow.
    if (change.before.isEmpty())
        return QStringLiteral("%1: %2").arg(name, change.after);
    // One arg call with all three strings fills the markers in a single pass, so a %2 inside a
    // recorded value stays plain text.
    return QStringLiteral("%1: %2 → %3").arg(name, change.before, change.after);
}

QJsonObject HistoryEntryToJson(const HistoryEntry &entry) {
    QJsonObject object;
    object[kId] = entry.id;
    // UTC makes times from different PCs comparable, and the milliseconds keep apart entries made
    // within one second. The reader expects this same format.
    object[kTime] = entry.time.toUTC().toString(Qt::ISODateWithMs);
    object[kPc] = entry.pcId;
    object[kEngineer] = entry.engineer;
    object[kProgram] = entry.program;
    object[kProgramVersion] = entry.programVersion;
    object[kPort] = entry.port;
    // A serial number can reach 4294967295, more than a 32-bit int holds, so it is stored as a
    // 64-bit integer.
    object[kSerial] = static_cast<qint64>(entry.serialNumber);
    object[kAddress] = entry.address;
    object[kFirmware] = entry.firmware;
    object[kVehicle] = entry.vehicle;
    object[kTank] = entry.tank;
    object[kOperation] = ChangeOperationKey(entry.change.operation);
    object[kResult] = ChangeResultKey(entry.change.result);
    QJsonArray changes;
    for (const ValueChange &change : entry.change.changes)
        changes.append(QJsonObject{{kKey, change.key}, {kBefore, change.before}, {kAfter, change.after}});
    object[kChanges] = changes;
    // Decided by hasTable, not by the row count: a recorded empty table is written as [] and reads
    // back as recorded, while an absent field means the entry says nothing of the table.
    if (entry.change.hasTable) {
        QJsonArray rows;
        // Each row is a bare pair with the volume first: volume 100 and value 2048 give
        // [100,2048]. The reader relies on this order.
        for (const TableRow &row : entry.change.table)
            rows.append(QJsonArray{row.Volume, row.Value});
        object[kTable] = rows;
    }
    if (const auto &firmware = entry.change.firmware) {
        object[kFirmwareFile] = QJsonObject{{QStringLiteral("name"), firmware->fileName},
                                            {QStringLiteral("size"), firmware->size},
                                            {QStringLiteral("sha256"), QString::fromLatin1(firmware->sha256)},
                                            {QStringLiteral("versionBefore"), firmware->versionBefore},
                                            {QStringLiteral("versionAfter"), firmware->versionAfter}};
    }
    if (!entry.change.detail.isEmpty())
        object[kDetail] = entry.change.detail;
    return object;
}

// The first failed check ends the reading. An entry without an id cannot be named, so that case
// has a message of its own; the later ones quote the id. Missing text fields are not refused and
// come out empty.
Loaded<HistoryEntry> HistoryEntryFromJson(const QJsonObject &object) {
    HistoryEntry entry;
    entry.id = object.value(kId).toString();
    entry.time = QDateTime::fromString(object.value(kTime).toString(), Qt::ISODateWithMs);
    if (entry.id.isEmpty() || !entry.time.isValid())
        return Loaded<HistoryEntry>::contentFailure(
            tr(QT_TRANSLATE_NOOP("History", "запись без номера или времени")));
    // A time written with an offset is converted, 12:00+03:00 to 09:00 UTC, so entries in memory
    // keep to one time base.
    entry.time = entry.time.toUTC();
    entry.pcId = object.value(kPc).toString();
    entry.engineer = object.value(kEngineer).toString();
    entry.program = object.value(kProgram).toString();
    entry.programVersion = object.value(kProgramVersion).toString();
    entry.port = object.value(kPort).toString();
    // The default of -1 stands for a missing field, a non-number and a fraction alike; it lies
    // outside the allowed range, so the range check below covers these cases too.
    const qint64 serial = object.value(kSerial).toInteger(-1);
    const qint64 address = object.value(kAddress).toInteger(-1);
    const auto operation = ChangeOperationFromKey(object.value(kOperation).toString());
    const auto result = resultFromKey(object.value(kResult).toString());
    // Checked while the numbers are still 64 bits wide: after the casts below, serial number
    // 4294967296 and address 256 would both pass as 0.
    if (serial < 0 || serial > 0xFFFFFFFFLL || address < 0 || address > 255 || !operation || !result)
        return Loaded<HistoryEntry>::contentFailure(
            tr(QT_TRANSLATE_NOOP("History", "запись %1 повреждена")).arg(quotedValue(entry.id)));
    entry.serialNumber = static_cast<uint32_t>(serial);
    entry.address = static_cast<uint8_t>(address);
    entry.firmware = object.value(kFirmware).toString();
    entry.vehicle = object.value(kVehicle).toString();
    entry.tank = object.value(kTank).toString();
    entry.change.operation = *operation;
    entry.change.result = *result;
    // A missing field gives an empty array, so the entry is read with no changes rather than
    // refused.
    for (const auto &value : object.value(kChanges).toArray()) {
        const QJsonObject change = value.toObject();
        entry.change.changes.append({change.value(kKey).toString(), change.value(kBefore).toString(),
                                     change.value(kAfter).toString()});
    }
    if (object.contains(kTable)) {
        // Set by the presence of the field alone, before any row is seen, so [] restores a
        // recorded table without rows.
        entry.change.hasTable = true;
        for (const auto &value : object.value(kTable).toArray()) {
            const QJsonArray row = value.toArray();
            // An index past the end of a short row gives an undefined value and so -1, which is
            // why the size can be checked afterwards.
            const qint64 volume = row.at(0).toInteger(-1);
            const qint64 level = row.at(1).toInteger(-1);
            // Both numbers must fit 16 bits. The row count is tested before the append, so
            // kTableRows rows are accepted, and one more refuses the whole entry instead of
            // cutting the table short.
            if (row.size() != 2 || volume < 0 || volume > 65535 || level < 0 || level > 65535 ||
                entry.change.table.size() >= kTableRows)
                return Loaded<HistoryEntry>::contentFailure(
                    tr(QT_TRANSLATE_NOOP("History", "запись %1 повреждена")).arg(quotedValue(entry.id)));
            entry.change.table.append({static_cast<uint16_t>(volume), static_cast<uint16_t>(level)});
        }
    }
    // Presence of the field fills the optional; fields missing inside it come out as empty strings
    // and a size of 0.
    if (object.contains(kFirmwareFile)) {
        const QJsonObject file = object.value(kFirmwareFile).toObject();
        entry.change.firmware = FirmwareChange{file.value(QStringLiteral("name")).toString(),
                                               file.value(QStringLiteral("size")).toInteger(),
                                               file.value(QStringLiteral("sha256")).toString().toLatin1(),
                                               file.value(QStringLiteral("versionBefore")).toString(),
                                               file.value(QStringLiteral("versionAfter")).toString()};
    }
    entry.change.detail = object.value(kDetail).toString();
    return Loaded<HistoryEntry>::success(entry);
}

QByteArray HistoryEntriesToCsv(const QList<HistoryEntry> &entries) {
    // These titles and the fields list below must keep the same 14 columns in the same order:
    // nothing else ties a value to its title.
    const QStringList header{tr(QT_TRANSLATE_NOOP("History", "Номер записи")),
                             tr(QT_TRANSLATE_NOOP("History", "Время (UTC)")),
                             tr(QT_TRANSLATE_NOOP("History", "Компьютер")),
                             tr(QT_TRANSLATE_NOOP("History", "Инженер")),
                             tr(QT_TRANSLATE_NOOP("History", "Программа")),
                             tr(QT_TRANSLATE_NOOP("History", "Порт")),
                             tr(QT_TRANSLATE_NOOP("History", "Серийный номер")),
                             tr(QT_TRANSLATE_NOOP("History", "Адрес")),
                             tr(QT_TRANSLATE_NOOP("History", "Прошивка")),
                             tr(QT_TRANSLATE_NOOP("History", "Транспортное средство")),
                             tr(QT_TRANSLATE_NOOP("History", "Бак")),
                             tr(QT_TRANSLATE_NOOP("History", "Операция")),
                             tr(QT_TRANSLATE_NOOP("History", "Результат")),
                             tr(QT_TRANSLATE_NOOP("History", "Изменения"))};
    QStringList lines;
    QStringList quoted;
    for (const QString &field : header)
        quoted.append(csvField(field));
    lines.append(quoted.join(QLatin1Char(',')));
    for (const HistoryEntry &entry : entries) {
        // All that the entry tells of the change goes into the one last column: values, table,
        // firmware file and detail, joined by "; ".
        QStringList changes;
        for (const ValueChange &change : entry.change.changes)
            changes.append(ValueChangeLine(change));
        // Only the row count is exported, through a made-up change with the "table" key: 12 rows
        // give "Тарировочная таблица, строк: 12".
        if (entry.change.hasTable)
            changes.append(ValueChangeLine(
                {QStringLiteral("table"), QString(), QString::number(entry.change.table.size())}));
        if (const auto &firmware = entry.change.firmware)
            changes.append(QStringLiteral("%1 (%2, SHA-256 %3)")
                               .arg(firmware->fileName)
                               .arg(firmware->size)
                               .arg(QString::fromLatin1(firmware->sha256)));
        if (!entry.change.detail.isEmpty())
            changes.append(entry.change.detail);
        const QStringList fields{entry.id,
                                 entry.time.toUTC().toString(Qt::ISODate),
                                 entry.pcId,
                                 entry.engineer,
                                 entry.program + QLatin1Char(' ') + entry.programVersion,
                                 entry.port,
                                 QString::number(entry.serialNumber),
                                 QString::number(entry.address),
                                 entry.firmware,
                                 entry.vehicle,
                                 entry.tank,
                                 ChangeOperationText(entry.change.operation),
                                 ChangeResultText(entry.change.result),
                                 changes.join(QStringLiteral("; "))};
        // The list is reused from the header and from the previous entry; without clearing it,
        // each line would begin with the fields of the earlier ones.
        quoted.clear();
        for (const QString &field : fields)
            quoted.append(csvField(field));
        lines.append(quoted.join(QLatin1Char(',')));
    }
    // The last line gets its CRLF too. With no entries the result is the header line alone.
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

} // namespace orsa
