// The serial meter import over real pseudo-terminals: the simulator answers on a link in a
// temporary prefix's dosdevices, the importer opens it through the platform's serial port.

#include "core/importers/gm550/gm550_import.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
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
using Lines = std::vector<std::string>;

// The CR-separated lines; the CR that ends the last record starts no line of its own.
Lines SplitLines(const std::string& answer) {
    Lines lines;
    const int count = Count(answer, "\r") + (answer.empty() || answer.back() == '\r' ? 0 : 1);
    for (int i = 1; i <= count; ++i) lines.push_back(Field(answer, i, "\r"));
    return lines;
}

// The record lines: everything after the header, "BEGIN DATA" and the field-name line.
Lines Records(const std::string& answer) {
    const Lines lines = SplitLines(answer);
    return lines.size() > 3 ? Lines(lines.begin() + 3, lines.end()) : Lines{};
}

std::string HeaderValue(const std::string& answer, const char* key) {
    return GetKeyValue(key, Field(answer, 1, "\r"), "^");
}

// Generated readings: glucose values and marks in turn.
MeterOptions Generated(int count) {
    MeterOptions options;
    options.readings = meter_sim::GenerateReadings(count, {95, 123, 250, 48, 600, 10},
                                                   {"-", "-", "CTRL", "-", "DEL+TEMP"});
    return options;
}

// The record line an untouched generated reading must become.
std::string Expected(const SimReading& r, int number) {
    char line[128];
    const char* flags = r.control ? "CTRL^PLASMA" : r.deleted ? "DEL^TEMPERATURE^PLASMA" : "PLASMA";
    std::snprintf(line, sizeof line, "%03d|%02d%02d%04d|%02d%02d|%03d|||1|||||%s|||mg/dl|", number,
                  r.day, r.month, r.year, r.hour, r.minute, r.glucose, flags);
    return line;
}

// The record lines of the given (1-based) readings, numbered from 000.
Lines ExpectedRecords(const MeterOptions& options, const std::vector<int>& readings) {
    Lines lines;
    for (int n : readings)
        lines.push_back(Expected(options.readings[n - 1], static_cast<int>(lines.size())));
    return lines;
}

std::vector<int> OneTo(int count) {
    std::vector<int> numbers;
    for (int n = 1; n <= count; ++n) numbers.push_back(n);
    return numbers;
}

// Runs of one case before a differing answer counts as a fault.
constexpr int kAttempts = 4;

struct Progress {
    int position, maximum, hide;
    bool operator==(const Progress& o) const {
        return position == o.position && maximum == o.maximum && hide == o.hide;
    }
};

struct Outcome {
    std::string answer;
    int headerRequests = 0;
    int recordRequests = 0;
    int serialNumberRequests = 0;
    bool disconnected = false;
    std::vector<int> requestsOf;  // by record number, 0 the header
    int unread = -1, expected = -1;
    // What the reading observer was told, slot by slot: the glucose, or -1 for no reading.
    std::vector<std::pair<int, int>> observed;
};

using ProgressCall = Progress;

// The frame of a meter run: status texts and progress recorded, a test may act on a text.
class MeterFrame final : public RunFrame {
  public:
    // A window's event wait gives the processor away; a bare loop would spin and, on a busy
    // machine, starve the simulator of the time it needs to answer.
    void DispatchOnce() override { usleep(200); }
    void Status(const std::string& text) override {
        statusTexts.push_back(text);
        if (onStatus) onStatus(text);
    }
    void Progress(int position, int maximum, int hide) override {
        progress.push_back({position, maximum, hide});
    }
    std::vector<std::string> statusTexts;
    std::vector<ProgressCall> progress;
    std::function<void(const std::string&)> onStatus;
};

// What the record sink was told, slot by slot: the glucose, or -1 for no reading.
class ObservedReadings final : public RecordSink {
  public:
    explicit ObservedReadings(std::vector<std::pair<int, int>>& observed) : observed_(observed) {}
    void MeterReading(int slot, const gm550::Reading* reading) override {
        observed_.push_back({slot, reading ? reading->glucose : -1});
    }

  private:
    std::vector<std::pair<int, int>>& observed_;
};

