#pragma once
// How the store tells a record read again from a new one (docs/store.md has the rule in
// words). Pure decisions over what is stored for one identity; the engine finds the
// candidates and applies the verdict.

#include <cstdint>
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
    DailySummary,
};

inline Rule RuleFor(std::string_view log) {
    if (log == "meter") return Rule::Multiset;
    if (log == "summary") return Rule::DailySummary;
    return Rule::Numbered;
}

// A few values are not read from the record but worked out from the records after it: how
// long a basal rate was in force, the bolus a calculation led to, a day's totals. An import
// that ends soon after such a record knows less of them than one that reaches further.
// The record's content with those values cleared: what must match for "the same record".
open_data::Payload StablePart(open_data::Payload payload);

// What an import saw: its newest record's device time (seconds). Of two readings of one
// record that differ only in worked-out values, the one from the import reaching further
// holds them as the device later knew them.
struct Reach {
    int64_t newest = 0;
    int64_t oldest = 0;
};
// True when `later` knows at least as much as... more than `stored`: it reaches further
// forward, or as far and further back.
inline bool KnowsMore(const Reach& later, const Reach& stored) {
    if (later.newest != stored.newest) return later.newest > stored.newest;
    return later.oldest < stored.oldest;
}

enum class Verdict {
    AlreadyThere,  // identical to a stored record, or a reading that knew less of it
    Add,           // new
    Conflict,      // same identity, other content: added and listed, never resolved
    Update,        // the same record, its worked-out values known further: replaces the
                   // stored reading, which is kept (hidden)
};

// A record against the stored ones of its identity: `identical` when one has the same
// content; else `stable` when one has the same content but for worked-out values, and
// `knowsMore` when this import reached further than that one's.
inline Verdict NumberedVerdict(bool anyStored, bool identical, bool stable, bool knowsMore) {
    if (identical) return Verdict::AlreadyThere;
    if (stable) return knowsMore ? Verdict::Update : Verdict::AlreadyThere;
    return anyStored ? Verdict::Conflict : Verdict::Add;
}

// The k-th equal reading of this import (1-based) against `stored` equal ones.
inline Verdict MultisetVerdict(int k, int stored) {
    return k > stored ? Verdict::Add : Verdict::AlreadyThere;
}

// A day's summary is worked out whole: the reading that reached further holds it.
inline Verdict SummaryVerdict(bool stored, bool identical, bool knowsMore) {
    if (!stored) return Verdict::Add;
    if (identical || !knowsMore) return Verdict::AlreadyThere;
    return Verdict::Update;
}

}  // namespace vessilo::store
