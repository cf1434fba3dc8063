/*
 * Turns the argument list into Options and one error message. ParseCommandLine walks the arguments
 * and sends each long option through the Rules table, whose setters check and store its value. It
 * then reads the positional EDITION, FILENUMBER and HISTORYFILE, and finally asks CheckCombination
 * whether everything fits together. Every check returns a message, "" meaning none, and the first
 * non-empty one ends parsing.
 */
#include "programs/vessilo-import/command_line.h"

#include <functional>
#include <map>

#include "core/catalogue/device_table.h"
#include "core/open_data/time_zone.h"
#include "core/report/report_period.h"
#include "core/report/report_writer.h"
#include "platform/serial_port.h"

namespace vessilo::batch {

namespace {

// A whole number in [low, high]; nullopt for anything else (no sign, no blanks, no cutting).
std::optional<int> Number(const std::string& text, int low, int high) {
    // At most nine digits keep the value below 1,000,000,000, so the loop cannot overflow an int;
    // an empty text is refused rather than read as 0.
    if (text.empty() || text.size() > 9) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        // Example: "0042" gives 42; "+5", " 5" or "5.0" stop at the first non-digit.
        value = value * 10 + (c - '0');
    }
    // The bounds are checked only after the whole text is read, so "100000" with high 99999 is
    // refused as out of range.
    if (value < low || value > high) return std::nullopt;
    return value;
}

using Setter = std::function<std::string(Options&, const std::string&)>;

// How one long option is handled: takesValue says whether a value is read (after "=" or as the
// next argument), and set stores it, returning "" or the message to show.
struct OptionRule {
    bool takesValue;
    Setter set;
};

// Built once on first call and keyed by the option name without its dashes, so "--json=x" is
// looked up as "json". An option given twice runs its setter twice, and the last value wins.
const std::map<std::string, OptionRule>& Rules() {
    static const std::map<std::string, OptionRule> rules = {
        {"help", {false, [](Options& o, const std::string&) { o.help = true; return std::string(); }}},
        {"version",
         {false, [](Options& o, const std::string&) { o.version = true; return std::string(); }}},
        {"no-host-file",
         {false, [](Options& o, const std::string&) { o.hostFile = false; return std::string(); }}},
        {"json",
         {true,
          [](Options& o, const std::string& v) {
              // Only --json accepts "-", for standard output; the other file options below refuse
              // it.
              if (v.empty()) return std::string("--json needs a file name, or - for standard output");
              o.jsonPath = v;
              return std::string();
          }}},
        {"csv",
         {true,
          [](Options& o, const std::string& v) {
              if (v.empty() || v == "-") {
                  return std::string("--csv needs a folder; \"-\" is only for --json");
              }
              o.csvFolder = v;
              return std::string();
          }}},
        {"report",
         {true,
          [](Options& o, const std::string& v) {
              if (v.empty() || v == "-") return std::string("--report needs a file name");
              o.reportPath = v;
              return std::string();
          }}},
        {"store",
         {true,
          [](Options& o, const std::string& v) {
              if (v.empty() || v == "-") return std::string("--store needs a file name");
              o.storePath = v;
              return std::string();
          }}},
        {"language",
         {true,
          [](Options& o, const std::string& v) {
              // The name is only checked here and is stored as typed.
              if (!report::LanguageForName(v)) return "--language must be en, de, fr, it or nl, not \"" + v + "\"";
              o.language = v;
              return std::string();
          }}},
        {"units",
         {true,
          [](Options& o, const std::string& v) {
              if (!report::UnitForName(v)) return "--units must be mg/dL or mmol/L, not \"" + v + "\"";
              o.reportUnits = v;
              return std::string();
          }}},
        {"days", {true, [](Options& o, const std::string& v) { o.reportDays = v; return std::string(); }}},
        {"from", {true, [](Options& o, const std::string& v) { o.reportFrom = v; return std::string(); }}},
        {"to", {true, [](Options& o, const std::string& v) { o.reportTo = v; return std::string(); }}},
        {"device",
         {true,
          [](Options& o, const std::string& v) {
              // Uses the same digit rules as FILENUMBER, then looks the number up with FindDevice;
              // a sign, more than 99999 or a number FindDevice does not find all get the message
              // below.
              const auto n = Number(v, 0, 99999);
              if (!n || !FindDevice(*n)) {
                  return "--device must be 123, 124, 125 or 148 (serial meters), 157 (controller "
                         "on a drive) or 1000 (controller history file), not \"" + v + "\"";
              }
              o.device = *n;
              return std::string();
          }}},
        {"port",
         {true,
          [](Options& o, const std::string& v) {
              // A number, COMn or a device path such as /dev/ttyUSB0.
              const int n = NameSerialPort(v);
              // NameSerialPort yields 0 for a text it cannot name a port from; that is the only
              // failure this setter reports.
              if (n == 0) {
                  return "--port must be a COM port number from 1 to 256 (or COMn), or a device "
                         "path such as /dev/ttyUSB0, not \"" + v + "\"";
              }
              o.port = n;
              return std::string();
          }}},
        {"timezone",
         {true,
          [](Options& o, const std::string& v) {
              if (v.empty()) return std::string("--timezone needs a zone name such as Europe/Berlin");
              o.timezone = v;
              return std::string();
          }}},
        {"utc-offset",
         {true,
          [](Options& o, const std::string& v) {
              // The parse result is stored directly, so a rejected text also clears
              // utcOffsetMinutes; parsing then stops, so that cleared value is never used.
              o.utcOffsetMinutes = open_data::ParseUtcOffset(v.c_str());
              if (!o.utcOffsetMinutes) {
                  return "--utc-offset must look like +01:00 or -05:30 (at most 14 hours), not \"" +
                         v + "\"";
              }
              return std::string();
          }}},
    };
    return rules;
}

// Checks run in a fixed order, and the first failing one is reported. For example, one positional
// plus both --timezone and --utc-offset gives "EDITION and FILENUMBER are required".
std::string CheckCombination(const Options& o, size_t positional) {
    if (positional < 2) return "EDITION and FILENUMBER are required";
    if (positional > 3) return "too many arguments";
    if (o.timezone.size() > 0 && o.utcOffsetMinutes) {
        return "--timezone and --utc-offset exclude each other";
    }
    // With the host file switched off, at least one of the four other outputs must be named.
    if (!o.hostFile && o.jsonPath.empty() && o.csvFolder.empty() && o.reportPath.empty() &&
        o.storePath.empty()) {
        return "--no-host-file leaves nothing to write; add --json, --csv, --report or --store";
    }
    // --days, --from and --to were stored unchecked by their setters; their values and how they
    // combine are judged here, and the error text is passed on unchanged.
    if (const std::string error =
            report::ParsePeriodChoice(o.reportDays, o.reportFrom, o.reportTo).error;
        !error.empty()) {
        return error;
    }
    // Without --device no meter is chosen, so a --port given alone is refused by the --port check
    // below.
    const bool meter = o.device && IsMeterDevice(*o.device);
    if (meter && !o.historyFile.empty()) return "a serial meter (--device) takes no HISTORYFILE";
    if (o.port && !meter) return "--port is for the serial meters (--device 123, 124, 125, 148)";
    // The history file tells 1000 and 157 apart: 1000 needs one and 157 must not have one. Without
    // --device, either form passes.
    if (o.device && *o.device == 1000 && o.historyFile.empty()) {
        return "--device 1000 reads a history file: name HISTORYFILE";
    }
    if (o.device && *o.device == 157 && !o.historyFile.empty()) {
        return "--device 157 searches the drives: leave out HISTORYFILE";
    }
    return "";
}

}  // namespace

