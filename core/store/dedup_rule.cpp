/*
 * Clears a basal's duration and a wizard's bolus, leaving the payload content that must match
 * across readings.
 */
#include "core/store/dedup_rule.h"

namespace vessilo::store {

open_data::Payload StablePart(open_data::Payload payload) {
    if (auto* basal = std::get_if<open_data::Basal>(&payload)) basal->durationMs.reset();
    if (auto* wizard = std::get_if<open_data::Wizard>(&payload)) wizard->bolus.reset();
    return payload;
}

}  // namespace vessilo::store
