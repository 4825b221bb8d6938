/*
 * Switches the program between languages and checks the three kinds of text that follow: catalogue
 * entries read with msg(), form texts asked of QCoreApplication::translate, and Qt's own dialog
 * texts. The language is state of the whole process, so cleanup() puts the built-in Russian back
 * after each test. Real catalogues come from kLangDir, while missing, broken and partial ones are
 * made by folderWith() in a temporary directory. A switch is judged by its return value,
 * languageProblems(), currentTranslator() and the texts then shown. The last tests cover where
 * catalogues are searched for and their copies in the build tree.
 */
#include "PoFiles.h"

#include "catalog/uresstr.h"
#include "lang/LanguageSwitch.h"
#include "lang/PoCatalog.h"
#include "lang/PoTranslator.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace orsa;
using namespace orsa::testing;

namespace {

// The build passes this path as a string literal, which QStringLiteral needs at compile time. The
// tests expect en.po and ru.po directly inside it.
const QString kLangDir = QStringLiteral(ORSA_TEST_LANG_DIR);

// Copies the texts in the order of msgEntries(), so a list taken before a switch can be compared
// place by place with one taken after it.
QStringList currentTexts() {
    QStringList texts;
    for (const MsgEntry &entry : msgEntries())
        texts.append(entry.currentText);
    return texts;
}

// Uses the same order as currentTexts(); the two lists are equal only when each entry shows its
// default.
QStringList defaultTexts() {
    QStringList texts;
    for (const MsgEntry &entry : msgEntries())
        texts.append(entry.defaultText);
    return texts;
}

// What retranslateUi of the about box asks for its title.
QString aboutTitle() {
    // The Russian text is the lookup key as well as the fallback: translate() hands the key back
    // when no installed translator knows it.
    return QCoreApplication::translate("TFAbout", "О программе");
}

// A text of Qt's own print preview, translated by Qt's catalogue rather than the program's.
QString qtPreviewTitle() {
    // Here the key is English, so "Print Preview" means that no translator answered.
    return QCoreApplication::translate("QPrintPreviewDialog", "Print Preview");
}

// Works as a filter on the application object, which sees events before their receivers do.
// Installing a non-empty QTranslator sends LanguageChange to the application itself, so the
// counter needs no window.
class LanguageChangeCounter : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::LanguageChange)
            ++count;
        // False lets the event travel on to its receiver; true would swallow it and change what is
        // being tested.
        return false;
    }
};

} // namespace

class TestLanguageSwitch : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // A folder holding one file "<code>.po" with the given content, or a directory of that name.
    QString folderWith(const QString &name, const QString &code, const QByteArray &content,
                       bool asDirectory) {
        QDir dir(m_dir.path());
        dir.mkpath(name);
        const QString path = dir.filePath(name + QLatin1Char('/') + code + QLatin1String(".po"));
        // With asDirectory the content is ignored. Otherwise null content leaves the folder
        // without the file, while empty but non-null content would write an empty one. A file left
        // by an earlier call with the same name is not removed, so a test that needs a missing
        // file must use a folder name of its own.
        if (asDirectory)
            dir.mkpath(path);
        else if (!content.isNull() && !writeFile(path, content))
            qFatal("cannot write %s", qPrintable(path));
        return dir.filePath(name);
    }

