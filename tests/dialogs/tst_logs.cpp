/*
 * Checks the port log window against a real PortLog, without showing the window. A test builds a
 * TFLogs on the shared log and appends lines or clicks buttons found by object name. It then reads
 * the result back from the memo, the note label, the drop counter or a saved file. The file
 * chooser and the port list source are replaced by lambdas, so no native dialog opens and the
 * ports of the machine do not matter. Expected captions are Russian, so the test that switches the
 * language has to switch it back.
 */
#include "dialogs/ULogs.h"
#include "serial/PortLog.h"

#include "files/TextLines.h"
#include "lang/LanguageSwitch.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace orsa;

namespace {

// The empty case is separate because splitting an empty string gives a list of one empty string,
// and an empty memo would then count as one line.
QStringList lines(const TFLogs &logs) {
    const QString text = logs.memo()->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

// The name must be the button's object name. The click is delivered directly, so the button's
// handler has run by the time this returns.
void click(TFLogs &logs, const char *name) {
    QTest::mouseClick(logs.findChild<QPushButton *>(name), Qt::LeftButton);
}

} // namespace

// The log outlives the windows: tests append to the same m_log, while each builds its own TFLogs.
// The exact line counts below rely on a new window starting empty, whatever earlier tests
// appended.
class TestLogs : public QObject {
    Q_OBJECT

    PortLog m_log;

private slots:
    void isAnOrdinaryWindow() {
        TFLogs logs(m_log);
        QCOMPARE(logs.windowTitle(), QStringLiteral("FLogs"));
        QCOMPARE(logs.size(), QSize(396, 740));
        QVERIFY(logs.isWindow());
        QVERIFY(!(logs.windowFlags() & Qt::FramelessWindowHint));
        // The timer already has its interval of 1000 ms but stands still until the find box is
        // checked.
        QVERIFY(!logs.pingTimer()->isActive());
        QCOMPARE(logs.pingTimer()->interval(), 1000);
    }

    void receivesPortLogWhileHidden() {
        TFLogs logs(m_log);
        QVERIFY(!logs.isVisible());
        m_log.appendPlain(QStringLiteral("rs232send: ошибка, порт не открыт."));
        m_log.appendTimed(QStringLiteral("  Conf: speed 19200 "));
        const QStringList got = lines(logs);
        QCOMPARE(got.size(), 2);
        // A plain line arrives unchanged, with no time in front.
        QCOMPARE(got[0], QStringLiteral("rs232send: ошибка, порт не открыт."));
        // A worker line: time of day, a point, three digits of milliseconds, a blank, the trimmed text.
        const QRegularExpression timed(QStringLiteral("^\\S.*\\.\\d{3} Conf: speed 19200$"));
        QVERIFY2(timed.match(got[1]).hasMatch(), qPrintable(got[1]));
    }

    // The window holds the newest lines up to its bound and says above them how many it dropped.
    void keepsTheNewestLines_data() {
        QTest::addColumn<int>("maxLines");
        QTest::addColumn<int>("appended");
        QTest::addColumn<int>("dropped");
        QTest::newRow("below the bound") << 100 << 99 << 0;
        QTest::newRow("at the bound") << 100 << 100 << 0;
        QTest::newRow("one over") << 100 << 101 << 1;
        QTest::newRow("many over") << 100 << 5000 << 4900;
        // This row leaves the bound alone, so it measures the one the window sets for itself.
        QTest::newRow("the window's bound") << kMaxLogLines << kMaxLogLines + 25 << 25;
    }
    void keepsTheNewestLines() {
        QFETCH(int, maxLines);
        QFETCH(int, appended);
        QFETCH(int, dropped);
        TFLogs logs(m_log);
        if (maxLines != kMaxLogLines)
            logs.setMaxLines(maxLines);
        for (int i = 0; i < appended; ++i)
            m_log.appendPlain(QString::number(i));
        const QStringList got = lines(logs);
        QCOMPARE(got.size(), appended - dropped);
        // Lines are numbered from 0, so the first one kept equals the number dropped: 101 lines
        // under a bound of 100 lose "0", and the memo runs from "1" to "100".
        QCOMPARE(got.first(), QString::number(dropped));
        QCOMPARE(got.last(), QString::number(appended - 1));
        QCOMPARE(logs.droppedLines(), qint64(dropped));
        auto *note = logs.findChild<QLabel *>("LbDropped");
        // The window is not shown, so isVisible() would be false in every row; isVisibleTo() tells
        // whether the label would appear along with its window.
        QCOMPARE(note->isVisibleTo(&logs), dropped > 0);
        if (dropped > 0)
            QCOMPARE(note->text(), QStringLiteral("Более ранние строки лога отброшены: %1").arg(dropped));
    }

    // The note and the save button follow the language switch.
    void noteAndButtonFollowTheLanguage_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("button");
        QTest::newRow("en") << "en"
                            << "Earlier log lines dropped: 2"
                            << "Save log…";
        QTest::newRow("ru") << "ru"
                            << "Более ранние строки лога отброшены: 2"
                            << "Сохранить лог…";
    }
    void noteAndButtonFollowTheLanguage() {
        QFETCH(QString, code);
        QFETCH(QString, note);
        QFETCH(QString, button);
        TFLogs logs(m_log);
        // Five lines under a bound of 3 drop two, the number both expected notes carry.
        logs.setMaxLines(3);
        for (int i = 0; i < 5; ++i)
            m_log.appendPlain(QString::number(i));
        QVERIFY(switchLanguage(code));
        // Delivers the queued language change events now, since no event loop runs here to do it
        // before the texts are read.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        const QString shownNote = logs.findChild<QLabel *>("LbDropped")->text();
        const QString shownButton = logs.findChild<QPushButton *>("BtnSaveLogs")->text();
        // Russian comes back before the comparisons: a failed QCOMPARE leaves the function at
        // once, and later tests would then meet the wrong language.
        switchLanguage(QStringLiteral("ru"));
        QCOMPARE(shownNote, note);
        QCOMPARE(shownButton, button);
    }

