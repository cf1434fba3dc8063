/*
 * Turns a subcommand line into a Request, opens the store it names and runs one of four handlers
 * chosen by the command text. Parse checks the command words, then each option against the table
 * of value options and the per-command rule in Takes, then resolves the period and the options
 * each command needs. Report and Export both read through ReadSelection, which builds the store
 * query in SelectionFor. Report merges the devices onto one time line and renders one HTML file,
 * while Export writes JSON and CSV per device through staged files committed together. Messages go
 * to `err` prefixed "vessilo:", and results and written paths go to `out`.
 */
#include "programs/store_commands/store_commands.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <optional>

#include "core/open_data/csv_writer.h"
#include "core/open_data/json_writer.h"
#include "core/report/glucose_units.h"
#include "core/report/report_period.h"
#include "core/report/report_writer.h"
#include "core/store/store.h"
#include "programs/store_commands/store_location.h"
#include "programs/store_commands/store_period.h"
#include "programs/vessilo-import/export_files.h"

namespace vessilo::store_commands {

namespace {

// Exit statuses: kFailed also covers a store check that ran but found faults; kUsage covers both
// argument errors and a default store path that cannot be formed.
constexpr int kDone = 0, kFailed = 1, kUsage = 2;

struct Request {
    std::string command;  // "store info", "store check", "report", "export"
    std::optional<std::string> storePath;  // "" after a bare --store: the default
    std::string days, from, to;  // as given; "" where not
    report::PeriodChoice period;  // the same choice and rules as the report of one import
    // One entry per --device, in the order given; empty selects every device in the store.
    std::vector<std::string> devices;
    std::string reportPath, jsonPath, csvFolder, language, units;
};

// Say flushes `err` after each message so it is out at once, even while `out` stays buffered.
struct Io {
    std::FILE* out;
    std::FILE* err;
    void Say(const std::string& text) const {
        std::fprintf(err, "vessilo: %s\n", text.c_str());
        std::fflush(err);
    }
};

// ---- the command line ----

using OptionSetter = std::function<std::string(Request&, const std::string&)>;

// Builds a setter that stores the value verbatim in the given member and never fails; a repeated
// option overwrites, so "--days 3 --days 5" keeps "5".
OptionSetter Keep(std::string Request::*field) {
    return [field](Request& r, const std::string& v) {
        r.*field = v;
        return std::string();
    };
}

// Built once on first use. A setter returns "" when it accepts the value or the message that Parse
// then returns unchanged.
const std::map<std::string, OptionSetter>& ValueOptions() {
    static const std::map<std::string, OptionSetter> options = {
        // Checked together once all are read, by the report's own rules.
        {"--days", Keep(&Request::days)},
        {"--from", Keep(&Request::from)},
        {"--to", Keep(&Request::to)},
        {"--device", [](Request& r, const std::string& v) { r.devices.push_back(v); return std::string(); }},
        {"--report", Keep(&Request::reportPath)},
        {"--json", Keep(&Request::jsonPath)},
        {"--csv", Keep(&Request::csvFolder)},
        {"--units",
         [](Request& r, const std::string& v) {
             // Checked while parsing, so a bad unit stops the command before any store is opened;
             // on error r.units is left as it was.
             if (!report::UnitForName(v)) return "--units must be mg/dL or mmol/L, not \"" + v + "\"";
             r.units = v;
             return std::string();
         }},
        {"--language",
         [](Request& r, const std::string& v) {
             if (!report::LanguageForName(v)) return "--language must be en, de, fr, it or nl, not \"" + v + "\"";
             r.language = v;
             return std::string();
         }},
    };
    return options;
}

// Which options each command takes beside --store.
bool Takes(const std::string& command, const std::string& option) {
    // Only --store, which Parse handles before this check, is accepted by these two commands, so
    // every other option is refused for them.
    if (command == "store info" || command == "store check") return false;
    if (option == "--report" || option == "--language" || option == "--units") return command == "report";
    if (option == "--json" || option == "--csv") return command == "export";
    return true;  // period and devices
}

// Returns "" when the request is complete, or the usage message. Options come as "--name value" or
// "--name=value".
std::string Parse(const std::vector<std::string>& args, Request& r) {
    size_t i = 0;
    if (!args.empty() && args[0] == "store") {
        if (args.size() < 2 || (args[1] != "info" && args[1] != "check")) {
            return "\"store\" needs \"info\" or \"check\"";
        }
        r.command = "store " + args[1];
        i = 2;
    } else if (!args.empty() && (args[0] == "report" || args[0] == "export")) {
        r.command = args[0];
        i = 1;
    } else {
        return "unknown command \"" + (args.empty() ? std::string() : args[0]) + "\"";
    }
    for (; i < args.size(); ++i) {
        std::string name = args[i], value;
        // Splits at the first '=': "--days=7" gives name "--days" and value "7", and "--store="
        // gives an empty value, which means the default store.
        const size_t equals = name.find('=');
        const bool inlineValue = equals != std::string::npos;
        if (inlineValue) {
            value = name.substr(equals + 1);
            name = name.substr(0, equals);
        }
        if (name == "--store") {
            // The file is optional: without it, the person's own store.
            if (!inlineValue && i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) value = args[++i];
            r.storePath = value;
            continue;
        }
        const auto option = ValueOptions().find(name);
        // An unknown option and a known option the command does not take get the same message.
        if (option == ValueOptions().end() || !Takes(r.command, name)) {
            return "\"" + r.command + "\" takes no option \"" + name + "\"";
        }
        if (!inlineValue) {
            // The value is the next word even when it starts with "--": "--report --days" sets the
            // report path to "--days".
            if (i + 1 >= args.size()) return name + " needs a value";
            value = args[++i];
        }
        if (const std::string problem = option->second(r, value); !problem.empty()) return problem;
    }
    // Resolved once after every option is read, so the order of --days, --from and --to on the
    // line does not matter.
    const report::ParsedPeriod period = report::ParsePeriodChoice(r.days, r.from, r.to);
    if (!period.error.empty()) return period.error;
    r.period = period.choice;
    // The store commands may leave storePath unset; RunStoreCommand then uses the default path for
    // them too.
    if ((r.command == "report" || r.command == "export") && !r.storePath) {
        return "\"" + r.command + "\" from the store needs --store [FILE]";
    }
    if (r.command == "report" && r.reportPath.empty()) return "\"report\" needs --report FILE";
    if (r.command == "export" && r.jsonPath.empty() && r.csvFolder.empty()) {
        return "\"export\" needs --json FILE or --csv DIR";
    }
    return "";
}

// ---- the commands ----

std::string UtcText(int64_t ms) {
    // Milliseconds are cut to whole seconds by integer division, so 1500 ms prints as the first
    // second past the epoch; gmtime_r is the POSIX call.
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm tm{};
    gmtime_r(&seconds, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return text;
}

int Info(const std::string& path, store::Store& s, const Io& io) {
    store::StoreInfo info;
    if (const auto outcome = s.Info(info); !outcome.ok()) {
        io.Say("cannot read the store " + path + ": " + outcome.error);
        return kFailed;
    }
    std::FILE* out = io.out;
    std::fprintf(out, "store %s (schema %d)\n", path.c_str(), info.schemaVersion);
    std::optional<int64_t> oldest, newest;
    std::fprintf(out, "devices: %zu\n", info.devices.size());
    for (const auto& d : info.devices) {
        std::fprintf(out, "  %s: %s, %s (device %d)%s, %lld records", d.source.deviceId.c_str(),
                     d.source.kind.c_str(), d.source.model.c_str(), d.source.deviceNumber,
                     d.source.serialNumber ? (", serial " + *d.source.serialNumber).c_str() : "",
                     static_cast<long long>(d.records));
        if (d.oldest && d.newest) {
            std::fprintf(out, " from %s to %s", TimeText(*d.oldest).c_str(), TimeText(*d.newest).c_str());
            // value_or seeds each bound with the device's own value on the first dated device, so
            // only devices with both bounds shape the overall period.
            oldest = std::min(oldest.value_or(*d.oldest), *d.oldest);
            newest = std::max(newest.value_or(*d.newest), *d.newest);
        }
        std::fprintf(out, "\n");
    }
    std::fprintf(out, "imports: %zu\n", info.imports.size());
    for (const auto& i : info.imports) {
        // A file source wins over a port; with neither, the import is shown as "unknown source".
        const std::string from = i.file ? "file " + *i.file : i.port ? "port " + *i.port : "unknown source";
        std::fprintf(out, "  %lld: %s, %s, %s, vessilo %s: %d added, %d already there, %d conflicting, "
                          "%d updated\n",
                     static_cast<long long>(i.id), UtcText(i.importedAtUtcMs).c_str(),
                     i.deviceId.c_str(), from.c_str(), i.programVersion.c_str(), i.counts.added,
                     i.counts.alreadyThere, i.counts.conflicting, i.counts.updated);
    }
    if (oldest && newest) {
        std::fprintf(out, "period held: %s to %s\n", TimeText(*oldest).c_str(), TimeText(*newest).c_str());
    } else {
        std::fprintf(out, "period held: none\n");
    }
    std::fprintf(out, "conflicts: %lld\n", static_cast<long long>(info.conflicts));
    // A failed flush of the output (a closed pipe, a full disk) turns a complete listing into
    // kFailed.
    return std::fflush(out) == 0 ? kDone : kFailed;
}

// An outcome error means the check could not run; faults it found are printed to `out`, one line
// each, prefixed with the path, and also end in kFailed.
int Check(const std::string& path, store::Store& s, const Io& io) {
    std::vector<std::string> faults;
    if (const auto outcome = s.Check(faults); !outcome.ok()) {
        io.Say("cannot check the store " + path + ": " + outcome.error);
        return kFailed;
    }
    for (const std::string& fault : faults) std::fprintf(io.out, "%s: %s\n", path.c_str(), fault.c_str());
    if (faults.empty()) std::fprintf(io.out, "%s: ok\n", path.c_str());
    std::fflush(io.out);
    return faults.empty() ? kDone : kFailed;
}

// SOURCE_DATE_EPOCH is taken as seconds and scaled to milliseconds; text strtoll cannot read gives
// 0, and a set but empty variable falls back to the clock.
int64_t Now() {
    // Reproducible builds' convention, as for the import's exports.
    if (const char* fixed = std::getenv("SOURCE_DATE_EPOCH"); fixed && *fixed) {
        return std::strtoll(fixed, nullptr, 10) * 1000;
    }
    return static_cast<int64_t>(std::time(nullptr)) * 1000;
}

// What the store reads for the request: the period the report resolves from the same
// choice (so the records read are those the page shows, and the cost follows the period),
// or for an export without --days every day, bounded by --from and --to where given.
store::Selection SelectionFor(const Request& r) {
    // Day numbers times kDay give the bounds, and a last bound ends on the day's final unit: from
    // 10 to 12 gives first 864000 and last 12*86400+86399 = 1123199.
    constexpr int64_t kDay = 86400;
    report::PeriodChoice choice = r.period;
    // An export with no --days reads every day, limited only by --from and --to where given; the
    // report keeps its default period.
    if (r.command == "export" && !choice.days) choice.all = true;
    store::Selection selection;
    selection.deviceIds = r.devices;
    store::Period& period = selection.period;
    // The day count used when only one of --from and --to is given, or when neither is.
    const int64_t days = choice.days.value_or(report::kDefaultPeriodDays);
    if (choice.all || (choice.from && choice.to)) {
        if (choice.from) period.first = *choice.from * kDay;
        if (choice.to) period.last = *choice.to * kDay + kDay - 1;
    } else if (choice.from) {
        period.first = *choice.from * kDay;
        // From 10 with 3 days covers days 10, 11 and 12: last = 13*86400-1 = 1123199. Without
        // --days the last bound keeps its default.
        if (choice.days) period.last = (*choice.from + days) * kDay - 1;
    } else if (choice.to) {
        // To 12 with 3 days starts at day 12-3+1 = 10, so first = 864000 and both ends are whole
        // days.
        period.first = (*choice.to - days + 1) * kDay;
        period.last = *choice.to * kDay + kDay - 1;
    } else {
        // With neither date given, the store is asked for a day count instead of bounds; with
        // `all` and no dates the default Period is left as it is.
        selection.days = static_cast<int>(days);
    }
    return selection;
}

// Used only to word the "no records" message: true when a day count is set or either bound differs
// from a default Period.
bool Bounded(const store::Selection& selection) {
    return selection.days > 0 || selection.period.first != store::Period().first ||
           selection.period.last != store::Period().last;
}

// The selected records of the store; false (said why) when they cannot be read or there are none.
bool ReadSelection(const Request& r, const std::string& path, store::Store& s, const Io& io,
                   std::vector<open_data::Document>& documents) {
    store::Selection selection = SelectionFor(r);
    store::Period used;
    if (const auto outcome = s.Read(selection, documents, used); !outcome.ok()) {
        io.Say("cannot read the store " + path + ": " + outcome.error);
        return false;
    }
    bool any = false;
    // The store may return documents with no data, so only records count; "no records" covers
    // every document being empty.
    for (const auto& d : documents) any = any || !d.data.empty();
    if (!any) {
        io.Say("the store " + path + " holds no records" +
               (r.devices.empty() ? std::string() : " of the devices named") +
               (Bounded(selection) ? " in that period" : "") + "; nothing was written");
        return false;
    }
    const int64_t now = Now();
    // Every document gets the same stamp, so the report and all exports of one run agree, and
    // SOURCE_DATE_EPOCH makes that stamp fixed.
    for (auto& d : documents) d.exportedAtUtcMs = now;
    return true;
}

// Both devices on one time line for the report: the records merged in time order, the
// devices named together.
open_data::Document OneTimeLine(std::vector<open_data::Document>& documents) {
    // Empty documents go first; ReadSelection has proved at least one has data, so front() exists
    // afterwards.
    documents.erase(std::remove_if(documents.begin(), documents.end(),
                                   [](const open_data::Document& d) { return d.data.empty(); }),
                    documents.end());
    // A single device is passed through as it is, without merging or sorting.
    if (documents.size() == 1) return std::move(documents.front());
    open_data::Document merged;
    merged.exportedAtUtcMs = documents.front().exportedAtUtcMs;
    for (auto& d : documents) {
        // Joins with " + ": models "A" then "B" give "A + B". Serials join only over devices that
        // have one, while the kind and pump settings come from the first document that has them.
        auto join = [](std::string& to, const std::string& text) { to += (to.empty() ? "" : " + ") + text; };
        join(merged.source.model, d.source.model);
        join(merged.source.deviceId, d.source.deviceId);
        if (d.source.serialNumber) {
            std::string serials = merged.source.serialNumber.value_or("");
            join(serials, *d.source.serialNumber);
            merged.source.serialNumber = serials;
        }
        if (merged.source.kind.empty()) merged.source.kind = d.source.kind;
        if (!merged.pumpSettings && d.pumpSettings) merged.pumpSettings = std::move(d.pumpSettings);
        for (auto& datum : d.data) merged.data.push_back(std::move(datum));
        for (auto& problem : d.problems) merged.problems.push_back(std::move(problem));
    }
    // The records of each device are appended one device after another, so sorting is what puts
    // them in time order.
    open_data::SortData(merged.data);
    return merged;
}

int Report(const Request& r, const std::string& path, store::Store& s, const Io& io) {
    std::vector<open_data::Document> documents;
    if (!ReadSelection(r, path, s, io, documents)) return kFailed;
    const open_data::Document document = OneTimeLine(documents);
    report::ReportOptions options;
    // Parse has already accepted the name, so the lookup holds a value here.
    if (!r.language.empty()) options.language = *report::LanguageForName(r.language);
    options.unit = report::ChooseGlucoseUnit(r.units, "");
    // The report gets the choice as given, not the export override from SelectionFor, so it
    // resolves the same period that was read.
    options.period = r.period;
    batch::StagedFiles files;
    // Nothing reaches the disk until Commit; on failure the message says nothing was written.
    files.Stage(r.reportPath, report::RenderReport(document, options));
    if (const std::string failure = files.Commit(); !failure.empty()) {
        io.Say("could not write the report: " + failure + "; nothing was written");
        return kFailed;
    }
    std::fprintf(io.out, "%s\n", r.reportPath.c_str());
    return std::fflush(io.out) == 0 ? kDone : kFailed;
}

// The file of one device when several are exported: "week.json" -> "week.<deviceId>.json",
// a CSV folder gets one folder per device inside it.
std::string PerDevice(const std::string& path, const std::string& deviceId) {
    // A dot before the last slash, or a name starting with a dot, gets the id appended:
    // "out.d/week" gives "out.d/week.ID" and ".json" gives ".json.ID". With no slash, slash+1
    // wraps to 0, which catches a leading dot.
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot == slash + 1) {
        return path + "." + deviceId;
    }
    return path.substr(0, dot) + "." + deviceId + path.substr(dot);
}

int Export(const Request& r, const std::string& path, store::Store& s, const Io& io) {
    std::vector<open_data::Document> documents;
    if (!ReadSelection(r, path, s, io, documents)) return kFailed;
    const bool several = documents.size() > 1;
    // "-" sends JSON to standard output, which can carry one document only.
    if (several && r.jsonPath == "-") {
        io.Say("the selection holds " + std::to_string(documents.size()) +
               " devices: name one with --device to write JSON to standard output");
        return kFailed;
    }
    // Each device's records carry its own device id, so each device gets its own document.
    batch::StagedFiles files;
    std::vector<std::string> written;
    // CSV is written only when staging the folder returns no failure text; the same check on each
    // per-device folder stops the loop at the first failure.
    if (!r.csvFolder.empty() && files.Folder(r.csvFolder).empty()) {
        for (const auto& d : documents) {
            const std::string folder = several ? r.csvFolder + "/" + d.source.deviceId : r.csvFolder;
            if (several && !files.Folder(folder).empty()) break;
            open_data::WriteCsvFiles(d, [&](const char* name) -> open_data::TextOutput& {
                return files.Open(folder + "/" + name);
            });
        }
        // The listing names the CSV folder once, not each per-device folder inside it.
        written.push_back(r.csvFolder);
    }
    // JSON is skipped once staging has failed, and the Commit that follows reports that failure.
    if (files.Failure().empty() && !r.jsonPath.empty() && r.jsonPath != "-") {
        for (const auto& d : documents) {
            const std::string file = several ? PerDevice(r.jsonPath, d.source.deviceId) : r.jsonPath;
            open_data::WriteJson(d, files.Open(file));
            written.push_back(file);
        }
    }
    if (const std::string failure = files.Commit(); !failure.empty()) {
        io.Say("could not write the export: " + failure + "; nothing was written");
        return kFailed;
    }
    // Written only after Commit succeeded, so any CSV files are in place before the JSON reaches
    // standard output; front() is the only document, since several were refused above.
    if (r.jsonPath == "-") {
        const std::string json = open_data::WriteJson(documents.front());
        if (std::fwrite(json.data(), 1, json.size(), io.out) != json.size() || std::fflush(io.out) != 0) {
            io.Say(std::string("could not write the JSON to standard output: ") + std::strerror(errno));
            return kFailed;
        }
        return kDone;
    }
    for (const auto& file : written) std::fprintf(io.out, "%s\n", file.c_str());
    return std::fflush(io.out) == 0 ? kDone : kFailed;
}

using Handler = int (*)(const Request&, const std::string&, store::Store&, const Io&);

// The two store commands drop the Request they do not use. The keys are the command texts Parse
// sets, so at() finds each one.
const std::map<std::string, Handler>& Handlers() {
    static const std::map<std::string, Handler> handlers = {
        {"store info", [](const Request&, const std::string& p, store::Store& s, const Io& io) { return Info(p, s, io); }},
        {"store check", [](const Request&, const std::string& p, store::Store& s, const Io& io) { return Check(p, s, io); }},
        {"report", Report},
        {"export", Export},
    };
    return handlers;
}

}  // namespace

int RunStoreCommand(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err) {
    const Io io{out, err};
    Request request;
    if (const std::string problem = Parse(arguments, request); !problem.empty()) {
        io.Say(problem);
        // After every argument error the full usage text follows the message on `err`.
        std::fputs(StoreUsageText().c_str(), err);
        return kUsage;
    }
    std::string path = request.storePath.value_or("");
    // A bare --store and no --store lead to the same default path.
    if (path.empty()) path = DefaultStorePath();
    if (path.empty()) {
        io.Say("no store named and neither XDG_DATA_HOME nor HOME is set; name one with --store FILE");
        return kUsage;
    }
    std::string error;
    // Opened in Existing mode; when that fails, the error text it fills is passed on as the
    // message.
    const auto opened = store::OpenStore(path, store::OpenMode::Existing, error);
    if (!opened) {
        io.Say(error);
        return kFailed;
    }
    return Handlers().at(request.command)(request, path, *opened, io);
}

std::string StoreUsageText() {
    return "usage: vessilo store info [--store FILE]\n"
           "       vessilo store check [--store FILE]\n"
           "       vessilo report --store [FILE] [PERIOD] [--device ID]... --report F.html [--language L]\n"
           "                      [--units mg/dL|mmol/L]\n"
           "       vessilo export --store [FILE] [PERIOD] [--device ID]... [--json F] [--csv DIR]\n"
           "The store is every import added with --store, by default\n"
           "$XDG_DATA_HOME/vessilo/store.sqlite (~/.local/share/vessilo/store.sqlite).\n"
           "  PERIOD         --days N: the last N days up to the newest one held (all: every day);\n"
           "                 --from DATE and/or --to DATE (YYYY-MM-DD, both days included), with\n"
           "                 --days N: N days from or up to that date; default: the report's 14\n"
           "                 days up to the newest one held, the export's every day\n"
           "  --device ID    only this device (its id as \"store info\" lists it); default: all,\n"
           "                 on one time line in the report; an export of several devices\n"
           "                 writes F.<ID>.json and DIR/<ID>/ for each\n"
           "  store info     the devices, the imports and the period held\n"
           "  store check    the database's own integrity check and the store's rules\n"
           "Exit status: 0 done; 1 failed, or the check found faults; 2 usage error.\n";
}

}  // namespace vessilo::store_commands
