// vessilo read: one source (a history file, a meter, the controller on a drive) into a
// report or open data, through the batch importer without the host's import file.

#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/catalogue/device_catalogue.h"
#include "core/open_data/time_zone.h"
#include "core/report/glucose_units.h"
#include "core/report/report_period.h"
#include "core/report/report_writer.h"
#include "platform/serial_port.h"
#include "programs/store_commands/store_location.h"
#include "programs/vessilo-import/batch_import.h"
#include "programs/vessilo-import/command_line.h"
#include "programs/vessilo-import/interrupt_cleanup.h"
#include "programs/vessilo-import/meter_port_problem.h"
#include "programs/vessilo-import/preflight.h"
#include "programs/vessilo-import/zone_database.h"
#include "programs/vessilo/commands.h"
#include "programs/vessilo/controller_drive.h"
#include "programs/vessilo/message_stream.h"
#include "programs/vessilo/report_name.h"

namespace vessilo::front_door {
namespace {

// None is the state before any source is named. Parse refuses to end there unless help was asked
// for.
enum class Source { None, File, Meter, Drive };

// Holds everything the words ask for. ReadCommand copies outputs into the importer's options and
// fills in the device fields itself from source, file and where.
struct Request {
    Source source = Source::None;
    // fileAnsi is the same word taken from the program's Windows-1252 texts, passed on next to the
    // UTF-8 name.
    std::string file, fileAnsi;  // Source::File
    std::string where;           // the port or folder after --meter or --drive; "" search
    batch::Options outputs;      // the exports, the report, the zone and the store only
    bool defaultStore = false;   // --store without a FILE
    bool help = false;
};

// Nothing is a flag. Value requires the next word or the text after =. MaybeValue is taken only
// when offered; otherwise the setter gets an empty string.
enum class Takes { Nothing, Value, MaybeValue };

using Setter = std::function<std::string(Request&, const std::string&)>;
// A setter returns an error text, which is empty when the value was accepted.
struct Rule {
    Takes takes;
    Setter set;
};

// Refuses a second source whichever way it is named, as in vessilo read a.hxf --meter.
std::string ChooseSource(Request& r, Source source, const std::string& where) {
    if (r.source != Source::None) return "read one source at a time: a file, --meter or --drive";
    r.source = source;
    r.where = where;
    return "";
}

const std::map<std::string, Rule>& Rules() {
    // The map is built once, on the first call. Its keys are option names without the leading
    // dashes, which is how TakeOption looks them up.
    static const std::map<std::string, Rule> rules = {
        {"help", {Takes::Nothing, [](Request& r, const std::string&) { r.help = true; return std::string(); }}},
        {"meter", {Takes::MaybeValue, [](Request& r, const std::string& v) { return ChooseSource(r, Source::Meter, v); }}},
        {"drive", {Takes::MaybeValue, [](Request& r, const std::string& v) { return ChooseSource(r, Source::Drive, v); }}},
        {"json", {Takes::Value, [](Request& r, const std::string& v) {
             // Only --json accepts "-"; --csv and --report refuse it below.
             if (v.empty()) return std::string("--json needs a file name (\"-\": standard output)");
             r.outputs.jsonPath = v;
             return std::string();
         }}},
        {"csv", {Takes::Value, [](Request& r, const std::string& v) {
             if (v.empty() || v == "-") return std::string("--csv needs a folder");
             r.outputs.csvFolder = v;
             return std::string();
         }}},
        {"report", {Takes::Value, [](Request& r, const std::string& v) {
             if (v.empty() || v == "-") return std::string("--report needs a file name");
             r.outputs.reportPath = v;
             return std::string();
         }}},
        {"language", {Takes::Value, [](Request& r, const std::string& v) {
             if (!report::LanguageForName(v)) {
                 return "--language must be en, de, fr, it or nl, not \"" + v + "\"";
             }
             r.outputs.language = v;
             return std::string();
         }}},
        {"units", {Takes::Value, [](Request& r, const std::string& v) {
             if (!report::UnitForName(v)) return "--units must be mg/dL or mmol/L, not \"" + v + "\"";
             r.outputs.reportUnits = v;
             return std::string();
         }}},
        {"days", {Takes::Value, [](Request& r, const std::string& v) { r.outputs.reportDays = v; return std::string(); }}},
        {"from", {Takes::Value, [](Request& r, const std::string& v) { r.outputs.reportFrom = v; return std::string(); }}},
        {"to", {Takes::Value, [](Request& r, const std::string& v) { r.outputs.reportTo = v; return std::string(); }}},
        {"store", {Takes::MaybeValue, [](Request& r, const std::string& v) {
             // Without a name: the person's own store, whose folder is made when it is used.
             r.defaultStore = v.empty();
             // An explicit FILE is kept as given. An empty default path is refused with a message
             // naming XDG_DATA_HOME or HOME.
             r.outputs.storePath = v.empty() ? store_commands::DefaultStorePath() : v;
             if (r.outputs.storePath.empty()) {
                 return std::string("--store without a FILE needs XDG_DATA_HOME or HOME");
             }
             return std::string();
         }}},
        {"timezone", {Takes::Value, [](Request& r, const std::string& v) {
             if (v.empty()) return std::string("--timezone needs a zone name such as Europe/Berlin");
             // The zone is recorded before the check, and CheckZoneName's text becomes the result,
             // so an unknown zone fails the parse with its reason.
             r.outputs.timezone = v;
             return batch::CheckZoneName(v);
         }}},
        {"utc-offset", {Takes::Value, [](Request& r, const std::string& v) {
             // An empty optional marks an offset that could not be read. Its presence is also what
             // makes it clash with --timezone in Parse.
             r.outputs.utcOffsetMinutes = open_data::ParseUtcOffset(v.c_str());
             if (!r.outputs.utcOffsetMinutes) {
                 return "--utc-offset must look like +01:00 or -05:30 (at most 14 hours), not \"" + v + "\"";
             }
             return std::string();
         }}},
    };
    return rules;
}

// One option at words[i]; moves i past its value.
std::string TakeOption(const Words& words, size_t& i, Request& r) {
    const std::string& word = words.utf8[i];
    const size_t equals = word.find('=');
    // The name runs from after the two dashes up to the first =. For example, --json=out.json
    // gives the name json with the value out.json, and --json alone gives json.
    const std::string name = word.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
    const auto rule = Rules().find(name);
    if (rule == Rules().end()) return "unknown option \"--" + name + "\"";
    std::string value;
    // Whether a following word exists that can be taken as the value.
    const bool next = i + 1 < words.utf8.size();
    switch (rule->second.takes) {
        case Takes::Nothing:
            // A flag given with =, such as --help=yes, is refused rather than ignored.
            if (equals != std::string::npos) return "--" + name + " takes no value";
            break;
        case Takes::Value:
            if (equals != std::string::npos) {
                value = word.substr(equals + 1);
            } else if (next) {
                // The next word is taken even when it starts with a dash, which is what lets
                // --json - name standard output.
                value = words.utf8[++i];
            } else {
                return "--" + name + " needs a value";
            }
            break;
        case Takes::MaybeValue:
            // The port or folder is the next word unless that is another option.
            if (equals != std::string::npos) {
                value = word.substr(equals + 1);
            } else if (next && !words.utf8[i + 1].empty() && words.utf8[i + 1][0] != '-') {
                value = words.utf8[++i];
            }
            break;
    }
    // The setter runs even with an empty value, which is how MaybeValue options learn that nothing
    // was named.
    return rule->second.set(r, value);
}

std::string Parse(const Words& words, Request& r) {
    bool optionsEnded = false;
    for (size_t i = 0; i < words.utf8.size(); ++i) {
        const std::string& word = words.utf8[i];
        // After --, every word is a file name, even one that starts with a dash.
        if (!optionsEnded && word == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && word == "-h") {
            r.help = true;
        } else if (!optionsEnded && word.compare(0, 2, "--") == 0) {
            if (std::string error = TakeOption(words, i, r); !error.empty()) return error;
        } else if (!optionsEnded && word.size() > 1 && word[0] == '-') {
            return "unknown option \"" + word + "\"";
        } else {
            if (word.empty()) return "the history file's name is empty";
            // A file name counts as choosing the file source, so two file names, or a file
            // together with --meter, is refused.
            if (std::string error = ChooseSource(r, Source::File, ""); !error.empty()) return error;
            r.file = word;
            // Uses the same index in both vectors; a missing Windows-1252 word becomes empty.
            r.fileAnsi = i < words.ansi.size() ? words.ansi[i] : "";
        }
    }
    // With -h or --help the remaining checks are skipped, so vessilo read --help needs no source.
    if (r.help) return "";
    if (r.source == Source::None) return "name a history file (FILE.hxf), --meter or --drive";
    // This is checked after the loop, so the order in which the two options appear does not
    // matter.
    if (!r.outputs.timezone.empty() && r.outputs.utcOffsetMinutes) {
        return "--timezone and --utc-offset exclude each other";
    }
    // Days, from and to were stored unchecked; here their values and their combination are
    // validated together.
    if (const std::string error =
            report::ParsePeriodChoice(r.outputs.reportDays, r.outputs.reportFrom, r.outputs.reportTo)
                .error;
        !error.empty()) {
        return error;
    }
    return "";
}

// Prints the error followed by the whole usage text to standard error, and returns the usage
// status.
int UsageError(const std::string& error) {
    std::fprintf(stderr, "vessilo read: %s\n%s", error.c_str(), ReadUsage().c_str());
    return batch::kExitUsage;
}

}  // namespace

std::string ReadUsage() {
    return "usage: vessilo read FILE.hxf [OUTPUT...]\n"
           "       vessilo read --meter [PORT] [OUTPUT...]\n"
           "       vessilo read --drive [FOLDER] [OUTPUT...]\n"
           "Reads a controller history file, a blood-glucose meter on a serial cable, or the\n"
           "controller connected as a drive. Without an OUTPUT it writes a report, named after\n"
           "the device and the day, into this folder and prints its path.\n"
           "  FILE.hxf        the controller's history file\n"
           "  --meter [PORT]  the meter on PORT: a device such as /dev/ttyUSB0, a\n"
           "                  /dev/serial/by-id/ name, or COMn; without PORT the meter is\n"
           "                  searched (`vessilo ports` lists where)\n"
           "  --drive [DIR]   the controller mounted on DIR; without DIR it is searched among\n"
           "                  the mounted removable media (/media, /run/media)\n"
           "OUTPUT:\n"
           "  --report FILE   a report to look at: one HTML page, offline\n"
           "  --json FILE     the data as JSON (\"-\": standard output)\n"
           "  --csv DIR       the data as CSV files in DIR\n"
           "  --language L    the report's language: en, de, fr, it or nl\n"
           "  --timezone Z    the zone the device's clock showed (Europe/Berlin, or \"local\")\n"
           "  --utc-offset O  or a fixed offset such as +01:00\n"
           "  --units U       the report's glucose unit: mg/dL or mmol/L\n"
           "  --days N        the report's period: N days up to the newest (default 14), or all\n"
           "  --from DATE, --to DATE  the report's period by dates (YYYY-MM-DD)\n"
           "  --store [FILE]  also add what was read to a store, without duplicates (default\n"
           "                  $XDG_DATA_HOME/vessilo/store.sqlite; see `vessilo help store`)\n"
           "Exit status: 0 written; 1 failed (nothing written); 2 usage error; 3 written, but\n"
           "some records or readings could not be read (the message says how many); 4 some\n"
           "files written, then a step failed (the store, an export; the message says which).\n";
}

int ReadCommand(const Words& words) {
    Request request;
    // Parse errors come before help, so an invalid word next to --help still gives a usage error.
    if (const std::string error = Parse(words, request); !error.empty()) return UsageError(error);
    if (request.help) {
        std::fputs(ReadUsage().c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : batch::kExitFailed;
    }
    batch::Options options = request.outputs;
    // Reading here never goes through the host application's import file.
    options.hostFile = false;
    // Messages from this command and from the importer go through the renaming stream, so each
    // starts with vessilo:.
    MessageStream messages(stderr);
    switch (request.source) {
        case Source::File:
            options.device = device::kControllerFile;
            options.historyFile = request.file;
            options.historyFileAnsi = request.fileAnsi;
            break;
        case Source::Meter:
            options.device = device::kMeter;
            if (!request.where.empty()) {
                // Uses the same port naming as vessilo ports: a device path, a by-id name or COMn.
                // 0 means the word is none of these.
                const int number = NameSerialPort(request.where);
                if (number == 0) {
                    return UsageError("--meter takes a device path such as /dev/ttyUSB0 or COMn, not \"" +
                                      request.where + "\"");
                }
                options.port = number;
            } else if (const std::vector<SerialPortInfo> ports = ListSerialPorts(); ports.size() <= 1) {
                // Nothing to search, or one port only: said at once, without a walk over
                // port numbers that lead nowhere.
                if (ports.empty()) {
                    // With no port listed, the no-meter message is given at once instead of a
                    // search that cannot succeed.
                    std::fprintf(messages.file(), "vessilo: %s\n", batch::NoMeterMessage({}).c_str());
                    return batch::kExitFailed;
                }
                // With exactly one port, it is read directly. With two or more, no port is set
                // here and the importer does the search.
                options.port = ports.front().number;
            }
            break;
        case Source::Drive:
        case Source::None: {
            // Reached for --drive; an empty where searches the mounted removable media.
            const ControllerDrive drive = FindControllerDrive(request.where);
            if (!drive.problem.empty()) {
                std::fprintf(messages.file(), "vessilo: %s\n", drive.problem.c_str());
                return batch::kExitFailed;
            }
            // driveScan means no file was found but drive letters are linked. In that case the
            // cable device is chosen and historyFile stays empty.
            options.device = drive.driveScan ? device::kControllerCable : device::kControllerFile;
            options.historyFile = drive.historyFile;
            break;
        }
    }
    // The default store's folder may not exist yet. It is made here so that a failure to create it
    // stops the command before the device is read.
    if (request.defaultStore) {
        if (const std::string why = store_commands::MakeStoreFolder(options.storePath);
            !why.empty()) {
            std::fprintf(messages.file(), "vessilo: %s\n", why.c_str());
            return batch::kExitFailed;
        }
    }
    // A store alone counts as a chosen output, so --store without any other output writes no
    // report.
    const bool chosen = !options.jsonPath.empty() || !options.csvFolder.empty() ||
                        !options.reportPath.empty() || !options.storePath.empty();
    if (!chosen) {
        // A dated report in this folder is used only when nothing was asked for. device is set in
        // every branch that reaches this point, so dereferencing it is valid.
        options.reportPath = DefaultReportPath(*options.device);
        if (options.reportPath.empty()) {
            std::fprintf(messages.file(), "vessilo: this folder cannot be named; give --report FILE\n");
            return batch::kExitFailed;
        }
    }
    // The same checks and clean-up as vessilo-import: outputs that clash or that must not be
    // replaced are refused before anything is read, and a signal leaves nothing behind.
    std::string why;
    // A nonzero result is the exit status to return, and why says what was refused.
    if (const int refused = batch::CheckBeforeReading(options, why)) {
        std::fprintf(messages.file(), "vessilo: %s\n", why.c_str());
        return refused;
    }
    // Installed only once the outputs have passed the checks, just before the read that can leave
    // files behind.
    batch::InstallInterruptCleanup();
    const int status = RunBatchImport(options, messages.file(), stdout);
    // The hint is given only for the default report, and only when it was written, either in full
    // or with some unread records.
    if (!chosen && (status == batch::kExitWritten || status == batch::kExitPartial)) {
        std::fprintf(messages.file(), "vessilo: open the report in a browser: xdg-open %s\n",
                     options.reportPath.c_str());
    }
    return status;
}

}  // namespace vessilo::front_door
