#include "GeometryTable.h"

#include "TareCell.h"
#include "codec/LevelCalc.h"
#include "lang/DecimalText.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <optional>
#include <variant>

namespace orsa {

namespace {

GeometryTableResult refusal(GeometryField field, const QString &why) {
    GeometryTableResult result = Outcome::failure<GeometryTableResult>(why);
    result.badField = field;
    return result;
}

// NaN and infinity fail as well as zero and negatives, so sizes that pass are finite.
bool isPositive(double value) {
    return std::isfinite(value) && value > 0;
}

// The first size the shape needs that is not above zero.
std::optional<GeometryTableResult> badSize(const TankGeometry &tank) {
    // A box needs length, width and height, a lying cylinder length and diameter, and the
    // remaining case height and diameter; a size the shape does not use is not looked at.
    const bool rectangular = tank.shape == TankShape::Rectangular;
    const bool lying = tank.shape == TankShape::HorizontalCylinder;
    if ((rectangular || lying) && !isPositive(tank.lengthMm))
        return refusal(GeometryField::Length,
                       QCoreApplication::translate("GeometryTable", "длина бака должна быть больше 0 мм"));
    if (rectangular && !isPositive(tank.widthMm))
        return refusal(GeometryField::Width,
                       QCoreApplication::translate("GeometryTable", "ширина бака должна быть больше 0 мм"));
    if (!lying && !isPositive(tank.heightMm))
        return refusal(GeometryField::Height,
                       QCoreApplication::translate("GeometryTable", "высота бака должна быть больше 0 мм"));
    if (!rectangular && !isPositive(tank.diameterMm))
        return refusal(GeometryField::Diameter,
                       QCoreApplication::translate("GeometryTable", "диаметр бака должен быть больше 0 мм"));
    return std::nullopt;
}

std::optional<GeometryTableResult> badRequest(const GeometryTableRequest &request) {
    if (auto size = badSize(request.tank))
        return size;
    const ProbeMounting &probe = request.probe;
    if (!isPositive(probe.lengthMm))
        return refusal(GeometryField::ProbeLength,
                       QCoreApplication::translate("GeometryTable", "длина зонда должна быть больше 0 мм"));
    if (!std::isfinite(probe.offsetMm) || probe.offsetMm < 0)
        return refusal(GeometryField::ProbeOffset,
                       QCoreApplication::translate("GeometryTable",
                                                   "расстояние от дна до зонда не может быть меньше 0 мм"));
    const double height = tankHeightMm(request.tank);
    // An offset equal to the height is refused too: the measured span would be empty and the rows
    // would all fall at one level.
    if (probe.offsetMm >= height)
        return refusal(
            GeometryField::ProbeOffset,
            QCoreApplication::translate(
                "GeometryTable",
                "зонд начинается на %1 мм от дна, а высота бака %2 мм: он должен начинаться в баке")
                .arg(probe.offsetMm)
                .arg(height));
    if (!std::isfinite(request.deadLitres) || request.deadLitres < 0)
        return refusal(
            GeometryField::DeadVolume,
            QCoreApplication::translate("GeometryTable", "мёртвый объём не может быть меньше 0 л"));
    if (request.rows < kGeometryMinRows || request.rows > kTareMaxRows)
        return refusal(GeometryField::Rows,
                       QCoreApplication::translate("GeometryTable", "число строк должно быть от %1 до %2")
                           .arg(kGeometryMinRows)
                           .arg(kTareMaxRows));
    return std::nullopt;
}

struct Row {
    double litres = 0; // not yet rounded: a tank may hold far more than a long counts
    long value = 0;
};

struct RoundedRow {
    long volume = 0;
    long value = 0;
};

// Rows evenly spaced in height from the probe's lower end to its upper end or the tank's top,
// whichever comes first; N is linear in the wetted probe length.
QList<Row> sampledRows(const GeometryTableRequest &request) {
    const ProbeMounting &probe = request.probe;
    const double bottom = probe.offsetMm;
    const double top = std::min(probe.offsetMm + probe.lengthMm, tankHeightMm(request.tank));
    QList<Row> rows;
    for (int i = 0; i < request.rows; ++i) {
        const double level = bottom + (top - bottom) * i / (request.rows - 1);
        const double wetted = (level - bottom) / probe.lengthMm;
        rows.append({tankLitresAt(request.tank, level) + request.deadLitres,
                     std::lround(kLevelEmpty + wetted * kLevelSpan)});
    }
    return rows;
}

// Keeps the rows whose volume and value rise over the row kept before; the top row is always kept,
// in place of the one before it when the two fall on the same litre. A row whose volume a table row
// cannot hold refuses the table, named as the row it would have been.
std::variant<QList<TareRow>, QString> risingRows(const QList<Row> &rows) {
    QList<RoundedRow> kept;
    for (const Row &row : rows) {
        // Rounded as a whole litre while a long holds it; a larger one is refused as its digits.
        const double whole = std::max(0.0, row.litres);
        const QString litres =
            whole < 1e15 ? QString::number(std::lround(whole)) : QString::number(whole, 'f', 0);
        const TareNumber volume = checkTareCell(TareColVolume, litres);
        if (!volume.ok())
            return tareRowProblemText(int(kept.size()) + 1, volume.problem, TareColVolume, litres);
        const RoundedRow rounded{volume.value, row.value};
        const bool rising =
            kept.isEmpty() || (rounded.volume > kept.back().volume && rounded.value > kept.back().value);
        if (rising)
            kept.append(rounded);
        else if (&row == &rows.back() && kept.size() > 1)
            kept.back() = rounded;
    }
    QList<TareRow> texts;
    for (const RoundedRow &row : kept)
        texts.append({QString::number(row.volume), QString::number(row.value)});
    return texts;
}

} // namespace

GeometryTableResult tareTableFromGeometry(const GeometryTableRequest &request) {
    if (auto refused = badRequest(request))
        return *refused;
    const double full = tankLitresAt(request.tank, tankHeightMm(request.tank)) + request.deadLitres;
    // Only the rows must fit: above the probe's upper end the tank may hold more than a row can.
    const auto risen = risingRows(sampledRows(request));
    if (const QString *tooLarge = std::get_if<QString>(&risen))
        return refusal(GeometryField::None, *tooLarge);
    const QList<TareRow> &rows = std::get<QList<TareRow>>(risen);
    if (rows.size() < kGeometryMinRows)
        return refusal(GeometryField::None,
                       QCoreApplication::translate("GeometryTable",
                                                   "в пределах зонда объём бака меняется меньше чем на 1 л"));
    GeometryTableResult result = Outcome::success<GeometryTableResult>();
    result.fullLitres = full;
    result.table = TareTable::fromRows(rows);
    return result;
}

QString geometryTableSummary(const GeometryTableResult &result) {
    return QCoreApplication::translate("GeometryTable",
                                       "Таблица рассчитана, строк: %1; объём полного бака: %2 л")
        .arg(result.table.rowCount())
        .arg(DecimalText(result.fullLitres, 1));
}

} // namespace orsa