// Reads left to right. An option error returns at once, and the positional arguments are only
// examined after the loop.
Parsed ParseCommandLine(const std::vector<std::string>& arguments) {
    Parsed parsed;
    Options& o = parsed.options;
    std::vector<std::string> positional;
    bool optionsEnded = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // An empty argument, a single character such as "-", and everything after "--" count as
        // positional.
        if (optionsEnded || argument.size() < 2 || argument[0] != '-' || argument == "-") {
            positional.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        // "-h" is the only short option; any other single-dash argument, such as "-v", fails below
        // as unknown.
        if (argument == "-h") {
            o.help = true;
            continue;
        }
        if (argument.compare(0, 2, "--") != 0) {
            parsed.error = "unknown option \"" + argument + "\"";
            return parsed;
        }
        const size_t equals = argument.find('=');
        // Example: in "--json=out.json" equals is at 6, so the name is the 4 characters from index
        // 2, "json". Without "=", npos takes the rest. "--=x" gives an empty name and fails as
        // unknown.
        const std::string name = argument.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
        const auto rule = Rules().find(name);
        if (rule == Rules().end()) {
            parsed.error = "unknown option \"--" + name + "\"";
            return parsed;
        }
        std::string value;
        if (rule->second.takesValue) {
            if (equals != std::string::npos) {
                value = argument.substr(equals + 1);
            } else if (i + 1 < arguments.size()) {
                // The next argument is taken even when it starts with "-", so "--json -" means
                // standard output and "--json --csv" sets jsonPath to "--csv".
                value = arguments[++i];
            } else {
                parsed.error = "--" + name + " needs a value";
                return parsed;
            }
        } else if (equals != std::string::npos) {
            parsed.error = "--" + name + " takes no value";
            return parsed;
        }
        parsed.error = rule->second.set(o, value);
        if (!parsed.error.empty()) return parsed;
    }
    // Help and version skip the positional checks and CheckCombination, but option errors met in
    // the loop, even after --help, were already returned.
    if (o.help || o.version) return parsed;
    if (positional.size() >= 1) o.edition = positional[0];
    if (positional.size() >= 2) {
        // Example: "00123" gives 123; "123456" or "-1" fails with the message below.
        const auto number = Number(positional[1], 0, 99999);
        if (!number) {
            parsed.error = "FILENUMBER must be a number from 0 to 99999, not \"" + positional[1] + "\"";
            return parsed;
        }
        o.fileNumber = *number;
    }
    if (positional.size() >= 3) {
        o.historyFile = positional[2];
        if (o.historyFile.empty()) {
            parsed.error = "HISTORYFILE is empty";
            return parsed;
        }
    }
    // This test comes after the FILENUMBER and HISTORYFILE checks, so a bad FILENUMBER is reported
    // before an empty EDITION. With no positional argument, CheckCombination reports the missing
    // ones instead.
    if (o.edition.empty() && positional.size() >= 1) {
        parsed.error = "EDITION is empty";
        return parsed;
    }
    // Called whatever the count, so that it alone reports missing or extra positional arguments.
    parsed.error = CheckCombination(o, positional.size());
    return parsed;
}

