/*
 * Blanks the five structure characters in a text from outside, leaving every other byte and the
 * length unchanged, so fields and header pairs built from it keep their count.
 */
#include "core/text/outside_text.h"

namespace vessilo {

bool IsStructureCharacter(char c) {
    return c == '|' || c == '^' || c == '=' || c == '\r' || c == '\n';
}

// Only the newly appended range is scanned; structure characters already in `out` stay as they
// are.
void AppendOutsideText(std::string& out, std::string_view text) {
    const std::size_t start = out.size();
    out.append(text);
    for (std::size_t i = start; i < out.size(); ++i) {
        if (IsStructureCharacter(out[i])) out[i] = ' ';
    }
}

std::string OutsideText(std::string_view text) {
    std::string out;
    AppendOutsideText(out, text);
    return out;
}

}  // namespace vessilo