    void clearForgetsTheDroppedLines() {
        TFLogs logs(m_log);
        logs.setMaxLines(10);
        for (int i = 0; i < 15; ++i)
            m_log.appendPlain(QString::number(i));
        click(logs, "BtnClearLogs");
        // Fifteen lines under a bound of 10 had dropped five; clearing resets that count as well
        // as the text, which hides the note.
        QCOMPARE(logs.droppedLines(), 0);
        QVERIFY(!logs.findChild<QLabel *>("LbDropped")->isVisibleTo(&logs));
        m_log.appendPlain(QStringLiteral("after"));
        QCOMPARE(lines(logs), QStringList{QStringLiteral("after")});
    }

    // What the window holds goes to the file, the note of dropped lines first; the log says where.
    void savesTheLog_data() {
        QTest::addColumn<int>("appended");
        QTest::addColumn<QStringList>("fileLines");
        QTest::newRow("nothing dropped") << 3 << QStringList{"0", "1", "2"};
        QTest::newRow("two dropped") << 7
                                     << QStringList{
                                            "Более ранние строки лога отброшены: 2", "2", "3", "4", "5", "6"};
        QTest::newRow("empty log") << 0 << QStringList{};
    }
    void savesTheLog() {
        QFETCH(int, appended);
        QFETCH(QStringList, fileLines);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("порт.txt"));
        TFLogs logs(m_log);
        // With a bound of 5, seven lines drop "0" and "1", so the file holds the note and then "2"
        // to "6".
        logs.setMaxLines(5);
        QStringList asked;
        // Stands in for the file dialog: it records the title and filter it was given and answers
        // with the path.
        logs.setFileChooser([&](QWidget *, const QString &title, const QString &filter) {
            asked = {title, filter};
            return path;
        });
        for (int i = 0; i < appended; ++i)
            m_log.appendPlain(QString::number(i));
        click(logs, "BtnSaveLogs");
        QCOMPARE(asked, (QStringList{"Сохранить лог порта", "Текстовые файлы (*.txt)"}));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Compared as bytes, line ends included. The line reporting the save is absent from the
        // file, as it enters the log afterwards. An empty log still creates a file.
        QCOMPARE(file.readAll(), CrLfLines(fileLines));
        QCOMPARE(lines(logs).last(), QStringLiteral("Лог сохранён в файл ") + path);
    }

    void saveCancelledOrRefused_data() {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("cancelled") << true;
        QTest::newRow("folder missing") << false;
    }
    void saveCancelledOrRefused() {
        QFETCH(bool, cancel);
        QTemporaryDir dir;
        // The subfolder is not created, so opening a file in it fails.
        const QString path = dir.filePath(QStringLiteral("нет/порт.txt"));
        TFLogs logs(m_log);
        // An empty path from the chooser means the user cancelled.
        logs.setFileChooser(
            [&](QWidget *, const QString &, const QString &) { return cancel ? QString() : path; });
        m_log.appendPlain(QStringLiteral("line"));
        click(logs, "BtnSaveLogs");
        QVERIFY(!QFile::exists(path));
        if (cancel) {
            // Cancelling adds nothing to the log, whereas a failed save adds one line.
            QCOMPARE(lines(logs), QStringList{QStringLiteral("line")});
        } else {
            QCOMPARE(lines(logs).size(), 2);
            // The expected start ends with a colon and a blank; what follows them is not compared.
            QVERIFY2(lines(logs).last().startsWith(QStringLiteral("Лог не сохранён в файл ") + path +
                                                   QStringLiteral(": ")),
                     qPrintable(lines(logs).last()));
            QVERIFY2(lines(logs).last().contains(path), qPrintable(lines(logs).last()));
        }
    }

    void clearEmptiesThenLogGoesOn() {
        TFLogs logs(m_log);
        m_log.appendPlain(QStringLiteral("one"));
        click(logs, "BtnClearLogs");
        QVERIFY(lines(logs).isEmpty());
        m_log.appendPlain(QStringLiteral("two"));
        QCOMPARE(lines(logs), QStringList{QStringLiteral("two")});
    }

    void listsPorts() {
        TFLogs logs(m_log);
        logs.setPortListSource([] { return QStringList{"ttyS0", "ttyUSB0", "my port"}; });
        m_log.appendPlain(QStringLiteral("before"));
        click(logs, "BtnPortList");
        // Names are joined by commas without blanks, and the one that contains a blank is put in
        // quotes.
        QCOMPARE(lines(logs), (QStringList{"before", "Доступные порты: ttyS0,ttyUSB0,\"my port\""}));
    }

    void placeholderButtonsDoNothing() {
        TFLogs logs(m_log);
        m_log.appendPlain(QStringLiteral("line"));
        for (const char *name : {"BtnTest", "BtnFind", "Button1"})
            click(logs, name);
        QCOMPARE(lines(logs), QStringList{QStringLiteral("line")});
    }

    void findBoxRunsPingTimer() {
        TFLogs logs(m_log);
        auto *find = logs.findChild<QCheckBox *>("ChBoFind");
        find->setChecked(true);
        // Read straight after setChecked(), so the box has to start and stop the timer directly,
        // not through a queued call.
        QVERIFY(logs.pingTimer()->isActive());
        find->setChecked(false);
        QVERIFY(!logs.pingTimer()->isActive());
    }
};

// The moc include below is needed because the Q_OBJECT class is defined in a source file, not in a
// header.
QTEST_MAIN(TestLogs)
#include "tst_logs.moc"
