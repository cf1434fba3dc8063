// The writers' texts against plain reference forms over many generated inputs: device texts
// (escaped or quoted wherever a special character falls, also across eight-byte words),
// times written from a remembered day, numbers of every size; and the record order against
// a plain stable sort.

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <memory>
#include <random>
#include <regex>
#include <string>
#include <tuple>

#include "core/open_data/csv_writer.h"
#include "core/open_data/decimal_text.h"
#include "core/open_data/json_writer.h"

namespace {

using namespace vessilo::open_data;

std::string JsonQuoted(const std::string& text) {
    std::string out = "\"";
    for (const char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c == '"') {
            out += "\\\"";
        } else if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

// A text that starts like a formula (never a number) gets an apostrophe inside quotes.
std::string CsvCell(const std::string& text) {
    static const std::regex number("[-+]?([0-9]+\\.?[0-9]*|\\.[0-9]+)");
    const bool formula = !text.empty() && std::string("=+-@\t\r").find(text[0]) != std::string::npos &&
                         !std::regex_match(text, number);
    if (!formula && text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string out = formula ? "\"'" : "\"";
    for (const char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

// Mostly plain letters, with now and then a character a writer must treat apart, a control
// character or a byte of UTF-8.
std::string RandomText(std::mt19937& random) {
    static const char kSpecial[] = {'"', '\\', ',', '\r', '\n', '\t', '\0', '\x1f', ';', ' ',
                                    '=', '+', '-', '@'};
    std::string text(random() % 40, 'a');
    for (char& c : text) {
        const unsigned pick = random() % 16;
        if (pick == 0) {
            c = kSpecial[random() % sizeof kSpecial];
        } else if (pick == 1) {
            c = static_cast<char>(0x80 + random() % 0x80);
        } else {
            c = static_cast<char>('a' + random() % 26);
        }
    }
    return text;
}

Datum AlarmWith(const SharedText& name, const SharedText& text, int record) {
    Datum datum;
    datum.deviceTime = {2025, 1, 2, 3, 4, 5};
    datum.origin = {"alarm", record};
    DeviceEvent e;
    e.kind = DeviceEvent::Kind::Alarm;
    e.alarmType = "other";
    e.alarmName = name;
    e.alarmText = text;
    datum.payload = e;
    return datum;
}

// Half the records take their texts from a small pool, as a full history repeats a few
// device names thousands of times (the writers remember what those need), half have texts
// of their own.
TEST(OpenDataWriterTexts, EveryDeviceTextIsEscapedAndQuotedAsItsPlainForm) {
    std::mt19937 random(7);
    auto randomName = [&random] {
        // A name may be empty: the writers then leave it out of the JSON.
        std::string name = RandomText(random);
        return name.empty() ? std::string("n") : name;
    };
    std::vector<std::pair<SharedText, SharedText>> pool;
    for (int i = 0; i < 40; ++i) pool.emplace_back(SharedText(randomName()), SharedText(RandomText(random)));
    Document document;
    std::vector<std::pair<std::string, std::string>> texts;
    for (int i = 0; i < 4000; ++i) {
        const auto [name, text] = i % 2 == 0 ? pool[random() % pool.size()]
                                             : std::pair(SharedText(randomName()),
                                                         SharedText(RandomText(random)));
        texts.emplace_back(name.str(), text.str());
        document.data.push_back(AlarmWith(name, text, i));
    }
    const std::string json = WriteJson(document);
    const std::string events = WriteCsvFiles(document)[5].second;
    size_t jsonAt = 0, csvAt = 0;
    for (size_t i = 0; i < texts.size(); ++i) {
        const auto& [name, text] = texts[i];
        std::string member = "\"deviceAlarm\":{\"name\":" + JsonQuoted(name);
        if (!text.empty()) member += ",\"text\":" + JsonQuoted(text);
        member += "}}";
        jsonAt = json.find(member, jsonAt);
        ASSERT_NE(jsonAt, std::string::npos) << i << ": " << JsonQuoted(name);
        const std::string row = "alarm," + std::to_string(i) + ",alarm,other," + CsvCell(name) +
                                ",," + CsvCell(text) + ",,,,,,,,\r\n";
        csvAt = events.find(row, csvAt);
        ASSERT_NE(csvAt, std::string::npos) << i << ": " << CsvCell(name);
    }
}

// Runs of records on the same day, jumps across days and years, odd clock fields and
// moments far outside any calendar: each text as the plain functions write it alone.
TEST(OpenDataWriterTexts, TimesFromARememberedDayAreTheSameAsWrittenAlone) {
    std::mt19937_64 random(11);
    Document document;
    int64_t ms = CivilSeconds({2024, 12, 31, 22, 0, 0}) * 1000;
    for (int i = 0; i < 5000; ++i) {
        Datum datum;
        datum.origin = {"history", i};
        datum.payload = Food{};
        switch (random() % 8) {
            case 0: ms += static_cast<int64_t>(random() % 400) * 86400000; break;
            case 1: ms = static_cast<int64_t>(random() >> 1) - (int64_t{1} << 62); break;
            case 2: ms = -static_cast<int64_t>(random() % (int64_t{1} << 50)); break;
            default: ms += static_cast<int64_t>(random() % 7200000);
        }
        datum.utcMilliseconds = ms;
        datum.deviceTime = FromCivilSeconds(ms / 1000 + 3600);
        if (random() % 10 == 0) datum.deviceTime.hour = static_cast<int>(random() % 200) - 50;
        if (random() % 10 == 0) datum.deviceTime.month = static_cast<int>(random() % 120);
        if (random() % 20 == 0) datum.deviceTime.year = static_cast<int>(random() % 20000) - 5;
        document.data.push_back(datum);
    }
    const std::string json = WriteJson(document);
    const std::string food = WriteCsvFiles(document)[4].second;
    size_t jsonAt = 0, csvAt = 0;
    for (const Datum& datum : document.data) {
        const std::string device = DeviceTimeText(datum.deviceTime);
        const std::string utc = UtcText(*datum.utcMilliseconds);
        const std::string member = "\"deviceTime\":\"" + device + "\",\"time\":\"" + utc + "\"";
        jsonAt = json.find(member, jsonAt);
        ASSERT_NE(jsonAt, std::string::npos) << member;
        const std::string row = "\n" + device + "," + utc + ",,history," +
                                std::to_string(datum.origin.record) + ",";
        csvAt = food.find(row, csvAt);
        ASSERT_NE(csvAt, std::string::npos) << row;
    }
}

TEST(OpenDataWriterTexts, NumbersOfEverySizeAsPrintfWritesThem) {
    std::mt19937_64 random(5);
    for (int i = 0; i < 20000; ++i) {
        // Magnitudes spread over every number of digits, both signs.
        const int64_t magnitude = static_cast<int64_t>(random() >> (random() % 64));
        const int64_t value = random() % 3 == 0 ? -magnitude : magnitude;
        std::string whole = "x";
        AppendWhole(whole, value);
        ASSERT_EQ(whole, "x" + std::to_string(value));

        const int scale = static_cast<int>(random() % 10);
        const std::string text = DecimalText({value, scale});
        // Reference: the digits with the point put in, trailing zeros and a bare point dropped.
        std::string digits = std::to_string(value < 0 ? 0 - static_cast<uint64_t>(value)
                                                      : static_cast<uint64_t>(value));
        if (static_cast<int>(digits.size()) <= scale) {
            digits.insert(0, static_cast<size_t>(scale + 1) - digits.size(), '0');
        }
        std::string expected = digits;
        if (scale > 0) {
            expected.insert(expected.size() - static_cast<size_t>(scale), ".");
            while (expected.back() == '0') expected.pop_back();
            if (expected.back() == '.') expected.pop_back();
        }
        if (value < 0 && expected != "0") expected.insert(0, "-");
        ASSERT_EQ(text, expected) << value << " scale " << scale;
    }
}

// Logs one after another, each mostly in order oldest or newest first, or all shuffled: the order is always the one
// a stable sort by time, log and record number gives.
// The sink writes in place at the end of its string, sized a step ahead and cut when it
// closes, or through an output a buffer at a time: whatever the expected size, the buffer
// and the pieces (some longer than the buffer), the text ends as its
// earlier text followed by exactly the pieces written, and an output is never given an
// empty piece.
TEST(OpenDataWriterTexts, SinkEndsWithExactlyWhatWasWritten) {
    struct Collected final : TextOutput {
        std::string text;
        void Write(const char* bytes, size_t size) override {
            ASSERT_GT(size, 0u);
            text.append(bytes, size);
        }
    };
    std::mt19937 random(77);
    for (int round = 0; round < 600; ++round) {
        const bool streamed = round % 2 == 1;
        std::string out(random() % 3 == 0 ? std::string(random() % 5000, 'x') : std::string());
        std::string expected = out;
        Collected output;
        output.text = out;
        {
            std::unique_ptr<TextSink> sink =
                streamed ? std::make_unique<TextSink>(output, random() % 3000)
                         : std::make_unique<TextSink>(out, random() % 2 == 0 ? 0 : random() % 300000);
            for (int piece = static_cast<int>(random() % 400); piece > 0; --piece) {
                switch (random() % 3) {
                    case 0: {
                        const std::string text(random() % (random() % 10 == 0 ? 100000 : 40),
                                               static_cast<char>('a' + random() % 26));
                        sink->Put(text);
                        expected += text;
                        break;
                    }
                    case 1: {
                        const int64_t value = static_cast<int64_t>(random() % 100000) - 5000;
                        sink->Whole(value);
                        expected += std::to_string(value);
                        break;
                    }
                    default:
                        sink->Put(',');
                        expected += ',';
                }
            }
        }
        ASSERT_EQ(streamed ? output.text : out, expected) << "round " << round;
    }
}

TEST(OpenDataOrder, RunsAndShuffledRecordsSortAsAStableSortWould) {
    std::mt19937 random(3);
    static const StaticText kLogs[] = {"history", "alarm", "summary", "settings", "meter", "x"};
    for (int round = 0; round < 200; ++round) {
        std::vector<Datum> data;
        const int runs = 1 + static_cast<int>(random() % (round % 2 == 0 ? 6 : 40));
        for (int r = 0; r < runs; ++r) {
            int64_t t = CivilSeconds({2025, 1, 1, 0, 0, 0}) + static_cast<int64_t>(random() % 50000);
            const StaticText log = kLogs[random() % 6];
            std::vector<Datum> run;
            for (int n = static_cast<int>(random() % 60); n > 0; --n) {
                Datum datum;
                t += static_cast<int64_t>(random() % 4000);  // equal times now and then
                if (random() % 30 == 0) t -= 20000;          // a step back within the run
                datum.deviceTime = FromCivilSeconds(t - t % 3600 * (random() % 2));
                datum.origin = {log, static_cast<int>(random() % 5)};
                run.push_back(datum);
            }
            if (random() % 2 == 0) std::reverse(run.begin(), run.end());  // newest first
            data.insert(data.end(), run.begin(), run.end());
        }
        if (round % 5 == 4) std::shuffle(data.begin(), data.end(), random);
        if (round % 7 == 6) std::reverse(data.begin(), data.end());
        std::vector<size_t> expected(data.size());
        std::iota(expected.begin(), expected.end(), 0);
        const auto rank = [](std::string_view log) {
            const std::string order[] = {"settings", "history", "alarm", "meter"};
            return static_cast<int>(std::find(order, order + 4, log) - order);
        };
        std::stable_sort(expected.begin(), expected.end(), [&](size_t a, size_t b) {
            return std::make_tuple(CivilSeconds(data[a].deviceTime), rank(data[a].origin.log),
                                   data[a].origin.record) <
                   std::make_tuple(CivilSeconds(data[b].deviceTime), rank(data[b].origin.log),
                                   data[b].origin.record);
        });
        ASSERT_EQ(SortOrder(data), expected) << "round " << round;
    }
}

}  // namespace
