#pragma once
// The report's language, chosen as the wizard chooses its own: the host edition's language
// file, then the program's settings, then the user's locale; a named language overrides.

#include <string>

#include "core/report/report_writer.h"

namespace vessilo::report {

// `named` as LanguageForName takes it ("" for none; the caller has checked it); `editionKey`
// and `settingsPath` in Windows-1252 as the program state holds them. A catalogue language
// number; one without texts of the report gives English there.
int ChooseReportLanguage(const std::string& named, const std::string& editionKey,
                         const std::string& settingsPath);

// The report's choices as the command line names them ("" where not given, each already
// checked): language, glucose unit, period (--days, --from, --to).
struct ReportRequest {
    std::string language, units, days, from, to;
};

// Language as above, unit as ChooseGlucoseUnit picks it, the period as named.
ReportOptions ChooseReportOptions(const ReportRequest& request, const std::string& editionKey,
                                  const std::string& settingsPath);

}  // namespace vessilo::report
