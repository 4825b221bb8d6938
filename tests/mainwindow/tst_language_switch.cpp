// The run-time language switch of the main window: every caption the program sets follows the
// catalogues, the form texts follow the translator, and what the user was doing survives a switch.

#include "catalog/uresstr.h"
#include "lang/LanguageSwitch.h"
#include "mainwindow/AppWindows.h"
#include "mainwindow/UMain.h"
#include "mainwindow/pages/LevelTrendChart.h"
#include "mainwindow/pages/TareCurveChart.h"
#include "mainwindow/pages/TareCurveWindow.h"
#include "mainwindow/pages/TarirPage.h"
#include "protocol/SensorLink.h"
#include "protocol/TDUT.h"
#include "serial/SerialLink.h"
#include "settings/FormSettings.h"
#include "tests/support/Widgets.h"
#include "tests/support/WorkingDir.h"
#include "ui/MyBCP.h"
#include "ui/MyChBox.h"

#include <QAbstractAxis>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QChart>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

using namespace orsa;
using orsa::testing::childOf;

namespace {

// The captions the switch sets from the catalogue (window-wide object names are unique).
struct CaptionSpec {
    // Name of the widget in the main window, by which childOf finds it.
    const char *object;
    MsgId entry;
};
// The order counts: expectedCaptions and catalogueCaptions both walk this table and their lists
// are compared position by position. The first row must stay the General button, whose English
// text is checked by itself. One message may serve several widgets, as msg_calib_btn does for two
// buttons.
const CaptionSpec kCatalogueCaptions[] = {
    {"MBtnGeneral", msg_mm_general},
    {"MBtnCalib", msg_mm_calib},
    {"MBtnTarir", msg_mm_taring},
    {"MBtnLog", msg_mm_log},
    {"MBtnService", msg_mm_service},
    {"MBtnDevSel", msg_mf_sensor_select},
    {"MBtnPwdCheck", msg_mf_pwd_check},
    {"MBtnNewAddr", msg_mf_new_addr_write},
    {"MBtnParamSave", msg_mf_new_addr_write},
    {"ChBFreqPull", msg_mf_pull_on_off},
    {"LbCalibText", msg_calib_text},
    {"MBtnCalibEmpty", msg_calib_btn},
    {"MBtnCalibFull", msg_calib_btn},
    {"MBtnCalibReset", msg_calib_reset_btn},
    {"ChBoxTarirLevelN", msg_tar_level},
    {"ChBoxTarirFreqF", msg_tar_freq},
    {"MBtnTarirAdd", msg_tar_add_line},
    {"MBtnGetTarTbl", msg_tar_read_table},
    {"MBtnTarTblWrite", msg_tar_write_table},
    {"MBtnTarirImport", msg_tar_import},
    {"MBtnTarirExport", msg_tar_export},
    {"MBtnClearTarTblDUT", msg_tar_clear_dut},
    {"MBtnClearTarTblPC", msg_tar_clear_pc},
    {"MBtnTarirTblPrint", msg_tar_print},
    {"MBtnLogLoad", msg_log_load},
    {"MBtnLogSave", msg_log_export},
    {"MBtnPwdChange", msg_serv_pwd_change},
    {"MBtnResetPwd", msg_serv_pwd_reset},
    {"MBtnDefault", msg_serv_default},
    {"MBtnRestartDUT", msg_serv_reboot},
    {"ChBoxSearchBroadCast", msg_devsel_broadcast},
    {"ChBoxSearchRange", msg_devsel_range},
    {"MBtnSearch", msg_devsel_search},
};

// Fixed texts that stay as they are in every language (they have no translation) and that a
// window shows right after start-up: the tare page's raw-frequency sample shown until the first
// reading.
const QStringList kFixedTexts = {
    QStringLiteral("88128 Гц"),
};

// Covers the Unicode block U+0400 to U+04FF. The sign "№" is U+2116 and lies outside it, so the
// grid's number column does not count as Russian in the English window.
const QRegularExpression kCyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));

