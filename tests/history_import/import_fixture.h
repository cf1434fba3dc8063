#pragma once
// Program state and recorded progress for one import test, in a throw-away prefix.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/frame/program_state.h"
#include "tests/history_import/test_prefix.h"

namespace vessilo::test {

inline constexpr const char* kHeaderTemplate =
    "TRANSFER OK|TIMEOFIMPORT=[TIMEOFIMPORT]^METERNAME=[METERNAME]^METERTYPE=[METERTYPE]"
    "^METERID=[METERID]^RECORDS=[RECORDS]^METER_DATETIME=[METER_DATETIME]"
    "^METER_TIMEDIFFTOPC=[METER_TIMEDIFFTOPC]^USERS=[USERS]^NBG=[NBG]^NBP=[NBP]^NIG=[NIG]"
    "^NBU=[NBU]^NSP=[NSP]^NMED=[NMED]^NIPB=[NIPB]^NIPBSL=[NIPBSL]^NKETONES=[NKETONES]"
    "^NSTEPS=[NSTEPS]^NWEIGHT=[NWEIGHT]^NCONFIG=[NCONFIG]^COM=[COM]"
    "^CONTAINEDDATA=[CONTAINEDDATA]^METERBGUNIT=[METERBGUNIT]^SWVERSION=[SWVERSION]"
    "^EEVERSION=[EEVERSION]\rBEGIN DATA";
inline constexpr const char* kRecordTemplate =
    "[NO]|[DATE]|[TIME]|[DATA1]|[DATA2]|[DATA3]|[DATATYPE]|[EVENT]|[EVENTS]|[DESC]|"
    "[COMMENT]|[FLAGS]|[USER]|[TEMP]|[UNIT]|[PARSEINFO]";

class ImportFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ProgramState& program = Program();
        program.headerTemplate = kHeaderTemplate;
        program.recordTemplate = kRecordTemplate;
        program.serialNumber.clear();
        program.selectedUsers.clear();
        program.transferResult.clear();
        program.cancel = 0;
        program.runDevice = 1000;
        Hooks() = FrameHooks();
        Hooks().status = [this](const std::string& text) { status.push_back(text); };
        Hooks().progress = [this](int position, int maximum, int hide) {
            if (hide == 0) progress.push_back({position, maximum});
        };
    }
    void TearDown() override {
        Hooks() = FrameHooks();
        Program().cancel = 0;
    }

    TestPrefix prefix;
    std::vector<std::string> status;
    std::vector<std::pair<int, int>> progress;
};

}  // namespace vessilo::test
