#include "core/frame/transfer_run.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/format/date.h"
#include "core/frame/program_state.h"
#include "core/text/list_ops.h"
#include "core/text/text_ops.h"

namespace vessilo {
namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A successful answer as an importer builds it from the header template.
std::string OkAnswer(const std::string& records = "") {
    std::string answer = HeaderTemplate();
    FillPlaceholder(answer, "[METERNAME]", "nuvaro Kesta");
    FillPlaceholder(answer, "[METERTYPE]", "148");
    FillPlaceholder(answer, "[RECORDS]", "1");
    FillPlaceholder(answer, "[COM]", "COM3");
    return answer + "\r" + records;
}

class TransferRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Program() = ProgramState{};
        // Per process: ctest runs the tests of this program side by side.
        settings_ = ::testing::TempDir() + "transfer_run_test_" + std::to_string(getpid()) + ".ini";
        std::remove(settings_.c_str());
        Program().settingsPath = settings_;
        Hooks() = FrameHooks{};
        Hooks().dispatchOnce = [this] {
            ++dispatches_;
            if (onDispatch_) onDispatch_();
        };
        SetFixedNow(MakeDate(2012, 2, 1, 15, 30, 0));
    }
    void TearDown() override {
        ImporterOverride() = nullptr;
        Hooks() = FrameHooks{};
        SetFixedNow(kInvalidDate);
        std::remove(settings_.c_str());
    }
    // Records every port attempt and answers with `answer(port)`.
    void Importer(std::function<std::string(int)> answer) {
        ImporterOverride() = [this, answer](int device, int port) {
            devices_.push_back(device);
            ports_.push_back(port);
            return answer(port);
        };
    }

    std::string settings_;
    int dispatches_ = 0;
    std::function<void()> onDispatch_;
    std::vector<int> ports_, devices_;
};

TEST_F(TransferRunTest, DeviceWithoutImporterScansEveryPortAndGivesBareError) {
    EXPECT_EQ(RunTransfer(4711, 0, 0), "ERROR|");
    EXPECT_EQ(Program().transferResult, "ERROR|");
    EXPECT_EQ(Program().runDevice, 4711);
    // Two dispatches per port plus one per pass and the final wait: the window stays alive.
    EXPECT_GE(dispatches_, 2 * 256);
    EXPECT_EQ(ReadFile(settings_), "");  // nothing remembered
}

TEST_F(TransferRunTest, SuccessfulPortIsRememberedAndTriedFirstNextTime) {
    Importer([](int port) { return port == 3 ? OkAnswer() : std::string("NOT FOUND"); });
    const std::string result = RunTransfer(148, 0, 0);
    EXPECT_EQ(Left(result, 22), "HELVOR IMPORT FORMAT\r\n");
    EXPECT_EQ(ports_, (std::vector<int>{1, 2, 3}));
    EXPECT_NE(ReadFile(settings_).find("[148]"), std::string::npos);

    // Next run: port 3 first; when it fails now, the full scan includes 3 again.
    ports_.clear();
    Importer([](int) { return std::string("NOT FOUND"); });
    EXPECT_EQ(RunTransfer(148, 0, 0), "ERROR|NOT FOUND");
    ASSERT_EQ(ports_.size(), 257u);
    EXPECT_EQ(ports_[0], 3);
    EXPECT_EQ(ports_[1], 1);
    EXPECT_EQ(ports_[3], 3);
    EXPECT_EQ(ports_.back(), 256);
}

TEST_F(TransferRunTest, FailureAnswersBecomeErrorWithTheirFirstField) {
    const struct {
        const char* answer;
        const char* result;
    } cases[] = {
        {"CANCELLED", "ERROR|CANCELLED"},
        {"NOT FOUND", "ERROR|NOT FOUND"},
        {"ERROR|4", "ERROR|ERROR"},
        {"ERROR|UNKNOWN FILE", "ERROR|ERROR"},
        {"", "ERROR|"},
    };
    for (const auto& c : cases) {
        Importer([&](int) { return std::string(c.answer); });
        EXPECT_EQ(RunTransfer(1000, 0, 0), c.result) << c.answer;
    }
}

