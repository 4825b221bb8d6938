// The bash completion shipped for orsa-cli, run by bash as the shell runs it on <Tab>: a table of
// command lines and what each offers, and every option and command of `orsa-cli --help` offered, so
// that the completion cannot fall behind the program.

#include "SimProcess.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

// bash-completion's helpers, reduced to what the completion uses, so that the test does not depend
// on the package being installed: the words from COMP_WORDS, and a file completion that shows as
// "<FILE>" among the offers.
const char *const kDriver = R"(
_init_completion() {
    words=("${COMP_WORDS[@]}"); cword=$COMP_CWORD
    cur=${COMP_WORDS[COMP_CWORD]}; prev=${COMP_WORDS[COMP_CWORD-1]}
}
_filedir() { COMPREPLY+=("<FILE>"); }
compopt() { :; }
source "$ORSA_COMPLETION" || exit 3
spec=$(complete -p orsa-cli) || exit 4
function=${spec#*-F }; function=${function%% *}
COMP_WORDS=(orsa-cli "$@"); COMP_CWORD=$#
"$function" orsa-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
printf '%s\n' "${COMPREPLY[@]}" | sort -u
)";

// What the completion offers after the words; the last word is the one being completed.
QStringList offers(const QStringList &words) {
    QProcess bash;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ORSA_COMPLETION"), QStringLiteral(ORSA_COMPLETION_FILE));
    bash.setProcessEnvironment(environment);
    bash.start(QStringLiteral("bash"),
               QStringList{QStringLiteral("-c"), QString::fromLatin1(kDriver), QStringLiteral("bash")} +
                   words);
    if (!bash.waitForFinished(30000) || bash.exitCode() != 0) {
        qWarning() << "bash failed:" << bash.exitCode() << bash.readAllStandardError();
        return {QStringLiteral("<bash failed>")};
    }
    QStringList lines = QString::fromUtf8(bash.readAllStandardOutput()).split(QLatin1Char('\n'));
    lines.removeAll(QString());
    return lines;
}

QStringList sorted(QStringList list) {
    list.sort();
    list.removeDuplicates();
    return list;
}

// What --help documents.
struct HelpTable {
    QStringList options;      // global options
    QStringList valueOptions; // those of them that take a value
    QStringList commands;
    QList<QStringList> offers; // words before <Tab> ... and one of the offers expected
};

HelpTable parseHelp(const QString &help) {
    HelpTable table;
    const QStringList lines = help.split(QLatin1Char('\n'));
    const qsizetype commandsAt = lines.indexOf(QStringLiteral("Commands:"));
    static const QRegularExpression optionLine(QStringLiteral("^  (--[a-z-]+)(?: (\\S+))?\\s{2,}"));
    for (qsizetype i = 0; i < commandsAt; ++i)
        if (const QRegularExpressionMatch m = optionLine.match(lines[i]); m.hasMatch()) {
            table.options << m.captured(1);
            if (m.hasCaptured(2))
                table.valueOptions << m.captured(1);
        }
    // A synopsis line starts at the margin or two blanks in; its help text six blanks in. Each
    // alternative "COMMAND [SUBCOMMAND] ... --option ..." of a synopsis is offered word by word.
    static const QRegularExpression option(QStringLiteral("--[a-z-]+"));
    static const QRegularExpression word(QStringLiteral("^[a-z][a-z|-]*$"));
    QString command;
    QStringList context; // of the last alternative: a synopsis line that goes on continues it
    for (qsizetype i = commandsAt + 1; i < lines.size(); ++i) {
        if (lines[i].startsWith(QStringLiteral("      ")) || lines[i].trimmed().isEmpty())
            continue;
        for (const QString &alternative : lines[i].trimmed().split(QStringLiteral(" | "))) {
            const QStringList words = alternative.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (words.isEmpty())
                continue;
            if (word.match(words[0]).hasMatch()) {
                command = words[0];
                context.clear();
                if (!table.commands.contains(command))
                    table.commands << command;
                context << command;
                if (words.size() > 1 && word.match(words[1]).hasMatch()) {
                    for (const QString &sub : words[1].split(QLatin1Char('|')))
                        table.offers << QStringList{command, QString(), sub};
                    context << words[1].split(QLatin1Char('|')).first();
                }
            }
            for (auto it = option.globalMatch(alternative); it.hasNext();)
                table.offers << (context + QStringList{QStringLiteral("--"), it.next().captured()});
        }
    }
    return table;
}

} // namespace

class CompletionTest : public QObject {
    Q_OBJECT

    HelpTable m_help;

private slots:
    void initTestCase() {
        // The English help: its headings are what the table is read by. The Russian one documents
        // the same options and commands (orsa-cli's own test compares the two).
        const CliRun run = RunCli({QStringLiteral("--lang"), QStringLiteral("en"), QStringLiteral("--help")});
        QCOMPARE(run.exitCode, 0);
        m_help = parseHelp(run.out);
        QVERIFY(m_help.options.contains(QStringLiteral("--turnaround")));
        QVERIFY(m_help.commands.contains(QStringLiteral("tare")));
    }

