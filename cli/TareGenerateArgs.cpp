#include "TareGenerateArgs.h"

#include "CliArgs.h"
#include "lang/DecimalText.h"

#include <QCoreApplication>
#include <optional>

namespace orsa::cli {

namespace {

struct ShapeName {
    const char *name;
    TankShape shape;
};
constexpr ShapeName kShapes[] = {{"rectangular", TankShape::Rectangular},
                                 {"vertical", TankShape::VerticalCylinder},
                                 {"horizontal", TankShape::HorizontalCylinder}};

// A size option, the shapes that need it, and where it goes.
struct SizeOption {
    const char *name;
    bool rectangular, vertical, horizontal;
    // Pointer to the member to fill, which lets one loop in takeSizes serve every size.
    double TankGeometry::*size;
};
// The flags read rectangular, vertical, horizontal: a vertical cylinder needs --height and
// --diameter, a horizontal one --length and --diameter. takeSizes follows this order, so the first
// row at fault is the one reported.
constexpr SizeOption kSizes[] = {{"--length", true, false, true, &TankGeometry::lengthMm},
                                 {"--width", true, false, false, &TankGeometry::widthMm},
                                 {"--height", true, true, false, &TankGeometry::heightMm},
                                 {"--diameter", false, true, true, &TankGeometry::diameterMm}};

bool needs(const SizeOption &option, TankShape shape) {
    switch (shape) {
    case TankShape::Rectangular:
        return option.rectangular;
    case TankShape::VerticalCylinder:
        return option.vertical;
    case TankShape::HorizontalCylinder:
        return option.horizontal;
    }
    return false;
}

// The match is exact and case-sensitive: "Vertical" gives nothing.
std::optional<TankShape> shapeNamed(const QString &name) {
    for (const ShapeName &known : kShapes)
        if (name == QLatin1String(known.name))
            return known.shape;
    return std::nullopt;
}

// Takes an option that holds a decimal; error is set when it is there without one.
std::optional<double> takeDecimal(QStringList &args, const QString &name, QString &error) {
    std::optional<QString> text;
    if (!TakeOption(args, name, text)) {
        error = name + QStringLiteral(" needs a value");
        return std::nullopt;
    }
    if (!text)
        return std::nullopt;
    // "2,5" and "2.5" alike: the sign the user's keyboard gives.
    const std::optional<double> value = ParseDecimal(*text);
    if (!value)
        error = QCoreApplication::translate("CliUsage", "%1: \"%2\" - не число").arg(name, *text);
    return value;
}

QString takeSizes(QStringList &args, TankShape shape, TankGeometry &tank) {
    QString error;
    for (const SizeOption &option : kSizes) {
        const QString name = QLatin1String(option.name);
        const std::optional<double> value = takeDecimal(args, name, error);
        if (!error.isEmpty())
            return error;
        if (needs(option, shape) && !value)
            return QCoreApplication::translate("CliUsage", "этой форме нужен %1").arg(name);
        if (!needs(option, shape) && value)
            return QCoreApplication::translate("CliUsage", "%1 не относится к этой форме").arg(name);
        if (value)
            tank.*option.size = *value;
    }
    return {};
}

QString takeMounting(QStringList &args, GeometryTableRequest &request) {
    QString error;
    const std::optional<double> probe = takeDecimal(args, QStringLiteral("--probe"), error);
    if (!error.isEmpty())
        return error;
    if (!probe)
        return QCoreApplication::translate("CliUsage", "не указан --probe: измерительная длина зонда в мм");
    request.probe.lengthMm = *probe;
    request.probe.offsetMm = takeDecimal(args, QStringLiteral("--offset"), error).value_or(0);
    if (!error.isEmpty())
        return error;
    request.deadLitres = takeDecimal(args, QStringLiteral("--dead"), error).value_or(0);
    return error;
}

QString takeRows(QStringList &args, int &rows) {
    std::optional<QString> text;
    if (!TakeOption(args, QStringLiteral("--rows"), text))
        return QCoreApplication::translate("CliUsage", "у --rows нет значения");
    rows = kGeneratedRowsDefault;
    if (!text)
        return {};
    // Out-of-range counts are left to the table's own check, which names the range.
    bool ok = false;
    rows = text->toInt(&ok, 10);
    return ok ? QString()
              : QCoreApplication::translate("CliUsage", "--rows: \"%1\" - не целое число").arg(*text);
}

} // namespace

GenerateArgs ParseGenerateArgs(QStringList args) {
    GenerateArgs parsed;
    std::optional<QString> shapeText;
    if (!TakeOption(args, QStringLiteral("--shape"), shapeText) || !shapeText) {
        parsed.error = QCoreApplication::translate("CliUsage",
                                                   "не указан --shape: rectangular, vertical или horizontal");
        return parsed;
    }
    const std::optional<TankShape> shape = shapeNamed(*shapeText);
    if (!shape) {
        parsed.error = QCoreApplication::translate(
                           "CliUsage", "--shape \"%1\" - не rectangular, не vertical и не horizontal")
                           .arg(*shapeText);
        return parsed;
    }
    GeometryTableRequest &request = parsed.request;
    request.tank.shape = *shape;
    parsed.error = takeSizes(args, *shape, request.tank);
    if (parsed.error.isEmpty())
        parsed.error = takeMounting(args, request);
    if (parsed.error.isEmpty())
        parsed.error = takeRows(args, request.rows);
    // The file is the first word the options leave; any other is a mistake.
    if (parsed.error.isEmpty() && args.isEmpty())
        parsed.error = QStringLiteral("the file to write is missing");
    else if (parsed.error.isEmpty() && args.size() > 1)
        parsed.error = QStringLiteral("unexpected: ") + args.mid(1).join(u' ');
    if (parsed.error.isEmpty())
        parsed.path = args.first();
    return parsed;
}

QString GenerateSynopsis() {
    return QStringLiteral(
        "tare generate FILE --shape rectangular|vertical|horizontal [--length MM] [--width MM]\n"
        "[--height MM] [--diameter MM] --probe MM [--offset MM] [--dead L] [--rows N]");
}

} // namespace orsa::cli
