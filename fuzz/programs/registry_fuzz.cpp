// Any bytes as the prefix's registry file: every lookup ends with a text or "", never a
// fault, and the number types give decimal digits only.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/posix/registry_file.h"

using vessilo::RegistryFileText;
using vessilo::RegistryRoot;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string raw(reinterpret_cast<const char*>(data), size);
    static const char* const kKeys[] = {"software\\norvantis\\helvor5", "software\\x"};
    static const char* const kValues[] = {"path", "importdir", "n", ""};
    for (const RegistryRoot root : {RegistryRoot::LocalMachine, RegistryRoot::CurrentUser}) {
        for (const char* key : kKeys) {
            for (const char* value : kValues) {
                const std::string text = RegistryFileText(raw, root, key, value);
                if (text.size() > raw.size()) std::abort();  // no text grows out of nothing
            }
        }
    }
    return 0;
}