// Asks the project's own TMyBCP and TMyChBox first, through caption(), so a widget that would also
// match one of Qt's classes below answers with its caption.
QString captionOf(const QWidget *widget) {
    if (const auto *button = qobject_cast<const TMyBCP *>(widget))
        return button->caption();
    if (const auto *box = qobject_cast<const TMyChBox *>(widget))
        return box->caption();
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    // A widget of another kind gives a null string. It matches no pattern, so callers can go over
    // all widgets without a check.
    return {};
}

// Every text a user can read on the widget: caption, hints, list items, column titles.
QStringList readableTexts(const QWidget *widget) {
    QStringList texts = {captionOf(widget), widget->toolTip(), widget->statusTip(), widget->whatsThis()};
    // A title set on a widget that is not a window is not shown to the user, so it is left out.
    if (widget->isWindow())
        texts << widget->windowTitle();
    if (const auto *combo = qobject_cast<const QComboBox *>(widget))
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
    if (const auto *edit = qobject_cast<const QLineEdit *>(widget))
        texts << edit->placeholderText();
    if (const auto *group = qobject_cast<const QGroupBox *>(widget))
        texts << group->title();
    // Split into lines so that a Russian text is reported by its own line and not as the whole
    // memo, and so that a fixed text can match one line exactly.
    if (const auto *memo = qobject_cast<const QPlainTextEdit *>(widget))
        texts << memo->toPlainText().split(QLatin1Char('\n'));
    // A view may have no model yet, hence the second condition. Only the column titles are read,
    // not the cells.
    if (const auto *view = qobject_cast<const QAbstractItemView *>(widget); view && view->model())
        for (int column = 0; column < view->model()->columnCount(); ++column)
            texts << view->model()->headerData(column, Qt::Horizontal).toString();
    return texts;
}

// Lists each Russian text under a window with its widget's object name, ready to print when a test
// fails. Fixed texts are skipped only on an exact match, so a longer text that contains one is
// still reported.
QStringList cyrillicTexts(const QWidget *top) {
    QList<const QWidget *> widgets = {top};
    // findChildren searches at every depth and returns hidden widgets too, so pages not shown at
    // the moment are covered. It leaves out the window itself, which is why the list starts with
    // it.
    for (const QWidget *child : top->findChildren<QWidget *>())
        widgets << child;
    QStringList found;
    for (const QWidget *widget : widgets)
        for (const QString &text : readableTexts(widget))
            if (text.contains(kCyrillic) && !kFixedTexts.contains(text))
                found << QStringLiteral("%1: \"%2\"").arg(widget->objectName(), text);
    return found;
}

// Returns a null string when the grid is not found, so a comparison with a title fails instead of
// crashing.
QString gridTitle(const QWidget *window, int column) {
    const auto *grid = window->findChild<QAbstractItemView *>(QStringLiteral("STGTarTbl"));
    return grid ? grid->model()->headerData(column, Qt::Horizontal).toString() : QString();
}

} // namespace

// Each test opens its own window over the shared device object, clicks the language label and
// compares what the widgets show with what msg() now returns. The language is state of the whole
// process, so init and cleanup bring each test back to the same start.
class TestLanguageSwitch : public QObject {
    Q_OBJECT

    testing::FreshWorkingDir m_dir;
    // Must stay declared before m_dut, which is built from it: members are created in this order
    // and destroyed in reverse.
    SensorLink m_link{std::make_unique<SerialLink>()};
    TDUT m_dut{m_link};

    // Stores a window position and a language first and creates the windows afterwards, because
    // the start language comes from the stored settings. The caller owns the window. It has to be
    // gone before cleanup replaces the device object that the window was given.
    std::unique_ptr<TFMain> showWindow(const QString &storedLang = QStringLiteral("RU")) {
        SaveFormSettings(QRect(20, 20, 920, 590), storedLang);
        auto window = CreateAppWindows(m_dut, {}, QString::fromLatin1(kFormIniName));
        window->show();
        return window;
    }

    // The label names the language a click leads to, not the one in use: "EN" while the window is
    // Russian.
    static QString label(const TFMain *window) { return childOf<QLabel>(window, "LbChangeLang")->text(); }
    // Sends a real mouse click, so the switch runs through the same handling as for a user.
    static void clickLabel(TFMain *window) {
        QTest::mouseClick(childOf<QLabel>(window, "LbChangeLang"), Qt::LeftButton);
    }

