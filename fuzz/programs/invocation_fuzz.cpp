// Any command line (arguments separated by NUL bytes): the invocation is read without fault,
// the joined text has no blanks at its ends, and the edition is never empty.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/frame/invocation.h"
#include "core/frame/program_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vessilo;
    std::vector<std::string> arguments(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            arguments.emplace_back();
        } else {
            arguments.back() += static_cast<char>(data[i]);
        }
    }
    const std::string joined = JoinArguments(arguments);
    if (!joined.empty() && (joined.front() == ' ' || joined.back() == ' ')) std::abort();
    const Invocation invocation = ReadInvocation(joined);
    if (invocation.editionKey.empty()) std::abort();
    if (invocation.importFilePath.find('|') != std::string::npos) std::abort();
    ApplyInvocation(invocation);
    if (Program().deviceNumber != invocation.deviceNumber) std::abort();
    return 0;
}