class Gm550Import : public ::testing::Test {
  protected:
    void SetUp() override {
        char folder[] = "/tmp/gm550-prefix-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        prefix_ = folder;
        setenv("VESSILO_PREFIX", prefix_.c_str(), 1);
        session_.device = 148;
        session_.headerTemplate = HeaderTemplate();
    }

    void TearDown() override { std::system(("rm -rf '" + prefix_ + "'").c_str()); }

    // The meter must answer within 70 ms of a command. A machine busy enough to hold up the
    // pseudo-terminal's kernel work that long costs a reading through no fault of the
    // importer, so a case that expects an exact answer runs the import up to kAttempts times,
    // each with a fresh meter, and keeps the first run whose answer `matches`; a fault in
    // the code fails every run.
    Outcome Import(int com, const MeterOptions& options, int port, int discardRecords,
                   const std::function<bool(const std::string&)>& matches) {
        Outcome run;
        for (int attempt = 1; attempt <= kAttempts; ++attempt) {
            statusTexts_.clear();
            progress_.clear();
            frame_.ClearCancel();
            // The transfer run resets these at its start; here they show what the import set.
            session_.unreadRecords = session_.expectedRecords = -1;
            run.observed.clear();
            ObservedReadings sink(run.observed);
            session_.records = &sink;
            MeterSimulator meter(options);
            std::string error;
            EXPECT_TRUE(meter.Start(&error)) << error;
            EXPECT_TRUE(meter.LinkAsComPort(prefix_, com, &error)) << error;
            // The answer with the readings it left in the session as its record lines.
            session_.importRecords = vessilo::ImportRecords();
            run.answer = ImportSerialMeter(session_, port, discardRecords);
            session_.importRecords.AppendText(run.answer);
            session_.records = nullptr;
            meter.Stop();
            run.headerRequests = meter.HeaderRequests();
            run.recordRequests = meter.RecordRequests();
            run.serialNumberRequests = meter.SerialNumberRequests();
            run.disconnected = meter.Disconnected();
            run.requestsOf.clear();
            for (size_t n = 0; n <= options.readings.size(); ++n)
                run.requestsOf.push_back(meter.RequestsOf(static_cast<int>(n)));
            run.unread = session_.unreadRecords;
            run.expected = session_.expectedRecords;
            if (matches(run.answer)) break;
            std::fprintf(stderr, "run %d gave another answer (a busy machine?)\n", attempt);
        }
        return run;
    }

    Outcome ImportRecords(int com, const MeterOptions& options, const Lines& expected) {
        return Import(com, options, com, 0,
                      [&](const std::string& answer) { return Records(answer) == expected; });
    }

    std::string prefix_;
    MeterFrame frame_;
    ImportSession session_{frame_};
    std::vector<std::string>& statusTexts_ = frame_.statusTexts;
    std::vector<ProgressCall>& progress_ = frame_.progress;
    std::function<void(const std::string&)>& onStatus_ = frame_.onStatus;
};

