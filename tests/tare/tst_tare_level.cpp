// The tare page's level display: the steadiness ring and the values and texts of the panel.

#include "tare/TareLevelView.h"

#include <QTest>

using namespace orsa;

namespace {

// Checks how raw frequency readings become the tare page's level panel. Readings go one by one
// into a FreqHistory, a ring of five slots, which calls itself steady when it is full and its
// readings lie close to their mean. renewTareLevel adds the new reading to the same ring and
// returns captions, percentage and colours for the calibration it is given. The caller keeps the
// ring between calls, so the colours depend on earlier readings while the captions follow the
// newest one.
FreqHistory historyOf(const QList<uint32_t> &readings) {
    FreqHistory history;
    for (uint32_t reading : readings)
        history.add(reading);
    return history;
}

} // namespace

class TareLevelTest : public QObject {
    Q_OBJECT

private slots:
    void steady_data() {
        QTest::addColumn<QList<uint32_t>>("readings");
        QTest::addColumn<bool>("steady");
        QTest::newRow("five equal") << QList<uint32_t>{90000, 90000, 90000, 90000, 90000} << true;
        QTest::newRow("four readings only") << QList<uint32_t>{90000, 90000, 90000, 90000} << false;
        QTest::newRow("one reading") << QList<uint32_t>{90000} << false;
        // mean 100005, tolerance 20: 100025 lies 20 away.
        QTest::newRow("at the tolerance") << QList<uint32_t>{100000, 100000, 100000, 100000, 100025} << true;
        // mean 100005 (integer division), tolerance 20: 100026 lies 21 away.
        QTest::newRow("just past the tolerance")
            << QList<uint32_t>{100000, 100000, 100000, 100000, 100026} << false;
        // The mean is 499970 / 5 = 99994, so 99970 lies 24 below it: a reading that is too low
        // breaks steadiness just as a high one does.
        QTest::newRow("one low reading") << QList<uint32_t>{100000, 100000, 99970, 100000, 100000} << false;
        // The sixth reading lands in the slot of the first, so 50000 is gone and five equal
        // readings remain.
        QTest::newRow("an old outlier is overwritten")
            << QList<uint32_t>{50000, 90000, 90000, 90000, 90000, 90000} << true;
        QTest::newRow("the newest reading differs")
            << QList<uint32_t>{90000, 90000, 90000, 90000, 90000, 91000} << false;
        // The five readings add up to 20,000,000,000, more than 32 bits hold; a sum kept in
        // uint32_t would give a mean far from 4,000,000,000.
        QTest::newRow("large readings do not wrap")
            << QList<uint32_t>{4000000000u, 4000000000u, 4000000000u, 4000000000u, 4000000000u} << true;
        // The mean is 20001 / 5 = 4000 in whole numbers and the tolerance there is 0, so being 1
        // away is already too much.
        QTest::newRow("small readings have no tolerance")
            << QList<uint32_t>{4000, 4000, 4000, 4000, 4001} << false;
    }

    void steady() {
        QFETCH(QList<uint32_t>, readings);
        QFETCH(bool, steady);
        QCOMPARE(historyOf(readings).steady(), steady);
    }

    void ringWrapsAfterFive() {
        FreqHistory history = historyOf({1, 2, 3, 4});
        QCOMPARE(history.position(), 4);
        history.add(5);
        QCOMPARE(history.position(), 0);
        history.add(6);
        // Entries come in slot order, not by age: 6 has replaced 1 in slot 0. The outer
        // parentheses keep the commas inside the braces from splitting the macro's arguments.
        QCOMPARE(history.entries(), (std::array<uint32_t, 5>{6, 2, 3, 4, 5}));
    }

    void view_data() {
        QTest::addColumn<int>("calibState");
        // Column types must match the row data exactly, hence the u suffix on the frequencies
        // below.
        QTest::addColumn<uint32_t>("rawFreq");
        QTest::addColumn<QString>("levelCaption");
        QTest::addColumn<QString>("freqCaption");
        QTest::addColumn<QString>("percent");
        QTest::newRow("in range") << 3 << 90000u << "Уровень (N) : 1836"
                                  << "Частота (F) : 905"
                                  << "44%";
        QTest::newRow("not calibrated") << 1 << 90000u << "Уровень (N) : 2048"
                                        << "Частота (F) : 1000"
                                        << "50%";
        QTest::newRow("above empty") << 3 << 101000u << "Уровень (N) : 20"
                                     << "Частота (F) : 20"
                                     << "0%";
        // A lower frequency means a fuller tank. Below the full point of 80000 the level leaves
        // the scale, yet the percentage stops at 100.
        QTest::newRow("below full") << 3 << 78400u << "Уровень (N) : 5000"
                                    << "Частота (F) : 2050"
                                    << "100%";
        QTest::newRow("far below full") << 3 << 39999u << "Уровень (N) : 6000"
                                        << "Частота (F) : 2100"
                                        << "100%";
    }

    void view() {
        QFETCH(int, calibState);
        QFETCH(uint32_t, rawFreq);
        QFETCH(QString, levelCaption);
        QFETCH(QString, freqCaption);
        QFETCH(QString, percent);
        FreqHistory history;
        // The cast is needed because braces refuse to narrow an int variable to uint8_t.
        const TareCalibration calibration{uint8_t(calibState), 100000, 80000, 2000};
        const TareLevelView view = renewTareLevel(history, calibration, rawFreq);
        QCOMPARE(view.levelCaption, levelCaption);
        QCOMPARE(view.freqCaption, freqCaption);
        QCOMPARE(view.percentText, percent);
        QCOMPARE(view.rawFreqText, QString::number(rawFreq) + QStringLiteral(" Гц"));
        QCOMPARE(history.entries()[0], rawFreq);
    }

    void colourTurnsGreenAfterFiveEqualReadings() {
        FreqHistory history;
        const TareCalibration calibration{3, 100000, 80000, 2000};
        TareLevelView view;
        for (int i = 0; i < 4; ++i) {
            view = renewTareLevel(history, calibration, 90000);
            QVERIFY(!view.steady);
            QCOMPARE(view.barRgb, kTareUnsteadyRgb);
            QCOMPARE(view.textRgb, kTareUnsteadyRgb);
        }
        // The fifth equal reading turns the view steady in the same call, so it must enter the
        // ring before steadiness is judged.
        view = renewTareLevel(history, calibration, 90000);
        QVERIFY(view.steady);
        QCOMPARE(view.barRgb, 0x00C800u);
        QCOMPARE(view.textRgb, 0x00AA00u);
        // The ring now holds four times 90000 and one 95000; the mean is 91000 and the newest
        // reading lies 4000 off, so one jump is enough to lose the green.
        view = renewTareLevel(history, calibration, 95000);
        QVERIFY(!view.steady);
        QCOMPARE(view.barRgb, 0xFF3C3Cu);
    }
};

QTEST_APPLESS_MAIN(TareLevelTest)
#include "tst_tare_level.moc"
