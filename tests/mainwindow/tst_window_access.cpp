// The whole program's windows for users of the keyboard and of assistive technology, and as a new
// user first sees them: every control named in both languages, the keyboard's way through the
// menu, the first start in the desktop's language, and captions and pages that fit the first
// window.

#include "lang/LanguageSwitch.h"
#include "mainwindow/AppWindows.h"
#include "mainwindow/UMain.h"
#include "protocol/SensorLink.h"
#include "protocol/TDUT.h"
#include "serial/SerialLink.h"
#include "settings/FormSettings.h"
#include "tests/support/Widgets.h"
#include "tests/support/WorkingDir.h"
#include "ui/ClickLabel.h"
#include "ui/MyBCP.h"
#include "ui/MyChBox.h"

#include <climits>

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QStackedWidget>
#include <QTest>

using namespace orsa;
using orsa::testing::childOf;

namespace {

constexpr PageId kUserPages[] = {PageGeneral, PageCalibro, PageTarir, PageLog, PageService};

QAccessibleInterface *accessible(QWidget *widget) {
    return QAccessible::queryAccessibleInterface(widget);
}

// On Linux a combo box is named by the value it shows; its caption comes as a label relation.
QString labelOf(QWidget *widget) {
    for (const auto &[label, relation] : accessible(widget)->relations(QAccessible::Label))
        if (!label->text(QAccessible::Name).trimmed().isEmpty())
            return label->text(QAccessible::Name);
    return {};
}

// A part of an up-down editor or of a list box (its editor, its drop-down view) is not an input
// of its own.
bool isPartOfAnInput(const QWidget *widget) {
    for (const QWidget *up = widget->parentWidget(); up; up = up->parentWidget())
        if (qobject_cast<const QAbstractSpinBox *>(up) || qobject_cast<const QComboBox *>(up))
            return true;
    return false;
}

bool isInput(QWidget *widget) {
    const bool input = qobject_cast<QLineEdit *>(widget) || qobject_cast<QAbstractSpinBox *>(widget) ||
                       qobject_cast<QComboBox *>(widget) || qobject_cast<QPlainTextEdit *>(widget) ||
                       qobject_cast<QAbstractItemView *>(widget);
    return input && !isPartOfAnInput(widget);
}

bool isClickable(QWidget *widget) {
    if (auto *label = qobject_cast<TClickLabel *>(widget))
        return label->isClickable();
    return qobject_cast<TCaptionPanel *>(widget);
}

// What a user of assistive technology misses among `window`'s widgets: controls without a name,
// visible enabled controls without their action.
QStringList unnamedOrInert(QWidget *window) {
    QStringList problems;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        // A view's own parts, and what the program does not show at all (an empty result row).
        if (qobject_cast<QAbstractItemView *>(widget->parentWidget()) || widget->isHidden())
            continue;
        const bool clickable = isClickable(widget);
        if (!clickable && !isInput(widget))
            continue;
        QAccessibleInterface *face = accessible(widget);
        const QString name =
            qobject_cast<QComboBox *>(widget) ? labelOf(widget) : face->text(QAccessible::Name);
        if (name.trimmed().isEmpty())
            problems << widget->objectName() + QStringLiteral(" has no name");
        if (clickable && widget->isVisible() && widget->isEnabled()) {
            QAccessibleActionInterface *actions = face->actionInterface();
            const QString main = qobject_cast<TMyChBox *>(widget) ? QAccessibleActionInterface::toggleAction()
                                                                  : QAccessibleActionInterface::pressAction();
            if (!actions || !actions->actionNames().contains(main))
                problems << widget->objectName() + QStringLiteral(" has no ") + main;
        }
    }
    return problems;
}

// Names still in Russian after a switch to English.
QStringList russianNames(QWidget *window) {
    static const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
    QStringList found;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (!isClickable(widget) && !isInput(widget))
            continue;
        const QString name = accessible(widget)->text(QAccessible::Name);
        if (name.contains(cyrillic))
            found << widget->objectName() + QStringLiteral(": ") + name;
    }
    return found;
}

// Where the ink of a label's lines begins and ends in the label, placed by its alignment.
std::pair<int, int> textExtent(const QLabel *label) {
    const QFontMetrics metrics(label->font());
    const QRect room = label->contentsRect();
    int inkLeft = INT_MAX;
    int inkRight = INT_MIN;
    for (const QString &line : label->text().split(QLatin1Char('\n'))) {
        const int advance = metrics.horizontalAdvance(line);
        int start = room.left();
        if (label->alignment() & Qt::AlignHCenter)
            start = room.left() + (room.width() - advance) / 2;
        else if (label->alignment() & Qt::AlignRight)
            start = room.right() + 1 - advance;
        const QRect ink = metrics.boundingRect(line);
        inkLeft = qMin(inkLeft, start + ink.left());
        inkRight = qMax(inkRight, start + ink.right() + 1);
    }
    return {inkLeft, inkRight};
}

