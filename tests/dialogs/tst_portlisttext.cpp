/*
 * Checks the text availablePortsLine() makes of a list of port names: a fixed beginning that stays
 * even for an empty list, then the names joined by commas with no blanks between.
 */
#include "dialogs/logic/PortListText.h"

#include <QTest>

using namespace orsa;

class TestPortListText : public QObject {
    Q_OBJECT

private slots:
    void portsLine_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("line");
        QTest::newRow("none") << QStringList() << QStringLiteral("Доступные порты: ");
        QTest::newRow("one") << QStringList{"ttyS0"} << QStringLiteral("Доступные порты: ttyS0");
        QTest::newRow("several") << QStringList{"ttyS0", "ttyUSB0", "/dev/pts/3"}
                                 << QStringLiteral("Доступные порты: ttyS0,ttyUSB0,/dev/pts/3");
        QTest::newRow("blank") << QStringList{"ttyS0", "my port"}
                               << QStringLiteral("Доступные порты: ttyS0,\"my port\"");
        QTest::newRow("comma") << QStringList{"a,b"} << QStringLiteral("Доступные порты: \"a,b\"");
        // A name with a blank, comma or quote is put in double quotes, and a quote within it is
        // doubled: q"x becomes "q""x".
        QTest::newRow("quote") << QStringList{"q\"x", "ttyACM0"}
                               << QStringLiteral("Доступные порты: \"q\"\"x\",ttyACM0");
    }

    void portsLine() {
        QFETCH(QStringList, names);
        QFETCH(QString, line);
        QCOMPARE(availablePortsLine(names), line);
    }
};

QTEST_GUILESS_MAIN(TestPortListText)
#include "tst_portlisttext.moc"