    // The catalogue's texts as the switch must have set them.
    static QStringList expectedCaptions() {
        // msg() answers in the language in force at the call. Called before a click this gives the
        // Russian list, after it the English one, so the moment of the call decides what is
        // expected.
        QStringList captions;
        for (const CaptionSpec &spec : kCatalogueCaptions)
            captions << msg(spec.entry);
        // These five follow the table's captions: two grid titles, then the three output modes.
        // catalogueCaptions appends the same things in the same order.
        captions << msg(msg_tar_value) << msg(msg_tar_sensor) << msg(msg_mf_cboutputmode1)
                 << msg(msg_mf_cboutputmode2) << msg(msg_mf_cboutputmode3);
        return captions;
    }

    // Reads from the widgets what expectedCaptions takes from the catalogue.
    static QStringList catalogueCaptions(const TFMain *window) {
        QStringList captions;
        for (const CaptionSpec &spec : kCatalogueCaptions)
            captions << captionOf(childOf<QWidget>(window, spec.object));
        // Column 0 is left out, as its "№" is the same in both languages.
        captions << gridTitle(window, 1) << gridTitle(window, 2);
        const auto *combo = childOf<QComboBox>(window, "ComboOutMode");
        // Goes by the list's own count, so an item too many or too few makes the lists differ in
        // length and the comparison fail.
        for (int i = 0; i < combo->count(); ++i)
            captions << combo->itemText(i);
        return captions;
    }

private slots:
    // Runs before each test. Without the English catalogue the tests could not tell a broken
    // switch from an absent file, so its absence is reported here.
    void init() {
        QVERIFY(m_dir.enter());
        QVERIFY(!findCatalogue(QStringLiteral("en")).isEmpty());
    }

    void cleanup() {
        // Without this the next test would begin in the language the last one left behind, and the
        // Russian texts it expects at the start would not match.
        switchLanguage(QStringLiteral("ru"));
        // A new device object over the same link drops whatever state the last test left in the
        // old one.
        m_dut = TDUT(m_link);
        m_dir.leave();
    }

    void switchingTwiceRestoresEveryCaption() {
        const auto w = showWindow();
        QCOMPARE(label(w.get()), QStringLiteral("EN"));
        // Taken from msg() and not from the widgets, because the window starts with the form's own
        // texts: the grid's volume title reads "Объем, л." until a switch sets it.
        const QStringList russian = expectedCaptions();
        clickLabel(w.get());
        QCOMPARE(label(w.get()), QStringLiteral("RU"));
        QCOMPARE(w->StoredLang(), QStringLiteral("EN"));
        const QStringList english = catalogueCaptions(w.get());
        // The right-hand side is worked out after the click and is therefore English by now.
        QCOMPARE(english, expectedCaptions());
        QVERIFY2(!english.join(QLatin1Char('|')).contains(kCyrillic),
                 qPrintable(english.join(QLatin1Char('|'))));
        // A literal word is needed because both lists above depend on msg(). It proves that the
        // English catalogue was really read.
        QCOMPARE(english.first(), QStringLiteral("General"));
        QCOMPARE(gridTitle(w.get(), 0), QStringLiteral("№"));

        clickLabel(w.get());
        QCOMPARE(label(w.get()), QStringLiteral("EN"));
        QCOMPARE(w->StoredLang(), QStringLiteral("RU"));
        QCOMPARE(catalogueCaptions(w.get()), russian);
    }

