#pragma once
// The import as one self-contained HTML page for people to look at: a summary, a chart per
// day, daily totals, settings and problems. Made from the same typed records as the open-data
// export; inline SVG and CSS only, so it opens offline in any browser and prints.

#include <optional>
#include <string>
#include <string_view>

#include "core/open_data/open_data_model.h"
#include "core/report/glucose_units.h"
#include "core/report/report_period.h"

namespace vessilo::report {

struct ReportOptions {
    // The catalogue's language number (English 0, German 1, French 2, Italian 3, Dutch 5);
    // any other number gives English.
    int language = 0;
    GlucoseUnit unit = GlucoseUnit::MgDl;
    // Default: the 14 days ending with the newest day that has records.
    PeriodChoice period;
};

// "en", "de", "fr", "it", "nl" (any case, a region such as "de_CH" or "de-AT" allowed) to
// a language number; nullopt for anything else.
std::optional<int> LanguageForName(std::string_view name);

// The whole page, UTF-8.
std::string RenderReport(const open_data::Document& document, const ReportOptions& options);

// Renders and writes the page in one piece (temporary file, then renamed over `path`), so a
// failed write leaves any earlier page as it was. False when it could not be written.
bool WriteReport(const std::string& path, const open_data::Document& document,
                 const ReportOptions& options);

}  // namespace vessilo::report
