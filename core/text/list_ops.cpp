#include "core/text/list_ops.h"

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

namespace {

// Whether separator + item + separator occurs in separator + list + separator, for a
// one-character separator, without building either text: the item lies inside the list,
// with the separator or the list's edge on both sides.
bool ListHolds(std::string_view list, std::string_view item, char separator) {
    for (std::size_t at = list.find(item); at != std::string_view::npos;
         at = list.find(item, at + 1)) {
        const std::size_t end = at + item.size();
        if ((at == 0 || list[at - 1] == separator) &&
            (end == list.size() || list[end] == separator)) {
            return true;
        }
    }
    return false;
}

bool ListHolds(std::string_view list, std::string_view item, std::string_view separator) {
    if (separator.size() == 1) return ListHolds(list, item, separator[0]);
    const std::string haystack = std::string(separator) + std::string(list) + std::string(separator);
    const std::string needle = std::string(separator) + std::string(item) + std::string(separator);
    return Find(haystack, needle, 1) != 0;
}

// The separator goes on before the check's outcome is used: a list that holds the item
// still gains a separator at its end.
void AppendToList(std::string& list, std::string_view item, std::string_view separator) {
    const bool present = ListHolds(list, item, separator);
    if (!list.empty() && list != item &&
        !(list.size() >= separator.size() &&
          std::string_view(list).substr(list.size() - separator.size()) == separator)) {
        list.append(separator);
    }
    if (!present) list.append(item);
}

}  // namespace

std::string AddToList(std::string_view list, std::string_view item, std::string_view separator) {
    std::string result;
    result.reserve(list.size() + separator.size() + item.size());
    result.assign(list);
    AppendToList(result, item, separator);
    return result;
}

void AddToListInPlace(std::string& list, std::string_view item, char separator) {
    AppendToList(list, item, std::string_view(&separator, 1));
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

}  // namespace vessilo