// Labels (the buttons' captions among them) whose one-line text is cut by the label's edge, and
// captions cut by the edge of their button.
QStringList clippedTexts(QWidget *window) {
    QStringList clipped;
    for (QLabel *label : window->findChildren<QLabel *>()) {
        if (label->wordWrap() || label->text().trimmed().isEmpty() || label->textFormat() == Qt::RichText)
            continue;
        auto [left, right] = textExtent(label);
        const QWidget *button = qobject_cast<TCaptionPanel *>(label->parentWidget());
        const int room = button ? qMin(label->width(), button->width() - label->x()) : label->width();
        const int start = button ? qMax(0, -label->x()) : 0;
        // A glyph's bearing may reach a pixel over the edge; that loses nothing a reader sees.
        if (left < start - 1 || right > room + 1)
            clipped << QStringLiteral("%1 \"%2\": %3..%4 of %5")
                           .arg(button ? button->objectName() : label->objectName(), label->text())
                           .arg(left)
                           .arg(right)
                           .arg(room);
    }
    return clipped;
}

} // namespace

class TestWindowAccess : public QObject {
    Q_OBJECT

    testing::FreshWorkingDir m_dir;
    SensorLink m_link{std::make_unique<SerialLink>()};
    TDUT m_dut{m_link};

    std::unique_ptr<TFMain> startWindow(const QStringList &desktop = {}, const AppOptions &options = {}) {
        auto window = CreateAppWindows(m_dut, options, QString::fromLatin1(kFormIniName));
        window->SetDesktopLanguages(desktop);
        window->show();
        if (!QTest::qWaitForWindowActive(window.get()))
            qWarning("main window not active");
        return window;
    }

    static int shownPage(QWidget *w) { return childOf<QStackedWidget>(w, "NB1")->currentIndex(); }

private slots:
    void init() {
        QVERIFY(m_dir.enter());
        QVERIFY(!findCatalogue(QStringLiteral("en")).isEmpty());
    }

    void cleanup() {
        switchLanguage(QStringLiteral("ru"));
        m_dir.leave();
        m_dut = TDUT(m_link);
        m_link.port().setTiming(LinkTiming{});
    }

    // Every button, check box, clickable label and input of every window has a name, and those on
    // show offer their action; after a switch to English the names are English.
    void everyControlNamed_data() {
        QTest::addColumn<bool>("english");
        QTest::newRow("Russian") << false;
        QTest::newRow("English") << true;
    }

    void everyControlNamed() {
        QFETCH(bool, english);
        AppOptions service;
        service.service = true; // the hidden pages too
        const auto w = startWindow({}, service);
        if (english)
            w->LbChangeLangClick();
        for (int page = 0; page < PageCount; ++page) {
            w->ShowPage(PageId(page));
            const QStringList problems = unnamedOrInert(w.get());
            QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
        }
        if (english) {
            const QStringList russian = russianNames(w.get());
            QVERIFY2(russian.isEmpty(), qPrintable(russian.join(QStringLiteral("; "))));
        }
    }

    // Ctrl+1 ... Ctrl+7 choose the pages in menu order; the pages not offered stay out of reach.
    void menuShortcuts_data() {
        QTest::addColumn<int>("digit");
        QTest::addColumn<bool>("service");
        QTest::addColumn<int>("page");
        for (int i = 0; i < 5; ++i)
            QTest::addRow("Ctrl+%d", i + 1) << i + 1 << false << i;
        QTest::newRow("Ctrl+6 hidden") << 6 << false << int(PageGeneral);
        QTest::newRow("Ctrl+7 hidden") << 7 << false << int(PageGeneral);
        QTest::newRow("Ctrl+6 in service mode") << 6 << true << int(PageConfig);
        QTest::newRow("Ctrl+7 in service mode") << 7 << true << int(PageTarirLog);
        QTest::newRow("Ctrl+8 is nothing") << 8 << true << int(PageGeneral);
    }

    void menuShortcuts() {
        QFETCH(int, digit);
        QFETCH(bool, service);
        QFETCH(int, page);
        AppOptions options;
        options.service = service;
        const auto w = startWindow({}, options);
        QTest::keyClick(w.get(), Qt::Key(Qt::Key_0 + digit), Qt::ControlModifier);
        QCOMPARE(shownPage(w.get()), page);
        QCOMPARE(int(w->CurrentPage()), page);
    }

