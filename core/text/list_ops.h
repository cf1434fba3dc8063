#pragma once
// The program's list, field and template operations built on the primitives of text_ops.h.
// Records are "|"-separated, key/value lists "^"-separated KEY=VALUE pairs, and templates
// hold placeholders such as "[DATE]" that producers fill by replace-all.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vessilo {

// Field(text, position, separator); the default when position <= 0 or that field is empty.
std::string GetRecordField(std::string_view text, int position, std::string_view separator,
                           std::string_view defaultValue);

// list = AddToList(list, item, separator) for a one-character separator, in place and
// without temporaries.
void AddToListInPlace(std::string& list, std::string_view item, char separator = '^');

// 1-based position of `name` among the items of `list`, 0 when absent. The name must occur
// in the list in exactly the same case (Find pre-check); items are then compared without
// regard to case, so "Date" in "Date|DATE" is at 1, "date" in "NO|DATE" is not found.
// An empty separator finds nothing.
int FieldPosition(std::string_view list, std::string_view name, std::string_view separator);

// Appends `item` unless it is already an item. A non-empty list that differs from the item
// and lacks a trailing separator gets one first, even when the item turns out to be present
// ("LO^CTRL" + "CTRL" gives "LO^CTRL^"; "BG" + "BG" gives "BG"; "" + "BG" gives "BG").
std::string AddToList(std::string_view list, std::string_view item, std::string_view separator);

// Value after the first case-insensitive "KEY=" in `data`, up to the next `terminator` or
// the end. A plain substring match: "BG" also matches inside "NBG=". "" when data is empty,
// the key is absent or the terminator is empty.
std::string GetKeyValue(std::string_view key, std::string_view data, std::string_view terminator);

// Removes every placeholder of the "|"-separated `placeholderList` (replace-all by "").
std::string ClearPlaceholders(std::string_view text, std::string_view placeholderList);

// The text without every trailing `separator` character ("a|b||" gives "a|b").
std::string StripTrailing(std::string_view text, char separator);

// Template filling as all producers do it: ReplaceAll(text, placeholder, value) in place,
// so every occurrence is filled and a value holding another placeholder is filled later.
void FillPlaceholder(std::string& text, std::string_view placeholder, std::string_view value);

}  // namespace vessilo
