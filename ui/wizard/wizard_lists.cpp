// Filling the wizard's lists: devices, device types and users.

#include <string>
#include <vector>

#include "core/catalogue/device_catalogue.h"
#include "core/catalogue/text_catalogue.h"
#include "core/frame/program_state.h"
#include "core/text/text_ops.h"
#include "core/text/text_walker.h"
#include "ui/wizard/wizard.h"
#include "ui/wizard/wizard_controls.h"

namespace vessilo {

namespace {

// The list's own change events must not be acted on while it is being filled.
class BusyScope {
  public:
    BusyScope() { Program().busy = 1; }
    // The flag is set to 0 rather than restored, so when nested scopes end, the inner one clears
    // it while the outer one is still running.
    ~BusyScope() { Program().busy = 0; }
};

// Each type's position picks its display text as 801 + index: "OTHER" is index 3, so it shows text
// 804.
constexpr const char* kTypes[] = {"BG", "BP", "IP", "OTHER", "FILE"};

}  // namespace

void FillDeviceList(int list, const std::string& typeFilter) {
    BusyScope busy;
    Toolkit& tk = Tk();
    tk.ClearRows(list);
    FieldSplit row;
    for (std::string_view line : SplitTerminated(CatalogueText(), '\r')) {
        row.Reset(line, '|');
        const std::string number(row.Field(catalogue_column::kDevice));
        const std::string category(row.Field(catalogue_column::kCategory));
        std::string name(row.Field(catalogue_column::kName));
        // A Find result of 0 skips the row; an empty filter keeps every catalogue row.
        if (!typeFilter.empty() && Find(category, typeFilter) == 0) continue;
        if (category == "FILE") name += " (" + GetText(805) + ")";
        // The row's item data is the device number read from the catalogue's device column.
        tk.AddRow(list, name, static_cast<int>(ReadInteger(number)));
    }
    // The first row is selected while busy is still 1, so the list's change event from this
    // selection is not acted on.
    tk.Select(list, 0);
}

void FillSourceTypes() {
    BusyScope busy;
    Toolkit& tk = Tk();
    tk.ClearRows(control::kSourceTypeList);
    std::vector<int> collected;  // indices into kTypes, in order of first appearance
    FieldSplit row;
    for (std::string_view line : SplitTerminated(CatalogueText(), '\r')) {
        row.Reset(line, '|');
        const std::string category(row.Field(catalogue_column::kCategory));
        // A category that contains several type names adds each of them, and each only once, in
        // the order they first appear in the catalogue.
        for (int type = 0; type < 5; ++type) {
            if (Find(category, kTypes[type]) == 0) continue;
            bool known = false;
            for (int t : collected) known = known || t == type;
            if (!known) collected.push_back(type);
        }
    }
    // The first row is the "all" entry (text 800, data -1); the rows after it carry the index into
    // kTypes as data.
    tk.AddRow(control::kSourceTypeList, GetText(800), -1);
    for (int type : collected) tk.AddRow(control::kSourceTypeList, GetText(801 + type), type);
    tk.Select(control::kSourceTypeList, 0);
}

void FillUserList(int list, const std::string& userLines) {
    BusyScope busy;
    Toolkit& tk = Tk();
    // The first two columns are removed before one column is inserted, so any earlier layout of
    // the list is replaced.
    tk.RemoveColumn(list, 0);
    tk.RemoveColumn(list, 0);
    tk.InsertColumn(list, 0, GetText(1058), 290);
    tk.ClearRows(list);
    for (std::string_view line : SplitTerminated(userLines, '\r')) {
        // "number#name", optionally followed by "|" and the check mark; the mark is not
        // part of the name.
        const std::string entry = Field(line, 1, "|");
        const std::string number = Field(entry, 1, "#");
        std::string name = Field(entry, 2, "#");
        // An entry with no name shows its number instead: "7#" shows as "7".
        if (name.empty()) name = number;
        tk.AddRow(list, name, static_cast<int>(ReadInteger(number)));
        const std::string mark = Field(line, 3, "|");
        // A line whose third "|" field is empty or "1" is checked; any other mark leaves the row
        // unchecked.
        const bool checked = mark.empty() || mark == "1";
        // RowCount - 1 is the row AddRow has just appended.
        tk.SetChecked(list, tk.RowCount(list) - 1, checked);
    }
    tk.Select(list, 0);
}

}  // namespace vessilo
