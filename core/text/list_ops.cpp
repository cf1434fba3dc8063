#include "core/text/list_ops.h"

#include "core/records/import_record.h"
#include "core/text/codepage1252.h"
#include "core/text/text_ops.h"

namespace vessilo {

std::string GetRecordField(std::string_view text, int position, std::string_view separator,
                           std::string_view defaultValue) {
    if (position <= 0) return std::string(defaultValue);
    std::string field = Field(text, position, separator);
    if (field.empty()) return std::string(defaultValue);
    return field;
}

int FieldPosition(std::string_view list, std::string_view name, std::string_view separator) {
    if (Find(list, name, 1) == 0) return 0;
    if (separator.empty()) return 0;
    // Items 1 .. Count(list + separator, separator), split at the separator's first character,
    // walked once rather than looked up by index.
    const std::string extended = std::string(list) + std::string(separator);
    const int limit = Count(extended, separator);
    const char sep = separator.front();
    std::size_t start = 0;
    for (int i = 1; i <= limit; ++i) {
        std::size_t end = list.find(sep, start);
        std::string_view item = list.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (SameText1252NoCase(item, name)) return i;
        if (end == std::string_view::npos) break;  // later items are all empty
        start = end + 1;
    }
    // Past the last item Field gives "", which matches an empty name only; an empty name
    // never passes the Find pre-check, so nothing is left to compare.
    return 0;
}

std::string AddToList(std::string_view list, std::string_view item, std::string_view separator) {
    std::string result(list);
    if (!list.empty() && list != item &&
        !(list.size() >= separator.size() &&
          list.substr(list.size() - separator.size()) == separator)) {
        result.append(separator);
    }
    std::string haystack = std::string(separator) + std::string(list) + std::string(separator);
    std::string needle = std::string(separator) + std::string(item) + std::string(separator);
    if (Find(haystack, needle, 1) == 0) return result + std::string(item);
    return result;
}

void AddToListInPlace(std::string& list, std::string_view item, char separator) {
    if (item.empty() || item.find(separator) != std::string_view::npos) {
        list = AddToList(list, item, std::string(1, separator));  // a substring match
        return;
    }
    // Present when "^" + list + "^" holds "^" + item + "^": item equals one of the items.
    bool present = false;
    for (std::size_t start = 0;;) {
        const std::size_t end = list.find(separator, start);
        const std::size_t stop = end == std::string::npos ? list.size() : end;
        if (std::string_view(list).substr(start, stop - start) == item) present = true;
        if (end == std::string::npos || present) break;
        start = end + 1;
    }
    // The separator goes on before the check's outcome is used, as AddToList does.
    if (!list.empty() && list != item && list.back() != separator) list += separator;
    if (!present) list += item;
}

std::string GetKeyValue(std::string_view key, std::string_view data, std::string_view terminator) {
    if (data.empty()) return {};
    const int p = Find(Upper(data), Upper(key) + "=", 1);
    if (p == 0) return {};
    const int64_t start = static_cast<int64_t>(p) + static_cast<int64_t>(key.size()) + 1;
    if (start > static_cast<int64_t>(data.size()) + 1) return {};
    const int end =
        Find(std::string(data) + std::string(terminator), terminator, static_cast<int>(start));
    return Mid(data, static_cast<int>(start), end - static_cast<int>(start));
}

std::string ClearPlaceholders(std::string_view text, std::string_view placeholderList) {
    if (placeholderList.empty()) placeholderList = kRecordTemplate;
    std::string result(text);
    std::size_t start = 0;
    for (;;) {
        std::size_t end = placeholderList.find('|', start);
        std::string_view name = placeholderList.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!name.empty() && result.find(name) != std::string::npos) {
            result = ReplaceAll(result, name, "");
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return result;
}

std::string StripTrailing(std::string_view text, char separator) {
    std::size_t end = text.size();
    while (end > 0 && text[end - 1] == separator) --end;
    return std::string(text.substr(0, end));
}

void FillPlaceholder(std::string& text, std::string_view placeholder, std::string_view value) {
    if (placeholder.empty() || text.find(placeholder) == std::string::npos) return;
    text = ReplaceAll(text, placeholder, value);
}

std::string FillTemplate(std::string_view templateText,
                         const std::vector<std::pair<std::string, std::string>>& values,
                         std::string_view placeholderList) {
    std::string text(templateText);
    for (const auto& [name, value] : values) FillPlaceholder(text, name, value);
    return ClearPlaceholders(text, placeholderList);
}

}  // namespace vessilo
