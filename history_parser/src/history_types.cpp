/*
 * Maps a history record's type word to its display name and to the layout that decoding uses.
 * Every type is zero or a single bit, and the table is ordered so that a bit's position plus one
 * is its row; a compile-time check holds that order, and FindType turns a type into a row pointer
 * after clearing the hidden bit. The padded names are trimmed at compile time into a parallel
 * table, and HistoryTypeName and HistoryTypeText both read it by the row's index. Types that match
 * no row get a fixed invalid text and a 20-byte undecoded layout.
 */
#include <string_view>

#include "history_parser/src/history_record.h"

namespace vessilo::history {
namespace {

// layoutSize is how many payload bytes Decode keeps in a slot, and decoded false makes Decode
// report the record as an unknown type.
struct TypeRow {
    uint32_t type;
    const char* name;  // as stored: padded with blanks and tabs to ten characters
    int layoutSize;
    bool decoded;
};

// Row order is load-bearing: row 0 holds type 0 and row k+1 holds type 1 << k, so moving or
// inserting a row breaks the static_assert below.
constexpr TypeRow kTypes[] = {
    {kTypeInvalid, "INVALID   ", 20, true},    {kTypeDeactivate, "DEACTIVATE", 20, true},
    {kTypeTimeAdj, "TIME ADJ  ", 24, true},    {kTypeBolus, "BOLUS     ", 30, true},
    {kTypeBasal, "BASAL     ", 28, true},      {kTypeSuspend, "SUSPEND   ", 20, true},
    {kTypeDateChange, "DATE CHNG ", 24, true}, {kTypeSuggCalc, "SUGG CALC ", 64, true},
    {kTypeRemoteHaz, "REMOTE HAZ", 36, true},  {kTypePumpHaz, "PUMP HAZ  ", 20, false},
    {kTypePumpAdvs, "PUMP ADVS ", 20, false},  {kTypeAlarm, "ALARM     ", 36, true},
    {kTypeBg, "BG\t       ", 76, true},        {kTypeCarb, "CARB      ", 24, true},
    {kTypeTermBolus, "TERM BOLUS", 26, true},  {kTypeTermBasal, "TERM BASAL", 22, true},
    {kTypeActivate, "ACTIVATE  ", 20, true},   {kTypeResume, "RESUME\t   ", 20, true},
    {kTypeDownload, "DOWNLOAD  ", 20, true},   {kTypeCgm, "CGM       ", 20, false},
    {kTypeOcclusion, "OCCLUSION ", 20, true},
};

constexpr bool RowsInBitOrder() {
    if (kTypes[0].type != 0) return false;
    for (size_t k = 1; k < sizeof kTypes / sizeof kTypes[0]; ++k) {
        if (kTypes[k].type != (1u << (k - 1))) return false;
    }
    return true;
}
static_assert(RowsInBitOrder(), "FindType indexes the rows by bit");

// Row 0 holds type 0; row k+1 the type of bit k: a type of one bit indexes its row.
const TypeRow* FindType(uint32_t type) {
    // Clearing the hidden bit gives a hidden record the same row, name and layout as its visible
    // type.
    type &= ~kHiddenBit;
    if (type == 0) return &kTypes[0];
    // type & (type - 1) clears the lowest set bit, so any remainder means two or more bits are
    // set; for example 0x6 & 0x5 is 0x4, which gives nullptr.
    if ((type & (type - 1)) != 0) return nullptr;
    // The count of trailing zeros is the bit's position: 0x8 gives 3, which is row 4.
    const size_t row = static_cast<size_t>(__builtin_ctz(type)) + 1;
    // A single bit past the table's last row matches no type.
    return row < sizeof kTypes / sizeof kTypes[0] ? &kTypes[row] : nullptr;
}

// A name's length without its padding.
constexpr size_t TrimmedLength(const char* name) {
    size_t length = 0;
    while (name[length] != '\0') ++length;
    while (length > 0 && (name[length - 1] == ' ' || name[length - 1] == '\t')) --length;
    return length;
}

constexpr size_t kTypeCount = sizeof kTypes / sizeof kTypes[0];

struct TrimmedNames {
    // Eleven is ten characters plus the NUL, and zero-initialisation leaves every byte after the
    // copied characters as a terminator.
    char names[kTypeCount][11] = {};
    size_t lengths[kTypeCount] = {};
    constexpr TrimmedNames() {
        for (size_t i = 0; i < kTypeCount; ++i) {
            lengths[i] = TrimmedLength(kTypes[i].name);
            for (size_t k = 0; k < lengths[i]; ++k) names[i][k] = kTypes[i].name[k];
        }
    }
};
// The table's names without their padding (NUL-terminated), made at compile time.
constexpr TrimmedNames kTrimmed;

}  // namespace

const char* HistoryTypeName(uint32_t type) {
    const TypeRow* row = FindType(type);
    if (!row) return "Invalid History Type";
    // The pointer difference is the row's index, which is the same in both tables.
    return kTrimmed.names[row - kTypes];
}

std::string_view HistoryTypeText(uint32_t type) {
    const TypeRow* row = FindType(type);
    if (!row) return "Invalid History Type";
    const size_t i = static_cast<size_t>(row - kTypes);
    return std::string_view(kTrimmed.names[i], kTrimmed.lengths[i]);
}

HistoryLayout HistoryLayoutOf(uint32_t type) {
    const TypeRow* row = FindType(type);
    // An unmatched type keeps 20 bytes and counts as not decoded.
    return row ? HistoryLayout{row->layoutSize, row->decoded} : HistoryLayout{20, false};
}

}  // namespace vessilo::history
