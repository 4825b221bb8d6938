// The profile file without a sensor: what a saved profile holds and gives back, every way a file is
// refused with the reason, and the summary of what an apply would change.

#include "service/ProfileApply.h"
#include "service/SensorProfile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace orsa;

// QTest columns and QFETCH carry values as QVariant, which needs the type to be declared. The
// macro has to stand at global scope, outside the namespaces.
Q_DECLARE_METATYPE(orsa::SettingsEdit)

namespace {

// The sample is both the file's content and the target of the change tests, which build the
// sensor's side by altering a copy of it. Its values must stay within the limits the reader
// checks, or every row in badProfiles would fail for the wrong reason.
SensorProfile sampleProfile() {
    SensorProfile profile;
    profile.settings = {57600, 30, 12, 1800, 2, true};
    profile.address = 7;
    profile.table = {{0, 30}, {100, 400}, {250, 1100}};
    profile.serialNumber = 12345;
    profile.saved = QDateTime(QDate(2026, 3, 4), QTime(10, 20, 30));
    return profile;
}

QByteArray sampleJson() {
    return ProfileToJson(sampleProfile());
}

// The sample with one value replaced: path "settings/filter" or a top-level key.
QByteArray sampleWith(const QString &path, const QJsonValue &value) {
    // The change is made on the parsed sample, so the rest of the profile stays valid and only the
    // named key can cause a refusal. An undefined value removes the key instead of replacing it.
    QJsonObject root = QJsonDocument::fromJson(sampleJson()).object();
    const QStringList keys = path.split(QLatin1Char('/'));
    // A path with one slash, such as "settings/filter", splits into two keys and goes one level
    // down. A path without a slash is a key of the root object.
    if (keys.size() == 2) {
        QJsonObject inner = root.value(keys[0]).toObject();
        if (value.isUndefined())
            inner.remove(keys[1]);
        else
            inner.insert(keys[1], value);
        // toObject returns a copy, so the changed inner object has to be put back or the edit
        // would be lost.
        root.insert(keys[0], inner);
    } else if (value.isUndefined()) {
        root.remove(path);
    } else {
        root.insert(path, value);
    }
    return QJsonDocument(root).toJson();
}

// Passing both ends of both lists makes std::equal compare the lengths too, so a list that is
// merely the beginning of the other is not equal.
bool sameRows(const QList<TableRow> &a, const QList<TableRow> &b) {
    return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend(), [](const TableRow &x, const TableRow &y) {
        return x.Volume == y.Volume && x.Value == y.Value;
    });
}

// Volumes go 0, 10, 20 and values 100, 101, 102. For 129 rows the last is 1280 and 228, still
// rising and far below the volume limit, so the number of rows is the only fault.
QJsonArray rising(int rows) {
    QJsonArray table;
    for (int i = 0; i < rows; ++i)
        table.append(QJsonArray{i * 10, 100 + i});
    return table;
}

} // namespace

class SensorProfileTest : public QObject {
    Q_OBJECT

private slots:
    // The conversion error is shown on failure, and the checks after it rely on the profile having
    // been loaded.
    void roundTrip() {
        const Loaded<SensorProfile> back = ProfileFromJson(sampleJson());
        QVERIFY2(back, qPrintable(back.error));
        const SensorProfile expected = sampleProfile();
        QVERIFY(back->settings == expected.settings);
        QCOMPARE(back->address, expected.address);
        QVERIFY(sameRows(back->table, expected.table));
        QCOMPARE(back->serialNumber, expected.serialNumber);
        QCOMPARE(back->saved, expected.saved);
    }

    void fileIsReadableAndVersioned() {
        const QJsonObject root = QJsonDocument::fromJson(sampleJson()).object();
        QCOMPARE(root.value(QStringLiteral("format")).toString(), QStringLiteral("orsa-sensor-profile"));
        QCOMPARE(root.value(QStringLiteral("version")).toInt(), 1);
        QCOMPARE(root.value(QStringLiteral("settings")).toObject().value(QStringLiteral("speed")).toInt(),
                 57600);
        // QJsonDocument's indented output puts each number of an array on a line of its own, so
        // this layout has to be made on purpose. The middle row is used because it is followed by
        // a comma.
        QVERIFY(sampleJson().contains("\n        [100, 400],\n")); // one table row a line
    }

