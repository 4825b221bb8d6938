/*
 * Writes small .po files to a temporary directory, reads them with readPoCatalog() and puts them
 * to use through PoTranslator. A read gives either a list of messages with context, source and
 * translation, or a refusal with problems and no messages. The translator answers form texts
 * through translate() and copies catalogue entries into the program's texts with applyCatalogue().
 * Those texts are shared by the whole process, so cleanup() resets them after each test. Most of
 * the cases vary one flaw in an otherwise good file and check that it is refused, or that just the
 * flawed entry is left out.
 */
#include "PoFiles.h"

#include "catalog/uresstr.h"
#include "lang/PoCatalog.h"
#include "lang/PoTranslator.h"

#include <QTemporaryDir>
#include <QTest>

using namespace orsa;
using namespace orsa::testing;

namespace {

// Catalogue files and the const char * keys of translate() both hold UTF-8, so the tests pass
// Russian text through here for either use.
QByteArray utf8(const QString &text) {
    return text.toUtf8();
}

// A well-formed catalogue with one entry of every kind the reader must keep or leave out.
QByteArray sampleCatalogue() {
    // The fuzzy line marks the entry right after it, the one translated "Close". In
    // "TFAbout|tooltip" the part after the bar is the comment that translate() receives as
    // disambiguation. The entry with an empty first msgid line is one text split over several
    // strings. Tests depend on the order too: refusesBrokenFiles_data() cuts this content at the
    // first places where certain words occur.
    return poHeader() + poEntry("TFAbout", utf8(QStringLiteral("О программе")), "About") +
           poEntry("msg_appver", utf8(QStringLiteral("Версия ")), "Version ") + "#, fuzzy\n" +
           poEntry("TFAbout", utf8(QStringLiteral("Закрыть окно")), "Close") +
           poEntry("TFAbout", "Web:", "") + "msgid \"no context\"\nmsgstr \"without context\"\n\n" +
           "msgctxt \"TFAbout|tooltip\"\nmsgid \"" + utf8(QStringLiteral("Сайт")) +
           "\"\nmsgstr \"Website\"\n\n" + "msgctxt \"TFAbout\"\nmsgid \"\"\n\"" +
           utf8(QStringLiteral("Две ")) + "\"\n\"" + utf8(QStringLiteral("строки")) +
           "\"\nmsgstr \"\"\n\"Two \"\n\"lines \\\"quoted\\\"\"\n\n" +
           "msgid \"one file\"\nmsgid_plural \"%d files\"\nmsgstr[0] \"x\"\nmsgstr[1] \"y\"\n\n" +
           "#~ msgctxt \"TFAbout\"\n#~ msgid \"old\"\n#~ msgstr \"gone\"\n";
}

// Searches by translation because one context holds several messages. The marker "<absent>" keeps
// a message that was not found apart from one with an empty source.
QString sourceOf(const PoCatalog &catalog, const QString &context, const QString &translation) {
    for (const PoMessage &message : catalog.messages)
        if (message.context == context && message.translation == translation)
            return message.source;
    return QStringLiteral("<absent>");
}

} // namespace

