// The serial meter import over real pseudo-terminals: the simulator answers on a link in a
// temporary prefix's dosdevices, the importer opens it through the platform's serial port.

#include "core/importers/gm550/gm550_import.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/frame/program_state.h"
#include "core/frame/transfer_run.h"
#include "core/text/list_ops.h"
#include "core/text/text_ops.h"
#include "tests/equipment/meter_simulator/meter_simulator.h"

namespace vessilo {
namespace {

using meter_sim::MeterOptions;
using meter_sim::MeterSimulator;
using meter_sim::SimReading;

std::vector<std::string> Lines(const std::string& answer) {
    std::vector<std::string> lines;
    const int count = Count(answer + "\r", "\r");
    for (int i = 1; i <= count; ++i) lines.push_back(Field(answer, i, "\r"));
    return lines;
}

std::string HeaderValue(const std::string& answer, const char* key) {
    return GetKeyValue(key, Field(answer, 1, "\r"), "^");
}

class Gm550Import : public ::testing::Test {
  protected:
    void SetUp() override {
        char folder[] = "/tmp/gm550-prefix-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        prefix_ = folder;
        setenv("VESSILO_PREFIX", prefix_.c_str(), 1);
        ProgramState& program = Program();
        program.cancel = 0;
        program.runDevice = 148;
        program.serialNumber.clear();
        program.headerTemplate = HeaderTemplate();
        program.recordTemplate = RecordTemplate();
        Hooks() = FrameHooks{};
        Hooks().status = [this](const std::string& text) { statusTexts_.push_back(text); };
        Hooks().progress = [this](int position, int maximum, int hide) {
            progress_.push_back({position, maximum, hide});
        };
    }

    void TearDown() override {
        meters_.clear();
        Hooks() = FrameHooks{};
        Program().cancel = 0;
        std::system(("rm -rf '" + prefix_ + "'").c_str());
    }

    MeterSimulator& Meter(int com, MeterOptions options) {
        meters_.push_back(std::make_unique<MeterSimulator>(std::move(options)));
        std::string error;
        EXPECT_TRUE(meters_.back()->Start(&error)) << error;
        EXPECT_TRUE(meters_.back()->LinkAsComPort(prefix_, com, &error)) << error;
        return *meters_.back();
    }

    static MeterOptions Readings(const std::string& text) {
        MeterOptions options;
        std::string error;
        EXPECT_TRUE(meter_sim::ParseReadings(text, &options.readings, &error)) << error;
        return options;
    }

    // Generated readings: glucose and marks in turn.
    static MeterOptions Generated(int count) {
        MeterOptions options;
        options.readings = meter_sim::GenerateReadings(count, {95, 123, 250, 48, 600, 10},
                                                       {"-", "-", "CTRL", "-", "DEL+TEMP"});
        return options;
    }

    // The record line an untouched generated reading must become.
    static std::string Expected(const SimReading& r, int number) {
        char line[128];
        const char* flags = r.control   ? "CTRL^PLASMA"
                            : r.deleted ? "DEL^TEMPERATURE^PLASMA"
                                        : "PLASMA";
        std::snprintf(line, sizeof line, "%03d|%02d%02d%04d|%02d%02d|%03d|||1|||||%s|||mg/dl|",
                      number, r.day, r.month, r.year, r.hour, r.minute, r.glucose, flags);
        return line;
    }