    void withoutAddressOrTable() {
        // Address and table are optional parts of a profile. A missing address is left unset, and
        // an empty list is accepted as a profile that carries no table.
        auto profile = ProfileFromJson(sampleWith(QStringLiteral("address"), QJsonValue::Undefined));
        QVERIFY2(profile, qPrintable(profile.error));
        QVERIFY(!profile->address);
        profile = ProfileFromJson(sampleWith(QStringLiteral("table"), QJsonArray()));
        QVERIFY2(profile, qPrintable(profile.error));
        QVERIFY(profile->table.isEmpty());
    }

    // The error column holds a piece of the message, enough to tell that the right check refused
    // the file. Most rows change one thing in the valid sample.
    void badProfiles_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("error");
        QTest::newRow("not JSON") << QByteArray("speed=19200") << "не JSON";
        // The first 60 bytes leave the object unclosed, as a file cut off while being written
        // would.
        QTest::newRow("cut short") << sampleJson().left(60) << "не JSON";
        QTest::newRow("an array") << QByteArray("[1,2]") << "не профиль датчика";
        QTest::newRow("another format")
            << sampleWith(QStringLiteral("format"), QStringLiteral("tare-table")) << "не профиль датчика";
        QTest::newRow("no version") << sampleWith(QStringLiteral("version"), QJsonValue::Undefined)
                                    << "version";
        // The sample is version 1, so 2 stands for a file from a later format. It is refused with
        // the version named, not read as far as possible.
        QTest::newRow("newer version") << sampleWith(QStringLiteral("version"), 2) << "версия профиля 2";
        QTest::newRow("no speed") << sampleWith(QStringLiteral("settings/speed"), QJsonValue::Undefined)
                                  << "нет значения «speed»";
        QTest::newRow("speed not a line speed")
            << sampleWith(QStringLiteral("settings/speed"), 1200) << "1200 не скорость линии";
        // The modes are 0 to 2, so 3 is the first value outside. The interval of 61, the filter of
        // 0, the frequency of 499 and the address of 255 below are refused as out of range in the
        // same way.
        QTest::newRow("mode 3") << sampleWith(QStringLiteral("settings/outMode"), 3)
                                << "«outMode»: нужно целое число 0..2";
        QTest::newRow("interval 61") << sampleWith(QStringLiteral("settings/outInterval"), 61)
                                     << "«outInterval»";
        QTest::newRow("filter 0") << sampleWith(QStringLiteral("settings/filter"), 0)
                                  << "«filter»: нужно целое число 1..60";
        QTest::newRow("freqmax 499") << sampleWith(QStringLiteral("settings/freqMax"), 499) << "«freqMax»";
        // A fraction and a number written as text are both refused, even though 1000.5 rounds to a
        // usable value and "2000" could be converted.
        QTest::newRow("freqmax a fraction")
            << sampleWith(QStringLiteral("settings/freqMax"), 1000.5) << "«freqMax»";
        QTest::newRow("freqmax as text")
            << sampleWith(QStringLiteral("settings/freqMax"), QStringLiteral("2000")) << "«freqMax»";
        // The pull-up has to be a JSON true or false; 1 is not taken as true.
        QTest::newRow("pull-up a number") << sampleWith(QStringLiteral("settings/pullUp"), 1) << "«pullUp»";
        QTest::newRow("address 255") << sampleWith(QStringLiteral("address"), 255) << "«address»";
        QTest::newRow("table not a list") << sampleWith(QStringLiteral("table"), 5) << "«table»";
        // One row more than the 128 a table may hold.
        QTest::newRow("129 rows") << sampleWith(QStringLiteral("table"), rising(129))
                                  << "не более чем из 128";
        // One-row tables hold their row as a value: QJsonArray{QJsonArray{...}} is a copy under clang.
        QTest::newRow("row of three")
            << sampleWith(QStringLiteral("table"), QJsonArray{QJsonValue(QJsonArray{0, 30, 5})})
            << "строка 1: нужна пара";
        QTest::newRow("row with text")
            << sampleWith(QStringLiteral("table"),
                          QJsonArray{QJsonArray{0, 30}, QJsonArray{10, QStringLiteral("x")}})
            << "строка 2: нужна пара";
        // A negative volume counts as a malformed pair, while one that is too large, in the next
        // row, gets a message of its own with the volume and the limit.
        QTest::newRow("negative volume")
            << sampleWith(QStringLiteral("table"), QJsonArray{QJsonValue(QJsonArray{-1, 30})})
            << "строка 1: нужна пара";
        QTest::newRow("volume above 65535")
            << sampleWith(QStringLiteral("table"), QJsonArray{QJsonValue(QJsonArray{70000, 30})})
            << "«table», строка 1: объём 70000 больше 59999 л: такую строку датчик считает пустой";
        // The sensor would take these rows for empty ones.
        QTest::newRow("volume 60000")
            << sampleWith(QStringLiteral("table"), QJsonArray{QJsonArray{100, 30}, QJsonArray{60000, 40}})
            << "«table», строка 2: объём 60000 больше 59999 л: такую строку датчик считает пустой";
        QTest::newRow("volume 65535")
            << sampleWith(QStringLiteral("table"), QJsonArray{QJsonArray{100, 30}, QJsonArray{65535, 40}})
            << "«table», строка 2: объём 65535 больше 59999 л: такую строку датчик считает пустой";
        // Volumes have to rise strictly. The second row's 90 is below the 100 above it, and the
        // message gives both numbers.
        QTest::newRow("volume falls")
            << sampleWith(QStringLiteral("table"), QJsonArray{QJsonArray{100, 30}, QJsonArray{90, 40}})
            << "строка 2: объём 90 не больше объёма строки выше (100)";
        // The volumes rise properly here, from 100 to 200, so it is the repeated sensor value of
        // 30 that gets the row refused.
        QTest::newRow("value repeats")
            << sampleWith(QStringLiteral("table"), QJsonArray{QJsonArray{100, 30}, QJsonArray{200, 30}})
            << "строка 2: значение датчика 30";
    }
    // The whole message is shown when the expected piece is missing from it, which tells a wrong
    // reason from a changed wording.
    void badProfiles() {
        QFETCH(QByteArray, text);
        QFETCH(QString, error);
        const Loaded<SensorProfile> refused = ProfileFromJson(text);
        QVERIFY(!refused);
        QVERIFY2(refused.error.contains(error), qPrintable(refused.error));
        QVERIFY(refused.contentFault); // the file was read: what it holds is at fault
    }

    // Only the settings are compared, since roundTrip already checks the other fields. What is
    // added here is the way through a real file.
    void fileSavedWholeAndLoaded() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("tank.json"));
        const Outcome saved = SaveProfile(path, sampleProfile());
        QVERIFY2(saved, qPrintable(saved.error));
        const auto loaded = LoadProfile(path);
        QVERIFY2(loaded, qPrintable(loaded.error));
        QVERIFY(loaded->settings == sampleProfile().settings);
    }

    // The message starts with the bare file name, without its folder. contentFault stays false
    // because nothing was read, which is how a caller can tell a missing file from a bad one.
    void unreadableFileNamed() {
        QTemporaryDir dir;
        const auto loaded = LoadProfile(dir.filePath(QStringLiteral("missing.json")));
        QVERIFY(!loaded);
        QVERIFY2(loaded.error.startsWith(QStringLiteral("missing.json: ")), qPrintable(loaded.error));
        QVERIFY(!loaded.contentFault);
    }

    // Saving does not create missing folders. It fails, and the error names the file.
    void unwritablePlaceLeavesNothing() {
        QTemporaryDir dir;
        const Outcome saved =
            SaveProfile(dir.filePath(QStringLiteral("no/such/folder/p.json")), sampleProfile());
        QVERIFY(!saved);
        QVERIFY(saved.error.contains(QStringLiteral("p.json")));
    }

    // The columns describe the sensor as it is now, while the profile is always the sample. The
    // names are the changes expected in the summary, in that order.
    void changes_data() {
        QTest::addColumn<SettingsEdit>("current");
        QTest::addColumn<int>("currentAddress");
        QTest::addColumn<int>("tableRows");
        QTest::addColumn<bool>("withAddress");
        QTest::addColumn<QStringList>("names");
        const SettingsEdit same = sampleProfile().settings;
        SettingsEdit speed = same;
        speed.speed = 19200;
        SettingsEdit filter = same;
        filter.filterInterval = 3;
        // The fields are altered in a different order from the one expected below, so the result
        // can only come from ProfileChanges and not from this code.
        SettingsEdit several = same;
        several.pullUp = false;
        several.outMode = 0;
        several.outInterval = 2;
        const QStringList none;
        QTest::newRow("same") << same << 7 << 3 << true << none;
        QTest::newRow("speed") << speed << 7 << 3 << false << QStringList{"Скорость линии"};
        // Filter and frequency maximum go to the sensor in one command, but the summary names only
        // the one that really differs.
        QTest::newRow("filter alone, not the frequency maximum")
            << filter << 7 << 3 << false << QStringList{"Фильтрация, с"};
        QTest::newRow("in the order of the writes")
            << several << 7 << 3 << false << QStringList{"Интервал выдачи, с", "Режим выдачи", "Подтяжка"};
        // The sensor is at 9 and the profile holds 7. The difference is reported only when the
        // address is asked for, as the next row does.
        QTest::newRow("address only when asked") << same << 9 << 3 << false << none;
        QTest::newRow("address asked for") << same << 9 << 3 << true << QStringList{"Адрес"};
        QTest::newRow("table") << same << 7 << 2 << false << QStringList{"Тарировочная таблица, строк"};
    }
    void changes() {
        QFETCH(SettingsEdit, current);
        QFETCH(int, currentAddress);
        QFETCH(int, tableRows);
        QFETCH(bool, withAddress);
        QFETCH(QStringList, names);
        const SensorProfile profile = sampleProfile();
        // Taking the first rows of the profile's own table gives an equal table for 3 and a
        // shorter one for 2, which lacks the row {250, 1100}.
        SensorSetup setup{current, uint8_t(currentAddress), profile.table.mid(0, tableRows)};
        QStringList found;
        for (const ProfileChange &change : ProfileChanges(profile, setup, withAddress))
            found << change.name;
        QCOMPARE(found, names);
    }

    void changeLineShowsBothValues() {
        const ProfileChange change{QStringLiteral("Скорость линии"), QStringLiteral("19200"),
                                   QStringLiteral("57600")};
        QCOMPARE(change.line(), QStringLiteral("Скорость линии: 19200 → 57600"));
        const ProfileChange pullUp{QStringLiteral("Подтяжка"), QStringLiteral("выкл"), QStringLiteral("вкл")};
        // The question is a heading followed by one line for each change, with no line break after
        // the last.
        QCOMPARE(
            ProfileChangesQuestion({change, pullUp}),
            QStringLiteral("В датчике будет изменено:\nСкорость линии: 19200 → 57600\nПодтяжка: выкл → вкл"));
    }

    // An empty table in the profile means "leave the table alone" and not "erase it". The sensor
    // has three rows here, yet nothing is listed. Settings and address are equal, so they cannot
    // add a change of their own.
    void profileWithoutTableLeavesTheSensorsTable() {
        SensorProfile profile = sampleProfile();
        profile.table.clear();
        const SensorSetup setup{profile.settings, 7, sampleProfile().table};
        QVERIFY(ProfileChanges(profile, setup, true).isEmpty());
    }
};

QTEST_GUILESS_MAIN(SensorProfileTest)
#include "tst_sensor_profile.moc"
