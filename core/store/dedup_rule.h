#pragma once
// How the store tells a record read again from a new one (docs/store.md has the rule in
// words). Pure decisions over what is stored for one identity; the engine finds the
// candidates and applies the verdict.

#include <string_view>

#include "core/open_data/open_data_model.h"

namespace vessilo::store {

enum class Rule {
    // Controller logs: device + log + record number + device time identify a record; its
    // content must match too. The same number at another time (a log reset) is new.
    Numbered,
    // Meter readings have no stable number: device + time + content, counted as a
    // multiset, so k equal readings in one import leave max(k, stored) of them.
    Multiset,
    // The controller's daily summaries, numbered by the order of one reading: device + day.
    // A day still in progress when it was stored gives way to the finished day.
    DailySummary,
};

inline Rule RuleFor(std::string_view log) {
    if (log == "meter") return Rule::Multiset;
    if (log == "summary") return Rule::DailySummary;
    return Rule::Numbered;
}

enum class Verdict {
    AlreadyThere,  // identical to a stored record
    Add,           // new
    Conflict,      // same identity, other content: added and listed, never resolved
    Supersede,     // a finished day replacing its stored in-progress summary (kept, hidden)
};

// The verdict for a record whose identity matches `candidates` stored records;
// `sameContent` when one of them has the same content.
inline Verdict NumberedVerdict(int candidates, bool sameContent) {
    if (sameContent) return Verdict::AlreadyThere;
    return candidates > 0 ? Verdict::Conflict : Verdict::Add;
}

// The k-th equal reading of this import (1-based) against `stored` equal ones.
inline Verdict MultisetVerdict(int k, int stored) {
    return k > stored ? Verdict::Add : Verdict::AlreadyThere;
}

// A daily summary against the one stored for its day (if any, not superseded).
inline Verdict SummaryVerdict(bool stored, bool sameContent, bool storedInProgress,
                              bool newInProgress) {
    if (!stored) return Verdict::Add;
    if (sameContent) return Verdict::AlreadyThere;
    if (storedInProgress && !newInProgress) return Verdict::Supersede;
    if (!storedInProgress && newInProgress) return Verdict::AlreadyThere;  // stored is fuller
    return Verdict::Conflict;
}

}  // namespace vessilo::store
