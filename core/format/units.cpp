/*
 * Converts mg/dl values to mmol/l by dividing by 18, and rewrites decimal commas as points.
 */
#include "core/format/units.h"

namespace vessilo {

double MmolFromMgdl(int64_t value) {
    return static_cast<double>(value) / kGlucoseUnitFactor;
}

std::string NormaliseDecimalText(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c == ',') c = '.';
    }
    return out;
}

}  // namespace vessilo
