/*
 * Turns a sensor's settings and tare table into JSON text and back. Reading is a chain in
 * ProfileFromJson (parse, header, settings, address, table) in which a step runs only if those
 * before it succeeded, so the first fault found is the one reported. The steps fill a local
 * profile that reaches the caller only when they have all passed. The numeric ranges sit in one
 * table that the settings step walks, and tare rows are judged by planTableWrite. LoadProfile and
 * SaveProfile add the file access and attach the file name to the result.
 */
#include "SensorProfile.h"

#include "codec/Commands.h"
#include "files/RegularFile.h"
#include "files/WholeFile.h"
#include "protocol/TDUT.h"
#include "tare/TareTransfer.h"

#include <QCoreApplication>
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

// A profile is a few kilobytes (settings and at most 128 table rows): anything far larger is not one
// and is not read into memory.
constexpr qint64 kMaxProfileFileBytes = 1 << 20;

// A whole number of the JSON value within [low, high]; nothing for anything else.
std::optional<int64_t> wholeNumber(const QJsonValue &value, int64_t low, int64_t high) {
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // The range is tested on the double, before the cast, because converting a double that int64_t
    // cannot hold is undefined. With a range of 0..60, 60.0 passes as 60, 60.5 fails the floor
    // test and 61 fails the upper bound.
    if (std::floor(number) != number || number < double(low) || number > double(high))
        return std::nullopt;
    return int64_t(number);
}

// The whole number under key in object, within [low, high].
Loaded<int64_t> takeNumber(const QJsonObject &object, const QString &key, int64_t low, int64_t high) {
    // A key set to null is present, not undefined, so it ends in the range message below and not
    // in the missing-value one.
    const QJsonValue item = object.value(key);
    if (item.isUndefined())
        return Loaded<int64_t>::contentFailure(
            QCoreApplication::translate("SensorProfile", "нет значения «%1»").arg(key));
    const auto number = wholeNumber(item, low, high);
    if (!number)
        return Loaded<int64_t>::contentFailure(
            QCoreApplication::translate("SensorProfile", "«%1»: нужно целое число %2..%3")
                .arg(key)
                .arg(low)
                .arg(high));
    return Loaded<int64_t>::success(*number);
}

// The numeric settings of the file, in the order they are checked: the range each may take (as the
// General page allows it) and where it goes.
struct NumberSetting {
    const QString &key;
    int64_t low;
    int64_t high;
    void (*store)(SettingsEdit &settings, int64_t value);
};

// These ranges are what keeps the narrowing casts lossless: 60 fits uint8_t and 2047 fits
// uint16_t. Widening a range means checking the cast beside it as well.
const NumberSetting kNumberSettings[] = {
    {kSpeedKey, 0, 115200, [](SettingsEdit &s, int64_t v) { s.speed = uint32_t(v); }},
    {kModeKey, 0, 2, [](SettingsEdit &s, int64_t v) { s.outMode = int(v); }},
    {kIntervalKey, 0, 60, [](SettingsEdit &s, int64_t v) { s.outInterval = uint8_t(v); }},
    {kFilterKey, 1, 60, [](SettingsEdit &s, int64_t v) { s.filterInterval = uint8_t(v); }},
    {kFreqMaxKey, 500, 2047, [](SettingsEdit &s, int64_t v) { s.freqOutMax = uint16_t(v); }},
};

