// The catalogues the program ships: complete, current and well-formed.

#include "catalog/uresstr.h"
#include "lang/PoCatalog.h"

#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTest>

using namespace orsa;

namespace {

// The build must define the macro as a string literal. The path has no slash at its end; users add
// one.
const QString kLangDir = QStringLiteral(ORSA_TEST_LANG_DIR);

// byContext is keyed by context alone. That is unique for the msg_ entries, but the texts of one
// form share a context and replace each other there, so checks of form texts must go through
// catalog.messages.
struct Shipped {
    PoCatalog catalog;
    QHash<QString, PoMessage> byContext;
};

// A failed read is not reported here; it shows in catalog.ok and catalog.problems, which
// initTestCase checks.
Shipped readShipped(const QString &code) {
    Shipped shipped;
    shipped.catalog = readPoCatalog(kLangDir + QLatin1Char('/') + code + QLatin1String(".po"));
    for (const PoMessage &message : shipped.catalog.messages)
        shipped.byContext.insert(message.context, message);
    return shipped;
}

bool hasCyrillic(const QString &text) {
    static const QRegularExpression cyrillic(QStringLiteral("\\p{Cyrillic}"));
    return cyrillic.match(text).hasMatch();
}

// One row per entry, named after it, so that a failure points at the text concerned. The id is
// stored as int and cast back to MsgId by the tests.
void addEntryRows() {
    QTest::addColumn<int>("id");
    for (const MsgEntry &entry : msgEntries())
        QTest::newRow(entry.name.data()) << int(entry.id);
}

} // namespace

class TestCatalogues : public QObject {
    Q_OBJECT

    Shipped m_en;
    Shipped m_ru;

private slots:
    // Qt Test runs this once before the other tests and skips them if it fails, so they can rely
    // on both catalogues being readable. The language comes from the file's header, which catches
    // a catalogue saved under the wrong name.
    void initTestCase() {
        m_en = readShipped(QStringLiteral("en"));
        m_ru = readShipped(QStringLiteral("ru"));
        QVERIFY2(m_en.catalog.ok, qPrintable(m_en.catalog.problems.join(u'\n')));
        QVERIFY2(m_ru.catalog.ok, qPrintable(m_ru.catalog.problems.join(u'\n')));
        QCOMPARE(m_en.catalog.language, QStringLiteral("en"));
        QCOMPARE(m_ru.catalog.language, QStringLiteral("ru"));
    }

    void englishTranslatesEveryEntry_data() { addEntryRows(); }
    void englishTranslatesEveryEntry() {
        QFETCH(int, id);
        const MsgId msgId = MsgId(id);
        // Fuzzy and untranslated entries are not read, so a missing row means no usable translation.
        QVERIFY(m_en.byContext.contains(msgName(msgId)));
        const PoMessage entry = m_en.byContext.value(msgName(msgId));
        // The source in the catalogue must equal the built-in text. If someone changes the default
        // in the program, this fails until the catalogue follows, so a translation of an outdated
        // text cannot go unnoticed.
        QCOMPARE(entry.source, msgDefault(msgId));
        // A translation made of blanks alone counts as missing.
        QVERIFY(!entry.translation.trimmed().isEmpty());
        QVERIFY2(!hasCyrillic(entry.translation), qPrintable(entry.translation));
    }

    // Texts joined with numbers and other texts keep the blanks that separate them.
    void englishKeepsBlanksAtTheEnds_data() { addEntryRows(); }
    // Each comparison works both ways: a blank that the default has must be kept, and one that it
    // lacks must not be added. A default ending in ": " therefore needs a translation ending in ":
    // ".
    void englishKeepsBlanksAtTheEnds() {
        QFETCH(int, id);
        const QString russian = msgDefault(MsgId(id));
        const QString english = m_en.byContext.value(msgName(MsgId(id))).translation;
        QCOMPARE(english.startsWith(u' '), russian.startsWith(u' '));
        QCOMPARE(english.endsWith(u' '), russian.endsWith(u' '));
        QCOMPARE(english.endsWith(QLatin1String(": ")), russian.endsWith(QLatin1String(": ")));
    }