    std::string prefix_;
    std::vector<std::unique_ptr<MeterSimulator>> meters_;
    std::vector<std::string> statusTexts_;
    struct Progress {
        int position, maximum, hide;
        bool operator==(const Progress& o) const {
            return position == o.position && maximum == o.maximum && hide == o.hide;
        }
    };
    std::vector<Progress> progress_;
};

TEST_F(Gm550Import, ReadsSeveralHundredReadingsFoundByTheSearch) {
    const int kCount = 300;
    MeterOptions options = Generated(kCount);
    const std::vector<SimReading> readings = options.readings;
    MeterSimulator& meter = Meter(7, std::move(options));

    const std::string answer = ImportSerialMeter(0, 0);

    const std::vector<std::string> lines = Lines(answer);
    ASSERT_EQ(lines.size(), 3u + kCount) << answer.substr(0, 400);
    EXPECT_EQ(Field(lines[0], 1, "|"), "TRANSFER OK");
    EXPECT_EQ(HeaderValue(answer, "METERNAME"), "nuvaro Kesta");
    EXPECT_EQ(HeaderValue(answer, "METERTYPE"), "148");
    EXPECT_EQ(HeaderValue(answer, "RECORDS"), "300");
    EXPECT_EQ(HeaderValue(answer, "COM"), "COM7");
    EXPECT_EQ(HeaderValue(answer, "METER_DATETIME"), "n/a");
    EXPECT_EQ(HeaderValue(answer, "METER_TIMEDIFFTOPC"), "n/a");
    EXPECT_EQ(HeaderValue(answer, "METERID"), "");
    EXPECT_EQ(lines[1], "BEGIN DATA");
    EXPECT_EQ(lines[2],
              "NO|DATE|TIME|DATA1|DATA2|DATA3|DATATYPE|EVENT|EVENTS|DESC|COMMENT|FLAGS|USER|"
              "TEMP|UNIT|PARSEINFO");
    for (int i = 0; i < kCount; ++i)
        ASSERT_EQ(lines[3 + i], Expected(readings[i], i)) << "reading " << i + 1;
    EXPECT_EQ(answer.back(), '\r');

    // Found on the first port that answers; one header request there, then the reading run.
    EXPECT_EQ(meter.HeaderRequests(), 2);
    EXPECT_EQ(meter.RecordRequests(), kCount);
    EXPECT_EQ(meter.SerialNumberRequests(), 1);
    ASSERT_GE(statusTexts_.size(), 8u);
    EXPECT_EQ(statusTexts_[0], "Searching meter on COM1");
    EXPECT_EQ(statusTexts_[6], "Searching meter on COM7");
    EXPECT_EQ(statusTexts_[7], "Meter detected (COM7)...");
    EXPECT_EQ(statusTexts_.back(), "300/300");
    ASSERT_GE(progress_.size(), 3u);
    EXPECT_EQ(progress_[0], (Progress{0, 0, 0}));
    EXPECT_EQ(progress_[1], (Progress{0, kCount, 0}));
    EXPECT_EQ(progress_.back(), (Progress{kCount, 0, 0}));
}

TEST_F(Gm550Import, MarksLimitsAndEmptySlots) {
    Meter(2, Readings("2011-05-15 14:30 95\n"
                      "2011-05-15 18:02 5\n"
                      "2011-05-16 07:15 0\n"  // empty slot: no record, no number
                      "2011-05-16 07:20 700\n"
                      "2011-05-16 09:00 110 CTRL\n"
                      "2011-05-16 12:00 600 DEL TEMP\n"
                      "raw 00 00 FF DF FF FF 00 50\n"  // damaged memory: no such date
                      "2012-02-29 23:59 10\n"));
    Program().runDevice = 124;

    const std::string answer = ImportSerialMeter(2, 0);

    const std::vector<std::string> lines = Lines(answer);
    EXPECT_EQ(HeaderValue(answer, "METERNAME"), "ClickStar GM550");
    EXPECT_EQ(HeaderValue(answer, "METERTYPE"), "124");
    EXPECT_EQ(HeaderValue(answer, "RECORDS"), "6");
    EXPECT_EQ(HeaderValue(answer, "COM"), "COM2");
    const std::vector<std::string> records(lines.begin() + 3, lines.end());
    EXPECT_EQ(records, (std::vector<std::string>{
                           "000|15052011|1430|095|||1|||||PLASMA|||mg/dl|",
                           "001|15052011|1802|009|||1||||LO|LO^PLASMA|||mg/dl|",
                           "002|16052011|0720|601|||1||||HI|HI^PLASMA|||mg/dl|",
                           "003|16052011|0900|110|||1|||||CTRL^PLASMA|||mg/dl|",
                           "004|16052011|1200|600|||1|||||DEL^TEMPERATURE^PLASMA|||mg/dl|",
                           "005|29022012|2359|010|||1|||||PLASMA|||mg/dl|",
                       }));
}

TEST_F(Gm550Import, MeterWithoutReadingsGivesTheHeaderAlone) {
    Meter(1, MeterOptions{});
    Program().runDevice = 123;

    const std::string answer = ImportSerialMeter(1, 0);

    EXPECT_EQ(Count(answer, "\r"), 1) << answer;
    EXPECT_EQ(Field(answer, 2, "\r"), "BEGIN DATA");
    EXPECT_EQ(HeaderValue(answer, "RECORDS"), "0");
    EXPECT_EQ(HeaderValue(answer, "METERNAME"), "GM550");
    EXPECT_EQ(Field(answer, 1, "|"), "TRANSFER OK");
}

TEST_F(Gm550Import, DiscardedRecordsKeepTheirCount) {
    Meter(4, Generated(3));

    const std::string answer = ImportSerialMeter(4, 1);

    EXPECT_EQ(HeaderValue(answer, "RECORDS"), "3");
    const std::vector<std::string> lines = Lines(answer);
    ASSERT_EQ(lines.size(), 4u) << answer;
    EXPECT_EQ(lines[2], Field(answer, 3, "\r"));
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(answer.back(), '\r');
}

TEST_F(Gm550Import, SilentOrMissingPortsAreNotFound) {
    MeterOptions silent;
    silent.faults.silent = true;
    silent.readings = Generated(5).readings;
    MeterSimulator& meter = Meter(3, std::move(silent));

    EXPECT_EQ(ImportSerialMeter(3, 0), "NOT FOUND");
    EXPECT_EQ(meter.HeaderRequests(), 1);
    EXPECT_EQ(ImportSerialMeter(9, 0), "NOT FOUND");  // no such port
    EXPECT_EQ(ImportSerialMeter(0, 0), "NOT FOUND");  // the whole search
    EXPECT_EQ(meter.HeaderRequests(), 2);
    EXPECT_EQ(statusTexts_.back(), "Searching meter on COM256");
}

TEST_F(Gm550Import, FaultyRepliesLoseOnlyTheirReadings) {
    MeterOptions options = Generated(14);
    const std::vector<SimReading> readings = options.readings;
    options.faults.shortReplies = {3};
    options.faults.longReplies = {5};
    options.faults.badChecksums = {7};
    options.faults.noiseAfter = {9};  // bytes after the reply, still there at the next command
    options.faults.shortReplies.insert(14);
    Meter(6, std::move(options));

    const std::string answer = ImportSerialMeter(6, 0);

    const std::vector<std::string> lines = Lines(answer);
    std::vector<std::string> expected;
    for (int n : {1, 2, 4, 6, 8, 10, 11, 12, 13})
        expected.push_back(Expected(readings[n - 1], static_cast<int>(expected.size())));
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 3, lines.end()), expected);
    EXPECT_EQ(HeaderValue(answer, "RECORDS"), "9");
}

