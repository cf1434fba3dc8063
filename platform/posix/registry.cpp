#include "platform/registry.h"

#include <errno.h>

#include <cstdio>

#include "platform/files.h"
#include "platform/posix/native.h"
#include "platform/posix/registry_file.h"

namespace vessilo {

namespace {

// A file that is not understood in full would otherwise pass for one without the values:
// the first line at fault is said once.
void WarnOnce(const std::string& path, const std::string& raw) {
    static bool warned = false;
    if (warned) return;
    const std::string problem = RegistryFileProblem(raw);
    if (problem.empty()) return;
    warned = true;
    std::fprintf(stderr, "%s: the registry file %s is not understood in full, %s; that line is "
                         "left out\n", program_invocation_short_name, path.c_str(), problem.c_str());
}

}  // namespace

std::string RegistryLocation() {
    return PrefixFolder() + "/registry.reg";
}

std::string ReadRegistryText(RegistryRoot root, const std::string& key,
                             const std::string& valueName) {
    std::string raw;
    const std::string path = RegistryLocation();
    if (!posix::ReadNativeFile(path, raw)) return "";
    WarnOnce(path, raw);
    return RegistryFileText(raw, root, key, valueName);
}

}  // namespace vessilo
