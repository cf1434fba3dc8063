// The store's subcommands as the front door runs them: a period of the store gives exactly
// what one import of those days gives, the report puts both devices on one time line, an
// export of several devices writes one document per device, and every wrong command line is
// a usage error that says what is wrong.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "programs/store_commands/store_commands.h"
#include "programs/store_commands/store_import.h"
#include "tests/equipment/scoped_environment/scoped_environment.h"
#include "tests/store/store_fixture.h"

namespace {

using namespace store_test;

struct CommandRun {
    int status;
    std::string out, err;
};

// Rewinds because the command's writes left the position at the end. Reads 4096 bytes at a time
// until fread returns 0, then closes the file, so each handle can be taken only once.
std::string Take(std::FILE* file) {
    std::rewind(file);
    std::string text;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
    std::fclose(file);
    return text;
}

// Both streams are anonymous temporary files. The command writes to real FILE handles, and the
// text is read back only after it returns.
CommandRun Command(const std::vector<std::string>& args) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    const int status = vessilo::store_commands::RunStoreCommand(args, out, err);
    return {status, Take(out), Take(err)};
}

// A file that cannot be opened gives an empty string, which the CSV check below relies on.
std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The "data" lines of an export: what must match, whatever the export's moment.
std::string Data(const std::string& json) {
    // Keeps everything from the first "data": key to the end. If there is no such key, find gives
    // npos and substr throws std::out_of_range.
    return json.substr(json.find("\"data\":"));
}

class StoreCommands : public ::testing::Test {
  protected:
    // The two slices overlap on days 25 to 30, so the store must merge them into one controller
    // history of days 0 to 49.
    void SetUp() override {
        whole_ = LongHistory(11, 50);
        auto s = Open(store_);
        Add(*s, Read(Slice(whole_, 0, 30)));
        Add(*s, Read(Slice(whole_, 25, 49)));
        // The meter read on one of the controller's days.
        Document meter = MeterImport({{420, 111}, {425, 222}});
        // MeterImport dates readings 2025-03-01, so 420 and 425 are 07:00 and 07:05. Only the date
        // changes, to 2025-02-15, which is day 45 counting 2025-01-01 as day 0.
        for (auto& d : meter.data) d.deviceTime = {2025, 2, 15, d.deviceTime.hour, d.deviceTime.minute, 0};
        Add(*s, meter);
    }
    Scratch scratch_;
    // scratch_ is declared before store_ so that its folder exists when this initializer calls
    // File.
    std::string store_ = scratch_.File("s.sqlite");
    hxf::HxfFile whole_;
};

TEST_F(StoreCommands, APeriodGivesWhatOneImportOfThoseDaysGives) {
    // Day 36 is 2025-02-06, day 49 (the newest) 2025-02-19.
    const std::string expected = Data(vessilo::open_data::WriteJson(Read(Slice(whole_, 36, 49))));
    const std::vector<std::vector<std::string>> periods = {
        {"--days", "14"}, {"--from", "2025-02-06", "--to", "2025-02-19"}, {"--from=2025-02-06"}};
    for (const auto& period : periods) {
        SCOPED_TRACE(period[0]);
        const std::string json = scratch_.File("out.json");
        // --device keeps the meter's records out of the export, since expected holds only the
        // controller. Each period overwrites the same file.
        std::vector<std::string> args = {"export", "--store", store_, "--device", "Vessilo-4711", "--json", json};
        args.insert(args.end(), period.begin(), period.end());
        const CommandRun run = Command(args);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(Data(FileText(json)), expected);
    }
}

TEST_F(StoreCommands, TheReportPutsBothDevicesOnOneTimeLine) {
    const std::string page = scratch_.File("r.html");
    // A one-day period on the meter's day must name both models joined by " + ", and must show
    // nothing of the following day.
    CommandRun run = Command({"report", "--store", store_, "--from", "2025-02-15", "--to", "2025-02-15", "--report", page});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string html = FileText(page);
    EXPECT_NE(html.find("Vessilo (File) + GM550"), std::string::npos);
    EXPECT_NE(html.find("2025-02-15"), std::string::npos);
    EXPECT_EQ(html.find("2025-02-16"), std::string::npos);
    // With --device naming only the meter, the controller's model must not appear.
    run = Command({"report", "--store", store_, "--device", "GM550-M-9", "--report", page});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(FileText(page).find("Vessilo (File)"), std::string::npos);
}

