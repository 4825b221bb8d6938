/*
 * Checks the log window against a PortLog that the tests write to directly. Text appended to the
 * log must reach the window's memo, whether or not the window is shown, and its buttons are driven
 * by simulated clicks. The log belongs to the test object and outlives each window, so every test
 * creates its own TFLogs and looks only at lines added after that.
 */
#include "dialogs/ULogs.h"
#include "serial/PortLog.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

using namespace orsa;

namespace {

// Splitting an empty text would give a list with one empty string, so an empty memo is turned into
// an empty list; otherwise a cleared log would seem to hold one line.
QStringList lines(const TFLogs &logs) {
    const QString text = logs.memo()->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

void click(TFLogs &logs, const char *name) {
    QTest::mouseClick(logs.findChild<QPushButton *>(name), Qt::LeftButton);
}

} // namespace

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
        QCOMPARE(got[0], QStringLiteral("rs232send: ошибка, порт не открыт."));
        // A worker line: time of day, a point, three digits of milliseconds, a blank, the trimmed text.
        const QRegularExpression timed(QStringLiteral("^\\S.*\\.\\d{3} Conf: speed 19200$"));
        QVERIFY2(timed.match(got[1]).hasMatch(), qPrintable(got[1]));
    }

    // Guards against a line limit in the memo: the first line must still be there after 5000.
    void keepsEveryLine() {
        TFLogs logs(m_log);
        for (int i = 0; i < 5000; ++i)
            m_log.appendPlain(QString::number(i));
        const QStringList got = lines(logs);
        QCOMPARE(got.size(), 5000);
        QCOMPARE(got.first(), QStringLiteral("0"));
        QCOMPARE(got.last(), QStringLiteral("4999"));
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
        // A port name with a blank is put in quotes, the others are not. The extra parentheses
        // keep the macro from splitting its argument at the commas in the braces.
        QCOMPARE(lines(logs), (QStringList{"before", "Доступные порты: ttyS0,ttyUSB0,\"my port\""}));
    }

    void placeholderButtonsDoNothing() {
        TFLogs logs(m_log);
        m_log.appendPlain(QStringLiteral("line"));
        for (const char *name : {"BtnTest", "BtnFind", "Button1"})
            click(logs, name);
        QCOMPARE(lines(logs), QStringList{QStringLiteral("line")});
    }

    // The timer follows the check box in both directions and is idle until the box is first
    // checked.
    void findBoxRunsPingTimer() {
        TFLogs logs(m_log);
        auto *find = logs.findChild<QCheckBox *>("ChBoFind");
        find->setChecked(true);
        QVERIFY(logs.pingTimer()->isActive());
        find->setChecked(false);
        QVERIFY(!logs.pingTimer()->isActive());
    }
};

QTEST_MAIN(TestLogs)
#include "tst_logs.moc"
