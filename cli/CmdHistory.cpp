// history list|show|export|profile: the service history read from a terminal, and the history opened
// for the commands that change a sensor.

#include "CliArgs.h"
#include "CliCommands.h"
#include "CliContext.h"
#include "HistoryHook.h"

#include <QCoreApplication>

#ifdef ORSA_HAVE_HISTORY
#include "catalog/AppVersion.h"
#include "files/WholeFile.h"
#include "history/HistoryProfile.h"
#include "history/HistoryRecorder.h"
#include "history/HistoryStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#endif

namespace orsa::cli {

namespace {

// Reads the service history for the terminal and connects its recorder to commands that change a
// sensor. For such a command StartHistory opens the store and leaves a recorder in the context's
// options; InstallHistory, which has to run after it, hands that recorder to the sensor object.
// RunHistory instead picks one of four readers, and each opens the store for itself, after its
// arguments have been checked. In a build without ORSA_HAVE_HISTORY the same three entry points
// remain, but the first two do nothing and the third reports an input error.
const QString kName = QStringLiteral("history");

QString tr(const char *text) {
    return QCoreApplication::translate("orsa-cli", text);
}

} // namespace

#ifndef ORSA_HAVE_HISTORY

// Empty bodies with the same signatures let callers start and install the history without testing
// the build option themselves.
void StartHistory(CliContext &, const CliCommand &) {}
void InstallHistory(CliContext &) {}

int RunHistory(CliContext &context, const QStringList &) {
    return context.inputError(
        tr(QT_TRANSLATE_NOOP("orsa-cli", "эта сборка программы не ведёт историю обслуживания")));
}

#else

namespace {

// The commands that only look (or need no sensor) open no history: nothing of theirs is recorded.
bool recordsChanges(const CliCommand &command) {
    return command.perPort && command.name != kName;
}

// Store notices go out as information messages and do not stop the command; only a failed open
// does, and its error text is passed on unchanged for the caller to word.
Loaded<std::shared_ptr<HistoryStore>> openStore(CliContext &context) {
    Loaded<std::unique_ptr<HistoryStore>> opened =
        HistoryStore::Open({QString(), context.options.historyUrl});
    if (!opened)
        return Loaded<std::shared_ptr<HistoryStore>>::failure(opened.error);
    for (const QString &notice : opened.value->notices())
        context.output.message(MessageInfo, QStringLiteral("orsa-cli: ") + notice);
    // Ownership becomes shared because the recorder made in StartHistory keeps the store after
    // that function returns; the reading commands simply let it go when they finish.
    return Loaded<std::shared_ptr<HistoryStore>>::success(
        std::shared_ptr<HistoryStore>(std::move(opened.value)));
}

// "2027-01-03" is that whole day in local time; a date with a time is taken as written (local unless
// it says otherwise).
std::optional<QDateTime> parseWhen(const QString &text, bool endOfDay) {
    const QDate date = QDate::fromString(text, Qt::ISODate);
    if (date.isValid())
        return endOfDay ? date.endOfDay() : date.startOfDay();
    const QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (time.isValid())
        return time;
    return std::nullopt;
}

// The filter options of list and export, taken out of args. An error text, or nothing.
QString takeFilter(QStringList &args, HistoryFilter &filter) {
    // Recognised options are removed from args, and the caller judges what is left: list accepts
    // nothing more, while export expects exactly its file name. An option that was not given
    // leaves its filter field untouched.
    std::optional<QString> serial, since, until, operation;
    if (!TakeOption(args, QStringLiteral("--serial"), serial) ||
        !TakeOption(args, QStringLiteral("--since"), since) ||
        !TakeOption(args, QStringLiteral("--until"), until) ||
        !TakeOption(args, QStringLiteral("--operation"), operation))
        return QStringLiteral("an option is missing its value");
    if (serial) {
        const auto number = ParseNumber(*serial, 0, 0xFFFFFFFFu);
        if (!number)
            return QStringLiteral("--serial must be a serial number 0..4294967295");
        filter.serialNumber = *number;
    }
    if (since) {
        const auto when = parseWhen(*since, false);
        if (!when)
            return QStringLiteral("--since must be a date YYYY-MM-DD or a time YYYY-MM-DDTHH:MM[:SS]");
        filter.since = *when;
    }
    if (until) {
        // The true makes a bare date reach to the end of its day: --until 2027-01-03 gives
        // 23:59:59.999 local time, so entries made during that day are not cut off at midnight.
        const auto when = parseWhen(*until, true);
        if (!when)
            return QStringLiteral("--until must be a date YYYY-MM-DD or a time YYYY-MM-DDTHH:MM[:SS]");
        filter.until = *when;
    }
    if (operation) {
        // An unknown key leaves the field empty, which is the test for the error; the accepted
        // keys are then listed from AllChangeOperations, so the message follows that list without
        // a second copy here.
        filter.operation = ChangeOperationFromKey(*operation);
        if (!filter.operation) {
            QStringList keys;
            for (const ChangeOperation known : AllChangeOperations())
                keys << ChangeOperationKey(known);
            return QStringLiteral("--operation must be one of: ") + keys.join(QStringLiteral(", "));
        }
    }
    return {};
}

QString localTime(const QDateTime &time) {
    return time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// One line of the list: "ID  2027-01-03 10:00:00  SERIAL  operation  result  engineer".
QString listLine(const HistoryEntry &entry) {
    // The texts are passed in one arg() call, which fills the places together; in a chain of
    // calls, a "%1" inside an engineer's name could be taken for a place. With no engineer,
    // trimmed() removes the two spaces left at the end.
    return QStringLiteral("%1  %2  %3  %4  %5  %6")
        .arg(entry.id, localTime(entry.time), QString::number(entry.serialNumber),
             ChangeOperationText(entry.change.operation), ChangeResultText(entry.change.result),
             entry.engineer)
        .trimmed();
}

// args is a copy, because takeFilter removes options from it; whatever remains afterwards is an
// unknown argument.
int listEntries(CliContext &context, QStringList args) {
    HistoryFilter filter;
    if (const QString error = takeFilter(args, filter); !error.isEmpty())
        return context.usageError(kName, error);
    if (!args.isEmpty())
        return context.usageError(kName, QStringLiteral("unknown argument ") + args.first());
    const auto store = openStore(context);
    if (!store)
        return context.inputError(store.error);
    const Loaded<QList<HistoryEntry>> entries = (*store)->query(filter);
    if (!entries)
        return context.inputError(entries.error);
    QJsonArray array;
    for (const HistoryEntry &entry : *entries) {
        array.append(HistoryEntryToJson(entry));
        context.output.resultLine(QStringLiteral("entries"), listLine(entry));
    }
    // Given after the loop under the key the lines used, so JSON carries the entries as objects,
    // and an empty history still gives an array. In the readable form value() would add a "key:
    // text" line of its own to the list, hence the condition.
    if (context.output.json())
        context.output.value(QStringLiteral("entries"), array);
    return ExitOk;
}

// Rows become "volume=value" pairs on one line: (0, 1) and (10, 512) give "0=1 10=512". An empty
// table gets a word, so that it does not look like a missing value.
QString tableText(const QList<TableRow> &table) {
    QStringList rows;
    for (const TableRow &row : table)
        rows << QStringLiteral("%1=%2").arg(row.Volume).arg(row.Value);
    return rows.isEmpty() ? tr(QT_TRANSLATE_NOOP("orsa-cli", "пустая")) : rows.join(QLatin1Char(' '));
}

int showEntry(CliContext &context, QStringList args) {
    if (args.size() != 1)
        return context.usageError(kName, QStringLiteral("give one entry id"));
    const auto store = openStore(context);
    if (!store)
        return context.inputError(store.error);
    const Loaded<HistoryEntry> found = (*store)->entry(args.first());
    if (!found)
        return context.inputError(found.error);
    const HistoryEntry &entry = *found;
    // JSON takes the whole entry as one object and returns here; the readable lines below have no
    // key and are meant for the terminal only.
    if (context.output.json()) {
        context.output.value(QStringLiteral("entry"), HistoryEntryToJson(entry));
        return ExitOk;
    }
    // The lines are held back as results rather than printed at once, so their order here is the
    // order the reader sees.
    CliOutput &out = context.output;
    out.resultLine({}, QStringLiteral("id: ") + entry.id);
    out.resultLine({}, QStringLiteral("time: ") + localTime(entry.time));
    out.resultLine({}, QStringLiteral("operation: ") + ChangeOperationText(entry.change.operation));
    out.resultLine({}, QStringLiteral("result: ") + ChangeResultText(entry.change.result));
    out.resultLine({}, QStringLiteral("engineer: ") + entry.engineer);
    out.resultLine({}, QStringLiteral("pc: ") + entry.pcId);
    out.resultLine({}, QStringLiteral("program: ") + entry.program + QLatin1Char(' ') + entry.programVersion);
    out.resultLine({}, QStringLiteral("port: ") + entry.port);
    out.resultLine({}, QStringLiteral("serial: ") + QString::number(entry.serialNumber));
    out.resultLine({}, QStringLiteral("address: ") + QString::number(entry.address));
    out.resultLine({}, QStringLiteral("firmware: ") + entry.firmware);
    // One filled field is enough to show the pair, and the other then appears blank.
    if (!entry.vehicle.isEmpty() || !entry.tank.isEmpty())
        out.resultLine({}, QStringLiteral("vehicle: %1, tank: %2").arg(entry.vehicle, entry.tank));
    for (const ValueChange &change : entry.change.changes)
        out.resultLine({}, QStringLiteral("  ") + ValueChangeLine(change));
    if (entry.change.hasTable)
        out.resultLine({}, QStringLiteral("table: ") + tableText(entry.change.table));
    if (const auto &firmware = entry.change.firmware)
        out.resultLine({}, QStringLiteral("firmware file: %1, %2 bytes, SHA-256 %3, %4 -> %5")
                               .arg(firmware->fileName)
                               .arg(firmware->size)
                               .arg(QString::fromLatin1(firmware->sha256), firmware->versionBefore,
                                    firmware->versionAfter));
    if (!entry.change.detail.isEmpty())
        out.resultLine({}, QStringLiteral("detail: ") + entry.change.detail);
    return ExitOk;
}

int exportEntries(CliContext &context, QStringList args) {
    HistoryFilter filter;
    if (const QString error = takeFilter(args, filter); !error.isEmpty())
        return context.usageError(kName, error);
    if (args.size() != 1)
        return context.usageError(kName, QStringLiteral("give one file FILE.csv"));
    const QString path = args.first();
    // Tried before the store is opened, so a path that cannot be written fails without a query.
    if (const Outcome place = CanCreateFile(path); !place)
        return context.fileError(tr(QT_TRANSLATE_NOOP("orsa-cli", "Ошибка записи файла")), path, place.error);
    const auto store = openStore(context);
    if (!store)
        return context.inputError(store.error);
    const Loaded<QList<HistoryEntry>> entries = (*store)->query(filter);
    if (!entries)
        return context.inputError(entries.error);
    // Reached only when the query has succeeded, so a failed read never replaces the contents of
    // an earlier export.
    if (const Outcome written = WriteFileWhole(path, HistoryEntriesToCsv(*entries)); !written)
        return context.fileError(tr(QT_TRANSLATE_NOOP("orsa-cli", "Ошибка записи файла")), path,
                                 written.error);
    // The same key holds a number here and an array in list: export reports how many entries went
    // to the file, not the entries.
    context.output.value(QStringLiteral("entries"), int(entries->size()));
    return ExitOk;
}

int profileOfEntry(CliContext &context, QStringList args) {
    if (args.size() != 2)
        return context.usageError(kName, QStringLiteral("give an entry id and FILE.json"));
    const QString path = args[1];
    if (const Outcome place = CanCreateFile(path); !place)
        return context.fileError(tr(QT_TRANSLATE_NOOP("orsa-cli", "Ошибка записи файла")), path, place.error);
    const auto store = openStore(context);
    if (!store)
        return context.inputError(store.error);
    // A profile needs more than the named entry: the list of entries up to it is read, and
    // ProfileAtEntry works out the sensor's settings from that list.
    const Loaded<QList<HistoryEntry>> entries = (*store)->entriesUpTo(args[0]);
    if (!entries)
        return context.inputError(entries.error);
    const Loaded<SensorProfile> profile = ProfileAtEntry(*entries);
    // Can fail although the entries were read; the reason is put into the message, and no file has
    // been saved by then.
    if (!profile)
        return context.inputError(
            tr(QT_TRANSLATE_NOOP("orsa-cli", "Профиль по записи не составить: %1")).arg(profile.error));
    if (const Outcome saved = SaveProfile(path, *profile); !saved)
        return context.fileError(tr(QT_TRANSLATE_NOOP("orsa-cli", "Ошибка записи файла")), path, saved.error);
    context.output.value(QStringLiteral("rows"), int(profile->table.size()));
    return ExitOk;
}

} // namespace

void StartHistory(CliContext &context, const CliCommand &command) {
    if (!recordsChanges(command))
        return;
    Loaded<std::shared_ptr<HistoryStore>> store = openStore(context);
    // Not an error for the command: options.history stays unset, and InstallHistory then attaches
    // nothing.
    if (!store) {
        // The sensor work goes on; its entries are told as not saved when it makes any.
        context.output.message(MessageInfo, QStringLiteral("orsa-cli: ") + HistoryNotSavedText(store.error));
        return;
    }
    HistoryContext who;
    who.engineer = context.options.engineer;
    who.program = QStringLiteral("orsa-cli");
    who.programVersion = QString::fromLatin1(kAppVersionText);
    auto recorder = std::make_shared<HistoryRecorder>(store.value, who);
    // Told on standard error at once, from whichever port's thread: the exit status stays the
    // command's.
    recorder->setNotSavedHandler([](const QString &text) { PrintErr(QStringLiteral("orsa-cli: ") + text); });
    context.options.history = recorder;
}

void InstallHistory(CliContext &context) {
    // The sensor object receives a plain pointer, while ownership stays with options.history; that
    // must not be released or replaced while the sensor object may still report changes.
    if (context.options.history)
        context.dut.setChangeSink(context.options.history.get());
}

int RunHistory(CliContext &context, const QStringList &args) {
    QStringList rest = args;
    // --json after the command, as the history's synopsis writes it.
    if (rest.removeAll(QStringLiteral("--json")) > 0) {
        // The options and the output each keep their own flag, so both are set. This happens
        // before the subcommand is taken, so --json may stand before or after it, as in "history
        // --json list".
        context.options.json = true;
        context.output.setJson(true);
    }
    if (rest.isEmpty())
        return context.usageError(kName, QStringLiteral("give list, show, export or profile"));
    const QString what = rest.takeFirst();
    if (what == QLatin1String("list"))
        return listEntries(context, rest);
    if (what == QLatin1String("show"))
        return showEntry(context, rest);
    if (what == QLatin1String("export"))
        return exportEntries(context, rest);
    if (what == QLatin1String("profile"))
        return profileOfEntry(context, rest);
    return context.usageError(kName, QStringLiteral("unknown history command ") + what);
}

#endif

} // namespace orsa::cli
