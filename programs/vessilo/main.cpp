// vessilo: a person's own front door to the data of their meter and pump controller, with
// git-style subcommands. `vessilo help` lists them; vessilo(1) describes them.

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/command_line.h"
#include "platform/heap.h"
#include "programs/vessilo-import/command_line.h"
#include "programs/vessilo/commands.h"

namespace {

using vessilo::front_door::Words;

// Help is declared ahead because kCommands names it before its definition.
int Help(const Words& words);

// One row of the command table. run receives the words after the command's name, usage gives the
// text shown by vessilo help NAME, and summary is its one line in the overview.
struct Command {
    const char* name;
    int (*run)(const Words&);
    std::string (*usage)();
    const char* summary;
};

std::string HelpUsage() {
    return "usage: vessilo help [COMMAND]\n";
}

// The order of the rows is the order of the overview's command list. report and export share the
// store's usage text.
const Command kCommands[] = {
    {"read", vessilo::front_door::ReadCommand, vessilo::front_door::ReadUsage,
     "read a history file, a meter or the controller on a drive into a report or open data"},
    {"ports", vessilo::front_door::PortsCommand, vessilo::front_door::PortsUsage,
     "list the serial ports, and say how to make one usable"},
    {"store", vessilo::front_door::StoreCommand, vessilo::front_door::StoreUsage,
     "what the store holds (info), and whether it is sound (check)"},
    {"report", vessilo::front_door::ReportCommand, vessilo::front_door::StoreUsage,
     "a report over any period and every device of the store"},
    {"export", vessilo::front_door::ExportCommand, vessilo::front_door::StoreUsage,
     "JSON and CSV over any period and every device of the store"},
    {"help", Help, HelpUsage, "show this text, or a command's own"},
};

// An exact, case-sensitive match found by a linear search; nullptr when no row has the name.
const Command* Find(const std::string& name) {
    for (const Command& command : kCommands) {
        if (name == command.name) return &command;
    }
    return nullptr;
}

std::string Overview() {
    std::string text =
        "usage: vessilo COMMAND [ARGUMENTS]\n"
        "Reads the data of a blood-glucose meter or an insulin-pump controller, for you and\n"
        "without the host application.\n"
        "Commands:\n";
    for (const Command& command : kCommands) {
        // Names are padded to seven columns. snprintf cuts a line that would pass 159 characters
        // rather than overflow the buffer.
        char line[160];
        std::snprintf(line, sizeof line, "  %-7s %s\n", command.name, command.summary);
        text += line;
    }
    text +=
        "Examples:\n"
        "  vessilo read week.hxf                 a report of a history file, in this folder\n"
        "  vessilo read --meter                  the meter, wherever its cable is plugged in\n"
        "  vessilo read --drive --json out.json  the controller connected as a drive\n"
        "  vessilo ports                         why a port cannot be used, and the fix\n"
        "  vessilo read week.hxf --store         also keep it in your store, without duplicates\n"
        "  vessilo report --store --days 90 --report r.html   90 days of every device kept\n"
        "`vessilo help COMMAND` shows a command's options; see also vessilo(1).\n";
    return text;
}

// True only when the text reached stdout. A failed flush or a set error flag (a full disk, a
// closed pipe) gives false, so callers can return kExitFailed.
bool Print(const std::string& text) {
    std::fputs(text.c_str(), stdout);
    return std::fflush(stdout) == 0 && !std::ferror(stdout);
}

int Help(const Words& words) {
    // Without a command name, the overview goes to standard output with status 0. A bare vessilo,
    // by contrast, prints it to standard error as a usage error.
    if (words.utf8.empty()) return Print(Overview()) ? 0 : vessilo::batch::kExitFailed;
    const Command* command = Find(words.utf8[0]);
    if (!command) {
        std::fprintf(stderr, "vessilo: no command \"%s\"\n%s", words.utf8[0].c_str(),
                     Overview().c_str());
        return vessilo::batch::kExitUsage;
    }
    return Print(command->usage()) ? 0 : vessilo::batch::kExitFailed;
}

}  // namespace

int main(int argc, char** argv) {
    // As vessilo-import: a full controller history with its exports fits with room to spare.
    vessilo::PrepareHeap(std::size_t{64} << 20);
    Words all{std::vector<std::string>(argv + 1, argv + argc),
              vessilo::ProgramArguments(argc, argv)};
    // The two vectors must have the same length so that an index names the same word in both; the
    // slicing below relies on this.
    all.ansi.resize(all.utf8.size());
    if (all.utf8.empty()) {
        std::fprintf(stderr, "%s", Overview().c_str());
        return vessilo::batch::kExitUsage;
    }
    const std::string first = all.utf8[0];
    // An empty Words makes Help print the overview to standard output.
    if (first == "--help" || first == "-h") return Help(Words{});
    if (first == "--version") {
        std::printf("vessilo %s\n", VESSILO_PACKAGE_VERSION);
        return std::fflush(stdout) == 0 ? 0 : vessilo::batch::kExitFailed;
    }
    const Command* command = Find(first);
    if (!command) {
        std::fprintf(stderr, "vessilo: no command \"%s\"\n%s", first.c_str(), Overview().c_str());
        return vessilo::batch::kExitUsage;
    }
    // Drops the command name from both vectors. utf8 is non-empty here and ansi has the same
    // length, so begin() + 1 is in range for each.
    const Words rest{std::vector<std::string>(all.utf8.begin() + 1, all.utf8.end()),
                     std::vector<std::string>(all.ansi.begin() + 1, all.ansi.end())};
    return command->run(rest);
}
