#include "LevelTrendChart.h"

#include "GeneralView.h"

#include <QCategoryAxis>
#include <QChart>
#include <QCoreApplication>
#include <QLegendMarker>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>
#include <memory>

namespace orsa {

namespace {

constexpr int kLabelPx = 9;
constexpr double kMsPerMinute = 60000.0;
constexpr int kSpanMinutes = int(LevelTrend::kSpanMs / 60000);
// The temperature's colour on the page's data panel.
const QColor kTempColour(128, 128, 128);
const QColor kLevelColour(0, 0, 255);
const QColor kFreqColour(0, 120, 0);

template <typename Axis = QValueAxis>
Axis *valueAxis(QChart *chart, Qt::Alignment side, const QColor &colour) {
    auto *axis = new Axis;
    QFont small = axis->labelsFont();
    small.setPixelSize(kLabelPx);
    axis->setLabelsFont(small);
    axis->setLabelsColor(colour);
    axis->setLabelFormat(QStringLiteral("%.0f"));
    axis->setTickCount(3);
    axis->setGridLineVisible(false);
    chart->addAxis(axis, side);
    return axis;
}

// The border is set as well as the fill, since a scatter marker otherwise keeps an outline of
// another colour.
QScatterSeries *levelPoints(uint32_t rgb) {
    auto *series = new QScatterSeries;
    series->setMarkerSize(5);
    series->setColor(QColor::fromRgb(rgb));
    series->setBorderColor(QColor::fromRgb(rgb));
    return series;
}

// Without samples the scale has no values to give: its numbers would be made up, so they are not
// drawn.
void fitAxis(QValueAxis *axis, bool haveSamples, const TrendRange &range) {
    axis->setLabelsVisible(haveSamples);
    axis->setRange(range.low, range.high);
}

template <typename Value>
std::pair<Value, Value> spanOf(const std::deque<TrendSample> &samples, Value TrendSample::*field) {
    if (samples.empty())
        return {Value{}, Value{}};
    const auto [low, high] = std::minmax_element(
        samples.cbegin(), samples.cend(),
        [field](const TrendSample &a, const TrendSample &b) { return a.*field < b.*field; });
    return {(*low).*field, (*high).*field};
}

// The temperature's scale is not drawn: its legend entry gives the range the line spans.
QString temperatureName(const LevelTrend &trend) {
    const QString name = QCoreApplication::translate("TLevelTrendChart", "T, °C");
    if (trend.isEmpty())
        return name;
    const auto [low, high] = std::minmax_element(
        trend.samples().cbegin(), trend.samples().cend(),
        [](const TrendSample &a, const TrendSample &b) { return a.temperature < b.temperature; });
    // A single value is written once: samples that are all 21 give "T, °C 21", while 20 to 23
    // gives "T, °C 20…23".
    if (low->temperature == high->temperature)
        return name + QLatin1Char(' ') + QString::number(low->temperature);
    return name + QStringLiteral(" %1…%2").arg(low->temperature).arg(high->temperature);
}

} // namespace

TLevelTrendChart::TLevelTrendChart(QWidget *parent)
    : QChartView(parent), m_level(new QLineSeries), m_stable(levelPoints(GaugeColoursFor(true).bar)),
      m_unstable(levelPoints(GaugeColoursFor(false).bar)), m_freq(new QLineSeries), m_temp(new QLineSeries) {
    auto *chart = new QChart;
    chart->setMargins(QMargins(0, 0, 0, 0));
    chart->setBackgroundRoundness(0);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setAlignment(Qt::AlignRight);
    // Three entries one above the other in the chart's few pixels of height.
    QFont legendFont = chart->legend()->font();
    legendFont.setPixelSize(kLabelPx);
    chart->legend()->setFont(legendFont);
    chart->legend()->setContentsMargins(0, 0, 0, 0);

    m_level->setPen(QPen(kLevelColour, 1));
    m_freq->setPen(QPen(kFreqColour, 1));
    m_temp->setPen(QPen(kTempColour, 1, Qt::DashLine));
    for (QXYSeries *series : {static_cast<QXYSeries *>(m_level), static_cast<QXYSeries *>(m_stable),
                              static_cast<QXYSeries *>(m_unstable), static_cast<QXYSeries *>(m_freq),
                              static_cast<QXYSeries *>(m_temp)})
        chart->addSeries(series);
    // The points only colour N's line: the legend names the three lines.
    for (QScatterSeries *points : {m_stable, m_unstable})
        chart->legend()->markers(points).front()->setVisible(false);

    m_minutes = valueAxis<QCategoryAxis>(chart, Qt::AlignBottom, Qt::black);
    m_minutes->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // One category a minute, each labelled at its end; the first ends where the scale begins.
    m_minutes->setStartValue(-kSpanMinutes - 1);
    m_minutes->setRange(-kSpanMinutes, 0);
    m_minutes->setGridLineVisible(true);
    m_levelAxis = valueAxis(chart, Qt::AlignLeft, kLevelColour);
    m_freqAxis = valueAxis(chart, Qt::AlignRight, kFreqColour);
    m_tempAxis = valueAxis(chart, Qt::AlignRight, kTempColour);
    m_tempAxis->setVisible(false);
    const std::pair<QXYSeries *, QValueAxis *> scales[] = {
        {m_level, m_levelAxis}, {m_stable, m_levelAxis}, {m_unstable, m_levelAxis},
        {m_freq, m_freqAxis},   {m_temp, m_tempAxis},
    };
    for (const auto &[series, axis] : scales) {
        series->attachAxis(m_minutes);
        series->attachAxis(axis);
    }

    // The view comes with a chart of its own, which setChart() releases without deleting.
    std::unique_ptr<QChart> placeholder(this->chart());
    setChart(chart);
    setRenderHint(QPainter::Antialiasing);
    setFrameShape(QFrame::NoFrame);
    relabel();
    showTrend(LevelTrend(), 0); // no sensor yet: scales without numbers
}

void TLevelTrendChart::relabel() {
    m_level->setName(QStringLiteral("N"));
    m_freq->setName(QStringLiteral("F"));
    m_temp->setName(temperatureName(LevelTrend()));
    // The unit rides on the label of the present minute, at the right: a title line under the
    // scale would take a good part of the few pixels the curves have, and a wider label at the left
    // edge finds no room there while N's scale shows no numbers.
    for (const QString &label : m_minutes->categoriesLabels())
        m_minutes->remove(label);
    for (int minute = -kSpanMinutes; minute <= 0; ++minute)
        m_minutes->append(minute == 0 ? QCoreApplication::translate("TLevelTrendChart", "%1 мин").arg(minute)
                                      : QString::number(minute),
                          minute);
    setToolTip(QCoreApplication::translate("TLevelTrendChart",
                                           "Уровень N, частота F и температура за последние 10 минут"));
}

void TLevelTrendChart::showTrend(const LevelTrend &trend, qint64 nowMs) {
    QList<QPointF> level, stable, unstable, freq, temp;
    for (const TrendSample &sample : trend.samples()) {
        const double minutes = double(sample.atMs - nowMs) / kMsPerMinute;
        level.append({minutes, double(sample.levelN)});
        (sample.stable ? stable : unstable).append({minutes, double(sample.levelN)});
        freq.append({minutes, double(sample.freqF)});
        temp.append({minutes, double(sample.temperature)});
    }
    m_level->replace(level);
    m_stable->replace(stable);
    m_unstable->replace(unstable);
    m_freq->replace(freq);
    m_temp->replace(temp);
    const bool haveSamples = !trend.isEmpty();
    fitAxis(m_levelAxis, haveSamples, CountTrendRange(spanOf(trend.samples(), &TrendSample::levelN).second));
    fitAxis(m_freqAxis, haveSamples, CountTrendRange(spanOf(trend.samples(), &TrendSample::freqF).second));
    const auto [coolest, warmest] = spanOf(trend.samples(), &TrendSample::temperature);
    fitAxis(m_tempAxis, haveSamples, TemperatureTrendRange(coolest, warmest));
    m_temp->setName(temperatureName(trend));
}

QStringList TLevelTrendChart::timeLabels() const {
    return m_minutes->categoriesLabels();
}

TrendRange TLevelTrendChart::levelRange() const {
    return {m_levelAxis->min(), m_levelAxis->max()};
}

TrendRange TLevelTrendChart::frequencyRange() const {
    return {m_freqAxis->min(), m_freqAxis->max()};
}

// Each sample goes to exactly one of the two point series, so after showTrend() this count plus
// the unstable one equals the frequency and temperature counts.
int TLevelTrendChart::stablePointCount() const {
    return int(m_stable->count());
}

int TLevelTrendChart::unstablePointCount() const {
    return int(m_unstable->count());
}

int TLevelTrendChart::frequencyPointCount() const {
    return int(m_freq->count());
}

int TLevelTrendChart::temperaturePointCount() const {
    return int(m_temp->count());
}

} // namespace orsa