    // The tare curve window, its button and the General page's trend follow the switch.
    void curveAndTrendFollowTheSwitch() {
        const auto w = showWindow();
        auto *tare = qobject_cast<TTarirPage *>(w->Page(PageTarir));
        QVERIFY(tare);
        // Calls the button's handler directly, without a sender, so that the curve window is there
        // for the checks that follow.
        tare->MBtnTarirCurveClick(nullptr);
        const auto *axes = tare->CurveWindow()->chart()->chart();
        // Reads the title afresh at each call, while the chart pointer is fetched once. The switch
        // therefore has to re-label the existing chart and not replace it.
        const auto axisTitle = [axes](Qt::Orientation o) { return axes->axes(o).front()->titleText(); };
        QCOMPARE(tare->CurveWindow()->windowTitle(), QStringLiteral("Тарировочная кривая"));
        clickLabel(w.get());
        QCOMPARE(tare->CurveWindow()->windowTitle(), QStringLiteral("Tare curve"));
        QCOMPARE(childOf<TMyBCP>(w.get(), "MBtnTarirCurve")->caption(), QStringLiteral("Curve"));
        QCOMPARE(axisTitle(Qt::Horizontal), msg(msg_tar_sensor));
        QCOMPARE(axisTitle(Qt::Vertical), msg(msg_tar_value));
        QVERIFY(!axisTitle(Qt::Vertical).contains(kCyrillic));
        const auto *trend = childOf<TLevelTrendChart>(w.get(), "ChartTrend");
        QVERIFY(!trend->toolTip().contains(kCyrillic));
        // The time scale says its unit in the language shown, on the present minute's label.
        QCOMPARE(trend->timeLabels().last(), QStringLiteral("0 min"));
        clickLabel(w.get());
        QCOMPARE(childOf<TMyBCP>(w.get(), "MBtnTarirCurve")->caption(), QStringLiteral("Кривая"));
        QCOMPARE(axisTitle(Qt::Vertical), QStringLiteral("Объём, л"));
        QCOMPARE(trend->timeLabels().last(), QStringLiteral("0 мин"));
        QCOMPARE(trend->timeLabels().first(), QStringLiteral("-10"));
        // The scale runs from -10 to 0 with both ends counted, which makes 11 labels. Only the
        // present minute's label is expected to carry the unit; the first is a bare "-10".
        QCOMPARE(trend->timeLabels().size(), 11);
    }

