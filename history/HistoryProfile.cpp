/*
 * Rebuilds what a sensor was set to from its recorded history. StateAtEntry replays the entries in
 * list order, later values replacing earlier ones, and ProfileAtEntry turns the resulting strings
 * into a typed profile, or fails with a reason the user can read. Both depend on the caller
 * passing entries of one sensor, oldest first, because neither sorts nor filters them.
 */
#include "HistoryProfile.h"

#include <QCoreApplication>
#include <QHash>

namespace orsa {

namespace {

QString tr(const char *text) {
    return QCoreApplication::translate("History", text);
}

// The settings a profile carries, by the keys the entries record them under.
const QStringList &profileKeys() {
    // Each of these must be known for a profile to be made. The address is left out because a
    // profile can do without it.
    static const QStringList keys{QStringLiteral("speed"),       QStringLiteral("outMode"),
                                  QStringLiteral("outInterval"), QStringLiteral("filter"),
                                  QStringLiteral("freqMax"),     QStringLiteral("pullUp")};
    return keys;
}

bool takesEffect(const HistoryEntry &entry) {
    return entry.change.result == ChangeResult::Done || entry.change.result == ChangeResult::Partial;
}

} // namespace

HistoryState StateAtEntry(const QList<HistoryEntry> &entries) {
    HistoryState state;
    for (const HistoryEntry &entry : entries) {
        // Identity and time are taken before the result is looked at, so a refused or failed last
        // entry still dates the state.
        state.serialNumber = entry.serialNumber;
        state.address = entry.address;
        state.firmware = entry.firmware;
        state.time = entry.time;
        if (!takesEffect(entry))
            continue;
        // A factory reset puts back settings no entry lists: what came before no longer holds.
        if (entry.change.operation == ChangeOperation::FactoryReset) {
            // Values must then be recorded anew: with speed 19200 before the reset and nothing
            // after, the speed is unknown. The old rows stay in state.table, so tableKnown has to
            // be checked first.
            state.values.clear();
            state.tableKnown = false;
            continue;
        }
        // An empty new value tells nothing of the state, so the earlier one is kept.
        for (const ValueChange &change : entry.change.changes)
            if (!change.after.isEmpty())
                state.values.insert(change.key, change.after);
        if (entry.change.hasTable) {
            state.table = entry.change.table;
            state.tableKnown = true;
        }
        // The entry's own firmware field can hold the version from before the update, so the
        // version after it wins.
        if (const auto &firmware = entry.change.firmware; firmware && !firmware->versionAfter.isEmpty())
            state.firmware = firmware->versionAfter;
    }
    return state;
}

Loaded<SensorProfile> ProfileAtEntry(const QList<HistoryEntry> &entries) {
    if (entries.isEmpty())
        return Loaded<SensorProfile>::failure(tr(QT_TRANSLATE_NOOP("History", "нет записей датчика")));
    const HistoryState state = StateAtEntry(entries);
    const QHash<QString, QString> &values = state.values;
    const QList<TableRow> &table = state.table;
    const bool tableKnown = state.tableKnown;
    // Gathered in full, so one message names each missing setting.
    QStringList missing;
    for (const QString &key : profileKeys())
        if (!values.contains(key))
            missing.append(ValueChangeName(key));
    if (!missing.isEmpty())
        return Loaded<SensorProfile>::contentFailure(
            tr(QT_TRANSLATE_NOOP("History", "до этой записи в истории нет значений: %1"))
                .arg(missing.join(QStringLiteral(", "))));

    SensorProfile profile;
    bool ok = true;
    // Text that is not an unsigned number, such as "-1", clears ok for good, so one check after
    // the last call is enough.
    const auto take = [&values, &ok](const QString &key) {
        bool valid = false;
        const uint value = values.value(key).toUInt(&valid);
        ok = ok && valid;
        return value;
    };
    profile.settings.speed = take(QStringLiteral("speed"));
    profile.settings.outMode = static_cast<int>(take(QStringLiteral("outMode")));
    profile.settings.outInterval = static_cast<uint8_t>(take(QStringLiteral("outInterval")));
    profile.settings.filterInterval = static_cast<uint8_t>(take(QStringLiteral("filter")));
    profile.settings.freqOutMax = static_cast<uint16_t>(take(QStringLiteral("freqMax")));
    profile.settings.pullUp = take(QStringLiteral("pullUp")) != 0;
    if (values.contains(QStringLiteral("address")))
        profile.address = static_cast<uint8_t>(take(QStringLiteral("address")));
    if (!ok)
        return Loaded<SensorProfile>::contentFailure(
            tr(QT_TRANSLATE_NOOP("History", "значения в истории повреждены")));
    if (tableKnown)
        profile.table = table;
    profile.serialNumber = entries.last().serialNumber;
    profile.saved = entries.last().time;
    // Checked as a profile file is: what cannot go into a sensor is refused here, not half-way
    // through an apply.
    Loaded<SensorProfile> checked = ProfileFromJson(ProfileToJson(profile));
    if (!checked)
        return checked;
    // Put back from the replayed values, so the result does not depend on what the JSON form does
    // with the address.
    checked.value.address = profile.address;
    return checked;
}

} // namespace orsa