// Stores each number as soon as it passes, so a failure leaves settings partly filled and the
// caller has to discard them.
Outcome takeSettings(const QJsonObject &object, SettingsEdit &settings) {
    for (const NumberSetting &setting : kNumberSettings) {
        const Loaded<int64_t> number = takeNumber(object, setting.key, setting.low, setting.high);
        if (!number)
            return number;
        setting.store(settings, *number);
    }
    // The range 0..115200 also admits numbers between the listed speeds: 14400 passes it and has
    // to be stopped here.
    if (SpeedCode(settings.speed) == 0)
        return Outcome::contentFailure(
            QCoreApplication::translate("SensorProfile",
                                        "«%1»: %2 не скорость линии (9600, 19200, 38400, 57600, 115200)")
                .arg(kSpeedKey)
                .arg(settings.speed));
    const QJsonValue pullUp = object.value(kPullUpKey);
    // Nothing is converted: 1, "true" and a missing key are all refused, because toBool() would
    // quietly turn them into false.
    if (!pullUp.isBool())
        return Outcome::contentFailure(
            QCoreApplication::translate("SensorProfile", "«%1»: нужно true или false").arg(kPullUpKey));
    settings.pullUp = pullUp.toBool();
    return Outcome::success();
}

// The rows as the tare grid would hold them: the table's own checks then name the row at fault.
Outcome takeTable(const QJsonValue &value, QList<TableRow> &rows) {
    // A missing table and an empty list both succeed with rows left empty; null is neither and is
    // refused below.
    if (value.isUndefined())
        return Outcome::success();
    // toArray() gives an empty array for a value of another kind, so the size alone cannot tell 5
    // from []. The isArray() test does that.
    const QJsonArray array = value.toArray();
    if (!value.isArray() || array.size() > kTareMaxRows)
        return Outcome::contentFailure(
            QCoreApplication::translate("SensorProfile",
                                        "«%1»: нужен список не более чем из %2 строк [объём, значение]")
                .arg(kTableKey)
                .arg(kTareMaxRows));
    if (array.isEmpty())
        return Outcome::success();
    QList<TareRow> texts;
    for (qsizetype i = 0; i < array.size(); ++i) {
        // at() past the end gives an undefined value, which wholeNumber refuses, so [120] fails
        // without a length check first. The size test below is for the opposite case: [120, 4500,
        // 7] starts with two good numbers but is not a pair.
        const QJsonArray pair = array[i].toArray();
        const auto volume = wholeNumber(pair.at(0), 0, INT32_MAX);
        const auto reading = wholeNumber(pair.at(1), 0, INT32_MAX);
        if (!array[i].isArray() || pair.size() != 2 || !volume || !reading)
            return Outcome::contentFailure(
                QCoreApplication::translate("SensorProfile",
                                            "«%1», строка %2: нужна пара целых чисел [объём, значение]")
                    .arg(kTableKey)
                    .arg(i + 1));
        // So far the numbers are limited only by INT32_MAX; tighter limits and the order of the
        // rows are left to the plan.
        texts.append({QString::number(*volume), QString::number(*reading)});
    }
    const TableWritePlan plan = planTableWrite(TareTable::fromRows(texts));
    if (!plan.ok())
        return Outcome::contentFailure(
            QStringLiteral("«%1», %2").arg(kTableKey, plan.problemText(plan.error.row)));
    // Only the first rowCount entries of the image are rows of the profile. The assignment comes
    // after the last check, so a refused table leaves rows untouched.
    rows = QList<TableRow>(plan.image.cbegin(), plan.image.cbegin() + plan.rowCount);
    return Outcome::success();
}

Outcome notAProfile() {
    return Outcome::contentFailure(
        QCoreApplication::translate("SensorProfile", "это не профиль датчика (нет «%1»: «%2»)")
            .arg(kFormatKey, QLatin1String(kProfileFormat)));
}

Outcome takeHeader(const QJsonObject &root) {
    if (root.value(kFormatKey).toString() != QLatin1String(kProfileFormat))
        return notAProfile();
    const auto version = wholeNumber(root.value(kVersionKey), 1, INT32_MAX);
    if (!version)
        return Outcome::contentFailure(
            QCoreApplication::translate("SensorProfile", "нет номера версии «%1»").arg(kVersionKey));
    // Checked before any setting is read, so a version 2 file is refused for its version and not
    // for some key that changed its meaning.
    if (*version > kProfileVersion)
        return Outcome::contentFailure(
            QCoreApplication::translate("SensorProfile",
                                        "версия профиля %1 новее той, что понимает программа (%2)")
                .arg(*version)
                .arg(kProfileVersion));
    return Outcome::success();
}

