/*
 * Fills in and reads the parts of an import record: the padded record number, which datatype codes
 * carry seconds, flag lists, the nutrient slots of an intake record, the user filter and the
 * record date. PlanFor reads a PARSEINFO text once into a list of moves for each DATA field and
 * keeps it per thread. MapNutrientViews splits each DATA field only as far as its last needed part
 * and points the slots at those parts. MapNutrients copies the views into strings.
 */
#include "core/records/import_record.h"

#include <cstdint>
#include <vector>

#include "core/format/format_text.h"
#include "core/text/list_ops.h"
#include "core/text/text_ops.h"
#include "core/text/text_walker.h"

namespace vessilo {

// In 0..INT32_MAX the plain digits are zero-padded to three characters, so 7 gives "007" and 1234
// stays "1234".
std::string RecordNumberText(int64_t counter) {
    // "%3i" pads in front of a sign ("0-5") and keeps 32 bits: leave those to the formatter.
    if (counter < 0 || counter > INT32_MAX) return FormatText(kRecordNumberTemplate, counter);
    std::string text = IntegerText(counter);
    if (text.size() < 3) text.insert(0, 3 - text.size(), '0');
    return text;
}

bool TimeHasSeconds(int datatypeCode) {
    return datatypeCode == datatype::kPumpBolus || datatypeCode == datatype::kBasalRate ||
           datatypeCode == datatype::kPumpEvent;
}

void AddFlag(std::string& flags, std::string_view word) {
    AddToListInPlace(flags, word);
}

namespace {

enum NutrientSlot { kCarbs, kBu, kFat, kProtein, kWater, kChol, kFibres, kKcal };

// The index into kNames doubles as the NutrientSlot value, so the two orders must match; an
// unknown name gives -1, which PlanFor skips.
int SlotFor(std::string_view upperName) {
    static constexpr std::string_view kNames[] = {"CARBS", "BU",   "FAT",    "PROTEIN",
                                                  "WATER", "CHOL", "FIBRES", "KCAL"};
    for (int slot = kCarbs; slot <= kKcal; ++slot) {
        if (upperName == kNames[slot]) return slot;
    }
    return -1;
}

// The pointers follow NutrientSlot order; `slot` must be 0..7.
std::string_view* SlotOf(NutrientViews& n, int slot) {
    std::string_view* const slots[] = {&n.carbs, &n.bu,   &n.fat,    &n.protein,
                                       &n.water, &n.chol, &n.fibres, &n.kcal};
    return slots[slot];
}

// What one PARSEINFO text says: for DATA n, which of its "^" parts goes to which slot, in
// the order the names stand (a later name overwrites an earlier one).
struct NutrientPlan {
    struct Move {
        int slot;
        int part;  // 0-based
    };
    std::string parseInfo;
    std::vector<Move> moves[3];
    int parts[3] = {0, 0, 0};  // parts of DATA n that any move reads
};

// One plan per thread: a different PARSEINFO rebuilds it in place, so the returned reference lasts
// only until the next call on the same thread. The empty-text check makes the first call build a
// plan; MapNutrientViews never passes an empty text.
const NutrientPlan& PlanFor(std::string_view parseInfo) {
    // Records of one transfer share a few PARSEINFO texts: their name lists are read once.
    thread_local NutrientPlan plan;
    if (!plan.parseInfo.empty() && plan.parseInfo == parseInfo) return plan;
    plan.parseInfo = std::string(parseInfo);
    for (int n = 1; n <= 3; ++n) {
        // Names 1 .. Count(names, "^"): the appended "^" adds one empty item to leave out.
        const std::string names = Upper(GetKeyValue("DATA" + IntegerText(n), parseInfo, "#") + "^");
        const std::vector<std::string_view> nameItems = SplitItems(names, '^');
        std::vector<NutrientPlan::Move>& moves = plan.moves[n - 1];
        moves.clear();
        plan.parts[n - 1] = 0;
        for (std::size_t k = 0; k + 1 < nameItems.size(); ++k) {
            const int slot = SlotFor(nameItems[k]);
            if (slot < 0) continue;
            moves.push_back({slot, static_cast<int>(k)});
            // Since k only grows, this ends as one past the highest part any move reads (3 in the
            // example above), so the split stops there.
            plan.parts[n - 1] = static_cast<int>(k) + 1;
        }
    }
    return plan;
}

}  // namespace

NutrientViews MapNutrientViews(std::string_view parseInfo, std::string_view data1,
                               std::string_view data2, std::string_view data3) {
    NutrientViews result;
    if (parseInfo.empty()) {
        result.bu = data1;
        result.carbs = data2;
        return result;
    }
    const NutrientPlan& plan = PlanFor(parseInfo);
    const std::string_view data[3] = {data1, data2, data3};
    // Reused across records so each record avoids an allocation; the views point into data1..data3
    // and are copied into the slots before the next record.
    thread_local std::vector<std::string_view> parts;
    for (int n = 0; n < 3; ++n) {
        if (plan.moves[n].empty()) continue;
        parts.resize(static_cast<std::size_t>(plan.parts[n]));
        SplitLeadingItems(data[n], '^', parts.data(), plan.parts[n]);  // "" for missing parts
        for (const NutrientPlan::Move& move : plan.moves[n]) {
            *SlotOf(result, move.slot) = parts[static_cast<std::size_t>(move.part)];
        }
    }
    return result;
}

Nutrients MapNutrients(std::string_view parseInfo, std::string_view data1, std::string_view data2,
                       std::string_view data3) {
    const NutrientViews n = MapNutrientViews(parseInfo, data1, data2, data3);
    Nutrients result;
    result.carbs = std::string(n.carbs);
    result.bu = std::string(n.bu);
    result.fat = std::string(n.fat);
    result.protein = std::string(n.protein);
    result.water = std::string(n.water);
    result.chol = std::string(n.chol);
    result.fibres = std::string(n.fibres);
    result.kcal = std::string(n.kcal);
    return result;
}

bool PassesUserFilter(std::string_view usersFilter, std::string_view user) {
    if (usersFilter.empty()) return true;
    // A user " ann " is looked up as "[ann]"; any filter text containing it passes.
    const std::string group = "[" + Trim(user) + "]";
    return usersFilter.find(group) != std::string_view::npos;
}

DateValue RecordDateValue(std::string_view date, std::string_view time) {
    auto part = [](std::string_view text, std::size_t from, std::size_t length) {
        // A field that starts past the end of the text reads as 0.
        if (from >= text.size()) return 0;
        return static_cast<int>(ReadInteger(text.substr(from, length)));
    };
    // Date "05032024" gives year 2024, month 03 and day 05. Time "1430" has no seconds and gives
    // 0; "143015" gives 15.
    const int year = date.size() >= 4 ? part(date, date.size() - 4, 4) : 0;
    const int second = time.size() >= 6 ? part(time, 4, 2) : 0;
    return MakeDate(year, part(date, 2, 2), part(date, 0, 2), part(time, 0, 2), part(time, 2, 2),
                    second);
}

}  // namespace vessilo