    // Entries with a bar are file filters. Only the title before it may be translated: "Файлы
    // прошивок|*.bin" may become "Firmware files|*.bin", but everything from the bar onwards must
    // stay the same, or the dialog would look for other files.
    void fileFiltersKeepTheirForm() {
        for (const MsgEntry &entry : msgEntries()) {
            const int bar = entry.defaultText.indexOf(u'|');
            if (bar < 0)
                continue;
            const QString english = m_en.byContext.value(entry.name).translation;
            QCOMPARE(english.count(u'|'), 1);
            // A position above 0 means that the title is not empty.
            QVERIFY(english.indexOf(u'|') > 0);
            QCOMPARE(english.mid(english.indexOf(u'|')), entry.defaultText.mid(bar));
        }
    }

    void russianMapsEveryEntryToItsDefault_data() { addEntryRows(); }
    // The Russian catalogue must reproduce the built-in texts exactly, since they are Russian
    // already; otherwise the program would read differently with and without ru.po.
    void russianMapsEveryEntryToItsDefault() {
        QFETCH(int, id);
        const MsgId msgId = MsgId(id);
        QVERIFY(m_ru.byContext.contains(msgName(msgId)));
        const PoMessage entry = m_ru.byContext.value(msgName(msgId));
        QCOMPARE(entry.source, msgDefault(msgId));
        QCOMPARE(entry.translation, msgDefault(msgId));
    }

    // The opposite direction to the per-entry tests: those start from the program's entries, this
    // one starts from the catalogues and finds names the program no longer knows or that are
    // misspelt.
    void noEntryNamesAnUnknownIdentifier() {
        for (const Shipped *shipped : {&m_en, &m_ru})
            for (const PoMessage &message : shipped->catalog.messages)
                if (message.context.startsWith(QLatin1String("msg_")))
                    QVERIFY2(msgIdByName(message.context).has_value(), qPrintable(message.context));
    }

    // Form texts: ru.po maps each to itself; en.po translates each one (a fuzzy or empty entry fails).
    void formTextsAreTranslated() {
        // Pairs of context and source identify a form text; the same source may appear in several
        // forms.
        QSet<QPair<QString, QString>> english;
        for (const PoMessage &message : m_en.catalog.messages) {
            QVERIFY2(!hasCyrillic(message.translation), qPrintable(message.translation));
            english.insert({message.context, message.source});
        }
        int formTexts = 0;
        for (const PoMessage &message : m_ru.catalog.messages) {
            if (message.context.startsWith(QLatin1String("msg_")))
                continue;
            ++formTexts;
            QCOMPARE(message.translation, message.source);
            QVERIFY2(english.contains({message.context, message.source}),
                     qPrintable(message.context + QLatin1String(": ") + message.source));
        }
        // Without this, a catalogue holding no form texts at all would pass the loop unnoticed.
        QVERIFY(formTexts > 0);
        // Every Russian form text was found in the English catalogue above, so equal totals reveal
        // entries that only the English one has.
        QCOMPARE(m_en.catalog.messages.size(), m_ru.catalog.messages.size());
    }

    void passesMsgfmtCheck_data() {
        QTest::addColumn<QString>("code");
        QTest::newRow("en") << QStringLiteral("en");
        QTest::newRow("ru") << QStringLiteral("ru");
    }
    void passesMsgfmtCheck() {
        QFETCH(QString, code);
        const QString msgfmt = QStandardPaths::findExecutable(QStringLiteral("msgfmt"));
        if (msgfmt.isEmpty())
            QSKIP("msgfmt is not installed (Debian package gettext)");
        QProcess process;
        // The compiled result is thrown away; only the exit code and the messages matter. msgfmt
        // prints its statistics to standard error, which is why that channel is read below.
        process.start(msgfmt, {QStringLiteral("--check"), QStringLiteral("--statistics"),
                               QStringLiteral("-o"), QStringLiteral("/dev/null"),
                               kLangDir + QLatin1Char('/') + code + QLatin1String(".po")});
        QVERIFY(process.waitForFinished(60000));
        const QString output = QString::fromLocal8Bit(process.readAllStandardError());
        // The exit code means something only if the process ended normally, so both are checked.
        QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0, qPrintable(output));
        // --statistics names fuzzy and untranslated entries; a shipped catalogue has none.
        QVERIFY2(!output.contains(QLatin1String("fuzzy")) && !output.contains(QLatin1String("untranslated")),
                 qPrintable(output));
        // Warnings need not change the exit code, so they are looked for in the text.
        QVERIFY2(!output.contains(QLatin1String("warning")), qPrintable(output));
    }
};

QTEST_GUILESS_MAIN(TestCatalogues)
#include "tst_catalogues.moc"
