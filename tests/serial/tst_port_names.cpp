// The device path a port name is opened by on Windows.

#include "serial/URS232.h"

#include <QTest>

using namespace orsa;

class PortNamesTest : public QObject {
    Q_OBJECT

private slots:
    void windowsDevicePath_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("path");
        QTest::newRow("COM1") << QStringLiteral("COM1") << QStringLiteral("\\\\.\\COM1");
        QTest::newRow("COM10, above 9") << QStringLiteral("COM10") << QStringLiteral("\\\\.\\COM10");
        QTest::newRow("COM256") << QStringLiteral("COM256") << QStringLiteral("\\\\.\\COM256");
        QTest::newRow("lower case") << QStringLiteral("com12") << QStringLiteral("\\\\.\\COM12");
        QTest::newRow("mixed case") << QStringLiteral("Com3") << QStringLiteral("\\\\.\\COM3");
        QTest::newRow("already a device path")
            << QStringLiteral("\\\\.\\COM11") << QStringLiteral("\\\\.\\COM11");
        QTest::newRow("COM without a number") << QStringLiteral("COM") << QStringLiteral("COM");
        QTest::newRow("COM and more") << QStringLiteral("COM1x") << QStringLiteral("COM1x");
        QTest::newRow("blank inside") << QStringLiteral("COM 4") << QStringLiteral("COM 4");
        QTest::newRow("another device") << QStringLiteral("LPT1") << QStringLiteral("LPT1");
        QTest::newRow("Linux device") << QStringLiteral("/dev/ttyUSB0") << QStringLiteral("/dev/ttyUSB0");
        QTest::newRow("empty") << QString() << QString();
    }

    void windowsDevicePath() {
        QFETCH(QString, name);
        QFETCH(QString, path);
        QCOMPARE(WindowsDevicePath(name), path);
    }
};

QTEST_GUILESS_MAIN(PortNamesTest)
#include "tst_port_names.moc"
