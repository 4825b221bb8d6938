// Why a COM port would not open on Windows, in the words the user reads: a port another program holds
// open is refused with "access denied", and is told as busy, not as a matter of rights.

#include "serial/PortFault.h"

#include <QTest>

using namespace orsa;

class PortFaultTest : public QObject {
    Q_OBJECT

private slots:
    void comOpenFailure_data() {
        QTest::addColumn<int>("report");
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("text");
        QTest::newRow("no such port") << int(PortOpenReport::DeviceNotFound) << int(PortFault::NotFound)
                                      << QStringLiteral("Порт COM10 не существует");
        QTest::newRow("access denied: held by another program")
            << int(PortOpenReport::Permission) << int(PortFault::Busy)
            << QStringLiteral("Порт COM10 занят другой программой");
        QTest::newRow("settings refused") << int(PortOpenReport::NotTerminal) << int(PortFault::NotSerialPort)
                                          << QStringLiteral("COM10 не является последовательным портом");
        QTest::newRow("anything else") << int(PortOpenReport::Other) << int(PortFault::Other)
                                       << QStringLiteral("Не удалось открыть порт COM10");
    }

    void comOpenFailure() {
        QFETCH(int, report);
        QFETCH(int, fault);
        QFETCH(QString, text);
        const PortFault cause = ClassifyComOpenFailure(PortOpenReport(report));
        QCOMPARE(int(cause), fault);
        QCOMPARE(PortFaultText(cause, QStringLiteral("COM10")), text);
    }
};

QTEST_GUILESS_MAIN(PortFaultTest)
#include "tst_port_fault.moc"
