/*
 * Checks the text catalogue as an ordered list, as a lookup by name and as a store of replaceable
 * texts. An id doubles as the position in the list, a name leads back to its id, and each entry
 * keeps a fixed default beside its current text. Translations live outside the test object and
 * outlast the function that sets them, so the tests depend on a reset between them.
 */
#include "catalog/AppVersion.h"
#include "catalog/uresstr.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace orsa;

// Qt Test runs the private slots as tests; a slot ending in _data fills the rows for the slot of
// the same name, which then runs once per row.
class TestCatalog : public QObject {
    Q_OBJECT

private slots:
    // Runs after each test and each data row, also after a failed one. Without it the "General" or
    // " EN" texts would still be set when a later test expects the Russian defaults.
    void cleanup() { resetToDefaults(); }

    // Every identifier is in the list once, so a text added to the catalogue needs no test edit.
    void hasEveryEntryOnce() {
        const QList<MsgEntry> entries = msgEntries();
        // The cast gives both sides one type, which QCOMPARE requires.
        QCOMPARE(entries.size(), qsizetype(MsgCount));
        QSet<QString> names;
        QSet<int> ids;
        for (const MsgEntry &entry : entries) {
            names.insert(entry.name);
            ids.insert(int(entry.id));
        }
        // A set drops repeats, so a duplicate name or id would leave it smaller than the list.
        QCOMPARE(names.size(), entries.size());
        QCOMPARE(ids.size(), entries.size());
    }

    void namesAreCatalogIdentifiers() {
        const QRegularExpression pattern(QStringLiteral("^msg_[a-z0-9_]+$"));
        for (const MsgEntry &entry : msgEntries()) {
            // The message carries the entry's name, as the loop would otherwise not show which one
            // failed.
            QVERIFY2(pattern.match(entry.name).hasMatch(), qPrintable(QString(entry.name)));
            QVERIFY2(!entry.defaultText.isEmpty(), qPrintable(QString(entry.name)));
            // Round trip: the name taken from an entry has to lead back to that entry's own id.
            QCOMPARE(msgIdByName(entry.name), std::optional<MsgId>(entry.id));
        }
    }

    void keepsCatalogOrder() {
        const QList<MsgEntry> entries = msgEntries();
        // Position and id must agree, since code may index the list with an id, as done below for
        // the entry before msg_prof_save.
        for (int i = 0; i < entries.size(); ++i)
            QCOMPARE(int(entries[i].id), i);
        QCOMPARE(entries.first().name, QLatin1String("msg_appver"));
        // The profile and passport texts follow the password dialogs' last one.
        QCOMPARE(entries[int(msg_prof_save) - 1].name, QLatin1String("msg_pwdchange_hide"));
        QCOMPARE(int(entries.last().id), int(MsgCount) - 1);
    }

    void defaultTexts_data() {
        // Blanks at the ends are part of a text because texts get joined to others: "Версия " plus
        // "2.1.0 (2019-03-05)" needs its trailing blank.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("trailing blank") << "msg_appver" << QStringLiteral("Версия ");
        QTest::newRow("blanks both ends") << "msg_calib_mnl_full" << QStringLiteral(" по полному баку, ");
        QTest::newRow("ten leading blanks")
            << "msg_log_line1" << QStringLiteral("          Журнал изменения настроек датчика: ");
        QTest::newRow("column heading")
            << "msg_log_line5"
            << QStringLiteral("  №      Дата изменения      ID ПК        Описание изменения ");
        QTest::newRow("double blank inside")
            << "msg_calib_text"
            << QStringLiteral(
                   "   Перед началом эксплуатации нового датчика необходимо произвести его калибровку в "
                   "двух крайних точках, соответствующих  пустому и полному топливному баку");
        QTest::newRow("leading blank, no trailing") << "msg_mfsc_hz" << QStringLiteral(" Гц");
        QTest::newRow("day unit") << "msg_mfsc_log_days" << QStringLiteral(" дн. ");
        QTest::newRow("blank before colon") << "msg_dutcmd_leveln" << QStringLiteral("Уровень (N) : ");
        QTest::newRow("inner quotes")
            << "msg_mfsc_sens_calib_invert" << QStringLiteral("Ошибка калибровки. \"Обратная\" калибровка.");
        QTest::newRow("quoted button name")
            << "msg_mfsc_manualcalibfull"
            << QStringLiteral(
                   "Введите новое значение частоты калибровки по полному баку и нажмите \"Записать\"");
        QTest::newRow("file filter") << "msg_ffwupd_open_file" << QStringLiteral("Файлы прошивок|*.bin");
        QTest::newRow("no blanks") << "msg_dutcmd_data_err" << QStringLiteral("Ошибка в полученных данных");
        // "OK" in Latin letters here, "ОК" in Cyrillic letters in the next row.
        QTest::newRow("latin OK") << "msg_mfsc_tar_table_loadok"
                                  << QString::fromUtf8("Загрузка тарировочной таблицы - \x4F\x4B!");
        QTest::newRow("cyrillic OK") << "msg_serv_default_ok"
                                     << QString::fromUtf8("Сброс настроек - \xD0\x9E\xD0\x9A!");
        QTest::newRow("mixed OK") << "msg_mfsc_tartbl_emptyok"
                                  << QString::fromUtf8("Очистка таблицы в датчике - \x4F\x4B!");
        QTest::newRow("last entry") << "msg_pwdchange_hide" << QStringLiteral("Скрыть символы");
    }

