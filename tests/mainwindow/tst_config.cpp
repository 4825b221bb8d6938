/*
 * Checks how the settings in Form.ini are read, corrected and saved, and how the command line and
 * the page table are interpreted. Each case runs in a working directory of its own, entered in
 * init and left in cleanup, so the relative name kFormIniName leads to a file of that case alone.
 * The ini cases write raw text or call a save function, load the result and compare it, which
 * covers defaults, limits and refused values. The command line and page cases need no file and
 * compare the functions' results with their tables.
 */
#include "mainwindow/logic/AppOptions.h"
#include "mainwindow/logic/MenuTable.h"
#include "settings/ConfigOverrides.h"
#include "settings/FormSettings.h"
#include "settings/LinkSettings.h"
#include "tests/support/WorkingDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <sys/stat.h>

using namespace orsa;

class TestConfig : public QObject {
    Q_OBJECT

    testing::FreshWorkingDir m_dir;

    // Opening with WriteOnly empties an existing file, so a second call in one case replaces the
    // whole content. The file is closed when the function returns, so everything is on disk before
    // the next load.
    void writeIni(const QByteArray &content) {
        QFile file(QString::fromLatin1(kFormIniName));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

private slots:
    // Runs before every case and every data row, so no row sees the file of the one before.
    void init() { QVERIFY(m_dir.enter()); }
    void cleanup() { m_dir.leave(); }

    void missingFileGivesDefaults() {
        const FormSettings stored = LoadFormSettings();
        // The geometry is optional: a missing one is told apart from a rectangle of zeros.
        QVERIFY(!stored.geometry);
        QVERIFY(stored.firstStart());
        QVERIFY(!stored.english());
    }

    void saveThenLoad() {
        // The negative left edge stands for a window partly outside the screen, or on a second
        // screen to the left, and must keep its sign.
        SaveFormSettings(QRect(-20, 30, 800, 600), QStringLiteral("EN"));
        const FormSettings stored = LoadFormSettings();
        // With no geometry stored, value_or gives an empty rectangle and the comparison fails with
        // a message instead of an exception.
        QCOMPARE(stored.geometry.value_or(QRect()), QRect(-20, 30, 800, 600));
        // The caller passes no such value: saving writes the 2 itself, and with it the next start
        // no longer counts as the first.
        QCOMPARE(stored.settings, QStringLiteral("2"));
        QVERIFY(stored.english());
        // The file is also read as plain text. Saving and loading could agree on a wrong section
        // or key name, and the loads above would not show it.
        QFile file(QString::fromLatin1(kFormIniName));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY(text.contains("[MainForm]"));
        QVERIFY(text.contains("Settings=2"));
        QVERIFY(text.contains("Left=-20"));
    }

    void incompleteGeometryIsIgnored() {
        // Height is missing. Three of the four numbers do not make a rectangle, so the geometry is
        // dropped as a whole and not completed with a default.
        writeIni("[MainForm]\nLeft=10\nTop=20\nWidth=800\nSettings=2\nLang=ru\n");
        const FormSettings stored = LoadFormSettings();
        QVERIFY(!stored.geometry);
        // The unusable geometry does not turn this into a first start, since the other values are
        // stored.
        QVERIFY(!stored.firstStart());
        QVERIFY(!stored.english()); // only "EN" switches
    }

    // A stored "Lang" decides; without one the desktop's first language does: Russian for Russian,
    // English for anything else.
    void startLanguage_data() {
        // Empty `ini` bytes mean that no file is written at all. The row with only "Settings"
        // covers the other case, a file that exists but has no "Lang".
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QStringList>("desktop");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<bool>("english");
        const QStringList russian{QStringLiteral("ru-RU")};
        const QStringList english{QStringLiteral("en-US"), QStringLiteral("en")};
        QTest::newRow("first start, Russian desktop") << QByteArray() << russian << "RU" << false;
        QTest::newRow("first start, English desktop") << QByteArray() << english << "EN" << true;
        QTest::newRow("first start, German desktop") << QByteArray() << QStringList{"de-DE"} << "EN" << true;
        QTest::newRow("first start, Russian in Ukraine")
            << QByteArray() << QStringList{"ru_UA.UTF-8"} << "RU" << false;
        QTest::newRow("first start, C locale") << QByteArray() << QStringList{"C"} << "EN" << true;
        // Only the first entry of the list counts, so "ru" in second place does not bring Russian.
        QTest::newRow("Russian second only") << QByteArray() << QStringList{"de", "ru"} << "EN" << true;
        QTest::newRow("no desktop language: built-in Russian")
            << QByteArray() << QStringList() << "RU" << false;
        QTest::newRow("stored RU, English desktop")
            << QByteArray("[MainForm]\nLang=RU\n") << english << "RU" << false;
        QTest::newRow("stored EN, Russian desktop")
            << QByteArray("[MainForm]\nLang=EN\n") << russian << "EN" << true;
        // The stored text is kept as it is and not replaced by the desktop's language. As it is
        // not "EN", the program stays Russian although the desktop is English.
        QTest::newRow("stored other value kept: Russian")
            << QByteArray("[MainForm]\nLang=de\n") << english << "de" << false;
        QTest::newRow("only the other values stored")
            << QByteArray("[MainForm]\nSettings=2\n") << english << "EN" << true;
    }

    void startLanguage() {
        QFETCH(QByteArray, ini);
        QFETCH(QStringList, desktop);
        QFETCH(QString, lang);
        QFETCH(bool, english);
        if (!ini.isEmpty())
            writeIni(ini);
        FormSettings stored = LoadFormSettings();
        // The result goes back into the settings, because english() has to judge the language
        // finally chosen and not the one in the file.
        stored.lang = StartLang(stored.lang, desktop);
        QCOMPARE(stored.lang, lang);
        QCOMPARE(stored.english(), english);
    }

    void sensorOverrides_data() {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QList<int>>("code");
        QTest::addColumn<QStringList>("refused");
        // Taken from the defaults themselves, so the rows falling back to the password follow a
        // change of it. The restart code below is written out and would have to be changed by
        // hand.
        const QString factory = SensorDefaults().factoryPassword;
        const QList<int> builtIn{0x52, 0x53, 0x54};
        const QStringList none;
        // The keys reported as refused. Only a bad password is listed; a bad restart code falls
        // back to the built-in one without an entry.
        const QStringList password{QStringLiteral("FactoryPassword")};
        QTest::newRow("none") << QByteArray() << factory << builtIn << none;
        // The code bytes are hexadecimal, in either case of letters: "a2" is 0xA2. The next row
        // shows that commas separate them as well as blanks.
        QTest::newRow("both") << QByteArray("[Sensor]\nFactoryPassword=4321\nRestartCode=01 a2 FF\n")
                              << QStringLiteral("4321") << QList<int>{0x01, 0xA2, 0xFF} << none;
        QTest::newRow("commas") << QByteArray("[Sensor]\nRestartCode=10, 20, 30\n") << factory
                                << QList<int>{0x10, 0x20, 0x30} << none;
        QTest::newRow("password too long")
            << QByteArray("[Sensor]\nFactoryPassword=12345\n") << factory << builtIn << password;
        // Four characters, but eight bytes on the wire: every settings write would be refused.
        QTest::newRow("four Cyrillic letters")
            << QStringLiteral("[Sensor]\nFactoryPassword=абвг\n").toUtf8() << factory << builtIn << password;
        // The limit counts bytes, not letters. Each of these letters takes two bytes, so two of
        // them fill the four exactly, while the four letters above need eight.
        QTest::newRow("two Cyrillic letters are four bytes")
            << QStringLiteral("[Sensor]\nFactoryPassword=аб\n").toUtf8() << QStringLiteral("аб") << builtIn
            << none;
        // A key that is present but empty is a refused value, unlike a missing key, which reports
        // nothing.
        QTest::newRow("empty password")
            << QByteArray("[Sensor]\nFactoryPassword=\n") << factory << builtIn << password;
        QTest::newRow("two code bytes")
            << QByteArray("[Sensor]\nRestartCode=52 53\n") << factory << builtIn << none;
        // Read as hexadecimal, 153 is 339 and does not fit into a byte. One bad byte rejects the
        // whole code, so the valid 52 and 54 are not used alone.
        QTest::newRow("byte out of range")
            << QByteArray("[Sensor]\nRestartCode=52 153 54\n") << factory << builtIn << none;
        QTest::newRow("not hex") << QByteArray("[Sensor]\nRestartCode=52 xx 54\n") << factory << builtIn
                                 << none;
    }

    void sensorOverrides() {
        QFETCH(QByteArray, ini);
        QFETCH(QString, password);
        QFETCH(QList<int>, code);
        QFETCH(QStringList, refused);
        if (!ini.isEmpty())
            writeIni(ini);
        // The overrides change this object in place, so a fresh one is needed for every row. The
        // return value lists only the refused keys.
        SensorDefaults defaults;
        QCOMPARE(ApplySensorOverrides(defaults, QString::fromLatin1(kFormIniName)), refused);
        QCOMPARE(defaults.factoryPassword, password);
        const QList<int> actual{defaults.restartCode[0], defaults.restartCode[1], defaults.restartCode[2]};
        QCOMPARE(actual, code);
    }

    // Names the file and the key, says what a password must be and what is used instead.
    void refusedFactoryPasswordText() {
        // Nothing in this program switches the language, so the message comes in the Russian it
        // starts with.
        const QString text =
            SensorOverrideProblemText(QStringLiteral("FactoryPassword"), QStringLiteral("Form.ini"), {});
        QCOMPARE(text,
                 QStringLiteral("Form.ini: значение FactoryPassword не принято: пароль датчика — четыре "
                                "байта, то есть четыре латинские буквы или цифры; используется 0000"));
    }

    void linkSettings_data() {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<bool>("fast");
        QTest::addColumn<int>("turnaround");
        QTest::newRow("no section: the protocol's timing")
            << QByteArray("[MainForm]\nLang=RU\n") << false << 15;
        QTest::newRow("fast, default turnaround") << QByteArray("[Link]\nFast=1\n") << true << 15;
        // The turnaround is kept between 2 and 1000 milliseconds. The rows below show both ends: 0
        // is raised to 2 and 99999 is lowered to 1000.
        QTest::newRow("fast, short turnaround")
            << QByteArray("[Link]\nFast=1\nTurnaroundMs=2\n") << true << 2;
        QTest::newRow("turnaround below the floor")
            << QByteArray("[Link]\nFast=1\nTurnaroundMs=0\n") << true << 2;
        // Text that is no number gives the default 15, not the lower limit that a conversion to 0
        // would lead to.
        QTest::newRow("turnaround not a number")
            << QByteArray("[Link]\nFast=1\nTurnaroundMs=fast\n") << true << 15;
        QTest::newRow("turnaround absurd")
            << QByteArray("[Link]\nFast=1\nTurnaroundMs=99999\n") << true << 1000;
        // The stored 2 is still loaded although fast mode is off, so it is there again when the
        // mode is switched on.
        QTest::newRow("fast off") << QByteArray("[Link]\nFast=0\nTurnaroundMs=2\n") << false << 2;
        // An unreadable switch counts as off, which keeps the protocol's own timing.
        QTest::newRow("fast garbled") << QByteArray("[Link]\nFast=yes please\n") << false << 15;
    }
    void linkSettings() {
        QFETCH(QByteArray, ini);
        QFETCH(bool, fast);
        QFETCH(int, turnaround);
        writeIni(ini);
        const LinkSettings stored = LoadLinkSettings(QString::fromLatin1(kFormIniName));
        QCOMPARE(stored.fast, fast);
        QCOMPARE(stored.turnaroundMs, turnaround);
        const LinkTiming timing = stored.applyTo(LinkTiming{});
        QCOMPARE(timing.fastReply, fast);
        // The stored turnaround takes effect only in fast mode. In the row "fast off" the settings
        // hold 2, but the timing keeps kProtocolTurnaroundMs.
        QCOMPARE(timing.turnaroundMs, fast ? turnaround : kProtocolTurnaroundMs);
    }

    void linkFastIsSavedBesideTheOtherSettings() {
        // The section exists already, with another key in it. Saving must add "Fast" beside the 4
        // and must not write the section or the file anew.
        writeIni("[MainForm]\nLang=EN\n[Link]\nTurnaroundMs=4\n");
        SaveLinkFast(true, QString::fromLatin1(kFormIniName));
        const LinkSettings stored = LoadLinkSettings(QString::fromLatin1(kFormIniName));
        QVERIFY(stored.fast);
        QCOMPARE(stored.turnaroundMs, 4);
        QVERIFY(LoadFormSettings().english());
    }

    // The port of the last sensor chosen, a network address as well as a local name, is kept for
    // the next start beside the other settings; nothing chosen stores nothing.
    void lastPortIsRemembered_data() {
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("stored");
        QTest::newRow("local port") << "/dev/ttyUSB0"
                                    << "/dev/ttyUSB0";
        QTest::newRow("raw network port") << "tcp://192.168.1.20:4001"
                                          << "tcp://192.168.1.20:4001";
        // The blanks around the name are removed, and the rest of the address is stored unchanged.
        QTest::newRow("RFC 2217 port, blanks around") << " rfc2217://bench:2217 "
                                                      << "rfc2217://bench:2217";
        QTest::newRow("no port") << ""
                                 << "";
    }
    void lastPortIsRemembered() {
        QFETCH(QString, port);
        QFETCH(QString, stored);
        // "Fast" and "Lang" are there before the port is saved, so the checks at the end show that
        // both have survived.
        writeIni("[MainForm]\nLang=EN\n[Link]\nFast=1\n");
        SaveLinkPort(port, QString::fromLatin1(kFormIniName));
        const LinkSettings link = LoadLinkSettings(QString::fromLatin1(kFormIniName));
        QCOMPARE(link.port, stored);
        QVERIFY(link.fast);
        QVERIFY(LoadFormSettings().english());
    }

    // A Form.ini that is no file (a pipe nobody writes to would hold the start for ever, a device
    // would be read without end) gives the defaults, and saving leaves it as it is.
    void formIniThatIsNoFileIsLeftAlone_data() {
        QTest::addColumn<QString>("kind");
#ifdef Q_OS_UNIX
        // Named pipes and /dev/zero exist only on a Unix system.
        QTest::newRow("pipe without a writer") << "pipe";
        // Through the link the name leads to a device, so a check of the link alone would not tell
        // that there is no regular file behind it.
        QTest::newRow("link to /dev/zero") << "link";
#endif
        QTest::newRow("folder") << "folder";
    }
    void formIniThatIsNoFileIsLeftAlone() {
        QFETCH(QString, kind);
        const QString ini = QString::fromLatin1(kFormIniName);
        // The chain of conditions runs across the #ifdef. On other systems it ends after the
        // folder, the only kind in the table there.
        if (kind == u"folder")
            QVERIFY(QDir().mkdir(ini));
#ifdef Q_OS_UNIX
        else if (kind == u"pipe")
            QVERIFY(::mkfifo(QFile::encodeName(ini).constData(), 0600) == 0);
        else
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), ini));
#endif
        // Describes the entry before any load or save. A second object is made afterwards, because
        // QFileInfo may keep what it has once read.
        const QFileInfo before(ini);

        // All the readers are tried on the same entry. One that opened the pipe or read the device
        // to its end would never return, so reaching the next line is part of the test.
        QVERIFY(LoadFormSettings(ini).firstStart());
        QCOMPARE(LoadLinkSettings(ini).turnaroundMs, LinkSettings().turnaroundMs);
        QVERIFY(!LoadLinkSettings(ini).fast);
        const QUrl fallback(QStringLiteral("https://example.org"));
        QCOMPARE(MakerWebAddress(fallback, ini), fallback);
        SensorDefaults defaults;
        ApplySensorOverrides(defaults, ini);
        QCOMPARE(defaults.factoryPassword, SensorDefaults().factoryPassword);
        // Both saves are called as usual and report nothing here. Whether they left the entry
        // alone shows only in the checks below.
        SaveFormSettings(QRect(0, 0, 800, 600), QStringLiteral("EN"), ini);
        SaveLinkFast(true, ini);

        const QFileInfo after(ini);
        QCOMPARE(after.isSymLink(), before.isSymLink());
        // A save that wrote a new file and put it in place of the pipe, link or folder would leave
        // a regular file here.
        QCOMPARE(after.isFile(), false);
        QCOMPARE(after.isDir(), kind == u"folder");
        QVERIFY(!QFile::exists(ini + QStringLiteral(".lock")));
    }

    void makerWebAddress() {
        const QUrl fallback(QStringLiteral("https://example.org"));
        // No file exists yet at this point, so the fallback must come back unchanged.
        QCOMPARE(MakerWebAddress(fallback, QString::fromLatin1(kFormIniName)), fallback);
        writeIni("[Maker]\nWebAddress=https://maker.example/ru\n");
        QCOMPARE(MakerWebAddress(fallback, QString::fromLatin1(kFormIniName)),
                 QUrl(QStringLiteral("https://maker.example/ru")));
        // Replaces the whole file. The text is not a usable address, and the fallback is returned
        // instead of an invalid or empty one.
        writeIni("[Maker]\nWebAddress=no address\n");
        QCOMPARE(MakerWebAddress(fallback, QString::fromLatin1(kFormIniName)), fallback);
    }

    void commandLine_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QStringList>("ports");
        QTest::addColumn<bool>("service");
        QTest::newRow("nothing") << QStringList() << int(CommandLine::Run) << QStringList() << false;
        // Both ways of writing the option are accepted, as two arguments or joined by "=", and the
        // ports keep the order in which they were given.
        QTest::newRow("ports and service")
            << QStringList{"--port", "/tmp/a", "--service", "--port=/dev/pts/7"} << int(CommandLine::Run)
            << QStringList{"/tmp/a", "/dev/pts/7"} << true;
        QTest::newRow("version") << QStringList{"--version"} << int(CommandLine::ShowVersion) << QStringList()
                                 << false;
        QTest::newRow("help") << QStringList{"--help"} << int(CommandLine::ShowHelp) << QStringList()
                              << false;
        // Fast mode is a setting in the ini file and not an option. An unknown option is an error
        // and is not passed over.
        QTest::newRow("unknown option")
            << QStringList{"--fast"} << int(CommandLine::Error) << QStringList() << false;
        QTest::newRow("port without name")
            << QStringList{"--port"} << int(CommandLine::Error) << QStringList() << false;
        QTest::newRow("stray argument")
            << QStringList{"COM1"} << int(CommandLine::Error) << QStringList() << false;
    }

    void commandLine() {
        QFETCH(QStringList, args);
        QFETCH(int, outcome);
        QFETCH(QStringList, ports);
        QFETCH(bool, service);
        // The first element stands for the program's name, as in argv, and is not taken for an
        // argument. Without it the first real argument of a row would be lost.
        const CommandLine parsed = ParseCommandLine(QStringList{"orsa-configurator"} + args);
        QCOMPARE(int(parsed.outcome), outcome);
        QCOMPARE(parsed.options.ports, ports);
        QCOMPARE(parsed.options.service, service);
        // The first port given is the one selected. value(0) returns an empty string for an empty
        // list, so the rows without ports are covered by the same line.
        QCOMPARE(parsed.options.preselectedPort(), ports.value(0));
        if (outcome == CommandLine::ShowVersion)
            QVERIFY(parsed.text.endsWith(QStringLiteral("2.1.0 (2019-03-05)")));
        if (outcome == CommandLine::ShowHelp)
            QVERIFY(parsed.text.contains(QStringLiteral("--service")));
    }

    void pageTable_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("restores");
        QTest::addColumn<bool>("scrolls");
        // The row names are more than labels: pageTable compares each with PageName, so renaming a
        // row makes it fail.
        QTest::newRow("General") << int(PageGeneral)
                                 << QStringLiteral("Информация и основные настройки датчика") << true << true;
        QTest::newRow("Calibro") << int(PageCalibro)
                                 << QStringLiteral("Калибровка датчика по полному/пустому баку") << true
                                 << true;
        QTest::newRow("Tarir") << int(PageTarir) << QStringLiteral("Тарирование") << true << true;
        QTest::newRow("Log") << int(PageLog) << QStringLiteral("Журнал изменений параметров датчика") << true
                             << true;
        QTest::newRow("Service") << int(PageService) << QStringLiteral("Служебные функции") << true << true;
        QTest::newRow("Config") << int(PageConfig) << QStringLiteral("Технологические операции") << true
                                << false;
        // The only page that neither restores its status text nor scrolls. "Config" above restores
        // it but does not scroll.
        QTest::newRow("TarirLog") << int(PageTarirLog)
                                  << QStringLiteral("Логирование тарировки двух ДУТ в файл") << false
                                  << false;
    }

    void pageTable() {
        QFETCH(int, page);
        QFETCH(QString, status);
        QFETCH(bool, restores);
        QFETCH(bool, scrolls);
        const auto id = static_cast<PageId>(page);
        QCOMPARE(PageStatusText(id), status);
        QCOMPARE(PageRestoresStatus(id), restores);
        QCOMPARE(PageScrolls(id), scrolls);
        // The action number of a page is its page number plus one, which leaves 0 free to mean
        // that no action is waiting.
        QCOMPARE(PageAction(id), page + 1);
        // PageCount is no page, so the comparison below fails if PageOfAction returns true without
        // setting the result.
        PageId back = PageCount;
        QVERIFY(PageOfAction(page + 1, &back));
        QCOMPARE(int(back), page);
        QCOMPARE(PageName(id), QString::fromLatin1(QTest::currentDataTag()));
    }

    void onlyPageActionsHavePages() {
        PageId page = PageGeneral;
        // With the offset of one, action 0 would be page -1 and action 8 would be page 7, just
        // outside the seven pages on either side. 25 lies well beyond them.
        QVERIFY(!PageOfAction(0, &page));
        QVERIFY(!PageOfAction(8, &page));
        QVERIFY(!PageOfAction(25, &page));
    }
};

// No window is created here, so an application object without a GUI is enough and the test runs
// without a display.
QTEST_GUILESS_MAIN(TestConfig)
#include "tst_config.moc"