    // The second column says whether the status text changes with the language. The technological
    // page is the exception: its text stays as it was, in Russian.
    void statusLineShowsTheCurrentPageInTheNewLanguage_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("follows");
        QTest::newRow("general") << int(PageGeneral) << true;
        QTest::newRow("service") << int(PageService) << true;
        QTest::newRow("technological") << int(PageConfig) << false;
    }

    void statusLineShowsTheCurrentPageInTheNewLanguage() {
        QFETCH(int, page);
        QFETCH(bool, follows);
        const auto w = showWindow();
        w->ShowPage(PageId(page));
        // Read after the page is shown and before the click, so it is that page's own text that
        // must survive when the status does not follow.
        const QString before = childOf<QLabel>(w.get(), "LbStatusBar")->text();
        clickLabel(w.get());
        const QString after = childOf<QLabel>(w.get(), "LbStatusBar")->text();
        if (follows)
            QCOMPARE(after, PageStatusText(PageId(page)));
        else
            QCOMPARE(after, before);
        // Checks the language apart from the wording. For a page that follows, it rules out a
        // PageStatusText that is itself still Russian.
        QCOMPARE(after.contains(kCyrillic), !follows);
    }

    void outputModeStaysSelected() {
        const auto w = showWindow();
        auto *combo = childOf<QComboBox>(w.get(), "ComboOutMode");
        // Index 2 is the last of the three modes. A switch that refilled the list without
        // restoring the choice would fall back to another index, which a test on the first item
        // might not show.
        combo->setCurrentIndex(2);
        clickLabel(w.get());
        // Three items after the switch mean the texts were replaced and not added to the old ones.
        QCOMPARE(combo->count(), 3);
        QCOMPARE(combo->currentIndex(), 2);
        QCOMPARE(combo->currentText(), msg(msg_mf_cboutputmode3));
        clickLabel(w.get());
        QCOMPARE(combo->currentIndex(), 2);
        QCOMPARE(combo->currentText(), QStringLiteral("Символьный режим"));
    }

    void aLoadedChangeLogMakesWayForTheHeader() {
        const auto w = showWindow();
        auto *memo = childOf<QPlainTextEdit>(w.get(), "MemoLog");
        // A line in Russian stands in for a loaded log. It must be gone after the switch, or the
        // check for Cyrillic at the end finds it.
        memo->appendPlainText(
            QStringLiteral("  1   01.02.2026 10:00:00   1234ABCD   Калибровка по пустому баку"));
        clickLabel(w.get());
        const QStringList lines = memo->toPlainText().split(QLatin1Char('\n'));
        // Nine lines are the header alone. The check of the first, the last text line and the
        // closing rule of 85 hyphens shows that it was written once and completely.
        QCOMPARE(lines.size(), 9);
        QCOMPARE(lines[1], msg(msg_log_line1));
        QCOMPARE(lines[7], msg(msg_log_line5));
        QCOMPARE(lines[8], QString(85, QLatin1Char('-')));
        QVERIFY(!memo->toPlainText().contains(kCyrillic));
    }

    void aboutBoxShowsTheVersionInTheNewLanguage() {
        const auto w = showWindow();
        clickLabel(w.get());
        // The about box's labels are found through the main window, as findChildren also enters
        // windows that are its children. No label name is needed here.
        const QStringList texts = [&] {
            QStringList all;
            for (const QLabel *l : w->findChildren<QLabel *>())
                all << l->text();
            return all;
        }();
        // The version is appended without a blank, so the catalogue text has to bring its own
        // separator in each language.
        QVERIFY(texts.contains(msg(msg_appver) + QStringLiteral("2.1.0 (2019-03-05)")));
        QVERIFY(msg(msg_appver).startsWith(QStringLiteral("Version")));
    }

    // Forms and catalogue together: after a switch no window shows Russian, except the code's own
    // fixed texts.
    void englishLeavesNoRussianText() {
        const auto w = showWindow();
        clickLabel(w.get());
        // An empty list is the goal. Otherwise the failure message shows one line for each text,
        // with the widget's name in front.
        const QStringList left = cyrillicTexts(w.get());
        QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1Char('\n'))));
    }

    // Only the exact text "EN" starts the window in English. Lower-case "en" and an unknown "DE"
    // both give Russian, with the label offering EN.
    void storedLanguageChoosesTheStartLanguage_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shownLabel");
        QTest::addColumn<QString>("menuCaption");
        QTest::newRow("EN") << QStringLiteral("EN") << QStringLiteral("RU") << QStringLiteral("General");
        QTest::newRow("RU") << QStringLiteral("RU") << QStringLiteral("EN") << QStringLiteral("Общие");
        QTest::newRow("lower-case en")
            << QStringLiteral("en") << QStringLiteral("EN") << QStringLiteral("Общие");
        QTest::newRow("other") << QStringLiteral("DE") << QStringLiteral("EN") << QStringLiteral("Общие");
    }

    void storedLanguageChoosesTheStartLanguage() {
        QFETCH(QString, stored);
        QFETCH(QString, shownLabel);
        QFETCH(QString, menuCaption);
        const auto w = showWindow(stored);
        QCOMPARE(label(w.get()), shownLabel);
        QCOMPARE(childOf<TMyBCP>(w.get(), "MBtnGeneral")->caption(), menuCaption);
        // Closed before the settings are read back, so anything the closing window writes is part
        // of the check. A value such as "DE" must not be turned into "RU" on the way.
        w->close();
        QCOMPARE(LoadFormSettings().lang, stored); // kept as it was, whatever it was
    }

    // Qt's own dialogs start in the window's start language: its Russian needs Qt's Russian, which is
    // installed before the windows exist; English comes with the window's switch.
    void qtTextsStartInTheStartLanguage_data() {
        // The stored language outranks the desktop's: RU stays RU on an en-US desktop. With none
        // stored the first desktop language decides, so {"en-GB", "ru"} gives English, and an
        // empty list gives Russian.
        QTest::addColumn<QString>("stored"); // empty: none stored
        QTest::addColumn<QStringList>("desktop");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("preview");
        const QString russian = QStringLiteral("Просмотр печати");
        const QString english = QStringLiteral("Print Preview");
        QTest::newRow("stored RU") << "RU" << QStringList{"en-US"} << "RU" << russian;
        QTest::newRow("stored EN") << "EN" << QStringList{"ru-RU"} << "EN" << english;
        QTest::newRow("Russian desktop") << "" << QStringList{"ru-RU"} << "RU" << russian;
        QTest::newRow("English desktop") << "" << QStringList{"en-GB", "ru"} << "EN" << english;
        QTest::newRow("no desktop language") << "" << QStringList{} << "RU" << russian;
    }
    void qtTextsStartInTheStartLanguage() {
        QFETCH(QString, stored);
        QFETCH(QStringList, desktop);
        QFETCH(QString, lang);
        QFETCH(QString, preview);
        // For an empty value nothing is saved, so the language has to be chosen from the desktop
        // list.
        if (!stored.isEmpty())
            SaveFormSettings(QRect(20, 20, 920, 590), stored);
        // Starting from English means that a Russian preview title below can only come from the
        // start-up calls under test.
        switchQtLanguage(QStringLiteral("en")); // as Qt starts: its built-in English
        // Has to run before the windows are created, so that Qt's texts are ready by then. It also
        // returns the language chosen, which is compared with the expected one.
        QCOMPARE(ApplyQtStartLanguage(QString::fromLatin1(kFormIniName), desktop), lang);
        const std::unique_ptr<TFMain> window = CreateAppWindows(m_dut, {}, QString::fromLatin1(kFormIniName));
        // The window gets the same desktop list as the call above, before it is shown. With two
        // different lists, Qt's dialogs and the window could start in different languages.
        window->SetDesktopLanguages(desktop);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // With no translation for this text, translate() returns the source itself, so "Print
        // Preview" is also what Qt's built-in English gives.
        QCOMPARE(QCoreApplication::translate("QPrintPreviewDialog", "Print Preview"), preview);
        // The windows were not re-labelled as by a switch: the grid's volume title is the form's.
        if (lang == QLatin1String("RU"))
            QCOMPARE(childOf<QTableView>(window.get(), "STGTarTbl")
                         ->model()
                         ->headerData(1, Qt::Horizontal)
                         .toString(),
                     QStringLiteral("Объем, л."));
        window->close();
    }

    // A catalogue that is missing, empty or not a PO file changes no text, but the choice is still
    // taken and remembered.
    void unusableCatalogueStillTogglesTheChoice_data() {
        // Empty content means that the folder exists but holds no en.po. The other rows write a
        // file that can be opened but not used.
        QTest::addColumn<QByteArray>("content"); // empty: no file at all
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("garbage") << QByteArray("\x01\x02 this is \"not a PO file\nmsgid msgid\n", 39);
        // Breaks off inside the translation, before the closing quote. A reader that took in the
        // half entry would label the General button "Gen", and the comparison of captions would
        // show it.
        QTest::newRow("unterminated")
            << QByteArray("msgctxt \"msg_mm_general\"\nmsgid \"Общие\"\nmsgstr \"Gen");
    }

    void unusableCatalogueStillTogglesTheChoice() {
        QFETCH(QByteArray, content);
        const QString folder = m_dir.filePath(QStringLiteral("badlang"));
        QVERIFY(QDir().mkpath(folder));
        if (!content.isEmpty()) {
            // The file object lives in this block only, so the file is closed and its content
            // written out before the window looks for it.
            QFile file(folder + QStringLiteral("/en.po"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        const auto w = showWindow();
        // Set after the window is shown and before the click: the folder matters at the switch,
        // not at start-up.
        w->SetLangFolder(folder);
        // Kept from before the click as the texts that must still be shown after it.
        const QStringList russian = expectedCaptions();
        QSignalSpy switched(w.get(), &TFMain::languageSwitched);
        clickLabel(w.get());
        // One signal is expected even though no catalogue could be used, because listeners follow
        // the choice and not the loading.
        QCOMPARE(switched.count(), 1);
        QCOMPARE(label(w.get()), QStringLiteral("RU"));
        // The choice to be remembered has moved to English while the captions stay Russian, so the
        // two must not be derived from each other.
        QCOMPARE(w->StoredLang(), QStringLiteral("EN"));
        QCOMPARE(catalogueCaptions(w.get()), russian);
        QVERIFY(w->isVisible());
    }
};

// Real widgets are shown and clicked here, so the test needs the full application object and a
// platform that can show windows.
QTEST_MAIN(TestLanguageSwitch)
#include "tst_language_switch.moc"
