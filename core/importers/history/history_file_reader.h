#pragma once
// Runs the history parser library over one history file and collects its text lines.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vessilo {

// The library's Windows file name; the loader finds it beside the program first.
inline constexpr const char* kHistoryLibraryName = "vessilo.dll";

// The library's lines of one history file, in order, each without its line feed; the last
// one is empty at a normal end. Held in one text with the end of each line, so a copy or a
// move keeps every line.
class LibraryLines {
  public:
    // The lines of a text in which each is ended by `terminator`, taken as they stand (a
    // last piece without one is no line).
    static LibraryLines FromText(std::string_view text, char terminator);

    void Reserve(std::size_t bytes) { text_.reserve(bytes); }
    // Appends one line; a CR or LF in it becomes a blank, so no line ever holds two.
    void Add(std::string_view line);

    std::size_t Count() const { return ends_.size(); }
    std::size_t Bytes() const { return text_.size(); }
    std::string_view Line(std::size_t k) const;
    // Every line as a view; the views last while this object lives and is not changed.
    std::vector<std::string_view> Views() const;
    // The lines, each followed by `terminator`.
    std::string Joined(char terminator) const;

  private:
    std::string text_;
    std::vector<std::size_t> ends_;
};

// Why a history file gave no lines: "" when it was read, else "ERROR|NOFILE" (no path),
// "ERROR|NODLL" (library not loadable), "ERROR|UNKNOWN FILE" (library without
// SpecifyInputFile) or "ERROR|PARSING ERROR" (the library refused the file; also a missing
// or empty file).
struct HistoryFileRead {
    std::string failure;
    LibraryLines lines;
};

// Loads the library afresh, hands it the whole file and pulls every line until it reports
// the end; unloads it before returning.
HistoryFileRead ReadHistoryFile(const std::string& path);

}  // namespace vessilo
