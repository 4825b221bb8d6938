// "Form.ini" as the program reads it at start: the main window's settings and the site's overrides
// of the sensor defaults and the maker's address. Any file content gives usable values.

#include "FuzzBytes.h"
#include "ScratchFile.h"
#include "settings/ConfigOverrides.h"
#include "settings/FormSettings.h"

using namespace orsa;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
    const fuzz::ScratchFile file(data, size, QStringLiteral(".ini"), QStringLiteral("Form"));
    const FormSettings form = LoadFormSettings(file.path());
    (void)form.firstStart();
    (void)form.english();

    SensorDefaults defaults = CurrentSensorDefaults();
    const SensorDefaults before = defaults;
    const QStringList refused = ApplySensorOverrides(defaults, file.path());
    // A password taken is four bytes on the wire; one refused leaves the default and is told.
    ORSA_FUZZ_CHECK(defaults.factoryPassword.toUtf8().size() == 4 ||
                    defaults.factoryPassword == before.factoryPassword);
    for (const QString &key : refused)
        ORSA_FUZZ_CHECK(!SensorOverrideProblemText(key, file.path(), defaults).isEmpty());

    const QUrl fallback(QStringLiteral("https://example.invalid/"));
    const QUrl address = MakerWebAddress(fallback, file.path());
    ORSA_FUZZ_CHECK(address.isValid() && !address.scheme().isEmpty());
    return 0;
}