// The report's period is the one asked for, by the same rules as the report of one import
// (the store's newest day is 2025-02-19, its oldest 2025-01-01).
TEST_F(StoreCommands, TheReportCoversThePeriodAskedFor) {
    const std::string page = scratch_.File("r.html");
    const struct {
        std::vector<std::string> period;
        const char* shown;
    } cases[] = {
        {{}, "2025-02-06 \xE2\x80\x93 2025-02-19 (14 "},
        {{"--days", "4"}, "2025-02-16 \xE2\x80\x93 2025-02-19 (4 "},
        {{"--days", "all"}, "2025-01-01 \xE2\x80\x93 2025-02-19 (50 "},
        {{"--from", "2025-01-10", "--days", "3"}, "2025-01-10 \xE2\x80\x93 2025-01-12 (3 "},
        {{"--to", "2025-01-31", "--days", "2"}, "2025-01-30 \xE2\x80\x93 2025-01-31 (2 "},
        {{"--from", "2025-01-05", "--to", "2025-01-24"}, "2025-01-05 \xE2\x80\x93 2025-01-24 (20 "},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"report", "--store", store_, "--device", "Vessilo-4711", "--report", page};
        args.insert(args.end(), c.period.begin(), c.period.end());
        const CommandRun run = Command(args);
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string html = FileText(page);
        const size_t at = html.find("id=\"period\"");
        ASSERT_NE(at, std::string::npos);
        std::string text;  // the period's words without their markup
        // Starts after the '>' that closes the element holding id="period". Each tag is skipped
        // from '<' to its '>' until "</dd>".
        for (size_t k = html.find('>', at) + 1; k < html.size() && html.compare(k, 5, "</dd>") != 0; ++k) {
            if (html[k] == '<') k = html.find('>', k);
            else text += html[k];
        }
        // rfind at position 0 tests a prefix. Each expected text ends in the day count and a
        // space, so the count is checked but the word after it is not.
        EXPECT_EQ(text.rfind(c.shown, 0), 0u) << text;
    }
    // Asked in mmol/L, the page speaks it.
    const CommandRun mmol = Command({"report", "--store", store_, "--units", "mmol/L", "--report", page});
    ASSERT_EQ(mmol.status, 0) << mmol.err;
    EXPECT_NE(FileText(page).find("mmol/L"), std::string::npos);
}

TEST_F(StoreCommands, AnExportOfSeveralDevicesWritesOneDocumentEach) {
    const std::string json = scratch_.File("both.json"), csv = scratch_.File("csv");
    // With several devices, the device id is put before the JSON name's extension, and the CSV
    // folder gets one subfolder per device. --days 4 covers 2025-02-16 to 2025-02-19, which leaves
    // out the meter's 2025-02-15.
    const CommandRun run = Command({"export", "--store", store_, "--days", "4", "--json", json, "--csv", csv});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string controller = FileText(scratch_.File("both.Vessilo-4711.json"));
    EXPECT_NE(controller.find("\"deviceId\":\"Vessilo-4711\""), std::string::npos);
    EXPECT_EQ(controller.find("GM550-M-9"), std::string::npos);
    // The meter's day lies outside the last four days: its document holds no records.
    EXPECT_EQ(FileText(scratch_.File("both.GM550-M-9.json")).find("\"smbg\""), std::string::npos);
    // With no period, the export takes the whole store, so the meter's reading of 222 appears in
    // both formats.
    const CommandRun both = Command({"export", "--store", store_, "--json", json, "--csv", csv});
    ASSERT_EQ(both.status, 0) << both.err;
    EXPECT_NE(FileText(scratch_.File("both.GM550-M-9.json")).find("\"value\":222"), std::string::npos);
    EXPECT_NE(FileText(csv + "/GM550-M-9/glucose.csv").find("222"), std::string::npos);
    EXPECT_NE(FileText(csv + "/Vessilo-4711/boluses.csv"), "");
}

