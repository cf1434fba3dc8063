/*
 * Decodes the settings image message by walking a fixed table of variables, each read
 * little-endian at its offset with its size. Every required variable is checked against the image
 * length before any is read, so a short image fails without adding settings. Three variables only
 * fill context fields. The rest become UserSetting lines in table order, some of them under
 * changed names.
 */
#include "history_parser/src/settings_image.h"

#include "history_parser/src/text_format.h"

namespace vessilo::history {
namespace {

// number identifies the variable for kFirstOptional and for the special cases below. offset and
// size locate it in the image, and size is 1, 2 or 4 bytes.
struct Variable {
    int number;
    const char* name;
    int offset;
    int size;
};

// These are variable numbers, matched against Variable::number, not image offsets.
constexpr int kRemoteId = 29;
constexpr int kLanguage = 12;
constexpr int kTargetLow = 52;
constexpr int kTargetUp = 53;
constexpr int kRepairCount = 68;
constexpr int kZevConfig = 69;
// Variables from this number on were added later; an image too short for them is fine.
constexpr int kFirstOptional = 67;

// The variables read, in output order.
const Variable kVariables[] = {
    {51, "EprBG_MIN", 83, 2},
    {52, "EprBG_TARGET_LOW", 85, 2},
    {53, "EprBG_TARGET_UP", 87, 2},
    {54, "EprINSULIN_DURATION", 89, 1},
    {48, "EprBOL_CALCS_REVERSE", 80, 1},
    {47, "EprBOL_CALCS", 79, 1},
    {10, "EprLOW_VOL", 25, 4},
    {17, "EprBG_REMINDER", 41, 1},
    {14, "EprEXPIRE_ALERT", 35, 1},
    {11, "EprAUTO_OFF", 29, 1},
    {46, "EprBOL_REMINDER", 78, 1},
    {20, "EprREMDR_ALERT", 44, 1},
    {19, "EprCONF_ALERT", 43, 1},
    {49, "EprBG_DISPLAY", 81, 1},
    {29, "EprREMOTE_ID", 53, 4},
    {9, "EprBASAL_MAX", 21, 4},
    {8, "EprBOLUS_MAX", 17, 4},
    {45, "EprEXT_BOL_TYPE", 77, 1},
    {50, "EprBG_SOUND", 82, 1},
    {7, "EprBOLUS_INCR", 13, 4},
    {44, "EprTEMP_BAS_TYPE", 76, 1},
    {68, "EprALARM_REPAIR_COUNT", 109, 1},
    {69, "EprZEV_CONFIG", 110, 4},
    {12, "EprLANGUAGE", 30, 1},
};

std::string LanguageText(uint32_t value) {
    switch (value) {
        case 0:
            return "English";
        case 1:
            return "French";
        case 2:
            return "German";
        case 3:
            return "Spanish";
        case 4:
            return "Italian";
        default:
            // Any other code keeps its number, so 7 gives "Unknown (7)".
            return Format("Unknown (%d)", static_cast<int32_t>(value));
    }
}

}  // namespace

bool ReadSettingsImage(ParseContext& context, MessageBuffer& buffer,
                       std::vector<UserSetting>& settings) {
    if (!ReadMessage(context, buffer)) return false;
    const ByteView image = buffer.View();
    const int n = image.Length();
    for (const Variable& v : kVariables) {
        // A required variable fails when its last byte is at or past the end. EprBG_MIN, at offset
        // 83 with size 2, needs a length of at least 85.
        if (v.offset + v.size - 1 >= n && v.number < kFirstOptional) {
            context.lastError = "Stop\tUser settings referenced outside of input\n";
            return false;
        }
    }
    for (const Variable& v : kVariables) {
        // An optional variable that starts past the end is skipped and gives no line.
        if (v.offset >= n) {
            if (v.number >= kFirstOptional) continue;
            context.lastError = "Stop\tUser settings referenced outside of input\n";
            return false;
        }
        // An optional variable cut by the end of the image reads its missing bytes as zero.
        uint32_t value = 0;
        switch (v.size) {
            case 1:
                value = image.U8(v.offset);
                break;
            case 2:
                value = image.U16LE(v.offset);
                break;
            case 4:
                value = image.U32LE(v.offset);
                break;
            default:
                return false;
        }
        switch (v.number) {
            case kRemoteId:
                // Shown signed, so a stored 0xFFFFFFFF becomes "-1". The identifier goes to the
                // context, not to the settings.
                context.uid = Format("%d", static_cast<int32_t>(value));
                break;
            case kRepairCount:
                context.logsReset = static_cast<uint8_t>(value);
                break;
            case kZevConfig:
                context.zevConfig = value;
                break;
            case kLanguage:
                settings.push_back({"LANGUAGE", LanguageText(value)});
                break;
            case kTargetLow:
                settings.push_back({"BG_GOAL_LOW", Format("%d", static_cast<int32_t>(value))});
                break;
            case kTargetUp:
                settings.push_back({"BG_GOAL_UP", Format("%d", static_cast<int32_t>(value))});
                break;
            default:
                // Dropping the first three characters turns "EprBG_MIN" into "BG_MIN".
                settings.push_back({v.name + 3, Format("%d", static_cast<int32_t>(value))});
                break;
        }
    }
    return true;
}

}  // namespace vessilo::history
