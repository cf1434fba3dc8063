#include "core/records/import_record.h"

#include <cstdint>

#include "core/format/format_text.h"
#include "core/text/list_ops.h"
#include "core/text/text_ops.h"
#include "core/text/text_walker.h"

namespace vessilo {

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

bool HasFlag(std::string_view flags, std::string_view word) {
    return !word.empty() && flags.find(word) != std::string_view::npos;
}

void AddFlag(std::string& flags, std::string_view word) {
    flags = AddToList(flags, word, "^");
}

RecordBuilder::RecordBuilder(std::string_view recordTemplate)
    : text_(recordTemplate.empty() ? kRecordTemplate : recordTemplate) {}

RecordBuilder& RecordBuilder::Set(std::string_view placeholderText, std::string_view value) {
    FillPlaceholder(text_, placeholderText, value);
    return *this;
}

RecordBuilder& RecordBuilder::SetNumber(int64_t counter) {
    return Set(placeholder::kNo, FormatText(kRecordNumberTemplate, counter));
}

std::string RecordBuilder::Finish() const {
    return ClearPlaceholders(text_, "");
}

namespace {

std::string* SlotFor(Nutrients& n, std::string_view upperName) {
    if (upperName == "CARBS") return &n.carbs;
    if (upperName == "BU") return &n.bu;
    if (upperName == "FAT") return &n.fat;
    if (upperName == "PROTEIN") return &n.protein;
    if (upperName == "WATER") return &n.water;
    if (upperName == "CHOL") return &n.chol;
    if (upperName == "FIBRES") return &n.fibres;
    if (upperName == "KCAL") return &n.kcal;
    return nullptr;
}

}  // namespace

Nutrients MapNutrients(std::string_view parseInfo, std::string_view data1, std::string_view data2,
                       std::string_view data3) {
    Nutrients result;
    if (parseInfo.empty()) {
        result.bu = std::string(data1);
        result.carbs = std::string(data2);
        return result;
    }
    // Records of one transfer share a few PARSEINFO texts: their name lists are read once.
    struct NameLists {
        std::string parseInfo;
        std::string names[3];
    };
    thread_local NameLists cache;
    if (cache.parseInfo.empty() || cache.parseInfo != parseInfo) {
        cache.parseInfo = std::string(parseInfo);
        for (int n = 1; n <= 3; ++n) {
            cache.names[n - 1] = Upper(GetKeyValue("DATA" + IntegerText(n), parseInfo, "#") + "^");
        }
    }
    const std::string_view data[3] = {data1, data2, data3};
    for (int n = 1; n <= 3; ++n) {
        // Names 1 .. Count(names, "^") against the values of DATA n, both split once.
        const std::vector<std::string_view> nameItems = SplitItems(cache.names[n - 1], '^');
        const std::vector<std::string_view> values = SplitItems(data[n - 1], '^');
        const std::size_t count = nameItems.size() - 1;  // the appended "^" adds one empty item
        for (std::size_t k = 0; k < count; ++k) {
            std::string* slot = SlotFor(result, nameItems[k]);
            if (slot) *slot = k < values.size() ? std::string(values[k]) : std::string();
        }
    }
    return result;
}

bool PassesUserFilter(std::string_view usersFilter, std::string_view user) {
    if (usersFilter.empty()) return true;
    const std::string group = "[" + Trim(user) + "]";
    return usersFilter.find(group) != std::string_view::npos;
}

DateValue RecordDateValue(std::string_view date, std::string_view time) {
    auto part = [](std::string_view text, std::size_t from, std::size_t length) {
        if (from >= text.size()) return 0;
        return static_cast<int>(ReadInteger(text.substr(from, length)));
    };
    const int year = date.size() >= 4 ? part(date, date.size() - 4, 4) : 0;
    const int second = time.size() >= 6 ? part(time, 4, 2) : 0;
    return MakeDate(year, part(date, 2, 2), part(date, 0, 2), part(time, 0, 2), part(time, 2, 2),
                    second);
}

}  // namespace vessilo
