// vessilo store, report and export: the store's commands, run by the store's own code.

#include <cstdio>
#include <string>
#include <vector>

#include "programs/store_commands/store_commands.h"
#include "programs/vessilo/commands.h"

namespace vessilo::front_door {

namespace {
int RunNamed(const char* name, const Words& words) {
    std::vector<std::string> arguments{name};
    arguments.insert(arguments.end(), words.utf8.begin(), words.utf8.end());
    return store_commands::RunStoreCommand(arguments, stdout, stderr);
}
}  // namespace

int StoreCommand(const Words& words) {
    return RunNamed("store", words);
}

int ReportCommand(const Words& words) {
    return RunNamed("report", words);
}

int ExportCommand(const Words& words) {
    return RunNamed("export", words);
}

std::string StoreUsage() {
    return store_commands::StoreUsageText();
}

}  // namespace vessilo::front_door
