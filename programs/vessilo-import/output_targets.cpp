/*
 * Decides, before anything is read, how each output name is written and whether the run's outputs
 * collide. Names of this process's descriptors become numbers; other names are sorted by lstat and
 * stat into a file to replace, a stream to write into, or a refusal. The list of outputs, the CSV
 * folder and each of its files included, feeds the clash, refusal and standard-output checks.
 * Clashes compare device and inode where both files exist, and resolved paths otherwise.
 */
#include "programs/vessilo-import/output_targets.h"

#include <cerrno>
#include <climits>
#include <iterator>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "core/open_data/csv_writer.h"

namespace vessilo::batch {

namespace {

// The descriptor a name stands for ("-", /dev/stdout, /dev/fd/3, /proc/self/fd/3), or -1.
int NamedDescriptor(const std::string& named) {
    // "-" and /dev/stdout both mean descriptor 1, so they compare as one output.
    if (named == "-" || named == "/dev/stdout") return 1;
    if (named == "/dev/stderr") return 2;
    for (const char* prefix : {"/dev/fd/", "/proc/self/fd/"}) {
        const size_t length = std::strlen(prefix);
        // At most four digits may follow the prefix. "/dev/fd/" alone or a longer number falls
        // through to -1 and is treated as an ordinary path.
        if (named.compare(0, length, prefix) != 0 || named.size() == length ||
            named.size() > length + 4) {
            continue;
        }
        int n = 0;
        for (size_t i = length; i < named.size(); ++i) {
            // A non-digit ends the search at once: "/dev/fd/3x" is -1, not 3.
            if (named[i] < '0' || named[i] > '9') return -1;
            n = n * 10 + (named[i] - '0');
        }
        return n;
    }
    return -1;
}

std::string RealPath(const std::string& path) {
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : std::string();
}

// The null, zero and full devices take any bytes and keep none.
bool IsMemoryDevice(const struct stat& st) {
    return major(st.st_rdev) == 1 &&
           (minor(st.st_rdev) == 3 || minor(st.st_rdev) == 5 || minor(st.st_rdev) == 7);
}

// Terminals by their device numbers: opening an unknown device only to ask could set it
// off (a watchdog, a tape), so it is never opened before it is known to be a terminal.
bool IsTerminal(const struct stat& st) {
    const unsigned number = major(st.st_rdev);
    return number == 4 || number == 5 || (number >= 136 && number <= 143);
}

OutputTarget Refused(const std::string& why) {
    OutputTarget target;
    target.kind = OutputTarget::Kind::Refused;
    target.why = why;
    return target;
}

OutputTarget Stream(const std::string& path, int descriptor) {
    OutputTarget target;
    target.kind = OutputTarget::Kind::Stream;
    target.path = path;
    target.descriptor = descriptor;
    return target;
}

// What a path names, for comparing outputs: the real path where the file or its folder
// exists, "." and ".." taken apart lexically below the first part that does not.
std::string NamedFile(const std::string& path) {
    if (path.empty()) return "";
    if (std::string real = RealPath(path); !real.empty()) return real;
    // With neither out nor ./out existing, "out/../a.json" splits into "out/.." and "a.json". The
    // folder resolves through "out" to W/out, W being the working folder, ".." strips that back to
    // W, and the result is W/a.json.
    const size_t slash = path.find_last_of('/');
    std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
    if (slash == 0) folder = "/";
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    // Only "." and "/" are their own folder; the guard stops the recursion there.
    std::string parent = folder == path ? folder : NamedFile(folder);
    if (base.empty() || base == ".") return parent;
    if (base == "..") {
        const size_t up = parent.find_last_of('/');
        return up == std::string::npos || up == 0 ? "/" : parent.substr(0, up);
    }
    return (parent == "/" ? "" : parent) + "/" + base;
}

// `shown` is the name as typed, for messages; `path` is the resolved name that decides when a file
// does not exist yet.
struct Identity {
    std::string shown, path;
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
};

Identity IdentityOf(const std::string& shown) {
    Identity id;
    id.shown = shown;
    const int descriptor = NamedDescriptor(shown);
    // Descriptor names resolve to /dev/fd/N, so "-", /dev/stdout and /dev/fd/1 get one path, and
    // the descriptor is examined with fstat.
    id.path = descriptor >= 0 ? "/dev/fd/" + std::to_string(descriptor) : NamedFile(shown);
    struct stat st;
    const int got = descriptor >= 0 ? ::fstat(descriptor, &st) : ::stat(shown.c_str(), &st);
    if (got == 0) {
        id.exists = true;
        id.device = st.st_dev;
        id.inode = st.st_ino;
    }
    return id;
}

bool Same(const Identity& a, const Identity& b) {
    // Two existing files are compared by device and inode, which also catches hard links. If
    // either is missing, the resolved paths decide.
    if (a.exists && b.exists) return a.device == b.device && a.inode == b.inode;
    return a.path == b.path;
}

std::string Quoted(const std::string& name) { return name == "-" ? "standard output (-)" : name; }

}  // namespace

OutputTarget ClassifyOutput(const std::string& named) {
    // An open descriptor is written as it stands, whatever it refers to; a closed one is refused
    // before anything is read.
    if (const int descriptor = NamedDescriptor(named); descriptor >= 0) {
        struct stat st;
        if (::fstat(descriptor, &st) != 0) {
            return Refused(named + " names descriptor " + std::to_string(descriptor) +
                           ", which is not open");
        }
        return Stream("", descriptor);
    }
    struct stat link, st;
    // lstat before stat tells a missing name, which becomes a new file, from a link whose target
    // is missing.
    if (::lstat(named.c_str(), &link) != 0) {
        OutputTarget file;  // new; a missing folder is reported when it is written
        file.path = named;
        return file;
    }
    if (::stat(named.c_str(), &st) != 0) {
        return Refused(named + " is a link to something that is not there (" +
                       std::strerror(errno) + "); name the file itself");
    }
    if (S_ISREG(st.st_mode)) {
        OutputTarget file;
        // Through a link the target's real path is kept, so the finished file is renamed onto the
        // target and the link stays. If that path cannot be resolved, the name as typed is used.
        file.path = S_ISLNK(link.st_mode) ? RealPath(named) : named;
        if (file.path.empty()) file.path = named;
        return file;
    }
    if (S_ISDIR(st.st_mode)) return Refused(named + " is a folder; name a file");
    if (S_ISFIFO(st.st_mode)) return Stream(named, -1);
    // Any other character device is refused below without ever being opened.
    if (S_ISCHR(st.st_mode) && (IsMemoryDevice(st) || IsTerminal(st))) return Stream(named, -1);
    const char* what = S_ISCHR(st.st_mode)    ? "a device"
                       : S_ISBLK(st.st_mode)  ? "a block device"
                       : S_ISSOCK(st.st_mode) ? "a socket"
                                              : "not a regular file";
    return Refused(named + " is " + what +
                   "; name a new or regular file, a fifo, a terminal or /dev/null, or - for "
                   "standard output; it was not touched");
}

std::vector<std::string> OutputNames(const Options& options) {
    std::vector<std::string> names;
    if (!options.jsonPath.empty()) names.push_back(options.jsonPath);
    if (!options.reportPath.empty()) names.push_back(options.reportPath);
    // Listing each file the folder will hold makes a JSON or report path equal to one of the CSV
    // files a clash.
    if (!options.csvFolder.empty()) {
        names.push_back(options.csvFolder);
        for (const char* name : open_data::kCsvFileNames) {
            names.push_back(options.csvFolder + "/" + name);
        }
    }
    return names;
}

std::string OutputsClash(const Options& options, const std::string& input) {
    std::vector<Identity> outputs;
    for (const std::string& name : OutputNames(options)) outputs.push_back(IdentityOf(name));
    // The input is compared first, so naming the history file as an output gives that message even
    // when outputs also clash with each other.
    if (!input.empty()) {
        const Identity read = IdentityOf(input);
        for (const Identity& output : outputs) {
            if (Same(output, read)) {
                return "the output " + output.shown + " is the history file " + input +
                       " being read; name another file";
            }
        }
    }
    // Each pair is compared once; the first clash in listing order is the one reported.
    for (size_t i = 0; i < outputs.size(); ++i) {
        for (size_t j = i + 1; j < outputs.size(); ++j) {
            if (Same(outputs[i], outputs[j])) {
                return Quoted(outputs[i].shown) + " and " + Quoted(outputs[j].shown) +
                       " name the same file: one output would overwrite the other; name "
                       "different files";
            }
        }
    }
    return "";
}

std::string RefusedOutput(const Options& options) {
    for (const std::string& name : OutputNames(options)) {
        if (name == options.csvFolder) continue;  // a folder, checked when it is made
        const OutputTarget target = ClassifyOutput(name);
        if (target.kind == OutputTarget::Kind::Refused) return target.why;
    }
    return "";
}

bool WritesStandardOutput(const Options& options) {
    for (const std::string& name : OutputNames(options)) {
        // /dev/fd/1 and /proc/self/fd/1 count too, since they name the same descriptor.
        if (NamedDescriptor(name) == 1) return true;
    }
    return false;
}

std::string PartlyWritten(const Options& options, const std::string& hostFile,
                          const std::vector<std::string>& placed, const std::string& failure) {
    std::vector<std::string> names;
    size_t csvFiles = 0;
    const std::string csvPrefix = options.csvFolder + "/";
    for (const std::string& name : placed) {
        // CSV files are counted, not listed. The emptiness test keeps the bare "/" prefix from
        // matching absolute paths when there is no folder.
        if (!options.csvFolder.empty() && name.compare(0, csvPrefix.size(), csvPrefix) == 0) {
            ++csvFiles;
        } else {
            names.push_back(name);
        }
    }
    const size_t allCsvFiles = std::size(open_data::kCsvFileNames);
    if (csvFiles > 0) {
        names.insert(names.begin(), "the CSV folder " + options.csvFolder +
                                        (csvFiles == allCsvFiles
                                             ? std::string()
                                             : " (" + std::to_string(csvFiles) + " of " +
                                                   std::to_string(allCsvFiles) + " files)"));
    }
    // The host file is inserted last at the front, so it leads. With host file h, JSON j and two
    // CSV files placed: "wrote the host import file h, the CSV folder C (2 of N files) and j, but
    // ...". When all N are placed, the count is dropped.
    if (!hostFile.empty()) names.insert(names.begin(), "the host import file " + hostFile);
    std::string written;
    for (size_t i = 0; i < names.size(); ++i) {
        // The first name has no separator, the last gets " and ", and the others ", ".
        written += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    }
    return "wrote " + (written.empty() ? std::string("nothing") : written) + ", but " + failure +
           "; the other exports were not put in place (exit status 4)";
}

}  // namespace vessilo::batch
