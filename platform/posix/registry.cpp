#include "platform/registry.h"

#include "platform/files.h"
#include "platform/posix/native.h"
#include "platform/posix/registry_file.h"

namespace vessilo {

std::string ReadRegistryText(RegistryRoot root, const std::string& key,
                             const std::string& valueName) {
    std::string raw;
    if (!posix::ReadNativeFile(PrefixFolder() + "/registry.reg", raw)) return "";
    return RegistryFileText(raw, root, key, valueName);
}

}  // namespace vessilo
