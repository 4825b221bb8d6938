#pragma once

// The volume a tank holds at a given fuel level, from its shape and inner sizes. Sizes are in
// millimetres, volumes in litres.

namespace orsa {

enum class TankShape {
    Rectangular,        // length × width × height
    VerticalCylinder,   // diameter × height, standing on its flat bottom
    HorizontalCylinder, // diameter × length, lying, with flat ends
};

struct TankGeometry {
    TankShape shape = TankShape::Rectangular;
    double lengthMm = 0;   // rectangular, horizontal cylinder
    double widthMm = 0;    // rectangular
    double heightMm = 0;   // rectangular, vertical cylinder
    double diameterMm = 0; // both cylinders
};

// The inner height from bottom to top: the height, or a lying cylinder's diameter.
double tankHeightMm(const TankGeometry &tank);

// Litres held when filled to levelMm above the bottom; a level outside the tank counts as empty or
// full.
double tankLitresAt(const TankGeometry &tank, double levelMm);

} // namespace orsa