TEST_F(TransferRunTest, CompletedResultHeaderAndRecords) {
    Importer([](int) { return OkAnswer("000|01022012|1200|120||||||||PLASMA^^CTRL||||\r"); });
    const std::string result = RunTransfer(148, 0, 0);
    const std::string header = Field(result, 2, "\r");
    EXPECT_EQ(Field(result, 1, "\r"), "HELVOR IMPORT FORMAT");
    EXPECT_EQ(Left(header, 1), "\n");  // the LF of line 1 stays at the start of line 2
    EXPECT_EQ(GetKeyValue("TIMEOFIMPORT", header, "^"), "010220121530");
    EXPECT_EQ(GetKeyValue("METERNAME", header, "^"), "nuvaro Kesta");
    EXPECT_EQ(GetKeyValue("COM", header, "^"), "COM3");
    for (const char* key : {"USERS", "NBG", "NIPBSL", "NCONFIG", "METERID", "CONTAINEDDATA",
                            "METERBGUNIT", "SWVERSION", "EEVERSION", "CORRUPTED"})
        EXPECT_EQ(GetKeyValue(key, header, "^"), "") << key;
    EXPECT_EQ(result.find('['), std::string::npos);
    EXPECT_EQ(Field(result, 3, "\r"), "BEGIN DATA");
    // A doubled "^" inside a record is reduced like one in the header.
    EXPECT_NE(result.find("PLASMA^CTRL"), std::string::npos);
    EXPECT_EQ(result.find("^^"), std::string::npos);
}

TEST_F(TransferRunTest, TimeOfImportIsTakenWhenTheRunCompletes) {
    Importer([](int) {
        SetFixedNow(MakeDate(2013, 3, 4, 5, 6, 0));
        return OkAnswer();
    });
    const std::string result = RunTransfer(148, 0, 0);
    EXPECT_EQ(GetKeyValue("TIMEOFIMPORT", Field(result, 2, "\r"), "^"), "040320130506");
}

TEST_F(TransferRunTest, CancelEndsTheSearchAfterTheCurrentAttempt) {
    Importer(
        [](int port) { return port < 5 ? std::string("NOT FOUND") : std::string("CANCELLED"); });
    onDispatch_ = [this] {
        if (ports_.size() == 5) Program().cancel = 1;
    };
    EXPECT_EQ(RunTransfer(148, 0, 0), "ERROR|CANCELLED");
    EXPECT_EQ(ports_.size(), 5u);
}

TEST_F(TransferRunTest, RunResetsItsStateAndBindsTheControls) {
    Program().cancel = 1;
    Program().selectedUsers = "[1]";
    Program().serialNumber = "old";
    std::vector<std::vector<int>> progress;
    Hooks().progress = [&](int p, int m, int h) { progress.push_back({p, m, h}); };
    Importer([](int) { return OkAnswer(); });
    RunTransfer(157, 11, 12);
    EXPECT_EQ(Program().cancel, 0);
    EXPECT_EQ(Program().selectedUsers, "");
    EXPECT_EQ(Program().serialNumber, "");
    EXPECT_EQ(Program().progressBar, 11);
    EXPECT_EQ(Program().statusLine, 12);
    EXPECT_EQ(Program().headerTemplate, HeaderTemplate());
    EXPECT_EQ(Program().recordTemplate, RecordTemplate());
    ASSERT_FALSE(progress.empty());
    EXPECT_NE(progress.front()[2], 0);  // hidden before the importer
    EXPECT_NE(progress.back()[2], 0);   // and after it
}

TEST(WaitDispatchingTest, CancelAlreadySetMeansNoDispatch) {
    Program() = ProgramState{};
    int dispatches = 0;
    Hooks() = FrameHooks{};
    Hooks().dispatchOnce = [&] { ++dispatches; };
    Program().cancel = 1;
    WaitDispatching(20);
    EXPECT_EQ(dispatches, 0);
    Program().cancel = 0;
    WaitDispatching(0);
    EXPECT_EQ(dispatches, 1);
    Hooks() = FrameHooks{};
}

}  // namespace
}  // namespace vessilo
