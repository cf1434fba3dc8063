#pragma once
// The host starts the program with one "|"-separated invocation text spread over the
// command-line arguments: edition key | file number | (unused) | device number | (unused) |
// import file path.

#include <string>
#include <vector>

namespace vessilo {

inline constexpr const char* kDefaultEdition = "HELVOR5";
inline constexpr int kRestrictedWizardDevice = -999;

struct Invocation {
    std::string editionKey;  // "HELVOR5" when the field is empty
    int fileNumber = 0;
    int deviceNumber = 0;
    std::string importFilePath;
};

// Every argument preceded by a blank, the whole trimmed of blanks at both ends.
std::string JoinArguments(const std::vector<std::string>& arguments);

Invocation ReadInvocation(const std::string& invocationText);

// Stores the fields in the program-wide state (edition, file number, device, file path).
void ApplyInvocation(const Invocation& invocation);

}  // namespace vessilo
