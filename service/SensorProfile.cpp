#include "SensorProfile.h"

#include "codec/Commands.h"
#include "files/WholeFile.h"
#include "protocol/TDUT.h"
#include "tare/TareTransfer.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <cmath>

namespace orsa {

namespace {

// Keys of the file.
const QString kFormatKey = QStringLiteral("format");
const QString kVersionKey = QStringLiteral("version");
const QString kSavedKey = QStringLiteral("saved");
const QString kSerialKey = QStringLiteral("serialNumber");
const QString kAddressKey = QStringLiteral("address");
const QString kSettingsKey = QStringLiteral("settings");
const QString kTableKey = QStringLiteral("table");
const QString kSpeedKey = QStringLiteral("speed");
const QString kModeKey = QStringLiteral("outMode");
const QString kIntervalKey = QStringLiteral("outInterval");
const QString kFilterKey = QStringLiteral("filter");
const QString kFreqMaxKey = QStringLiteral("freqMax");
const QString kPullUpKey = QStringLiteral("pullUp");

// A whole number of the JSON value within [low, high]; nothing for anything else.
std::optional<int64_t> wholeNumber(const QJsonValue &value, int64_t low, int64_t high) {
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (std::floor(number) != number || number < double(low) || number > double(high))
        return std::nullopt;
    return int64_t(number);
}

// Reads the setting key of object within [low, high] into value; false with error set otherwise.
template <typename T>
bool takeNumber(const QJsonObject &object, const QString &key, int64_t low, int64_t high, T &value,
                QString &error) {
    const QJsonValue item = object.value(key);
    if (item.isUndefined()) {
        error = QCoreApplication::translate("SensorProfile", "нет значения «%1»").arg(key);
        return false;
    }
    const auto number = wholeNumber(item, low, high);
    if (!number) {
        error = QCoreApplication::translate("SensorProfile", "«%1»: нужно целое число %2..%3")
                    .arg(key)
                    .arg(low)
                    .arg(high);
        return false;
    }
    value = T(*number);
    return true;
}

bool takeSettings(const QJsonObject &object, SettingsEdit &settings, QString &error) {
    if (!takeNumber(object, kSpeedKey, 0, 115200, settings.speed, error) ||
        !takeNumber(object, kModeKey, 0, 2, settings.outMode, error) ||
        !takeNumber(object, kIntervalKey, 0, 60, settings.outInterval, error) ||
        !takeNumber(object, kFilterKey, 1, 60, settings.filterInterval, error) ||
        !takeNumber(object, kFreqMaxKey, 500, 2047, settings.freqOutMax, error))
        return false;
    if (SpeedCode(settings.speed) == 0) {
        error = QCoreApplication::translate("SensorProfile",
                                            "«%1»: %2 не скорость линии (9600, 19200, 38400, 57600, 115200)")
                    .arg(kSpeedKey)
                    .arg(settings.speed);
        return false;
    }
    const QJsonValue pullUp = object.value(kPullUpKey);
    if (!pullUp.isBool()) {
        error = QCoreApplication::translate("SensorProfile", "«%1»: нужно true или false").arg(kPullUpKey);
        return false;
    }
    settings.pullUp = pullUp.toBool();
    return true;
}

// The rows as the tare grid would hold them: the table's own checks then name the row at fault.
bool takeTable(const QJsonValue &value, QList<TableRow> &rows, QString &error) {
    if (value.isUndefined())
        return true;
    const QJsonArray array = value.toArray();
    if (!value.isArray() || array.size() > kTareMaxRows) {
        error = QCoreApplication::translate("SensorProfile",
                                            "«%1»: нужен список не более чем из %2 строк [объём, значение]")
                    .arg(kTableKey)
                    .arg(kTareMaxRows);
        return false;
    }
    if (array.isEmpty())
        return true;
    QList<TareRow> texts;
    for (qsizetype i = 0; i < array.size(); ++i) {
        const QJsonArray pair = array[i].toArray();
        const auto volume = wholeNumber(pair.at(0), 0, INT32_MAX);
        const auto reading = wholeNumber(pair.at(1), 0, INT32_MAX);
        if (!array[i].isArray() || pair.size() != 2 || !volume || !reading) {
            error = QCoreApplication::translate("SensorProfile",
                                                "«%1», строка %2: нужна пара целых чисел [объём, значение]")
                        .arg(kTableKey)
                        .arg(i + 1);
            return false;
        }
        texts.append({QString::number(*volume), QString::number(*reading)});
    }
    const TableWritePlan plan = planTableWrite(TareTable::fromRows(texts));
    if (!plan.ok()) {
        error = QStringLiteral("«%1», %2").arg(kTableKey, plan.problemText(plan.error.row));
        return false;
    }
    rows = QList<TableRow>(plan.image.cbegin(), plan.image.cbegin() + plan.rowCount);
    return true;
}

bool takeHeader(const QJsonObject &root, QString &error) {
    if (root.value(kFormatKey).toString() != QLatin1String(kProfileFormat)) {
        error = QCoreApplication::translate("SensorProfile", "это не профиль датчика (нет «%1»: «%2»)")
                    .arg(kFormatKey, QLatin1String(kProfileFormat));
        return false;
    }
    const auto version = wholeNumber(root.value(kVersionKey), 1, INT32_MAX);
    if (!version) {
        error = QCoreApplication::translate("SensorProfile", "нет номера версии «%1»").arg(kVersionKey);
        return false;
    }
    if (*version > kProfileVersion) {
        error = QCoreApplication::translate("SensorProfile",
                                            "версия профиля %1 новее той, что понимает программа (%2)")
                    .arg(*version)
                    .arg(kProfileVersion);
        return false;
    }
    return true;
}

bool takeAddress(const QJsonObject &root, std::optional<uint8_t> &address, QString &error) {
    const QJsonValue value = root.value(kAddressKey);
    if (value.isUndefined() || value.isNull())
        return true;
    uint8_t number = 0;
    if (!takeNumber(root, kAddressKey, 0, 254, number, error))
        return false;
    address = number;
    return true;
}

} // namespace

SensorProfile ProfileOf(const TDUT &sensor, const QList<TableRow> &table) {
    SensorProfile profile;
    profile.settings = SettingsEditOf(sensor);
    profile.address = sensor.Address;
    profile.table = table;
    profile.serialNumber = sensor.SerialNumber;
    profile.saved = QDateTime::currentDateTime();
    return profile;
}

QByteArray ProfileToJson(const SensorProfile &profile) {
    const SettingsEdit &s = profile.settings;
    const QJsonObject settings{{kSpeedKey, qint64(s.speed)},  {kModeKey, s.outMode},
                               {kIntervalKey, s.outInterval}, {kFilterKey, s.filterInterval},
                               {kFreqMaxKey, s.freqOutMax},   {kPullUpKey, s.pullUp}};
    QJsonArray table;
    for (const TableRow &row : profile.table)
        table.append(QJsonArray{row.Volume, row.Value});
    QJsonObject root{{kFormatKey, QLatin1String(kProfileFormat)},
                     {kVersionKey, kProfileVersion},
                     {kSavedKey, profile.saved.toString(Qt::ISODate)},
                     {kSerialKey, qint64(profile.serialNumber)},
                     {kSettingsKey, settings},
                     {kTableKey, table}};
    if (profile.address)
        root.insert(kAddressKey, *profile.address);
    // One key a line, and one table row a line as it reads in the tare grid.
    static const QRegularExpression row(QStringLiteral("\\[\\s*(\\d+),\\s*(\\d+)\\s*\\]"));
    return QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented))
        .replace(row, QStringLiteral("[\\1, \\2]"))
        .toUtf8();
}

