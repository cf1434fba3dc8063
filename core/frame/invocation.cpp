/*
 * Splits the host's "|"-separated invocation text into edition key, file number, device number and
 * import file path, then copies them into the program-wide state. ReadInvocation only parses, so
 * ApplyInvocation must follow before other code sees the values.
 */
#include "core/frame/invocation.h"

#include <cstdint>

#include "core/frame/program_state.h"
#include "core/text/list_ops.h"
#include "core/text/text_ops.h"

namespace vessilo {

// Each argument gets a leading blank, so a field split across arguments regains its blank: {"a|1",
// "x"} gives "a|1 x".
std::string JoinArguments(const std::vector<std::string>& arguments) {
    std::string joined;
    for (const std::string& argument : arguments) joined += " " + argument;
    return Trim(joined);
}

Invocation ReadInvocation(const std::string& invocationText) {
    Invocation invocation;
    invocation.editionKey = GetRecordField(invocationText, 1, "|", "");
    // Fields are 1-based; fields 3 and 5 are never read.
    if (invocation.editionKey.empty()) invocation.editionKey = kDefaultEdition;
    // The integer reader wraps; the program keeps the low 32 bits like the host's integers.
    invocation.fileNumber = static_cast<int>(
        static_cast<uint32_t>(ReadInteger(GetRecordField(invocationText, 2, "|", "0"))));
    // A missing numeric field reads "0" and gives 0.
    invocation.deviceNumber = static_cast<int>(
        static_cast<uint32_t>(ReadInteger(GetRecordField(invocationText, 4, "|", "0"))));
    invocation.importFilePath = GetRecordField(invocationText, 6, "|", "");
    return invocation;
}

void ApplyInvocation(const Invocation& invocation) {
    ProgramState& program = Program();
    program.editionKey = invocation.editionKey;
    program.fileNumber = invocation.fileNumber;
    program.deviceNumber = invocation.deviceNumber;
    program.importFilePath = invocation.importFilePath;
}

}  // namespace vessilo
