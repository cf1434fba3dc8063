#pragma once
// Small HTML pieces every part of the page uses: table rows, a labelled figure, a share.

#include <initializer_list>
#include <string>

#include "core/open_data/open_data_model.h"
#include "core/report/glucose_units.h"
#include "core/report/html_text.h"
#include "core/report/report_texts.h"

namespace vessilo::report {

// What every part of the page needs to know.
struct PageContext {
    const open_data::Document& document;
    int language;
    GlucoseUnit unit;

    const char* T(Text text) const { return Tr(text, language); }
    std::string E(Text text) const { return Escape(Tr(text, language)); }
    // A glucose value with its unit: "142 mg/dL", "7,9 mmol/L".
    std::string G(double mgdl) const {
        return GlucoseText(mgdl, unit, language) + " " + UnitName(unit);
    }
};

inline std::string Row(std::initializer_list<std::string> cells) {
    std::string row = "<tr>";
    for (const std::string& cell : cells) row += "<td>" + cell + "</td>";
    return row + "</tr>\n";
}

inline std::string HeadRow(std::initializer_list<std::string> cells) {
    std::string row = "<tr>";
    for (const std::string& cell : cells) row += "<th scope=\"col\">" + cell + "</th>";
    return row + "</tr>\n";
}

inline std::string Percent(double part, double whole, int language) {
    return Fixed(whole > 0 ? 100.0 * part / whole : 0.0, 1, language) + " %";
}

// A term and its figure; the figure's element carries `id`.
inline std::string Item(const std::string& id, const std::string& label, const std::string& value) {
    return "<dt>" + label + "</dt><dd id=\"" + id + "\">" + value + "</dd>\n";
}

}  // namespace vessilo::report
