#pragma once
// Values from outside the program (paths, texts the device stored) go into header values and
// record fields through this one function, so that none of them can add a header key, end a
// value early, shift a record's fields or split a line.

#include <string>
#include <string_view>

namespace vessilo {

// The characters that carry structure in the transfer result and the host import file:
// "|" separates record fields, "^" header pairs and list items, "=" keys from values,
// CR and LF end lines.
bool IsStructureCharacter(char c);

// `text` with every structure character replaced by a blank; texts without any come back
// unchanged, so undamaged transfers keep their bytes.
std::string OutsideText(std::string_view text);
// Appends OutsideText(text) to `out` without a temporary.
void AppendOutsideText(std::string& out, std::string_view text);

}  // namespace vessilo
