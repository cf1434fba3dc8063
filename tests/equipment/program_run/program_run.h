// A program run through the shell as a user would start it, its exit status and both output
// streams caught whole (bytes as written, for exact comparison).
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace program_run {

struct ProgramRun {
    int status = -1;  // the exit status, -1 when the program did not exit (a signal)
    std::string out;
    std::string err;
};

// The file's bytes; the file is removed.
inline std::string TakeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    in.close();
    std::remove(path.c_str());
    return text.str();
}

// Runs `command` (a shell command line) with its standard output and error sent to the files
// `scratch` + ".out" and ".err", which are read and removed.
inline ProgramRun RunCommand(const std::string& command, const std::string& scratch) {
    const std::string out = scratch + ".out", err = scratch + ".err";
    const int status = std::system((command + " >'" + out + "' 2>'" + err + "'").c_str());
    ProgramRun run;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = TakeFile(out);
    run.err = TakeFile(err);
    return run;
}

}  // namespace program_run