Outcome takeAddress(const QJsonObject &root, std::optional<uint8_t> &address) {
    const QJsonValue value = root.value(kAddressKey);
    // The address is optional: absent or null leaves it unset, while any other value must be a
    // whole number in 0..254, so 255 fails the load.
    if (value.isUndefined() || value.isNull())
        return Outcome::success();
    const Loaded<int64_t> number = takeNumber(root, kAddressKey, 0, 254);
    if (number)
        address = uint8_t(*number);
    return number;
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
    // The uint32_t values are widened to qint64 because QJsonValue has no constructor for them and
    // the choice among the others would be ambiguous.
    const QJsonObject settings{{kSpeedKey, qint64(s.speed)},  {kModeKey, s.outMode},
                               {kIntervalKey, s.outInterval}, {kFilterKey, s.filterInterval},
                               {kFreqMaxKey, s.freqOutMax},   {kPullUpKey, s.pullUp}};
    QJsonArray table;
    for (const TableRow &row : profile.table)
        table.append(QJsonArray{row.Volume, row.Value});
    // ISODate keeps whole seconds and, for a local time, no UTC offset, so the time reads back as
    // the same clock digits in another time zone.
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
    // The indented output puts each number on its own line, and \s* spans those breaks, so a row
    // spread over four lines becomes [120, 4500]. The outer list is not matched, since its bracket
    // is followed by another bracket and not by digits.
    return QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented))
        .replace(row, QStringLiteral("[\\1, \\2]"))
        .toUtf8();
}

Loaded<SensorProfile> ProfileFromJson(const QByteArray &text) {
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(text, &parse);
    if (parse.error != QJsonParseError::NoError)
        return Loaded<SensorProfile>::contentFailure(
            QCoreApplication::translate("SensorProfile", "не JSON: %1 (символ %2)")
                .arg(parse.errorString())
                .arg(parse.offset));
    if (!document.isObject())
        return Loaded<SensorProfile>::from(notAProfile());
    const QJsonObject root = document.object();
    SensorProfile profile;
    Outcome checked = takeHeader(root);
    // A missing or non-object "settings" becomes an empty object here, so it is reported as the
    // first missing key, "speed".
    if (checked)
        checked = takeSettings(root.value(kSettingsKey).toObject(), profile.settings);
    if (checked)
        checked = takeAddress(root, profile.address);
    if (checked)
        checked = takeTable(root.value(kTableKey), profile.table);
    if (!checked)
        return Loaded<SensorProfile>::from(checked);
    // The origin fields are read leniently, since they are not applied: a bad serial number
    // becomes 0 and a bad date an invalid QDateTime, and neither refuses the file.
    profile.serialNumber = uint32_t(wholeNumber(root.value(kSerialKey), 0, UINT32_MAX).value_or(0));
    profile.saved = QDateTime::fromString(root.value(kSavedKey).toString(), Qt::ISODate);
    return Loaded<SensorProfile>::success(profile);
}

Loaded<SensorProfile> LoadProfile(const QString &path) {
    const QString name = QFileInfo(path).fileName();
    // A read failure, the size limit included, returns before parsing; both paths attach only the
    // file name, without its directory.
    const Loaded<QByteArray> bytes = ReadRegularFile(path, kMaxProfileFileBytes);
    if (!bytes)
        return named(Loaded<SensorProfile>::from(bytes), name);
    return named(ProfileFromJson(*bytes), name);
}

Outcome SaveProfile(const QString &path, const SensorProfile &profile) {
    return named(WriteFileWhole(path, ProfileToJson(profile)), QFileInfo(path).fileName());
}

} // namespace orsa
