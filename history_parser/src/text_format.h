#pragma once
// Text building outside the record lines (those use LineWriter): numbers appended to a
// string, and printf-style building for the rare failure texts.

#include <cstdint>
#include <string>
#include <string_view>

namespace vessilo::history {

// The text exactly as long as it needs to be. Only for failure texts and the header.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A text stored by the device, with each TAB, CR and LF as a blank: it cannot split or end
// the line it goes into.
void AppendDeviceText(std::string& out, std::string_view text);

// "%d": the decimal value.
void AppendInt(std::string& out, int64_t value);

}  // namespace vessilo::history