TEST_F(Gm550Import, MeterThatStopsAnsweringKeepsWhatWasRead) {
    MeterOptions options = Generated(20);
    const std::vector<SimReading> readings = options.readings;
    options.faults.stopAfter = 12;
    MeterSimulator& meter = Meter(5, std::move(options));

    const std::string answer = ImportSerialMeter(5, 0);

    EXPECT_EQ(Field(answer, 1, "|"), "TRANSFER OK");
    EXPECT_EQ(HeaderValue(answer, "RECORDS"), "12");
    EXPECT_EQ(Field(answer, 15, "\r"), Expected(readings[11], 11));
    EXPECT_EQ(meter.RecordRequests(), 20);  // every reading is still asked for
}

TEST_F(Gm550Import, DisconnectMidwayKeepsWhatWasRead) {
    MeterOptions options = Generated(20);
    const std::vector<SimReading> readings = options.readings;
    options.faults.disconnectAfter = 8;
    MeterSimulator& meter = Meter(8, std::move(options));

    const std::string answer = ImportSerialMeter(8, 0);

    EXPECT_TRUE(meter.Disconnected());
    EXPECT_EQ(Field(answer, 1, "|"), "TRANSFER OK");
    EXPECT_EQ(HeaderValue(answer, "RECORDS"), "8");
    EXPECT_EQ(Field(answer, 11, "\r"), Expected(readings[7], 7));
    EXPECT_EQ(Count(answer, "\r"), 3 + 8);
}

TEST_F(Gm550Import, HeaderFailingAfterTheSearchIsAnError) {
    MeterOptions options = Generated(4);
    options.faults.headerAnswers = 1;
    Meter(2, std::move(options));

    EXPECT_EQ(ImportSerialMeter(2, 0), "ERROR|4");
}

TEST_F(Gm550Import, CancelWhileReading) {
    MeterSimulator& meter = Meter(3, Generated(40));
    Hooks().status = [](const std::string& text) {
        if (text == "10/40") Program().cancel = 1;
    };

    EXPECT_EQ(ImportSerialMeter(3, 0), "CANCELLED");
    // The remaining exchanges fail without touching the line.
    EXPECT_EQ(meter.RecordRequests(), 10);
    EXPECT_EQ(meter.SerialNumberRequests(), 0);
}

TEST_F(Gm550Import, CancelWhileSearching) {
    MeterSimulator& meter = Meter(5, Generated(3));
    Hooks().status = [](const std::string& text) {
        if (text == "Searching meter on COM3") Program().cancel = 1;
    };

    EXPECT_EQ(ImportSerialMeter(0, 0), "NOT FOUND");
    EXPECT_EQ(meter.HeaderRequests(), 0);
}

}  // namespace
}  // namespace vessilo
