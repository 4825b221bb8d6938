// The General page's trend ring: it keeps the readings of the last ten minutes on the clock it is
// given, starts again when that clock goes back, and forgets everything on a new selection. And the
// spans of its scales: N and F from zero to a round top, the temperature around its readings.

#include "mainwindow/logic/LevelTrend.h"

#include <QTest>

using namespace orsa;

namespace {

constexpr qint64 kMinute = 60 * 1000;

TrendSample at(qint64 ms, uint16_t level = 2000) {
    return TrendSample{ms, level, 1000, 20, true};
}

QList<qint64> times(const LevelTrend &trend) {
    QList<qint64> out;
    for (const TrendSample &sample : trend.samples())
        out.append(sample.atMs);
    return out;
}

} // namespace

class TestLevelTrend : public QObject {
    Q_OBJECT

private slots:
    void keepsTenMinutes_data() {
        QTest::addColumn<QList<qint64>>("added");
        QTest::addColumn<QList<qint64>>("kept");
        QTest::newRow("all within ten minutes")
            << QList<qint64>{0, kMinute, 9 * kMinute} << QList<qint64>{0, kMinute, 9 * kMinute};
        QTest::newRow("exactly ten minutes old stays")
            << QList<qint64>{0, 10 * kMinute} << QList<qint64>{0, 10 * kMinute};
        QTest::newRow("a millisecond older goes")
            << QList<qint64>{0, 10 * kMinute + 1} << QList<qint64>{10 * kMinute + 1};
        QTest::newRow("a gap drops all before it")
            << QList<qint64>{0, kMinute, 2 * kMinute, 30 * kMinute} << QList<qint64>{30 * kMinute};
        QTest::newRow("clock went back: start again")
            << QList<qint64>{5 * kMinute, 6 * kMinute, kMinute} << QList<qint64>{kMinute};
        QTest::newRow("same time twice")
            << QList<qint64>{kMinute, kMinute} << QList<qint64>{kMinute, kMinute};
    }

    void keepsTenMinutes() {
        QFETCH(QList<qint64>, added);
        QFETCH(QList<qint64>, kept);
        LevelTrend trend;
        for (qint64 ms : added)
            trend.add(at(ms));
        QCOMPARE(times(trend), kept);
    }

    // One reading a second for an hour: the ring holds the last ten minutes, nothing more.
    void hourOfPolling() {
        LevelTrend trend;
        for (qint64 second = 0; second <= 3600; ++second)
            trend.add(at(second * 1000, uint16_t(second)));
        QCOMPARE(trend.samples().size(), std::size_t(601));
        QCOMPARE(trend.samples().front().atMs, 3000 * 1000);
        QCOMPARE(trend.samples().back().levelN, uint16_t(3600));
    }

    // The labels are the span's ends and its middle: whole round numbers, never below zero for a
    // reading that cannot be.
    void countScaleFromZero_data() {
        QTest::addColumn<int>("highest");
        QTest::addColumn<double>("top");
        QTest::newRow("nothing yet read") << 0 << 2.0;
        QTest::newRow("a one") << 1 << 2.0;
        QTest::newRow("three: four") << 3 << 4.0;
        QTest::newRow("exactly a round top") << 5 << 5.0;
        QTest::newRow("just above five") << 6 << 10.0;
        QTest::newRow("empty tank") << 30 << 40.0;
        QTest::newRow("level 1957") << 1957 << 2000.0;
        QTest::newRow("level 2100") << 2100 << 4000.0;
        QTest::newRow("full tank") << 4095 << 5000.0;
        QTest::newRow("the most a reading holds") << 65535 << 100000.0;
    }
    void countScaleFromZero() {
        QFETCH(int, highest);
        QFETCH(double, top);
        QCOMPARE(CountTrendRange(uint16_t(highest)), (TrendRange{0, top}));
    }

    void temperatureScaleAroundTheReadings_data() {
        QTest::addColumn<int>("lowest");
        QTest::addColumn<int>("highest");
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::newRow("steady: a degree either side") << 19 << 19 << 18.0 << 20.0;
        QTest::newRow("small spread: still a degree") << 17 << 19 << 16.0 << 20.0;
        QTest::newRow("frost stays below zero") << -25 << -5 << -27.0 << -3.0;
        QTest::newRow("across zero") << -10 << 30 << -14.0 << 34.0;
    }
    void temperatureScaleAroundTheReadings() {
        QFETCH(int, lowest);
        QFETCH(int, highest);
        QFETCH(double, low);
        QFETCH(double, high);
        QCOMPARE(TemperatureTrendRange(lowest, highest), (TrendRange{low, high}));
    }

    void clearsForANewSelection() {
        LevelTrend trend;
        trend.add(at(0));
        trend.add(at(kMinute));
        trend.clear();
        QVERIFY(trend.isEmpty());
        trend.add(at(2 * kMinute, 3000));
        QCOMPARE(times(trend), QList<qint64>{2 * kMinute});
        QCOMPARE(trend.samples().front().levelN, uint16_t(3000));
    }
};

QTEST_GUILESS_MAIN(TestLevelTrend)
#include "tst_level_trend.moc"
