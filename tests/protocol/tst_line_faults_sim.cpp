// Long transfers over a line that spoils replies, against the simulated bus over a pseudo-terminal:
// with 1 in 20 replies given a bad checksum (a fixed seed, so the run repeats exactly), the change-log
// load of 256 records and a firmware update finish whole, with the protocol's timing and with the
// fast exchange, and the port log tells what was repeated.

#include "codec/FirmwareFile.h"
#include "protocol/ChangeLogLoad.h"
#include "protocol/FirmwareUpdate.h"
#include "protocol/SensorLink.h"
#include "protocol/TDUT.h"
#include "serial/PortLog.h"
#include "serial/SerialLink.h"
#include "sim/PtyBus.h"
#include "tests/support/FirmwareImages.h"
#include "tests/support/SimBus.h"

#include <QTest>

#include <memory>

using namespace orsa;
using orsa::sim::PtyBus;

namespace {

constexpr uint8_t kAddress = 2;
constexpr uint32_t kBaud = 115200;
constexpr int kLogRecords = 256;

QByteArray firmwareFile(int blocks) {
    return orsa::testing::patternFirmwareFile(blocks, 29, 3);
}

} // namespace

class LineFaultsSimTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<PtyBus> m_bus;
    std::unique_ptr<SensorLink> m_link;
    QStringList m_log;

    void start(bool bootloader, bool fast, uint32_t seed) {
        sim::SensorConfig config = testing::sensorAt(kAddress, kBaud);
        config.bootloader = bootloader;
        m_bus = testing::startSimBus({config});
        QVERIFY(m_bus);
        m_link = std::make_unique<SensorLink>(std::make_unique<SerialLink>());
        QVERIFY(testing::openOnBus(m_link->port(), *m_bus, kBaud));
        if (fast)
            m_link->port().setTiming(m_link->port().timing().fast(kMinTurnaroundMs));
        connect(&m_link->port().log(), &PortLog::line, this, [this](const QString &line) { m_log << line; });
        sim::FaultSpec fault;
        fault.kind = sim::FaultKind::BadChecksum;
        fault.oneIn = 20;
        fault.seed = seed;
        m_bus->setFault(fault);
    }
    int logged(const QString &part) const { return int(m_log.filter(part).size()); }

private slots:
    void init() { m_log.clear(); }
    void cleanup() {
        m_link.reset();
        m_bus.reset();
    }

    void transfers_data() {
        QTest::addColumn<bool>("firmware");
        QTest::addColumn<bool>("fast");
        QTest::newRow("log load, protocol timing") << false << false;
        QTest::newRow("log load, fast exchange") << false << true;
        QTest::newRow("firmware, protocol timing") << true << false;
        QTest::newRow("firmware, fast exchange") << true << true;
    }

    void transfers() {
        QFETCH(bool, firmware);
        QFETCH(bool, fast);
        start(firmware, fast, 4);
        TDUT dut(*m_link);
        dut.Address = kAddress;
        if (!firmware) {
            m_bus->withSensor(kAddress, [](sim::SensorModel &s) {
                for (int i = 0; i < kLogRecords; ++i)
                    s.state().log[std::size_t(i)] =
                        sim::LogRecord{24, 1, uint8_t(1 + i % 28), 8, 0, 0, 1, 2, 3, 4, 12, uint8_t(i % 2)};
                s.state().changeCount = kLogRecords;
            });
            QStringList lines;
            const SensorOutcome outcome = LoadChangeLog(dut, [&](const QString &line) { lines << line; });
            QCOMPARE(outcome, SensorOutcome::Done);
            QCOMPARE(int(lines.filter(QStringLiteral("Подтяжка частотного выхода")).size()), kLogRecords);
        } else {
            const auto load = LoadFirmwareFile(firmwareFile(81));
            QVERIFY(load.ok);
            const FirmwareUpdateOutcome outcome = UpdateFirmware(dut, load.value);
            QCOMPARE(outcome.result, FirmwareUpdateResult::Done);
            sim::SensorState state;
            m_bus->withSensor(kAddress, [&](sim::SensorModel &s) { state = s.state(); });
            QVERIFY(state.boot.imageComplete);
            QCOMPARE(QByteArray(reinterpret_cast<const char *>(state.boot.image.data()),
                                qsizetype(state.boot.image.size())),
                     load.value.data);
            // A spoilt acknowledgement of a block that arrived: refused when sent again, the next
            // block taken.
            QVERIFY(logged(QStringLiteral("принял его в первый раз")) > 0);
        }
        // The line did spoil replies, and the transfer got past them.
        QVERIFY(logged(QStringLiteral("ответ с ошибкой, повтор")) +
                    logged(QStringLiteral("отправлен снова")) >
                0);
        QCOMPARE(logged(QStringLiteral("быстрый обмен выключен")), fast ? 1 : 0);
    }
};

QTEST_GUILESS_MAIN(LineFaultsSimTest)
#include "tst_line_faults_sim.moc"