    // The keyboard starts on the menu: Tab goes down it, Space opens the page.
    void keyboardStartsOnTheMenu() {
        const auto w = startWindow();
        QCOMPARE(QApplication::focusWidget(), childOf<QWidget>(w.get(), "MBtnGeneral"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), childOf<QWidget>(w.get(), "MBtnCalib"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(shownPage(w.get()), int(PageCalibro));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(shownPage(w.get()), int(PageCalibro));
    }

    // Without a stored language the first start follows the desktop; the choice is stored on close.
    void firstStartInTheDesktopLanguage_data() {
        QTest::addColumn<QStringList>("desktop");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("switchLabel");
        QTest::addColumn<QString>("stored");
        QTest::newRow("Russian desktop") << QStringList{"ru-RU"} << "Общие"
                                         << "EN"
                                         << "RU";
        QTest::newRow("English desktop") << QStringList{"en-GB", "en"} << "General"
                                         << "RU"
                                         << "EN";
        QTest::newRow("German desktop") << QStringList{"de-DE"} << "General"
                                        << "RU"
                                        << "EN";
    }

    void firstStartInTheDesktopLanguage() {
        QFETCH(QStringList, desktop);
        QFETCH(QString, caption);
        QFETCH(QString, switchLabel);
        QFETCH(QString, stored);
        {
            const auto w = startWindow(desktop);
            QCOMPARE(childOf<TMyBCP>(w.get(), "MBtnGeneral")->caption(), caption);
            QCOMPARE(childOf<QLabel>(w.get(), "LbChangeLang")->text(), switchLabel);
            w->close();
        }
        QCOMPARE(LoadFormSettings().lang, stored);
    }

    // A stored language wins over the desktop's.
    void storedLanguageWins() {
        SaveFormSettings(QRect(20, 20, 920, 590), QStringLiteral("RU"));
        const auto w = startWindow({QStringLiteral("en-US")});
        QCOMPARE(childOf<TMyBCP>(w.get(), "MBtnGeneral")->caption(), QStringLiteral("Общие"));
    }

    // The first window, 920 x 590: no page needs its scroll bars.
    void pagesFitTheFirstWindow_data() {
        QTest::addColumn<int>("page");
        for (PageId page : kUserPages)
            QTest::addRow("%s", qPrintable(PageName(page))) << int(page);
    }

    void pagesFitTheFirstWindow() {
        QFETCH(int, page);
        const auto w = startWindow();
        QCOMPARE(w->size(), QSize(920, 590));
        w->ShowPage(PageId(page));
        auto *box =
            childOf<QScrollArea>(w.get(), qPrintable(QStringLiteral("ScrollBox") + PageName(PageId(page))));
        QTRY_VERIFY(box->isVisible());
        QCoreApplication::processEvents(); // the scroll box lays out what it shows
        QVERIFY2(!box->verticalScrollBar()->isVisible(),
                 qPrintable(QStringLiteral("page %1 high, %2 shown")
                                .arg(box->widget()->minimumSize().height())
                                .arg(box->viewport()->height())));
        QVERIFY(!box->horizontalScrollBar()->isVisible());
    }

    // No label or button of any window cuts its text, in either language.
    // The search dialog's fast exchange box shows what "Form.ini" holds, and a click there is kept
    // for the next start (the turnaround stays as the file has it) and is on the link at once.
    void fastExchangeKeptInFormIni() {
        QFile ini(QString::fromLatin1(kFormIniName));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[Link]\nFast=0\nTurnaroundMs=3\n");
        ini.close();
        {
            const auto w = startWindow();
            auto *box = childOf<TMyChBox>(w.get(), "ChBoxFastExchange");
            QVERIFY(!box->checked());
            QVERIFY(!m_link.port().timing().fastReply);
            QTest::keyClick(box, Qt::Key_Space);
            QVERIFY(m_link.port().timing().fastReply);
            QCOMPARE(m_link.port().timing().turnaroundMs, 3);
        }
        QSettings stored(QString::fromLatin1(kFormIniName), QSettings::IniFormat);
        QCOMPARE(stored.value(QStringLiteral("Link/Fast")).toInt(), 1);
        QCOMPARE(stored.value(QStringLiteral("Link/TurnaroundMs")).toInt(), 3);
        m_link.port().setTiming(LinkTiming{});
        const auto again = startWindow();
        QVERIFY(childOf<TMyChBox>(again.get(), "ChBoxFastExchange")->checked());
        QVERIFY(m_link.port().timing().fastReply);
        QCOMPARE(m_link.port().timing().turnaroundMs, 3);
    }

    void captionsFit_data() {
        QTest::addColumn<bool>("english");
        QTest::newRow("Russian") << false;
        QTest::newRow("English") << true;
    }

    void captionsFit() {
        QFETCH(bool, english);
        AppOptions service;
        service.service = true;
        const auto w = startWindow({}, service);
        if (english)
            w->LbChangeLangClick();
        const QStringList clipped = clippedTexts(w.get());
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QStringLiteral("; "))));
    }
};

QTEST_MAIN(TestWindowAccess)
#include "tst_window_access.moc"
