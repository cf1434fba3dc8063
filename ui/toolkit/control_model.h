#pragma once
// What every toolkit keeps of its controls, whatever draws them: text, visibility, rows,
// checks, selection, columns, progress, style. ControlModelToolkit answers the toolkit's
// queries from this record and changes it; a toolkit with a screen then brings its native
// widget in line in Changed(). So the toolkits answer alike, and a widget that reports the
// user's choice (a selection, a check) writes it into the same record.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/toolkit/toolkit.h"

namespace vessilo {

struct ControlState {
    struct Row {
        std::string text;
        int number = 0;
        bool checked = false;
    };
    struct Column {
        std::string title;
        int width = 0;
    };

    ControlState(int id, ControlKind kind, int parent, Rect rect, std::string text);
    virtual ~ControlState() = default;
    ControlState(const ControlState&) = delete;
    ControlState& operator=(const ControlState&) = delete;

    bool IsList() const;
    const Row* RowAt(int index) const;  // null when out of range
    // What a progress bar can draw: a range of at least 1, the position inside it.
    int BarMaximum() const;
    int BarPosition() const;

    int id;
    ControlKind kind;
    int parent;  // 0: the window
    Rect rect;   // relative to the parent
    std::string text;
    bool visible = true;
    bool enabled = true;
    FontSpec font;
    Rgb textColour;
    Rgb background;
    bool defaultBackground = true;
    TextAlign align = TextAlign::Left;
    std::vector<Row> rows;
    int selected = -1;
    std::vector<Column> columns;
    int progressMaximum = 100;
    int progressPosition = 0;
};

class ControlModelToolkit : public Toolkit {
  public:
    bool Exists(int id) const override { return controls_.count(id) != 0; }
    void SetText(int id, const std::string& text) override;
    std::string Text(int id) const override;
    void SetVisible(int id, bool visible) override;
    bool Visible(int id) const override;
    bool Shown(int id) const override;
    void SetEnabled(int id, bool enabled) override;
    bool Enabled(int id) const override;
    void Move(int id, Rect rect) override;
    void SetFont(int id, FontSpec font) override;
    void SetColours(int id, Rgb text, Rgb background, bool defaultBackground) override;
    void SetAlign(int id, TextAlign align) override;
    void ClearRows(int id) override;
    void AddRow(int id, const std::string& text, int rowNumber) override;
    int RowCount(int id) const override;
    int RowNumber(int id, int index) const override;
    std::string RowText(int id, int index) const override;
    void Select(int id, int index) override;
    int SelectedIndex(int id) const override;
    void SetChecked(int id, int index, bool checked) override;
    bool Checked(int id, int index) const override;
    void InsertColumn(int id, int position, const std::string& title, int width) override;
    void RemoveColumn(int id, int position) override;
    int ColumnCount(int id) const override;
    void SetProgressRange(int id, int maximum) override;
    void SetProgressPosition(int id, int position) override;
    int ProgressPosition(int id) const override;
    int ProgressMaximum(int id) const override;

  protected:
    ControlState* State(int id);
    const ControlState* State(int id) const;
    // Takes a control the toolkit has just made; its number must be free.
    ControlState& Keep(std::unique_ptr<ControlState> control);
    const std::map<int, std::unique_ptr<ControlState>>& Controls() const { return controls_; }

    // What a change to a control's record touched. `index` is the row for Check and the
    // column's position for ColumnInserted and ColumnRemoved.
    enum class Change {
        Text,
        Visible,
        Enabled,  // never for a picture: it keeps its colours and takes no clicks anyway
        Rect,
        Font,
        Colours,
        Align,
        RowsCleared,
        RowAdded,  // the last row
        Selection,
        Check,
        ColumnInserted,
        ColumnRemoved,
        ProgressRange,
        ProgressPosition,
    };
    // Called after the record has changed: the toolkit shows the change.
    virtual void Changed(ControlState& control, Change change, int index) = 0;
    // A hidden page came into view: it needs painting, as a real window reports it.
    virtual void PageAppears() = 0;

  private:
    std::map<int, std::unique_ptr<ControlState>> controls_;
};

}  // namespace vessilo
