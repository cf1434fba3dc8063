// How many importer attempts a run makes: one for the history importers, which have no port
// (a failing 3 GB file used to be read 257 times), a full port search for the meters.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/frame/program_state.h"
#include "core/frame/transfer_run.h"

namespace vessilo {
namespace {

class TransferAttempts : public ::testing::Test {
  protected:
    void SetUp() override {
        Program() = ProgramState{};
        settings_ = ::testing::TempDir() + "transfer_attempts_" + std::to_string(getpid()) + ".ini";
        std::remove(settings_.c_str());
        Program().settingsPath = settings_;
        Hooks() = FrameHooks{};
    }
    void TearDown() override {
        ImporterOverride() = nullptr;
        std::remove(settings_.c_str());
    }
    void Answer(std::string answer) {
        ImporterOverride() = [this, answer](int, int port) {
            ports_.push_back(port);
            return answer;
        };
    }
    std::string settings_;
    std::vector<int> ports_;
};

TEST_F(TransferAttempts, HistoryImportersAnswerOnceWhateverThePortHistory) {
    const struct {
        int device;
        const char* answer;
    } cases[] = {
        {157, "NOT FOUND"},
        {1000, "ERROR|PARSING ERROR"},
        {1000, "ERROR|NODLL"},
    };
    for (const auto& c : cases) {
        ports_.clear();
        Answer(c.answer);
        RunTransfer(c.device, 0, 0);
        EXPECT_EQ(ports_, std::vector<int>{1}) << c.device << " " << c.answer;
        EXPECT_EQ(LastFailedAnswer(), c.answer);
    }

    // A port saved by an earlier success is the one attempt, failing or not.
    std::string ok = HeaderTemplate();
    Answer(ok);
    ports_.clear();
    RunTransfer(1000, 0, 0);
    EXPECT_EQ(ports_, std::vector<int>{1});
    EXPECT_EQ(LastFailedAnswer(), "");
    Answer("ERROR|PARSING ERROR");
    ports_.clear();
    EXPECT_EQ(RunTransfer(1000, 0, 0), "ERROR|ERROR");
    EXPECT_EQ(ports_, std::vector<int>{1});
}

TEST_F(TransferAttempts, MetersStillSearchEveryPort) {
    Answer("NOT FOUND");
    RunTransfer(148, 0, 0);
    EXPECT_EQ(ports_.size(), 256u);
    EXPECT_EQ(LastFailedAnswer(), "NOT FOUND");
}

}  // namespace
}  // namespace vessilo
