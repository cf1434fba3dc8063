/*
 * Holds the toolkit-independent record of every control, keyed by id. Each setter looks up the
 * control and returns silently for an unknown id, and some setters also return for the wrong kind.
 * Otherwise the setter updates the record first and then calls Changed, so a toolkit that reads
 * the record inside Changed sees the new values. Getters answer an unknown id with neutral values
 * ("", 0, -1, false).
 */
#include "ui/toolkit/control_model.h"

#include <algorithm>
#include <utility>

namespace vessilo {

ControlState::ControlState(int id, ControlKind kind, int parent, Rect rect, std::string text)
    : id(id), kind(kind), parent(parent), rect(rect), text(std::move(text)) {}

// Only these four kinds accept rows, selection and columns.
bool ControlState::IsList() const {
    return kind == ControlKind::DropDown || kind == ControlKind::ListBox ||
           kind == ControlKind::CheckList || kind == ControlKind::ReportList;
}

const ControlState::Row* ControlState::RowAt(int index) const {
    if (index < 0 || index >= static_cast<int>(rows.size())) return nullptr;
    return &rows[index];
}

int ControlState::BarMaximum() const {
    // A maximum of 0 or -5 draws as a range of 1.
    return progressMaximum > 0 ? progressMaximum : 1;
}

int ControlState::BarPosition() const {
    // The position is clamped into [0, max(maximum, 0)]. For example, maximum 100 with position
    // 150 gives 100, and maximum -3 with position 7 gives 0.
    return std::clamp(progressPosition, 0, std::max(progressMaximum, 0));
}

ControlState* ControlModelToolkit::State(int id) {
    auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : it->second.get();
}

const ControlState* ControlModelToolkit::State(int id) const {
    auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : it->second.get();
}

// Assigning into the map destroys any control already stored under the same id. The returned
// reference stays valid because moving the unique_ptr does not move the object.
ControlState& ControlModelToolkit::Keep(std::unique_ptr<ControlState> control) {
    ControlState& kept = *control;
    controls_[kept.id] = std::move(control);
    return kept;
}

void ControlModelToolkit::SetText(int id, const std::string& text) {
    ControlState* c = State(id);
    if (!c) return;
    c->text = text;
    Changed(*c, Change::Text, 0);
}

std::string ControlModelToolkit::Text(int id) const {
    const ControlState* c = State(id);
    return c ? c->text : "";
}

void ControlModelToolkit::SetVisible(int id, bool visible) {
    ControlState* c = State(id);
    if (!c) return;
    // Computed before the record changes, so only a hidden-to-visible switch of a panel counts.
    // Showing a panel that is already visible, or showing any other kind, reports nothing.
    const bool pageAppears = visible && !c->visible && c->kind == ControlKind::Panel;
    c->visible = visible;
    Changed(*c, Change::Visible, 0);
    // Comes after Changed, so the widget has been updated before the repaint is requested.
    if (pageAppears) PageAppears();
}

bool ControlModelToolkit::Visible(int id) const {
    const ControlState* c = State(id);
    return c && c->visible;
}

bool ControlModelToolkit::Shown(int id) const {
    // Walks up through the parents. Any hidden ancestor, or a parent id with no record, makes the
    // control not shown. For example, a visible button inside a hidden panel gives false.
    for (const ControlState* c = State(id); c; c = State(c->parent)) {
        if (!c->visible) return false;
        if (c->parent == 0) return true;
    }
    return false;
}

void ControlModelToolkit::SetEnabled(int id, bool enabled) {
    ControlState* c = State(id);
    if (!c) return;
    c->enabled = enabled;
    // The record still changes for a picture; only the notification is skipped.
    if (c->kind != ControlKind::Picture) Changed(*c, Change::Enabled, 0);
}

bool ControlModelToolkit::Enabled(int id) const {
    const ControlState* c = State(id);
    return c && c->enabled;
}

void ControlModelToolkit::Move(int id, Rect rect) {
    ControlState* c = State(id);
    if (!c) return;
    c->rect = rect;
    Changed(*c, Change::Rect, 0);
}

void ControlModelToolkit::SetFont(int id, FontSpec font) {
    ControlState* c = State(id);
    if (!c) return;
    c->font = font;
    Changed(*c, Change::Font, 0);
}

void ControlModelToolkit::SetColours(int id, Rgb text, Rgb background, bool defaultBackground) {
    ControlState* c = State(id);
    if (!c) return;
    c->textColour = text;
    c->background = background;
    c->defaultBackground = defaultBackground;
    Changed(*c, Change::Colours, 0);
}

void ControlModelToolkit::SetAlign(int id, TextAlign align) {
    ControlState* c = State(id);
    if (!c) return;
    c->align = align;
    Changed(*c, Change::Align, 0);
}

void ControlModelToolkit::ClearRows(int id) {
    ControlState* c = State(id);
    if (!c || !c->IsList()) return;
    c->rows.clear();
    // Clearing the rows also drops the selection, because the selected row no longer exists.
    c->selected = -1;
    Changed(*c, Change::RowsCleared, 0);
}

void ControlModelToolkit::AddRow(int id, const std::string& text, int rowNumber) {
    ControlState* c = State(id);
    if (!c || !c->IsList()) return;
    // Adding a row leaves the current selection as it is.
    c->rows.push_back({text, rowNumber, false});
    Changed(*c, Change::RowAdded, 0);
}

int ControlModelToolkit::RowCount(int id) const {
    const ControlState* c = State(id);
    // Non-list controls always report 0 rows, because AddRow refuses them.
    return c ? static_cast<int>(c->rows.size()) : 0;
}

int ControlModelToolkit::RowNumber(int id, int index) const {
    const ControlState* c = State(id);
    const ControlState::Row* row = c ? c->RowAt(index) : nullptr;
    return row ? row->number : 0;
}

std::string ControlModelToolkit::RowText(int id, int index) const {
    const ControlState* c = State(id);
    const ControlState::Row* row = c ? c->RowAt(index) : nullptr;
    return row ? row->text : "";
}

void ControlModelToolkit::Select(int id, int index) {
    ControlState* c = State(id);
    if (!c || !c->IsList()) return;
    // Any out-of-range index, including -1, clears the selection. Changed is called even when
    // nothing differs.
    c->selected = c->RowAt(index) ? index : -1;
    Changed(*c, Change::Selection, 0);
}

int ControlModelToolkit::SelectedIndex(int id) const {
    const ControlState* c = State(id);
    return c ? c->selected : -1;
}

void ControlModelToolkit::SetChecked(int id, int index, bool checked) {
    ControlState* c = State(id);
    // No kind check is needed: only lists can hold rows, so RowAt fails for any other kind.
    if (!c || !c->RowAt(index)) return;
    c->rows[index].checked = checked;
    Changed(*c, Change::Check, index);
}

bool ControlModelToolkit::Checked(int id, int index) const {
    const ControlState* c = State(id);
    const ControlState::Row* row = c ? c->RowAt(index) : nullptr;
    return row && row->checked;
}

void ControlModelToolkit::InsertColumn(int id, int position, const std::string& title, int width) {
    ControlState* c = State(id);
    if (!c || !c->IsList()) return;
    // Clamping turns -2 into 0, and with 3 columns it turns 9 into 3 (append). Changed receives
    // the clamped position.
    position = std::clamp(position, 0, static_cast<int>(c->columns.size()));
    c->columns.insert(c->columns.begin() + position, {title, width});
    Changed(*c, Change::ColumnInserted, position);
}

void ControlModelToolkit::RemoveColumn(int id, int position) {
    ControlState* c = State(id);
    // An out-of-range position is ignored, and Changed is not called.
    if (!c || position < 0 || position >= static_cast<int>(c->columns.size())) return;
    c->columns.erase(c->columns.begin() + position);
    Changed(*c, Change::ColumnRemoved, position);
}

int ControlModelToolkit::ColumnCount(int id) const {
    const ControlState* c = State(id);
    return c ? static_cast<int>(c->columns.size()) : 0;
}

void ControlModelToolkit::SetProgressRange(int id, int maximum) {
    ControlState* c = State(id);
    if (!c || c->kind != ControlKind::ProgressBar) return;
    // The maximum is stored as given. BarMaximum and BarPosition do the clamping when the bar is
    // drawn, and ProgressMaximum/ProgressPosition return the raw values.
    c->progressMaximum = maximum;
    Changed(*c, Change::ProgressRange, 0);
}

void ControlModelToolkit::SetProgressPosition(int id, int position) {
    ControlState* c = State(id);
    if (!c || c->kind != ControlKind::ProgressBar) return;
    c->progressPosition = position;
    Changed(*c, Change::ProgressPosition, 0);
}

int ControlModelToolkit::ProgressPosition(int id) const {
    const ControlState* c = State(id);
    return c ? c->progressPosition : 0;
}

int ControlModelToolkit::ProgressMaximum(int id) const {
    const ControlState* c = State(id);
    return c ? c->progressMaximum : 0;
}

}  // namespace vessilo