    void commandLines_data() {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QStringList>("expected");
        const QString all = QStringLiteral("<all commands>");
        QTest::newRow("a command") << QStringList{QString()} << QStringList{all};
        QTest::newRow("an option") << QStringList{QStringLiteral("--t")} << QStringList{"--turnaround"};
        QTest::newRow("fast") << QStringList{QStringLiteral("--f")} << QStringList{"--fast"};
        QTest::newRow("version") << QStringList{QStringLiteral("--vers")} << QStringList{"--version"};
        QTest::newRow("turnaround's value is not the command")
            << QStringList{"--fast", "--turnaround", "5", QString()} << QStringList{all};
        QTest::newRow("a command after the turnaround")
            << QStringList{"--turnaround", "5", "in"} << QStringList{"info"};
        QTest::newRow("turnaround's value is typed")
            << QStringList{"--turnaround", QString()} << QStringList{};
        QTest::newRow("speed's value")
            << QStringList{"--speed", "57600", "se"} << QStringList{"search", "serial-number", "set"};
        QTest::newRow("several options")
            << QStringList{"--port", "/dev/ttyS0", "--lang", "en", "--json", "tare", "u"}
            << QStringList{"use"};
        QTest::newRow("languages") << QStringList{"--lang", QString()} << QStringList{"en", "ru"};
        QTest::newRow("search") << QStringList{"search", QString()} << QStringList{"--quick", "--range"};
        QTest::newRow("search after a range")
            << QStringList{"search", "--range", "1-5", "--q"} << QStringList{"--quick"};
        QTest::newRow("range's value is typed")
            << QStringList{"search", "--range", QString()} << QStringList{};
        QTest::newRow("tare") << QStringList{"tare", QString()}
                              << QStringList{"clear", "generate", "read", "use", "write"};
        QTest::newRow("tare generate's file")
            << QStringList{"tare", "generate", QString()} << QStringList{"<FILE>"};
        QTest::newRow("tare generate's options")
            << QStringList{"tare", "generate", "t.csv", "--"}
            << QStringList{"--dead",  "--diameter", "--height", "--length", "--offset",
                           "--probe", "--rows",     "--shape",  "--width"};
        QTest::newRow("tank shapes") << QStringList{"tare", "generate", "t.csv", "--shape", QString()}
                                     << QStringList{"horizontal", "rectangular", "vertical"};
        QTest::newRow("after a size")
            << QStringList{"tare", "generate", "t.csv", "--shape", "vertical", "--diameter", "500", "--p"}
            << QStringList{"--probe"};
        QTest::newRow("a size is typed")
            << QStringList{"tare", "generate", "t.csv", "--rows", QString()} << QStringList{};
        QTest::newRow("tare read") << QStringList{"tare", "read", QString()} << QStringList{"<FILE>"};
        QTest::newRow("log") << QStringList{"log", "--"} << QStringList{"--out"};
        QTest::newRow("set") << QStringList{"set", "speed=1"} << QStringList{"speed=115200", "speed=19200"};
        QTest::newRow("profile apply")
            << QStringList{"profile", "apply", "p.json", "--"} << QStringList{"--with-address", "--force"};
    }
    void commandLines() {
        QFETCH(QStringList, words);
        QFETCH(QStringList, expected);
        if (expected == QStringList{QStringLiteral("<all commands>")})
            expected = m_help.commands;
        QCOMPARE(offers(words), sorted(expected));
    }

    // Every global option of the help, and nothing else, is offered for "--".
    void everyOptionOfTheHelp() { QCOMPARE(offers({QStringLiteral("--")}), sorted(m_help.options)); }

    // After each option that takes a value, the value is not taken for the command.
    void valuesOfTheHelpsOptions_data() {
        QTest::addColumn<QString>("option");
        for (const QString &option : m_help.valueOptions)
            QTest::newRow(qPrintable(option)) << option;
    }
    void valuesOfTheHelpsOptions() {
        QFETCH(QString, option);
        QCOMPARE(offers({option, QStringLiteral("x"), QString()}), sorted(m_help.commands));
    }

    // Every subcommand and every command option that a synopsis of the help names.
    void everyCommandWordOfTheHelp_data() {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QString>("expected");
        for (const QStringList &offer : m_help.offers)
            QTest::newRow(qPrintable(offer.join(QLatin1Char(' '))))
                << offer.mid(0, offer.size() - 1) << offer.last();
    }
    void everyCommandWordOfTheHelp() {
        QFETCH(QStringList, words);
        QFETCH(QString, expected);
        const QStringList offered = offers(words);
        QVERIFY2(offered.contains(expected), qPrintable(offered.join(QLatin1Char(' '))));
    }
};

QTEST_GUILESS_MAIN(CompletionTest)
#include "tst_completion.moc"
