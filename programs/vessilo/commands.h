#pragma once
// The subcommands of vessilo. Each takes the words after its name (UTF-8) and the same
// words as the program's Windows-1252 texts, and returns the exit status.

#include <string>
#include <vector>

namespace vessilo::front_door {

struct Words {
    std::vector<std::string> utf8;
    std::vector<std::string> ansi;  // the same words as the program's texts
};

int ReadCommand(const Words& words);
int PortsCommand(const Words& words);
// The store's commands: "store info|check", "report" and "export" over a period of a store.
int StoreCommand(const Words& words);
int ReportCommand(const Words& words);
int ExportCommand(const Words& words);

std::string ReadUsage();
std::string PortsUsage();
std::string StoreUsage();

}  // namespace vessilo::front_door
