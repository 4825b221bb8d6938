// Formatting of the port log lines.

#include "serial/PortLog.h"

#include <QTest>

using namespace orsa;

// Checks one log line at a time: lineBody_data pairs raw texts with the bodies expected, and
// lineBody formats each under one fixed time.
class PortLogTest : public QObject {
    Q_OBJECT

private slots:
    void lineBody_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("body");
        QTest::newRow("plain") << QStringLiteral("Поток завершен") << QStringLiteral("Поток завершен");
        QTest::newRow("trimmed") << QStringLiteral("  Send(4): 31 FF 93 07 \r\n")
                                 << QStringLiteral("Send(4): 31 FF 93 07");
        QTest::newRow("299 characters whole")
            << QString(299, QLatin1Char('a')) << QString(299, QLatin1Char('a'));
        // The text is 29 + 1 + 270 = 300 characters. Its first 30 end in the blank, which the
        // expected 29 letters leave out.
        QTest::newRow("300 characters cut to 30")
            << (QString(29, QLatin1Char('b')) + QLatin1Char(' ') + QString(270, QLatin1Char('c')))
            << QString(29, QLatin1Char('b'));
    }

    void lineBody() {
        QFETCH(QString, text);
        QFETCH(QString, body);
        const QString line = FormatPortLogLine(QTime(9, 5, 7, 42), text);
        // Time of day, a point, three digits of milliseconds, one blank, then the text.
        const qsizetype blank = line.indexOf(QStringLiteral(".042 "));
        QVERIFY2(blank > 0, qPrintable(line));
        // Only minutes and seconds are looked for, so the hour's form stays open.
        QVERIFY(line.left(blank).contains(QStringLiteral("05:07")));
        // The 5 is the length of ".042 ".
        QCOMPARE(line.mid(blank + 5), body);
    }
};

QTEST_GUILESS_MAIN(PortLogTest)
#include "tst_port_log.moc"
