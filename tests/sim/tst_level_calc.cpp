/*
 * Checks the level calculation against tables of calibration points, raw frequencies and expected
 * outputs, and the rounding division against exact, half and negative cases. The _data slots fill
 * the tables, and their namesakes run once per row. Most level rows share the points 100000
 * (empty) and 80000 (full), so neighbouring rows differ in the raw frequency and show where one
 * outcome turns into another.
 */
#include "codec/LevelCalc.h"

#include <QTest>

using orsa::ComputeLevel;
using orsa::DivRoundHalfEven;
using orsa::LevelReading;

class TestLevelCalc : public QObject {
    Q_OBJECT
private slots:
    void reading_data();
    void reading();
    void roundHalfEven_data();
    void roundHalfEven();
};

void TestLevelCalc::reading_data() {
    QTest::addColumn<int>("calibState");
    QTest::addColumn<uint>("freqEmpty");
    QTest::addColumn<uint>("freqFull");
    QTest::addColumn<int>("freqOutMax");
    QTest::addColumn<uint>("raw");
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("f");
    QTest::addColumn<int>("percent");

    // The expected numbers fit a level linear in 1/raw, not in raw: (1/90000 - 1/100000) /
    // (1/80000 - 1/100000) = 4/9. Then 30 + 4065 * 4/9 = 1836.67 and 30 + 1970 * 4/9 = 905.56,
    // expected as 1836 and 905, with the fraction dropped.
    QTest::newRow("mid level") << 3 << 100000u << 80000u << 2000 << 90000u << 1836 << 905 << 44;
    QTest::newRow("at empty") << 3 << 100000u << 80000u << 2000 << 100000u << 30 << 30 << 0;
    QTest::newRow("at full") << 3 << 100000u << 80000u << 2000 << 80000u << 4095 << 2000 << 100;
    // One percent of 100000 is 1000. At 999 above the empty point the result is still held at 30;
    // the next row, at exactly 1000, drops to 20.
    QTest::newRow("above empty, under 1%") << 3 << 100000u << 80000u << 2000 << 100999u << 30 << 30 << 0;
    QTest::newRow("above empty by 1%") << 3 << 100000u << 80000u << 2000 << 101000u << 20 << 20 << 0;
    QTest::newRow("far above empty") << 3 << 100000u << 80000u << 2000 << 500000u << 20 << 20 << 0;
    // Two percent of 80000 is 1600. 78401 is 1599 below the full point and stays at 4095; 78400
    // reaches the limit and gives 5000.
    QTest::newRow("below full, under 2%") << 3 << 100000u << 80000u << 2000 << 78401u << 4095 << 2000 << 100;
    QTest::newRow("below full by 2%") << 3 << 100000u << 80000u << 2000 << 78400u << 5000 << 2050 << 100;
    QTest::newRow("at half full") << 3 << 100000u << 80000u << 2000 << 40000u << 5000 << 2050 << 100;
    QTest::newRow("below half full") << 3 << 100000u << 80000u << 2000 << 39999u << 6000 << 2100 << 100;
    QTest::newRow("zero frequency") << 3 << 100000u << 80000u << 2000 << 0u << 6000 << 2100 << 100;
    // With a state other than 3, raw has no usable scale, and the fixed middle values 2048, 1000
    // and 50 are expected.
    QTest::newRow("not calibrated") << 0 << 100000u << 80000u << 2000 << 90000u << 2048 << 1000 << 50;
    QTest::newRow("empty only") << 1 << 100000u << 80000u << 2000 << 90000u << 2048 << 1000 << 50;
    QTest::newRow("full only") << 2 << 100000u << 80000u << 2000 << 90000u << 2048 << 1000 << 50;
    QTest::newRow("other output maximum") << 3 << 100000u << 80000u << 1023 << 90000u << 1836 << 471 << 44;
    // Equal calibration points leave no slope: the in-range case reads as empty instead of dividing by 0.
    QTest::newRow("equal points, in range") << 3 << 90000u << 90000u << 2000 << 90000u << 30 << 30 << 0;
    QTest::newRow("equal points, above") << 3 << 90000u << 90000u << 2000 << 91000u << 20 << 20 << 0;
    QTest::newRow("equal points, below") << 3 << 90000u << 90000u << 2000 << 88000u << 5000 << 2050 << 100;
    QTest::newRow("all zero") << 3 << 0u << 0u << 2000 << 0u << 30 << 30 << 0;
    // Raw is only 15 above empty, well under one percent. Adding one percent to 0xFFFFFFF0 exceeds
    // 32 bits, so a limit computed in that width would wrap.
    QTest::newRow("empty frequency near the top")
        << 3 << 0xFFFFFFF0u << 80000u << 2000 << 0xFFFFFFFFu << 30 << 30 << 0;
}

void TestLevelCalc::reading() {
    QFETCH(int, calibState);
    QFETCH(uint, freqEmpty);
    QFETCH(uint, freqFull);
    QFETCH(int, freqOutMax);
    QFETCH(uint, raw);
    const LevelReading reading = ComputeLevel(static_cast<uint8_t>(calibState), freqEmpty, freqFull,
                                              static_cast<uint16_t>(freqOutMax), raw);
    // QTEST needs the same type as the column, hence the conversions to int.
    QTEST(int(reading.n), "n");
    QTEST(int(reading.f), "f");
    QTEST(reading.percent, "percent");
}

void TestLevelCalc::roundHalfEven_data() {
    QTest::addColumn<qlonglong>("num");
    QTest::addColumn<qlonglong>("den");
    QTest::addColumn<qlonglong>("expected");
    QTest::newRow("exact") << 10LL << 5LL << 2LL;
    QTest::newRow("below half") << 14LL << 10LL << 1LL;
    QTest::newRow("above half") << 16LL << 10LL << 2LL;
    QTest::newRow("half to even down") << 25LL << 10LL << 2LL;
    QTest::newRow("half to even up") << 35LL << 10LL << 4LL;
    // -2.5 goes to the even -2. C++ division truncates towards zero, so negative numerators need
    // rows of their own: -26 / 10 truncates to -2, but -3 is expected.
    QTest::newRow("negative half") << -25LL << 10LL << -2LL;
    QTest::newRow("negative above half") << -26LL << 10LL << -3LL;
    QTest::newRow("negative below half") << -1LL << 10LL << 0LL;
}

void TestLevelCalc::roundHalfEven() {
    QFETCH(qlonglong, num);
    QFETCH(qlonglong, den);
    QTEST(qlonglong(DivRoundHalfEven(num, den)), "expected");
}

QTEST_GUILESS_MAIN(TestLevelCalc)
#include "tst_level_calc.moc"
