// A dialog's sensor click waits for a free link: at once when it is free, after the exchange under
// way otherwise, and only the latest of the clicks that waited.

#include "MemoryPort.h"
#include "dialogs/logic/LinkTurn.h"
#include "protocol/SensorLink.h"

#include <QTest>

#include <optional>

using namespace orsa;

class TestLinkTurn : public QObject {
    Q_OBJECT

    MemoryPort *m_port = new MemoryPort;
    SensorLink m_link{std::unique_ptr<PortAccess>(m_port)};

private slots:
    void runsAtOnceOnAFreeLink() {
        LinkTurn turn(m_link, this);
        int ran = 0;
        turn.run([&] { ++ran; });
        QCOMPARE(ran, 1);
        QVERIFY(!turn.pending());
    }

    void waitsForTheLinkAndRunsTheLatestOnce() {
        LinkTurn turn(m_link, this);
        QStringList ran;
        std::optional<SensorLink::Hold> busy;
        busy.emplace(m_link);
        turn.run([&] { ran << QStringLiteral("first"); });
        turn.run([&] { ran << QStringLiteral("second"); });
        QVERIFY(turn.pending());
        QTest::qWait(120);
        QVERIFY(ran.isEmpty());
        busy.reset();
        QTRY_COMPARE(ran, QStringList{QStringLiteral("second")});
        QVERIFY(!turn.pending());
        QTest::qWait(120);
        QCOMPARE(ran.size(), 1);
    }

    // A click that arrives while a transaction waits for its reply runs after it, not inside it.
    void aClickDuringATransactionRunsAfterIt() {
        LinkTurn turn(m_link, this);
        bool ranInside = false;
        bool ran = false;
        m_port->open(QStringLiteral("memory"), 19200);
        m_port->duringNextRead([&] {
            turn.run([&] {
                ran = true;
                ranInside = m_link.InTransaction();
            });
        });
        m_link.request()[0] = 0x93;
        m_link.Transact(3, 1);
        QVERIFY(!ran);
        QTRY_VERIFY(ran);
        QVERIFY(!ranInside);
    }
};

QTEST_GUILESS_MAIN(TestLinkTurn)
#include "tst_link_turn.moc"