std::optional<SensorProfile> ProfileFromJson(const QByteArray &text, QString &error) {
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(text, &parse);
    if (parse.error != QJsonParseError::NoError || !document.isObject()) {
        error = parse.error != QJsonParseError::NoError
                    ? QCoreApplication::translate("SensorProfile", "не JSON: %1 (символ %2)")
                          .arg(parse.errorString())
                          .arg(parse.offset)
                    : QCoreApplication::translate("SensorProfile", "это не профиль датчика (нет «%1»: «%2»)")
                          .arg(kFormatKey, QLatin1String(kProfileFormat));
        return std::nullopt;
    }
    const QJsonObject root = document.object();
    SensorProfile profile;
    if (!takeHeader(root, error) ||
        !takeSettings(root.value(kSettingsKey).toObject(), profile.settings, error) ||
        !takeAddress(root, profile.address, error) || !takeTable(root.value(kTableKey), profile.table, error))
        return std::nullopt;
    profile.serialNumber = uint32_t(wholeNumber(root.value(kSerialKey), 0, UINT32_MAX).value_or(0));
    profile.saved = QDateTime::fromString(root.value(kSavedKey).toString(), Qt::ISODate);
    return profile;
}

std::optional<SensorProfile> LoadProfile(const QString &path, QString &error) {
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    // A profile is a few kilobytes: anything far larger is not one and is not read into memory.
    constexpr qint64 kMostBytes = 1 << 20;
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMostBytes) {
        error = QStringLiteral("%1: %2").arg(
            name, file.isOpen()
                      ? QCoreApplication::translate("SensorProfile", "файл слишком велик для профиля")
                      : file.errorString());
        return std::nullopt;
    }
    auto profile = ProfileFromJson(file.readAll(), error);
    if (!profile)
        error = QStringLiteral("%1: %2").arg(name, error);
    return profile;
}

bool SaveProfile(const QString &path, const SensorProfile &profile, QString &error) {
    QString reason;
    if (WriteFileWhole(path, ProfileToJson(profile), &reason))
        return true;
    error = QStringLiteral("%1: %2").arg(QFileInfo(path).fileName(), reason);
    return false;
}

} // namespace orsa