private slots:
    // Qt Test runs this after each test function and each data row, failed ones included. The
    // result is dropped because a switch to Russian without ru.po returns false although it takes
    // effect.
    void cleanup() {
        // Russian without a catalogue: the built-in texts and no translator.
        switchLanguage(QStringLiteral("ru"),
                       folderWith(QStringLiteral("none"), QStringLiteral("ru"), {}, false));
    }

    void englishReplacesEveryCatalogueText() {
        QVERIFY2(switchLanguage(QStringLiteral("en"), kLangDir), qPrintable(languageProblems().join(u'\n')));
        const PoCatalog english = readPoCatalog(kLangDir + QLatin1String("/en.po"));
        QVERIFY(english.ok);
        // Catalogue entries carry their entry name as the message context. Form contexts such as
        // TFAbout can occur many times and overwrite one another here, which does no harm because
        // only entry names are looked up.
        QHash<QString, QString> translations;
        for (const PoMessage &message : english.messages)
            translations.insert(message.context, message.translation);
        for (const MsgEntry &entry : msgEntries()) {
            // An entry missing from en.po would show its default and fail here, before the
            // comparison with the catalogue.
            QVERIFY2(entry.currentText != entry.defaultText, entry.name.data());
            QCOMPARE(entry.currentText, translations.value(entry.name));
        }
        QVERIFY(currentTranslator());
        QCOMPARE(currentTranslator()->catalogueLanguage(), QStringLiteral("en"));
    }

    void formTextsFollowTheSwitch() {
        QCOMPARE(aboutTitle(), QStringLiteral("О программе"));
        QVERIFY(switchLanguage(QStringLiteral("en"), kLangDir));
        QCOMPARE(aboutTitle(), QStringLiteral("About"));
        QCOMPARE(QCoreApplication::translate("TFMyMsgDlg", "Отмена"), QStringLiteral("Cancel"));
        QVERIFY(switchLanguage(QStringLiteral("ru"), kLangDir));
        QCOMPARE(aboutTitle(), QStringLiteral("О программе"));
    }

    // Qt's dialogs follow the window: Russian with Qt's catalogue, English without, whichever
    // language the program's catalogue brings.
    void qtTextsFollowTheSwitch_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("withRuCatalogue");
        QTest::addColumn<QString>("title");
        QTest::newRow("ru") << "ru" << true << QStringLiteral("Просмотр печати");
        QTest::newRow("ru built-in") << "ru" << false << QStringLiteral("Просмотр печати");
        QTest::newRow("en") << "en" << true << QStringLiteral("Print Preview");
    }
    void qtTextsFollowTheSwitch() {
        QFETCH(QString, code);
        QFETCH(bool, withRuCatalogue);
        QFETCH(QString, title);
        const QString folder =
            withRuCatalogue ? kLangDir : folderWith(QStringLiteral("noru"), QStringLiteral("ru"), {}, false);
        // Each row runs from both languages, so a title merely left over from the first switch
        // fails in one of the rounds. For the row "en", the round starting from Russian must
        // really change the title.
        for (const QString &first : {QStringLiteral("en"), QStringLiteral("ru")}) {
            QVERIFY(switchLanguage(first, kLangDir));
            // The result is not checked: in the row "ru built-in" the folder has no ru.po, so the
            // switch returns false and the title must still be Russian.
            switchLanguage(code, folder);
            QCOMPARE(qtPreviewTitle(), title);
        }
    }

    // Without Qt's catalogue the program still switches, and Qt's texts are its built-in English,
    // not those of the language before.
    void missingQtCatalogueLeavesQtEnglish_data() {
        QTest::addColumn<QString>("code");
        QTest::newRow("ru") << "ru";
        QTest::newRow("not a language code") << "../ru";
    }
    void missingQtCatalogueLeavesQtEnglish() {
        QFETCH(QString, code);
        QVERIFY(switchLanguage(QStringLiteral("ru"), kLangDir));
        QCOMPARE(qtPreviewTitle(), QStringLiteral("Просмотр печати"));
        // Calls the Qt half of the switch alone, with a folder that has no Qt catalogue. It must
        // report failure and still drop the Russian translator loaded just before, while the
        // program's own texts stay as they were.
        QVERIFY(!switchQtLanguage(code, m_dir.path()));
        QCOMPARE(qtPreviewTitle(), QStringLiteral("Print Preview"));
        QCOMPARE(msg(msg_mm_general), QStringLiteral("Общие"));
    }

    void russianRestoresEveryDefault_data() {
        QTest::addColumn<bool>("withCatalogue");
        QTest::newRow("ru.po") << true;
        QTest::newRow("no ru.po: built-in texts") << false;
    }
    void russianRestoresEveryDefault() {
        QFETCH(bool, withCatalogue);
        QVERIFY(switchLanguage(QStringLiteral("en"), kLangDir));
        const QString folder =
            withCatalogue ? kLangDir : folderWith(QStringLiteral("empty"), QStringLiteral("ru"), {}, false);
        // The flag is also the expected result: true with ru.po, false without. The texts must be
        // the same either way; only the return value and the presence of a translator differ.
        QCOMPARE(switchLanguage(QStringLiteral("ru"), folder), withCatalogue);
        QCOMPARE(currentTexts(), defaultTexts());
        QCOMPARE(aboutTitle(), QStringLiteral("О программе"));
        QCOMPARE(currentTranslator() != nullptr, withCatalogue);
    }

    // The second round starts from a state that has already been switched there and back, so a
    // default overwritten or a translator left behind by the first round shows up.
    void switchingTwiceReturnsToRussian() {
        for (int round = 0; round < 2; ++round) {
            QVERIFY(switchLanguage(QStringLiteral("en"), kLangDir));
            QCOMPARE(msg(msg_mm_general), QStringLiteral("General"));
            QVERIFY(switchLanguage(QStringLiteral("ru"), kLangDir));
            QCOMPARE(currentTexts(), defaultTexts());
        }
    }

    void unusableCatalogueChangesNothing_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QByteArray>("content"); // null: no file
        QTest::addColumn<bool>("asDirectory");
        const QByteArray valid = poHeader() + poEntry("msg_mm_general", "x", "Changed");
        QTest::newRow("missing file") << "en" << QByteArray() << false;
        QTest::newRow("directory named en.po") << "en" << QByteArray() << true;
        QTest::newRow("garbage") << "en" << QByteArrayLiteral("\x01\x02garbage\xff\xfe msgid") << false;
        QTest::newRow("truncated") << "en" << valid.left(valid.size() - 5) << false;
        // The bytes are not valid UTF-8: 0xCE opens a two-byte sequence, but 0xE1 after it is no
        // continuation byte.
        QTest::newRow("wrong encoding")
            << "en" << poHeader() + poEntry("msg_mm_general", "x", "\xce\xe1\xf9\xe8\xe5") << false;
        QTest::newRow("not a language code") << "../en" << valid << false;
        // EN.po does exist in this row's folder, with the valid content, so the refusal has to
        // come from the code's upper case and not from a missing file.
        QTest::newRow("upper-case code") << "EN" << valid << false;
    }
    void unusableCatalogueChangesNothing() {
        QFETCH(QString, code);
        QFETCH(QByteArray, content);
        QFETCH(bool, asDirectory);
        QVERIFY(switchLanguage(QStringLiteral("en"), kLangDir));
        const QStringList before = currentTexts();
        const PoTranslator *translator = currentTranslator();
        // The row's tag names the folder, which keeps rows from finding each other's files. Only
        // the part of the code after the last slash names the file: "../en" gives en.po inside the
        // folder.
        const QString folder = folderWith(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_'),
                                          code.section(u'/', -1), content, asDirectory);
        QVERIFY(!switchLanguage(code, folder));
        QVERIFY(!languageProblems().isEmpty());
        QCOMPARE(currentTexts(), before);
        // Compares addresses: the same translator object must stay installed, not a new one with
        // equal texts.
        QCOMPARE(currentTranslator(), translator);
        QCOMPARE(aboutTitle(), QStringLiteral("About"));
    }

    // An entry the new catalogue lacks shows its default, not the text of the language before.
    void entriesMissingFromTheCatalogueShowDefaults() {
        // Starting from English makes the later checks meaningful, since msg_mm_general shows
        // "General" at this point and must go back to its default.
        QVERIFY(switchLanguage(QStringLiteral("en"), kLangDir));
        const QString folder = folderWith(QStringLiteral("partial"), QStringLiteral("de"),
                                          poHeader() + poEntry("msg_appver", "x", "Version "), false);
        QVERIFY(switchLanguage(QStringLiteral("de"), folder));
        QCOMPARE(msg(msg_appver), QStringLiteral("Version "));
        QCOMPARE(msg(msg_mm_general), msgDefault(msg_mm_general));
        QCOMPARE(aboutTitle(), QStringLiteral("О программе"));
    }

    void windowsAreToldOfTheChange() {
        LanguageChangeCounter counter;
        QCoreApplication::instance()->installEventFilter(&counter);
        QVERIFY(switchLanguage(QStringLiteral("en"), kLangDir));
        QCoreApplication::instance()->removeEventFilter(&counter);
        // No exact count is asked for, as one switch can replace both the program's translator and
        // Qt's.
        QVERIFY(counter.count > 0);
    }

    void searchPathStartsBesideTheProgram() {
        const QStringList folders = langSearchPath();
        QVERIFY(folders.size() >= 3);
        // Order matters: the folder beside the program comes first and the source folder last,
        // with the installed one among them.
        QCOMPARE(folders.first(), QCoreApplication::applicationDirPath() + QLatin1String("/lang"));
        QCOMPARE(folders.last(), kLangDir);
        QVERIFY(folders.contains(QStringLiteral(ORSA_TEST_INSTALLED_LANG_DIR)));
    }

    void findsCataloguesAlongTheSearchPath_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("found");
        QTest::newRow("en") << "en" << true;
        QTest::newRow("ru") << "ru" << true;
        QTest::newRow("no such language") << "xx" << false;
        // Pasted into a path below a folder named lang, this code would lead back to an existing
        // en.po, so it must be refused for its form.
        QTest::newRow("path in the code") << "../lang/en" << false;
        QTest::newRow("empty code") << "" << false;
    }
    void findsCataloguesAlongTheSearchPath() {
        QFETCH(QString, code);
        QFETCH(bool, found);
        const QString path = findCatalogue(code);
        QCOMPARE(!path.isEmpty(), found);
        if (found) {
            QVERIFY(QFileInfo(path).isFile());
            QVERIFY(path.endsWith(QLatin1String("/lang/") + code + QLatin1String(".po")));
        }
    }

    void switchWithoutAFolderUsesTheSearchPath() {
        QVERIFY(switchLanguage(QStringLiteral("en")));
        QCOMPARE(msg(msg_mm_service), QStringLiteral("Service"));
        // Shows that a switch without a folder and findCatalogue() settle on the same file.
        QCOMPARE(currentTranslator()->cataloguePath(), findCatalogue(QStringLiteral("en")));
    }

    void buildTreeHoldsTheCataloguesBesideThePrograms_data() {
        QTest::addColumn<QString>("file");
        for (const char *program : {"mainwindow", "cli"})
            for (const char *code : {"en", "ru"})
                QTest::addRow("%s/%s", program, code) << QStringLiteral("%1/lang/%2.po").arg(program, code);
    }
    void buildTreeHoldsTheCataloguesBesideThePrograms() {
        QFETCH(QString, file);
        const QString buildDir = qEnvironmentVariable("ORSA_BUILD_DIR");
        if (buildDir.isEmpty())
            QSKIP("ORSA_BUILD_DIR is not set (run through ctest)");
        QFile copy(buildDir + QLatin1Char('/') + file);
        // Takes the file name from the row, so "mainwindow/lang/en.po" is compared with en.po of
        // the source folder. A stale copy in the build tree fails the byte comparison.
        QFile source(kLangDir + QLatin1Char('/') + file.section(u'/', -1));
        QVERIFY2(copy.open(QIODevice::ReadOnly), qPrintable(copy.fileName()));
        QVERIFY(source.open(QIODevice::ReadOnly));
        QVERIFY(copy.readAll() == source.readAll());
    }
};

// A QCoreApplication without a GUI is enough for translators and event filters. The moc file has
// to be included below because the Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestLanguageSwitch)
#include "tst_languageswitch.moc"