    void defaultTexts() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        const std::optional<MsgId> id = msgIdByName(name);
        // QVERIFY leaves the function on failure, so the id is not dereferenced when the name is
        // unknown.
        QVERIFY(id.has_value());
        QCOMPARE(msgDefault(*id), text);
        QCOMPARE(msg(*id), text);
    }

    void unknownNames_data() {
        // The lookup is exact: it neither folds case, trims blanks nor adds the prefix.
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << QString();
        QTest::newRow("without prefix") << "appver";
        QTest::newRow("upper case") << "MSG_APPVER";
        QTest::newRow("trailing blank") << "msg_appver ";
    }

    void unknownNames() {
        QFETCH(QString, name);
        QVERIFY(!msgIdByName(name).has_value());
        // A refused name must also leave the catalogue untouched, which the loop checks on every
        // entry.
        QVERIFY(!setTranslation(name, QStringLiteral("x")));
        for (const MsgEntry &entry : msgEntries())
            QCOMPARE(entry.currentText, entry.defaultText);
    }

    void translationReplacesCurrentTextOnly() {
        // A text can be set by id or by name; only the call by name has its result checked, since
        // a name may be unknown.
        setTranslation(msg_mm_general, QStringLiteral("General"));
        QVERIFY(setTranslation(u"msg_dutcmd_data_err", QStringLiteral("Data error")));
        QCOMPARE(msg(msg_mm_general), QStringLiteral("General"));
        QCOMPARE(msg(msg_dutcmd_data_err), QStringLiteral("Data error"));
        QCOMPARE(msgDefault(msg_mm_general), QStringLiteral("Общие"));
        QCOMPARE(msg(msg_mm_calib), QStringLiteral("Калибровка"));

        // Each comparison adds 0 or 1, so the sum is the number of entries that differ: the two
        // set above and no neighbour.
        int changed = 0;
        for (const MsgEntry &entry : msgEntries())
            changed += entry.currentText != entry.defaultText;
        QCOMPARE(changed, 2);
    }

    void resetRestoresEveryDefault() {
        for (const MsgEntry &entry : msgEntries())
            setTranslation(entry.id, entry.name + QLatin1String(" EN"));
        // Shows that the translations took effect; otherwise the check after the reset would pass
        // even if nothing had been set.
        QCOMPARE(msg(msg_appver), QStringLiteral("msg_appver EN"));
        resetToDefaults();
        for (const MsgEntry &entry : msgEntries())
            QCOMPARE(entry.currentText, entry.defaultText);
    }

    void versionLineFollowsLanguage() {
        QCOMPARE(appVersionLine(), QStringLiteral("Версия 2.1.0 (2019-03-05)"));
        // The line is put together on each call, so a new prefix shows at once while the version
        // and date stay the same.
        setTranslation(msg_appver, QStringLiteral("Version "));
        QCOMPARE(appVersionLine(), QStringLiteral("Version 2.1.0 (2019-03-05)"));
    }
};

// Creates an application object without GUI, which is enough as no widget is used. The moc include
// after it is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestCatalog)
#include "tst_catalog.moc"
