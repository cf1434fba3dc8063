#pragma once
// The words the program was started with, as the program's Windows-1252 texts.

#include <string>
#include <vector>

namespace vessilo {

// The arguments after the program name. On Windows they are taken from the system's UTF-16
// command line (argc/argv are not used there), so that a path keeps its letters whatever
// the ANSI code page; elsewhere argv's UTF-8 is converted.
std::vector<std::string> ProgramArguments(int argc, char** argv);

}  // namespace vessilo