TEST_F(Gm550Import, ReadsSeveralHundredReadingsFoundByTheSearch) {
    const int kCount = 300;
    const MeterOptions options = Generated(kCount);
    const Lines expected = ExpectedRecords(options, OneTo(kCount));

    const Outcome run = Import(
        7, options, 0, 0, [&](const std::string& answer) { return Records(answer) == expected; });

    const Lines lines = SplitLines(run.answer);
    ASSERT_EQ(lines.size(), 3u + kCount) << run.answer.substr(0, 400);
    EXPECT_EQ(Field(lines[0], 1, "|"), "TRANSFER OK");
    EXPECT_EQ(HeaderValue(run.answer, "METERNAME"), "nuvaro Kesta");
    EXPECT_EQ(HeaderValue(run.answer, "METERTYPE"), "148");
    EXPECT_EQ(HeaderValue(run.answer, "RECORDS"), "300");
    EXPECT_EQ(HeaderValue(run.answer, "COM"), "COM7");
    EXPECT_EQ(HeaderValue(run.answer, "METER_DATETIME"), "n/a");
    EXPECT_EQ(HeaderValue(run.answer, "METER_TIMEDIFFTOPC"), "n/a");
    EXPECT_EQ(HeaderValue(run.answer, "METERID"), "");
    EXPECT_EQ(lines[1], "BEGIN DATA");
    EXPECT_EQ(lines[2],
              "NO|DATE|TIME|DATA1|DATA2|DATA3|DATATYPE|EVENT|EVENTS|DESC|COMMENT|FLAGS|USER|"
              "TEMP|UNIT|PARSEINFO");
    EXPECT_EQ(Records(run.answer), expected);
    EXPECT_EQ(run.answer.back(), '\r');

    // Found on the first port that answers: one header request there, then the reading run.
    // A reply held up by a busy machine is asked for again, so a few more requests may come.
    EXPECT_GE(run.headerRequests, 2);
    EXPECT_LE(run.headerRequests, 4);
    EXPECT_GE(run.recordRequests, kCount);
    EXPECT_LE(run.recordRequests, kCount + kCount / 10);
    EXPECT_EQ(run.serialNumberRequests, 1);
    ASSERT_GE(statusTexts_.size(), 8u);
    EXPECT_EQ(statusTexts_[0], "Searching meter on COM1");
    EXPECT_EQ(statusTexts_[6], "Searching meter on COM7");
    EXPECT_EQ(statusTexts_[7], "Meter detected (COM7)...");
    EXPECT_EQ(statusTexts_.back(), "300/300");
    ASSERT_GE(progress_.size(), 3u);
    EXPECT_EQ(progress_[0], (Progress{0, 0, 0}));
    EXPECT_EQ(progress_[1], (Progress{0, kCount, 0}));
    EXPECT_EQ(progress_.back(), (Progress{kCount, 0, 0}));
    // Everything read: nothing to report, and every slot was shown to the observer.
    EXPECT_EQ(run.unread, 0);
    EXPECT_EQ(run.expected, 0);
    EXPECT_EQ(run.observed.size(), static_cast<size_t>(kCount));
}

TEST_F(Gm550Import, MarksLimitsAndEmptySlots) {
    MeterOptions options;
    std::string error;
    ASSERT_TRUE(
        meter_sim::ParseReadings("2011-05-15 14:30 95\n"
                                 "2011-05-15 18:02 5\n"
                                 "2011-05-16 07:15 0\n"  // empty slot: no record
                                 "2011-05-16 07:20 700\n"
                                 "2011-05-16 09:00 110 CTRL\n"
                                 "2011-05-16 12:00 600 DEL TEMP\n"
                                 "raw 00 00 FF DF FF FF 00 50\n"  // damaged: no such date
                                 "2012-02-29 23:59 10\n",
                                 &options.readings, &error))
        << error;
    session_.device = 124;
    const Lines expected = {
        "000|15052011|1430|095|||1|||||PLASMA|||mg/dl|",
        "001|15052011|1802|009|||1||||LO|LO^PLASMA|||mg/dl|",
        "002|16052011|0720|601|||1||||HI|HI^PLASMA|||mg/dl|",
        "003|16052011|0900|110|||1|||||CTRL^PLASMA|||mg/dl|",
        "004|16052011|1200|600|||1|||||DEL^TEMPERATURE^PLASMA|||mg/dl|",
        "005|29022012|2359|010|||1|||||PLASMA|||mg/dl|",
    };

    const Outcome run = ImportRecords(2, options, expected);

    EXPECT_EQ(Records(run.answer), expected);
    EXPECT_EQ(HeaderValue(run.answer, "METERNAME"), "ClickStar GM550");
    EXPECT_EQ(HeaderValue(run.answer, "METERTYPE"), "124");
    EXPECT_EQ(HeaderValue(run.answer, "RECORDS"), "6");
    EXPECT_EQ(HeaderValue(run.answer, "COM"), "COM2");
}

TEST_F(Gm550Import, MeterWithoutReadingsGivesTheHeaderAlone) {
    session_.device = 123;

    const Outcome run = Import(1, MeterOptions{}, 1, 0, [](const std::string& answer) {
        return Field(answer, 1, "|") == "TRANSFER OK";
    });

    EXPECT_EQ(Field(run.answer, 1, "|"), "TRANSFER OK");
    EXPECT_EQ(Count(run.answer, "\r"), 1) << run.answer;
    EXPECT_EQ(Field(run.answer, 2, "\r"), "BEGIN DATA");
    EXPECT_EQ(HeaderValue(run.answer, "RECORDS"), "0");
    EXPECT_EQ(HeaderValue(run.answer, "METERNAME"), "GM550");
}

