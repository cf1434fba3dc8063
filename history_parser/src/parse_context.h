#pragma once
// The parse context: everything known about the one file being served.

#include <array>
#include <cstdint>
#include <string>

#include "history_parser/src/log_ids.h"

namespace vessilo::history {

class BaseLog;

struct Revision {
    int16_t major = 0;
    int16_t minor = 0;
    int16_t patch = 0;
};

// ((major << 8) | minor) << 8 | patch, each part widened with its sign first.
int32_t RevisionLong(const Revision& revision);
// -1 no revision, 0 older than supported, 1 supported, 2 newer than supported.
int RevisionSupport(const Revision& revision);

constexpr int32_t kRevision013 = 0x103;  // factory data message present from here on
constexpr int32_t kRevision014 = 0x104;  // names in the format header from here on

struct ParseContext {
    Revision zevRevision;
    Revision hxfRevision;
    int parseFormat = -1;
    bool logsParsed = false;
    bool logsResult = false;
    uint8_t logsReset = 0;
    uint32_t zevConfig = 0;
    std::string factoryData;
    bool factoryDataEmitted = false;
    std::string product;
    std::string manufacturer;
    std::string lastError;
    std::string headerText;
    bool moreDays = false;
    bool summaryPending = false;
    bool sequenceEnded = false;  // a line request answered "no line"; later ones do too
    std::string uid;
    const uint8_t* data = nullptr;
    int size = 0;
    int readPosition = 0;
    uint8_t settingIndex = 0;
    uint8_t profileIndex = 0;
    std::array<int32_t, kLogCount> expectedCounts{};
    std::array<int32_t, kLogCount> firstRecords{};
    std::array<BaseLog*, kLogCount> logHandlers{};
};

}  // namespace vessilo::history
