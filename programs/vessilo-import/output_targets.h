#pragma once
// What an output name stands for, decided before anything is read: a file to create or to
// replace in one piece, a stream to write straight into (standard output, a fifo, a
// terminal, the null device), or something never to be written (a folder, a block device,
// a socket, another device). Two outputs naming one file, or the history file named as an
// output, are refused as a usage error.

#include <string>
#include <vector>

#include "programs/vessilo-import/command_line.h"

namespace vessilo::batch {

struct OutputTarget {
    enum class Kind { File, Stream, Refused } kind = Kind::File;
    // File: the path to rename onto (a link's target, so the link stays); Stream: the
    // path to open, or "" for `descriptor`.
    std::string path;
    int descriptor = -1;  // a descriptor of this process named as /dev/stdout, /dev/fd/N, "-"
    std::string why;      // Refused: the reason, naming the output
};

// `named` as typed ("-" is standard output).
OutputTarget ClassifyOutput(const std::string& named);

// Every output file of `options` as typed: the JSON ("-" for standard output), the report,
// the CSV folder and each file in it.
std::vector<std::string> OutputNames(const Options& options);

// The usage error of the outputs ("" when none): two name one file (after resolving ".",
// ".." and links, or one existing file under two names), or one names `input` (a path of
// this machine, "" when the input is not a named file).
std::string OutputsClash(const Options& options, const std::string& input);

// Why an output can never be written ("" when each can): the first refused target.
std::string RefusedOutput(const Options& options);

// Whether an output is this process's standard output ("-", /dev/stdout): the result lines
// then stay off it.
bool WritesStandardOutput(const Options& options);

// The message of a run that put some files in place and then failed: what was written,
// what was not, and why.
std::string PartlyWritten(const Options& options, const std::string& hostFile,
                          const std::vector<std::string>& placed, const std::string& failure);

}  // namespace vessilo::batch