TEST_F(StoreCommands, InfoAndCheckDescribeTheStore) {
    CommandRun run = Command({"store", "info", "--store", store_});
    ASSERT_EQ(run.status, 0) << run.err;
    // There are three imports: the two slices and the meter. The period starts at the controller's
    // first day at midnight. The overlapping days held equal records, so there are no conflicts.
    for (const char* line : {"devices: 2", "Vessilo-4711: insulin-pump-controller", "GM550-M-9: blood-glucose-meter",
                             "imports: 3", "period held: 2025-01-01 00:00:00 to 2025-02-19", "conflicts: 0"}) {
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
    }
    run = Command({"store", "check", "--store", store_});
    EXPECT_EQ(run.status, 0);
    // On success, check prints nothing but the store's path followed by ": ok".
    EXPECT_EQ(run.out, store_ + ": ok\n");
}

TEST(StoreCommandLine, MistakesAreUsageErrorsThatSayWhat) {
    const struct {
        std::vector<std::string> args;
        const char* said;
    } cases[] = {
        {{"store"}, "needs \"info\" or \"check\""},
        {{"stor", "info"}, "unknown command"},
        {{"report", "--store", "s", "--days", "0", "--report", "r"}, "--days must be"},
        {{"report", "--store", "s", "--days", "x1", "--report", "r"}, "--days must be"},
        {{"export", "--store", "s", "--from", "2025-02-30", "--json", "j"}, "--from must be a date"},
        {{"export", "--store", "s", "--from", "2025-03-02", "--to", "2025-03-01", "--json", "j"}, "--from is after --to"},
        {{"export", "--store", "s", "--days", "3", "--from", "2025-02-01", "--to", "2025-03-01", "--json", "j"},
         "say too much"},
        {{"report", "--store", "s", "--units", "percent", "--report", "r"}, "--units must be mg/dL or mmol/L"},
        {{"export", "--store", "s", "--units", "mmol/L", "--json", "j"}, "takes no option \"--units\""},
        {{"export", "--store", "s"}, "needs --json FILE or --csv DIR"},
        {{"report", "--store", "s"}, "needs --report FILE"},
        {{"report", "--report", "r"}, "needs --store"},
        {{"store", "info", "--days", "3"}, "takes no option \"--days\""},
        {{"export", "--store", "s", "--report", "r"}, "takes no option \"--report\""},
        {{"report", "--store", "s", "--report"}, "--report needs a value"},
    };
    for (const auto& c : cases) {
        const CommandRun run = Command(c.args);
        // Status 2 marks a usage error. Each case must name its mistake in what goes to the error
        // stream.
        EXPECT_EQ(run.status, 2) << c.said;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
    }
    const CommandRun missing = Command({"store", "info", "--store", "/nonexistent/s.sqlite"});
    // A store that does not exist exits with 1, not 2, and names the path it looked at.
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("there is no store at /nonexistent/s.sqlite"), std::string::npos) << missing.err;
}

TEST(StoreCommandLine, ThePersonsOwnStoreLivesInAPrivateFolder) {
    Scratch scratch;
    vessilo::test::ScopedEnvironment data;
    // An empty store path in AddImportToStore puts the store under this data folder, in
    // vessilo/store.sqlite. The folder must be made readable by its owner only.
    data.Set("XDG_DATA_HOME", scratch.File("data"));
    const auto added = vessilo::store_commands::AddImportToStore("", MeterImport({{1, 100}}), 0, "test");
    ASSERT_TRUE(added.ok) << added.message;
    EXPECT_NE(added.message.find(scratch.File("data/vessilo/store.sqlite")), std::string::npos);
    struct stat st;
    ASSERT_EQ(::stat(scratch.File("data/vessilo").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // A bare --store is the same store.
    const CommandRun run = Command({"export", "--store", "--json", scratch.File("m.json")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Command({"store", "check"}).status, 0);
}

}  // namespace