// A single literal built from adjacent pieces. It names the same options as the Rules table and
// the same exit statuses as the kExit constants.
std::string UsageText() {
    return "usage: vessilo-import [OPTIONS] EDITION FILENUMBER [HISTORYFILE]\n"
           "       vessilo-import [OPTIONS] --device N EDITION FILENUMBER\n"
           "Imports a controller history file, the controller found on a drive, or a serial\n"
           "blood-glucose meter, and writes the host import file into the host's import folder.\n"
           "  EDITION        host edition key, for example HELVOR5\n"
           "  FILENUMBER     number for the host import file's extension (0 to 99999)\n"
           "  HISTORYFILE    controller history file; without it the drives A: to Z: are\n"
           "                 searched for one\n"
           "Options:\n"
           "  --device N     123, 124, 125 or 148: a serial meter; 157: the controller on a\n"
           "                 drive; 1000: a history file (the default when one is named)\n"
           "  --port P       the meter's port: a COM number (1 to 256) or a device path such as\n"
           "                 /dev/ttyUSB0; without it the search tries the port that answered\n"
           "                 last time, then COM1 to COM256 (the prefix's links), or where the\n"
           "                 prefix links no port, /dev/serial/by-id/*, /dev/ttyUSB*, /dev/ttyACM*\n"
           "  --json FILE    also write the data as JSON (\"-\": standard output)\n"
           "  --csv DIR      also write the data as CSV files into DIR\n"
           "  --report FILE  also write a report to look at: one HTML page, offline\n"
           "  --language L   the report's language: en, de, fr, it or nl (default: the\n"
           "                 wizard's)\n"
           "  --units U      the report's glucose unit: mg/dL or mmol/L (default: the settings\n"
           "                 file's [report] units, else the user's locale)\n"
           "  --days N       the report's period: N days ending with the newest day that has\n"
           "                 records (default 14), or \"all\"\n"
           "  --from DATE, --to DATE  the report's period by dates (YYYY-MM-DD)\n"
           "  --store FILE   also add the data to the store FILE, without duplicates, after\n"
           "                 the other outputs were written (made when missing)\n"
           "  --no-host-file write no host import file (needs --json, --csv, --report or\n"
           "                 --store)\n"
           "  --timezone Z   the zone the device's clock showed: an IANA name such as\n"
           "                 Europe/Berlin (daylight saving from the system's time-zone\n"
           "                 database) or \"local\" for this system's current zone; where no\n"
           "                 zone database exists (Windows), only \"local\" and --utc-offset\n"
           "  --utc-offset O a fixed offset such as +01:00 or -05:30\n"
           "                 Without a zone the exports carry no UTC times.\n"
           "  -h, --help     show this text;  --version  show the version\n"
           "Exit status: 0 written; 1 failed (no file written or replaced); 2 usage error;\n"
           "3 written, but some records or readings could not be read (the message says how\n"
           "many); 4 some files written, then a step failed (the message says which).\n"
           "The prefix standing for the Windows installation is VESSILO_PREFIX "
           "(default ~/.vessilo).\n";
}

}  // namespace vessilo::batch
