// How many importer attempts a run makes: one for the history importers, which have no port
// (a failing 3 GB file used to be read 257 times), a full port search for the meters.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "core/frame/transfer_run.h"

namespace vessilo {
namespace {

class TransferAttempts : public ::testing::Test {
  protected:
    void SetUp() override {
        settings_ = ::testing::TempDir() + "transfer_attempts_" + std::to_string(getpid()) + ".ini";
        std::remove(settings_.c_str());
    }
    void TearDown() override { std::remove(settings_.c_str()); }
    void Answer(std::string answer) {
        importer_ = [this, answer](ImportSession&, int port) {
            ports_.push_back(port);
            return answer;
        };
    }
    TransferResult Run(int device, std::optional<int> onlyPort = std::nullopt) {
        ImportSession session(frame_);
        session.device = device;
        session.settingsPath = settings_;
        session.onlyPort = onlyPort;
        session.importer = importer_;
        return RunTransfer(session);
    }
    std::string settings_;
    RunFrame frame_;
    Importer importer_;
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
        const TransferResult result = Run(c.device);
        EXPECT_EQ(ports_, std::vector<int>{1}) << c.device << " " << c.answer;
        EXPECT_EQ(result.failure, c.answer);
    }

    // A port saved by an earlier success is the one attempt, failing or not.
    std::string ok = HeaderTemplate();
    Answer(ok);
    ports_.clear();
    EXPECT_EQ(Run(1000).failure, "");
    EXPECT_EQ(ports_, std::vector<int>{1});
    Answer("ERROR|PARSING ERROR");
    ports_.clear();
    EXPECT_EQ(Run(1000).HostText(), "ERROR|ERROR");
    EXPECT_EQ(ports_, std::vector<int>{1});
}

TEST_F(TransferAttempts, MetersStillSearchEveryPort) {
    Answer("NOT FOUND");
    const TransferResult result = Run(148);
    EXPECT_EQ(ports_.size(), 256u);
    EXPECT_EQ(result.failure, "NOT FOUND");
    EXPECT_EQ(result.status, TransferStatus::kNotFound);
}

TEST_F(TransferAttempts, AMeterAskedForOnOnePortIsLookedForThereOnly) {
    Answer("NOT FOUND");
    Run(148, 7);
    EXPECT_EQ(ports_, std::vector<int>{7});
}

}  // namespace
}  // namespace vessilo