TEST_F(Gm550Import, DiscardedRecordsKeepTheirCount) {
    const Outcome run = Import(4, Generated(3), 4, 1, [](const std::string& answer) {
        return HeaderValue(answer, "RECORDS") == "3";
    });

    EXPECT_EQ(HeaderValue(run.answer, "RECORDS"), "3");
    const Lines lines = SplitLines(run.answer);
    ASSERT_EQ(lines.size(), 3u) << run.answer;
    EXPECT_EQ(lines[2].substr(0, 8), "NO|DATE|");
    EXPECT_EQ(run.answer.back(), '\r');
}

TEST_F(Gm550Import, SilentOrMissingPortsAreNotFound) {
    MeterOptions silent = Generated(5);
    silent.faults.silent = true;
    MeterSimulator meter(silent);
    std::string error;
    ASSERT_TRUE(meter.Start(&error) && meter.LinkAsComPort(prefix_, 3, &error)) << error;

    EXPECT_EQ(ImportSerialMeter(session_, 3, 0), "NOT FOUND");
    EXPECT_EQ(ImportSerialMeter(session_, 9, 0), "NOT FOUND");  // no such port
    EXPECT_EQ(ImportSerialMeter(session_, 0, 0), "NOT FOUND");  // the whole search
    EXPECT_EQ(meter.HeaderRequests(), 2);
    EXPECT_EQ(meter.RecordRequests(), 0);
    EXPECT_EQ(statusTexts_.back(), "Searching meter on COM256");
}

// The same meter on a plain 9600-baud line and behind a USB adapter that hands the replies
// over in bursts every 16 ms, so that a reply may arrive in parts.
class Gm550Pacing : public Gm550Import, public ::testing::WithParamInterface<int> {
  protected:
    // Replies of 10 and 12 bytes, a bad checksum, stray bytes after a reply (still coming in
    // when the next reading is asked for), a reply that ends after the deadline, none at all.
    MeterOptions FaultyMeter() {
        MeterOptions options = Generated(14);
        options.usbLatencyMs = GetParam();
        options.faults.shortReplies = {3, 14};
        options.faults.longReplies = {5};
        options.faults.badChecksums = {7};
        options.faults.noiseAfter = {9};
        options.faults.lateReplies = {11};
        options.faults.dropped = {13};
        return options;
    }
};

TEST_P(Gm550Pacing, LastingFaultsLoseOnlyTheirReadingsAndAreCounted) {
    const std::vector<int> faulty = {3, 5, 7, 9, 11, 13, 14};
    const MeterOptions options = FaultyMeter();
    const Lines expected = ExpectedRecords(options, {1, 2, 4, 6, 8, 10, 12});

    const Outcome run = ImportRecords(6, options, expected);

    EXPECT_EQ(Field(run.answer, 1, "|"), "TRANSFER OK");
    EXPECT_EQ(Records(run.answer), expected);
    EXPECT_EQ(HeaderValue(run.answer, "RECORDS"), "7");
    EXPECT_EQ(run.unread, 7);
    EXPECT_EQ(run.expected, 14);
    // Every slot once, in order; no reading for exactly the faulty ones, each tried three
    // times.
    ASSERT_EQ(run.observed.size(), 14u);
    for (int n = 1; n <= 14; ++n) {
        const bool lost = std::count(faulty.begin(), faulty.end(), n) > 0;
        EXPECT_EQ(run.observed[n - 1].first, n);
        EXPECT_EQ(run.observed[n - 1].second, lost ? -1 : options.readings[n - 1].glucose) << n;
        if (lost) {
            EXPECT_EQ(run.requestsOf[n], 3) << "record " << n;
        }
    }
}

