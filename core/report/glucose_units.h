#pragma once
// The unit the page shows glucose in. Devices store mg/dL and the exports keep it; the page
// converts with one factor, mmol/L = mg/dL / 18.01559 (the factor the open diabetes-data
// platforms use), shown with one decimal; mg/dL shows as a whole number.

#include <optional>
#include <string>
#include <string_view>

namespace vessilo::report {

enum class GlucoseUnit { MgDl, MmolL };

inline constexpr double kMgDlPerMmolL = 18.01559;

// "mg/dL" or "mmol/L".
const char* UnitName(GlucoseUnit unit);

// "mg/dL", "mmol/L" (any case, "mmol" and "mgdl" too) to a unit; nullopt for anything else.
std::optional<GlucoseUnit> UnitForName(std::string_view name);

// The value in the unit, unrounded.
double InUnit(double mgdl, GlucoseUnit unit);

// The value as the page shows it, with the language's decimal separator: "142", "7,9".
std::string GlucoseText(double mgdl, GlucoseUnit unit, int language);

// The unit a locale name reads ("en_GB.UTF-8", "nl", "de-CH"): mmol/L where the territory
// is one that reads it (NL, GB, IE, CA, AU, NZ, ZA, SE, DK, NO, FI, IS); without a
// territory, where the language is Dutch or Nordic (nl, sv, da, nb, nn, no, fi, is);
// mg/dL everywhere else, an empty or unknown name included.
GlucoseUnit UnitForLocale(std::string_view locale);

// The page's unit: a named one ("" for none; the caller has checked it), else the choice
// saved in the settings file (group [report], key units), else the user's locale
// (LC_ALL, LC_MEASUREMENT, LANG, the first one set).
GlucoseUnit ChooseGlucoseUnit(const std::string& named, const std::string& settingsPath);

}  // namespace vessilo::report
