#pragma once

// The tare curve on screen: the table's rows as points joined by a line (volume against sensor
// value), the rows that break the rising order in the break colour, and the live sensor value as a
// ring on the curve. It draws what the tare library's curve says; the page hands it every edit.

#include "tare/TareTable.h"

#include <QChartView>

#include <optional>

class QLineSeries;
class QScatterSeries;
class QValueAxis;

namespace orsa {

class TTareCurveChart : public QChartView {
    Q_OBJECT

public:
    explicit TTareCurveChart(QWidget *parent = nullptr);

    void setTable(const TareTable &table);
    // The sensor value the page shows now (N or F, as chosen); nothing hides the marker.
    void setLiveValue(std::optional<double> value);
    // Axis titles in the interface language.
    void relabel();

    // What the chart shows, for the page's tests: grid rows of the points drawn as breaks, and the
    // live marker's point (none when hidden).
    QList<int> brokenRows() const { return m_brokenRows; }
    QList<QPointF> curvePoints() const;
    std::optional<QPointF> liveMarker() const;

private:
    void redraw();

    TareTable m_table;
    std::optional<double> m_live;
    QList<int> m_brokenRows;
    QLineSeries *m_line;
    QScatterSeries *m_points;
    QScatterSeries *m_breaks;
    QScatterSeries *m_marker;
    QValueAxis *m_values;
    QValueAxis *m_volumes;
};

} // namespace orsa
