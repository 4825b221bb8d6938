/*
 * Checks what the parser makes of a command line and which captions the main window reports in
 * each language. Both checks are table-driven and do not depend on each other: the parser needs
 * nothing but a list of arguments, the report needs a real window. For the report, a settings file
 * is written to a fresh current directory, a link, a sensor object and a window are built in that
 * order, and the lines of the report are searched. The language and the current directory belong
 * to the whole process, so a row that passes resets both at its end.
 */
#include "lang/LanguageSwitch.h"
#include "mainwindow/AppWindows.h"
#include "mainwindow/CaptionReport.h"
#include "mainwindow/UMain.h"
#include "mainwindow/logic/AppOptions.h"
#include "protocol/SensorLink.h"
#include "protocol/TDUT.h"
#include "serial/SerialLink.h"
#include "settings/FormSettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace orsa;

class TestCaptions : public QObject {
    Q_OBJECT

private slots:
    void commandLine_data();
    void commandLine();
    void report_data();
    void report();
};

void TestCaptions::commandLine_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<bool>("printCaptions");
    QTest::addColumn<QString>("text");

    QTest::newRow("print captions") << QStringList{QStringLiteral("--print-captions")}
                                    << int(CommandLine::Run) << true << QString();
    QTest::newRow("plain start") << QStringList{} << int(CommandLine::Run) << false << QString();
    QTest::newRow("version") << QStringList{QStringLiteral("--version")} << int(CommandLine::ShowVersion)
                             << false << QStringLiteral("orsa-configurator 2.1.0 (2019-03-05)");
}

void TestCaptions::commandLine() {
    QFETCH(QStringList, arguments);
    QFETCH(int, outcome);
    QFETCH(bool, printCaptions);
    QFETCH(QString, text);

    // The program's own name goes first, as in QCoreApplication::arguments(); the rows list just
    // what follows it.
    const CommandLine parsed = ParseCommandLine(QStringList{QStringLiteral("orsa-configurator")} + arguments);
    QCOMPARE(int(parsed.outcome), outcome);
    QCOMPARE(parsed.options.printCaptions, printCaptions);
    // An empty text in a row means that the text is not compared, not that it must be empty.
    if (!text.isEmpty())
        QCOMPARE(parsed.text, text);
}

void TestCaptions::report_data() {
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("English") << QStringLiteral("EN")
                             << QStringList{QStringLiteral("language switch: RU"),
                                            QStringLiteral("menu MBtnGeneral: General"),
                                            QStringLiteral("menu MBtnService: Service")};
    QTest::newRow("Russian") << QStringLiteral("RU")
                             << QStringList{QStringLiteral("language switch: EN"),
                                            QStringLiteral("menu MBtnGeneral: Общие"),
                                            QStringLiteral("menu MBtnService: Сервис")};
}

// The report of a window started as the program starts it, with "Lang" in Form.ini: the captions of
// that language, the menu buttons of service mode left out, and the English catalogue named as the
// source of English texts.
void TestCaptions::report() {
    QFETCH(QString, lang);
    QFETCH(QStringList, expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The directory changes before the settings file is opened, so that the file lands in the
    // temporary directory.
    QVERIFY(QDir::setCurrent(dir.path()));
    QFile ini(QString::fromLatin1(kFormIniName));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write(QStringLiteral("[MainForm]\nSettings=2\nLang=%1\n").arg(lang).toLatin1());
    ini.close();

    SensorLink link(std::make_unique<SerialLink>());
    TDUT dut(link);
    {
        // The inner block destroys the window before the language is switched back and before the
        // sensor object and the link it was built on go away.
        const std::unique_ptr<TFMain> window = CreateAppWindows(dut, AppOptions{}, ini.fileName());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        const QStringList lines = CaptionReport(*window).split(QLatin1Char('\n'));
        for (const QString &line : expected)
            QVERIFY2(lines.contains(line), qPrintable(lines.join(QLatin1Char('|'))));
        QVERIFY(!lines.join(QLatin1Char('\n')).contains(QLatin1String("MBtnConfig")));
        // The catalogue line must be the last one, with no line break after it, or last() would
        // give an empty string.
        const QString catalogue = lines.last();
        if (lang == QLatin1String("EN"))
            QCOMPARE(catalogue, QStringLiteral("catalogue: ") + findCatalogue(QStringLiteral("en")));
        else
            QVERIFY(catalogue.startsWith(QLatin1String("catalogue: ")));
        window->hide();
    }
    // Without this the English row would leave its language to the row after it. The directory is
    // left before QTemporaryDir removes it.
    switchLanguage(QString::fromLatin1(kBuiltInLanguage));
    QDir::setCurrent(QDir::tempPath());
}

QTEST_MAIN(TestCaptions)
#include "tst_captions.moc"
