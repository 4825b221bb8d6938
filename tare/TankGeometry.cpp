#include "TankGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orsa {

namespace {

constexpr double kCubicMmPerLitre = 1e6;

// Area of the part of a circle of radius r below a chord at height h above its lowest point.
double circleSegmentArea(double r, double h) {
    const double d = r - h;
    return r * r * std::acos(std::clamp(d / r, -1.0, 1.0)) - d * std::sqrt(std::max(0.0, 2 * r * h - h * h));
}

} // namespace

double tankHeightMm(const TankGeometry &tank) {
    return tank.shape == TankShape::HorizontalCylinder ? tank.diameterMm : tank.heightMm;
}

double tankLitresAt(const TankGeometry &tank, double levelMm) {
    const double h = std::clamp(levelMm, 0.0, tankHeightMm(tank));
    const double r = tank.diameterMm / 2;
    double cubicMm = 0;
    switch (tank.shape) {
    case TankShape::Rectangular:
        cubicMm = tank.lengthMm * tank.widthMm * h;
        break;
    case TankShape::VerticalCylinder:
        cubicMm = std::numbers::pi * r * r * h;
        break;
    case TankShape::HorizontalCylinder:
        cubicMm = circleSegmentArea(r, h) * tank.lengthMm;
        break;
    }
    return cubicMm / kCubicMmPerLitre;
}

} // namespace orsa
