#pragma once
// Reading a transfer block: "HELVOR IMPORT FORMAT" CR LF, the result header, "BEGIN DATA",
// the field-name line, then one record per line, every line ending in CR. The block is split
// at CR once; lines and fields are views into the caller's block, which must outlive them.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/text/text_walker.h"

namespace vessilo {

// Field positions taken from a field-name line (FieldPosition rules with "|").
class RecordLayout {
  public:
    RecordLayout() = default;
    explicit RecordLayout(std::string_view fieldNameLine);
    // 1-based position of the field name, 0 when absent (which reads as empty text).
    // Positions are remembered per name, so lookups inside a record loop stay cheap.
    int Position(std::string_view name) const;

  private:
    std::string line_;
    mutable std::vector<std::pair<std::string, int>> known_;
};

class TransferBlock {
  public:
    explicit TransferBlock(std::string_view block);

    // Number of CR characters, which is the number of lines readers visit.
    int LineCount() const { return static_cast<int>(lines_.size()); }
    // Line i (1-based) without its CR; "" outside 1 .. LineCount().
    std::string_view Line(int i) const;
    // Line 1 contains "HELVOR IMPORT FORMAT".
    bool IsImportFormat() const;
    // Line 2, the result header (may start with the LF of line 1's CR LF).
    std::string_view Header() const { return Line(2); }
    // GetKeyValue(key, line 2, "^").
    std::string HeaderValue(std::string_view key) const;

    struct Record {
        int lineNumber = 0;                    // 1-based line of the block
        const RecordLayout* layout = nullptr;  // of the data part the record belongs to
        const FieldSplit* fields = nullptr;    // the record split at "|"
        // Field by name through the layout; "" when the layout lacks it or the record is short.
        std::string_view Get(std::string_view name) const {
            return fields->Field(layout->Position(name));
        }
    };

    // A record line before any splitting, for readers that want a few fields only.
    struct RecordLine {
        int lineNumber = 0;                    // 1-based line of the block
        int part = 0;                          // 1 for the first data part, 2 for the next ...
        const RecordLayout* layout = nullptr;  // of that data part
        std::string_view text;                 // without its CR
    };

    // Visits every import record in order: after a "BEGIN DATA" line the next line is a
    // field-name line and later lines are records, until an "END DATA" line. Lines outside
    // a data part are skipped. `visit` is called as visit(const RecordLine&).
    template <typename Visit>
    void ForEachRecordLine(Visit visit) const {
        RecordLayout layout;
        int dataStart = 0;
        int part = 0;
        for (int i = 1; i <= LineCount(); ++i) {
            std::string_view line = lines_[static_cast<std::size_t>(i - 1)];
            if (line == "BEGIN DATA") {
                dataStart = i + 1;
            } else if (line == "END DATA") {
                dataStart = 0;
            }
            if (dataStart <= 0 || i < dataStart) continue;
            if (i == dataStart) {
                layout = RecordLayout(line);
                ++part;
                continue;
            }
            RecordLine record;
            record.lineNumber = i;
            record.part = part;
            record.layout = &layout;
            record.text = line;
            visit(static_cast<const RecordLine&>(record));
        }
    }

    // The same records split at "|": `visit` is called as visit(const Record&).
    template <typename Visit>
    void ForEachRecord(Visit visit) const {
        FieldSplit split;
        ForEachRecordLine([&split, &visit](const RecordLine& line) {
            split.Reset(line.text, '|');
            Record record;
            record.lineNumber = line.lineNumber;
            record.layout = line.layout;
            record.fields = &split;
            visit(static_cast<const Record&>(record));
        });
    }

  private:
    std::vector<std::string_view> lines_;
};

}  // namespace vessilo