TEST_P(Gm550Pacing, PassingFaultsAreReadOnRetry) {
    MeterOptions options = FaultyMeter();
    options.faults.faultyRequests = 2;  // the third attempt gets a good reply
    const Lines expected = ExpectedRecords(options, OneTo(14));

    const Outcome run = ImportRecords(6, options, expected);

    EXPECT_EQ(Records(run.answer), expected);
    EXPECT_EQ(HeaderValue(run.answer, "RECORDS"), "14");
    EXPECT_EQ(run.unread, 0);
    EXPECT_EQ(run.expected, 0);
    // The late reply (11) is only late by the clock: a busy machine can let it in sooner.
    for (int n : {3, 5, 7, 9, 13, 14}) EXPECT_EQ(run.requestsOf[n], 3) << "record " << n;
}

INSTANTIATE_TEST_SUITE_P(Lines, Gm550Pacing, ::testing::Values(0, 16),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == 0 ? std::string("PlainLine")
                                                    : std::string("UsbBursts");
                         });

TEST_F(Gm550Import, MeterThatStopsAnsweringKeepsWhatWasRead) {
    MeterOptions options = Generated(20);
    options.faults.stopAfter = 12;
    const Lines expected = ExpectedRecords(options, OneTo(12));

    const Outcome run = ImportRecords(5, options, expected);

    EXPECT_EQ(Field(run.answer, 1, "|"), "TRANSFER OK");
    EXPECT_EQ(Records(run.answer), expected);
    EXPECT_EQ(HeaderValue(run.answer, "RECORDS"), "12");
    EXPECT_EQ(run.unread, 8);
    EXPECT_EQ(run.expected, 20);
    // Every reading is still asked for: three times while the meter may only have stumbled,
    // once each after three readings in a row were lost.
    for (int n = 13; n <= 20; ++n) EXPECT_EQ(run.requestsOf[n], n <= 15 ? 3 : 1) << n;
}

TEST_F(Gm550Import, DisconnectMidwayKeepsWhatWasRead) {
    MeterOptions options = Generated(20);
    options.faults.disconnectAfter = 8;
    const Lines expected = ExpectedRecords(options, OneTo(8));

    const Outcome run = ImportRecords(8, options, expected);

    EXPECT_TRUE(run.disconnected);
    EXPECT_EQ(Field(run.answer, 1, "|"), "TRANSFER OK");
    EXPECT_EQ(Records(run.answer), expected);
    EXPECT_EQ(HeaderValue(run.answer, "RECORDS"), "8");
    EXPECT_EQ(run.unread, 12);
    EXPECT_EQ(run.expected, 20);
}

TEST_F(Gm550Import, HeaderFailingAfterTheSearchIsAnError) {
    MeterOptions options = Generated(4);
    options.faults.headerAnswers = 1;

    const Outcome run =
        Import(2, options, 2, 0, [](const std::string& a) { return a == "ERROR|4"; });

    EXPECT_EQ(run.answer, "ERROR|4");
    EXPECT_EQ(run.recordRequests, 0);
}

TEST_F(Gm550Import, CancelWhileReading) {
    int cancelledAt = 0;
    onStatus_ = [&](const std::string& text) {
        // "n/40" follows every reading taken; cancel from the tenth on.
        if (Find(text, "/40") > 0 && ReadInteger(text) >= 10 && !frame_.Cancelled()) {
            cancelledAt = static_cast<int>(ReadInteger(text));
            frame_.Cancel();
        }
    };

    const Outcome run = Import(3, Generated(40), 3, 0,
                               [](const std::string& answer) { return answer == "CANCELLED"; });

    EXPECT_EQ(run.answer, "CANCELLED");
    // The remaining exchanges fail without touching the line.
    EXPECT_EQ(run.recordRequests, cancelledAt);
    EXPECT_EQ(run.serialNumberRequests, 0);
}

TEST_F(Gm550Import, CancelWhileSearching) {
    onStatus_ = [this](const std::string& text) {
        if (text == "Searching meter on COM3") frame_.Cancel();
    };

    const Outcome run = Import(5, Generated(3), 0, 0, [](const std::string&) { return true; });

    EXPECT_EQ(run.answer, "NOT FOUND");
    EXPECT_EQ(run.headerRequests, 0);
    EXPECT_EQ(statusTexts_.back(), "Searching meter on COM3");
}

}  // namespace
}  // namespace vessilo
