/*
 * Chooses and formats the glucose unit. ChooseGlucoseUnit tries, in order, an explicitly named
 * unit, the saved settings value, then the locale environment variables. UnitForLocale maps a
 * locale's territory, or failing that its language, to a unit. GlucoseText converts the stored
 * mg/dL with InUnit and formats it with Fixed.
 */
#include "core/report/glucose_units.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <initializer_list>

#include "core/report/html_text.h"
#include "core/settings/settings_file.h"

namespace vessilo::report {

namespace {

std::string Lower(std::string_view text) {
    std::string result;
    // The byte is cast to unsigned char before tolower, since passing a negative char is
    // undefined.
    for (char c : text) result += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

bool OneOf(const std::string& value, std::initializer_list<const char*> list) {
    for (const char* item : list) {
        if (value == item) return true;
    }
    return false;
}

}  // namespace

const char* UnitName(GlucoseUnit unit) {
    return unit == GlucoseUnit::MmolL ? "mmol/L" : "mg/dL";
}

std::optional<GlucoseUnit> UnitForName(std::string_view name) {
    const std::string lower = Lower(name);
    if (lower == "mg/dl" || lower == "mgdl") return GlucoseUnit::MgDl;
    if (lower == "mmol/l" || lower == "mmol") return GlucoseUnit::MmolL;
    return std::nullopt;
}

double InUnit(double mgdl, GlucoseUnit unit) {
    return unit == GlucoseUnit::MmolL ? mgdl / kMgDlPerMmolL : mgdl;
}

std::string GlucoseText(double mgdl, GlucoseUnit unit, int language) {
    return Fixed(InUnit(mgdl, unit), unit == GlucoseUnit::MmolL ? 1 : 0, language);
}

GlucoseUnit UnitForLocale(std::string_view locale) {
    // "ll_TT.codeset@modifier" or "ll-TT"
    const size_t end = locale.find_first_of(".@");
    // Drops the codeset and modifier first: "en_GB.UTF-8" becomes "en_GB", which splits into
    // language "en" and territory "gb", giving mmol/L.
    const std::string_view name = locale.substr(0, end);
    const size_t cut = name.find_first_of("_-");
    const std::string language = Lower(name.substr(0, cut));
    const std::string territory = cut == std::string_view::npos ? "" : Lower(name.substr(cut + 1));
    // A territory alone decides, so "de-CH" reads mg/dL without looking at the language. An empty
    // locale has neither part and falls through to mg/dL.
    if (!territory.empty()) {
        return OneOf(territory, {"nl", "gb", "ie", "ca", "au", "nz", "za", "se", "dk", "no", "fi",
                                 "is"})
                   ? GlucoseUnit::MmolL
                   : GlucoseUnit::MgDl;
    }
    return OneOf(language, {"nl", "sv", "da", "nb", "nn", "no", "fi", "is"}) ? GlucoseUnit::MmolL
                                                                             : GlucoseUnit::MgDl;
}

GlucoseUnit ChooseGlucoseUnit(const std::string& named, const std::string& settingsPath) {
    if (const auto unit = UnitForName(named)) return *unit;
    if (!settingsPath.empty()) {
        // The settings calls run as open, select group, read, close; the value read is used only
        // if UnitForName recognises it.
        OpenSettings(settingsPath);
        SelectGroup("report");
        const std::string saved = ReadSetting("units", "");
        CloseSettings();
        if (const auto unit = UnitForName(saved)) return *unit;
    }
    // The first variable that is set and non-empty decides alone: LC_ALL=C gives mg/dL, and LANG
    // is then never consulted.
    for (const char* name : {"LC_ALL", "LC_MEASUREMENT", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return UnitForLocale(value);
    }
    return GlucoseUnit::MgDl;
}

}  // namespace vessilo::report
