#pragma once
// A session and its recorded progress for one import test, in a throw-away prefix.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/importers/history/history_import.h"
#include "core/session/import_session.h"
#include "tests/equipment/recording_frame/recording_frame.h"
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

class ImportFixture : public ::testing::Test {
  protected:
    ImportFixture() {
        session.device = 1000;
        session.headerTemplate = kHeaderTemplate;
    }

    // The history importer's answer for `path` with the records it left in the session
    // written after it as their lines: the text the transfer block is made of.
    std::string ImportAnswer(const std::string& path) {
        std::string answer = ImportHistory(session, path);
        session.importRecords.AppendText(answer);
        return answer;
    }

    TestPrefix prefix;
    RecordingFrame frame;
    ImportSession session{frame};
    std::vector<std::string>& status = frame.status;
};

}  // namespace vessilo::test