class TestPoCatalog : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Stops the program when the file can't be written, since QVERIFY returns without a value and
    // so can't be used in a function returning QString. The directory lives as long as the test
    // object, and data rows reuse names such as broken.po.
    QString write(const QString &name, const QByteArray &content) {
        const QString path = m_dir.filePath(name);
        if (!writeFile(path, content))
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

private slots:
    // applyCatalogue() changes texts that outlive the translator, so without this reset one test's
    // "Version " would still show in the next.
    void cleanup() { resetToDefaults(); }

    void keepsOnlyTranslatedCurrentEntries() {
        const PoCatalog catalog = readPoCatalog(write(QStringLiteral("sample.po"), sampleCatalogue()));
        QVERIFY2(catalog.ok, qPrintable(catalog.problems.join(u'\n')));
        QCOMPARE(catalog.language, QStringLiteral("en"));
        // Kept: two with a form context, one catalogue entry, one without context, one with a comment
        // context. Left out: header, fuzzy, untranslated, plural, obsolete.
        QCOMPARE(catalog.messages.size(), 5);
        QCOMPARE(sourceOf(catalog, QStringLiteral("TFAbout"), QStringLiteral("About")),
                 QStringLiteral("О программе"));
        QCOMPARE(sourceOf(catalog, QStringLiteral("msg_appver"), QStringLiteral("Version ")),
                 QStringLiteral("Версия "));
        // A message without msgctxt has an empty context, which compares equal to a null QString.
        QCOMPARE(sourceOf(catalog, QString(), QStringLiteral("without context")),
                 QStringLiteral("no context"));
        // The strings are joined without a separator and the escapes resolved: "Two " and "lines
        // \"quoted\"" become one translation, as "Две " and "строки" become one source.
        QCOMPARE(sourceOf(catalog, QStringLiteral("TFAbout"), QStringLiteral("Two lines \"quoted\"")),
                 QStringLiteral("Две строки"));
        // This is the fuzzy entry, looked up by its translation to show that it did not get in.
        QCOMPARE(sourceOf(catalog, QStringLiteral("TFAbout"), QStringLiteral("Close")),
                 QStringLiteral("<absent>"));
    }

    void refusesBrokenFiles_data() {
        QTest::addColumn<QByteArray>("content");
        const QByteArray good = sampleCatalogue();
        // "О программе" in Windows-1251, as bytes: Qt without ICU (the Windows build) has no encoder
        // for it, and an empty text would make a well-formed catalogue.
        const QByteArray cyrillic8bit("\xce \xef\xf0\xee\xe3\xf0\xe0\xec\xec\xe5");
        QTest::newRow("garbage") << QByteArrayLiteral(
            "\x7f\x45\x4c\x46\x02\x01\x01\x00 not a catalogue \"\"\"");
        // The first "About" is the end of "TFAbout" in the first entry's context, so three more
        // characters leave the file ending in "TFAbo with its quote open.
        QTest::newRow("truncated in a string") << good.left(good.indexOf("About") + 3);
        // The cut falls just before msgstr, which leaves the first entry with a context and a
        // source but no translation.
        QTest::newRow("truncated after a keyword") << good.left(good.indexOf("msgstr \"About"));
        // 0xCE must be followed by a continuation byte in UTF-8, and here a space follows, so the
        // bytes contradict the declared charset.
        QTest::newRow("8-bit text declared UTF-8") << poHeader() + poEntry("TFAbout", cyrillic8bit, "About");
        // These bytes do agree with the header, so it is the charset itself that is refused.
        QTest::newRow("8-bit charset declared")
            << poHeader("CP1251") + poEntry("TFAbout", cyrillic8bit, "About");
        const QString text = QString::fromUtf8(good);
        // size() counts 16-bit units, hence twice as many bytes. The first two bytes are the
        // UTF-16 byte order mark.
        QTest::newRow("UTF-16") << QByteArrayLiteral("\xff\xfe") +
                                       QByteArray(reinterpret_cast<const char *>(text.utf16()),
                                                  text.size() * 2);
        QTest::newRow("no header") << poEntry("TFAbout", "a", "b");
        // Context and source together identify an entry. The two share both and differ only in
        // translation, which leaves no way to tell which one counts.
        QTest::newRow("duplicate entry")
            << poHeader() + poEntry("TFAbout", "a", "b") + poEntry("TFAbout", "a", "c");
        QTest::newRow("unterminated quote") << poHeader() + "msgctxt \"TFAbout\nmsgid \"a\"\nmsgstr \"b\"\n";
        // A null array still makes a file here, an empty one, because this test writes its content
        // in every row.
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("NUL bytes") << QByteArray(4096, '\0');
    }
    void refusesBrokenFiles() {
        QFETCH(QByteArray, content);
        const PoCatalog catalog = readPoCatalog(write(QStringLiteral("broken.po"), content));
        QVERIFY(!catalog.ok);
        // A refusal is complete: messages read before the flaw are not handed out, so a caller
        // can't apply half a catalogue.
        QVERIFY(catalog.messages.isEmpty());
        QVERIFY(!catalog.problems.isEmpty());
        // The refusal tells why as every file result does, the reader's problems one a line.
        QCOMPARE(catalog.error, catalog.problems.join(u'\n'));
    }

    void reportsFewProblemsOfAHugeBrokenFile() {
        // The 100000 bytes hold 50000 stray words. The list of problems has to stay short however
        // many errors the parser meets.
        const PoCatalog catalog =
            readPoCatalog(write(QStringLiteral("huge.po"), QByteArray("x ").repeated(50000)));
        QVERIFY(!catalog.ok);
        QVERIFY(catalog.problems.size() <= 21);
    }

    void refusesWhatIsNoFile_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing") << QStringLiteral("missing.po");
        QTest::newRow("directory") << QStringLiteral("folder.po");
    }
    void refusesWhatIsNoFile() {
        QFETCH(QString, name);
        // The directory survives from row to row, so the second mkdir() fails harmlessly and its
        // result is ignored.
        QDir(m_dir.path()).mkdir(QStringLiteral("folder.po"));
        const PoCatalog catalog = readPoCatalog(m_dir.filePath(name));
        QVERIFY(!catalog.ok);
        QVERIFY(!catalog.problems.isEmpty());
        QVERIFY(catalog.error.endsWith(QLatin1String(": error: no readable file")));
    }

    void translatesFormTexts_data() {
        QTest::addColumn<QByteArray>("context");
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QByteArray>("disambiguation");
        QTest::addColumn<QString>("expected");
        const QByteArray about = utf8(QStringLiteral("О программе"));
        const QByteArray site = utf8(QStringLiteral("Сайт"));
        QTest::newRow("form text") << QByteArray("TFAbout") << about << QByteArray() << "About";
        // The same source text under another form's context finds nothing, since the context is
        // part of the key.
        QTest::newRow("other form") << QByteArray("TFLogs") << about << QByteArray() << "";
        QTest::newRow("unknown text") << QByteArray("TFAbout") << QByteArray("x") << QByteArray() << "";
        // The context "TFAbout" and the comment "tooltip" together find the entry stored under
        // "TFAbout|tooltip". Without the comment the next row gets nothing.
        QTest::newRow("comment context")
            << QByteArray("TFAbout") << site << QByteArray("tooltip") << "Website";
        QTest::newRow("comment not given") << QByteArray("TFAbout") << site << QByteArray() << "";
        // An unknown comment does not block the lookup: the entry under the plain context answers
        // instead.
        QTest::newRow("comment falls back") << QByteArray("TFAbout") << about << QByteArray("x") << "About";
        QTest::newRow("fuzzy not used")
            << QByteArray("TFAbout") << utf8(QStringLiteral("Закрыть окно")) << QByteArray() << "";
        // Entries named msg_ reach the program through applyCatalogue(), so translate() must not
        // answer for them.
        QTest::newRow("catalogue entry is no form text")
            << QByteArray("msg_appver") << utf8(QStringLiteral("Версия ")) << QByteArray() << "";
    }
    void translatesFormTexts() {
        QFETCH(QByteArray, context);
        QFETCH(QByteArray, source);
        QFETCH(QByteArray, disambiguation);
        QFETCH(QString, expected);
        PoTranslator translator;
        QVERIFY(translator.loadPo(write(QStringLiteral("sample.po"), sampleCatalogue())));
        // An empty array in a row stands for no comment, which QTranslator expects as a null
        // pointer. An empty expected text matches the null string that means "not translated", on
        // which Qt falls back to the source.
        QCOMPARE(translator.translate(context.constData(), source.constData(),
                                      disambiguation.isEmpty() ? nullptr : disambiguation.constData()),
                 expected);
    }

    void appliesCatalogueEntries() {
        // The source "x" shows that catalogue entries are matched by context alone. In the last
        // entry the entry name stands as the source of a form text, which must not count.
        const QByteArray content = poHeader() + poEntry("msg_appver", "x", "Version ") +
                                   poEntry("msg_mfsc_hz", "x", " Hz") +
                                   poEntry("msg_no_such_entry", "x", "ignored") +
                                   poEntry("TFAbout", "msg_devsel_search", "not a catalogue entry");
        PoTranslator translator;
        QVERIFY(translator.loadPo(write(QStringLiteral("catalogue.po"), content)));
        // Three of the four messages have a msg_ context. Only two get applied, because
        // msg_no_such_entry names nothing in the program and is passed over.
        QCOMPARE(translator.catalogueTexts().size(), 3);
        QCOMPARE(translator.applyCatalogue(), 2);
        QCOMPARE(msg(msg_appver), QStringLiteral("Version "));
        QCOMPARE(msg(msg_mfsc_hz), QStringLiteral(" Hz"));
        QCOMPARE(msg(msg_devsel_search), msgDefault(msg_devsel_search));
    }

    // A translation whose value markers differ from its source's would garble every text made from
    // it: the entry is left out, so the source text shows, and the problems say so once.
    void placeholdersMustMatchTheSource_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("translation");
        QTest::addColumn<bool>("kept");
        QTest::newRow("same marker") << QStringLiteral("Строка %1") << QStringLiteral("Row %1") << true;
        // Only which markers occur is compared, not their order, as word order differs between
        // languages.
        QTest::newRow("markers reordered")
            << QStringLiteral("%1 из %2") << QStringLiteral("%2 of %1") << true;
        QTest::newRow("localised marker") << QStringLiteral("%L1 л") << QStringLiteral("%L1 l") << true;
        // In "100% done" the sign is followed by a space and a d, which printf could read as a
        // conversion. The check must not take it for a marker, or ordinary percentages would be
        // lost.
        QTest::newRow("a percent sign is no marker")
            << QStringLiteral("Готово на 100%") << QStringLiteral("100% done") << true;
        QTest::newRow("stray markers")
            << QStringLiteral("Строка %1") << QStringLiteral("Row %1%2%s") << false;
        QTest::newRow("marker lost") << QStringLiteral("Строка %1") << QStringLiteral("Row") << false;
        QTest::newRow("marker where the source has none")
            << QStringLiteral("Готово") << QStringLiteral("Done %1") << false;
        // Both texts have one marker, but %2 would never receive the value meant for %1, so
        // counting markers is not enough.
        QTest::newRow("another number") << QStringLiteral("Блок %1") << QStringLiteral("Block %2") << false;
        QTest::newRow("printf marker added") << QStringLiteral("Файл") << QStringLiteral("File %s") << false;
    }
    void placeholdersMustMatchTheSource() {
        QFETCH(QString, source);
        QFETCH(QString, translation);
        QFETCH(bool, kept);
        // The second entry is sound in each row and shows that a bad neighbour costs only itself,
        // not the whole file.
        const QByteArray content = poHeader() + poEntry("TFAbout", utf8(source), utf8(translation)) +
                                   poEntry("TFAbout", utf8(QStringLiteral("О программе")), "About");
        PoTranslator translator;
        QVERIFY(translator.loadPo(write(QStringLiteral("markers.po"), content)));
        const QByteArray sourceBytes = utf8(source);
        // A dropped entry gives an empty answer, which makes Qt show the source text.
        QCOMPARE(translator.translate("TFAbout", sourceBytes.constData()), kept ? translation : QString());
        QCOMPARE(translator.translate("TFAbout", utf8(QStringLiteral("О программе")).constData()),
                 QStringLiteral("About"));
        const QStringList told = translator.problems().filter(QStringLiteral("placeholders"));
        QCOMPARE(told.size(), kept ? 0 : 1);
    }

    void catalogueEntryWithStrayMarkersKeepsItsSourceText() {
        const QByteArray content = poHeader() + poEntry("msg_appver", "x", "Version %1%2%s") +
                                   poEntry("msg_mfsc_hz", "x", " Hz%1") +
                                   poEntry("msg_devsel_search", "x", "Search");
        PoTranslator translator;
        QVERIFY(translator.loadPo(write(QStringLiteral("catalogue.po"), content)));
        // Of the three entries, two have markers that their source "x" lacks, so only
        // msg_devsel_search is applied and the others keep their defaults.
        QCOMPARE(translator.applyCatalogue(), 1);
        QCOMPARE(msg(msg_appver), msgDefault(msg_appver));
        QCOMPARE(msg(msg_mfsc_hz), msgDefault(msg_mfsc_hz));
        QCOMPARE(msg(msg_devsel_search), QStringLiteral("Search"));
        const QStringList told = translator.problems().filter(QStringLiteral("placeholders"));
        // Both dropped entries are named in a single problem, so the list doesn't grow with the
        // number of bad entries.
        QCOMPARE(told.size(), 1);
        QVERIFY2(told[0].contains(QStringLiteral("msg_appver")) &&
                     told[0].contains(QStringLiteral("msg_mfsc_hz")),
                 qPrintable(told[0]));
    }

    void failedLoadKeepsWhatWasRead() {
        PoTranslator translator;
        const QString good = write(QStringLiteral("sample.po"), sampleCatalogue());
        QVERIFY(translator.loadPo(good));
        QVERIFY(!translator.loadPo(write(QStringLiteral("bad.po"), "msgid \"unterminated")));
        // After the failed load the translator is mixed on purpose: problems() speaks of the
        // refused file, while the path, the form texts and the catalogue texts are still those of
        // the good one.
        QVERIFY(!translator.problems().isEmpty());
        QCOMPARE(translator.cataloguePath(), good);
        QCOMPARE(translator.translate("TFAbout", utf8(QStringLiteral("О программе")).constData()),
                 QStringLiteral("About"));
        QCOMPARE(translator.catalogueTexts().value(QStringLiteral("msg_appver")), QStringLiteral("Version "));
    }

    void readingAgainAfterAnErrorStillWorks() {
        // libgettextpo keeps its error handler in globals; a refused file must leave it usable.
        for (int i = 0; i < 3; ++i) {
            // Good and bad files alternate, so from the second round on a refusal also follows a
            // successful read.
            QVERIFY(!readPoCatalog(write(QStringLiteral("bad.po"), "msgstr msgid \"\n\"")).ok);
            QVERIFY(readPoCatalog(write(QStringLiteral("sample.po"), sampleCatalogue())).ok);
        }
    }
};

// Reading files and translating need no GUI, so a QCoreApplication is enough. The include below
// brings in the moc code for the Q_OBJECT class defined in this file.
QTEST_GUILESS_MAIN(TestPoCatalog)
#include "tst_pocatalog.moc"
