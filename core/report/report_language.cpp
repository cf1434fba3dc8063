/*
 * Settles the report's language, glucose unit and period. Any language named on the command line
 * comes first; otherwise the host edition's install folder from the registry and the program's
 * settings decide.
 */
#include "core/report/report_language.h"

#include "core/catalogue/device_table.h"
#include "core/frame/language_selection.h"
#include "core/report/report_writer.h"
#include "platform/registry.h"

namespace vessilo::report {

int ChooseReportLanguage(const std::string& named, const std::string& editionKey,
                         const std::string& settingsPath) {
    // A named language wins outright, and only without one is the registry read.
    if (const auto language = LanguageForName(named)) return *language;
    const std::string folder = ReadRegistryText(
        RegistryRoot::LocalMachine, std::string(kEditionKeyPrefix) + editionKey, "path");
    return SelectLanguageNumber(editionKey, folder, settingsPath);
}

ReportOptions ChooseReportOptions(const ReportRequest& request, const std::string& editionKey,
                                  const std::string& settingsPath) {
    ReportOptions options;
    options.language = ChooseReportLanguage(request.language, editionKey, settingsPath);
    options.unit = ChooseGlucoseUnit(request.units, settingsPath);
    // Only the choice is taken, since the caller has already checked these texts.
    options.period = ParsePeriodChoice(request.days, request.from, request.to).choice;
    return options;
}

}  // namespace vessilo::report
