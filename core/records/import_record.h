#pragma once
// The import record: sixteen "|"-separated fields whose meaning depends on the datatype
// code. Producers (the importers) start every record from the record template, fill its
// placeholders by replace-all and clear the rest; consumers find fields by name in the
// field-name line. No other record structure passes between them.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/format/date.h"

namespace vessilo {

inline constexpr std::string_view kImportFormatLine = "HELVOR IMPORT FORMAT";
inline constexpr std::string_view kTransferOk = "TRANSFER OK";
inline constexpr std::string_view kBeginData = "BEGIN DATA";
inline constexpr std::string_view kEndData = "END DATA";

inline constexpr std::string_view kRecordTemplate =
    "[NO]|[DATE]|[TIME]|[DATA1]|[DATA2]|[DATA3]|[DATATYPE]|[EVENT]|[EVENTS]|[DESC]|"
    "[COMMENT]|[FLAGS]|[USER]|[TEMP]|[UNIT]|[PARSEINFO]";
// The record template with every "[" and "]" removed.
inline constexpr std::string_view kFieldNameLine =
    "NO|DATE|TIME|DATA1|DATA2|DATA3|DATATYPE|EVENT|EVENTS|DESC|COMMENT|FLAGS|USER|TEMP|UNIT|"
    "PARSEINFO";

// Placeholders of the record template, in field order.
namespace placeholder {
inline constexpr std::string_view kNo = "[NO]";
inline constexpr std::string_view kDate = "[DATE]";
inline constexpr std::string_view kTime = "[TIME]";
inline constexpr std::string_view kData1 = "[DATA1]";
inline constexpr std::string_view kData2 = "[DATA2]";
inline constexpr std::string_view kData3 = "[DATA3]";
inline constexpr std::string_view kDatatype = "[DATATYPE]";
inline constexpr std::string_view kEvent = "[EVENT]";
inline constexpr std::string_view kEvents = "[EVENTS]";
inline constexpr std::string_view kDesc = "[DESC]";
inline constexpr std::string_view kComment = "[COMMENT]";
inline constexpr std::string_view kFlags = "[FLAGS]";
inline constexpr std::string_view kUser = "[USER]";
inline constexpr std::string_view kTemp = "[TEMP]";
inline constexpr std::string_view kUnit = "[UNIT]";
inline constexpr std::string_view kParseInfo = "[PARSEINFO]";
}  // namespace placeholder

// Record date and time templates (FormatDate) and the record number template (FormatText).
inline constexpr std::string_view kRecordDateTemplate = "%dd%mm%yyyy";
inline constexpr std::string_view kRecordTimeTemplate = "%hh%ii";
inline constexpr std::string_view kRecordTimeSecondsTemplate = "%hh%ii%ss";
inline constexpr std::string_view kRecordNumberTemplate = "%3i";

// Datatype codes (DATATYPE field).
namespace datatype {
inline constexpr int kGlucose = 1;
inline constexpr int kInsulin = 2;
inline constexpr int kIntake = 3;
inline constexpr int kExercise = 4;
inline constexpr int kBloodPressure = 5;
inline constexpr int kKetones = 10;
inline constexpr int kPumpBolus = 14;
inline constexpr int kBasalRate = 15;
inline constexpr int kSensorGlucose = 16;
inline constexpr int kBodyWeight = 17;
inline constexpr int kTempBasalEnd = 139;
inline constexpr int kPumpEvent = 999;
inline constexpr int kPumpSetting = 2000;
inline constexpr int kBasalProfile = 2500;
inline constexpr int kProfile = 3000;
}  // namespace datatype

// FormatText(kRecordNumberTemplate, counter) without a template pass: "007", "1234".
std::string RecordNumberText(int64_t counter);

// True for the codes whose TIME carries seconds (14, 15, 999).
bool TimeHasSeconds(int datatypeCode);

// Event codes (EVENT field) written by the importers; "" or "0" means no event.
namespace event {
inline constexpr int kFasting = 1;
inline constexpr int kBedtime = 12;
inline constexpr int kIllness = 13;
inline constexpr int kBeforeMeal = 18;
inline constexpr int kAfterMeal = 19;
inline constexpr int kActivation = 132;
inline constexpr int kDeactivation = 133;
inline constexpr int kAlarmCompanion = 138;
inline constexpr int kSuspension = 139;
inline constexpr int kTimeDateChange = 148;
}  // namespace event

// Flag words (FLAGS field), a "^" list built with AddToList.
namespace flag {
inline constexpr std::string_view kPlasma = "PLASMA";
inline constexpr std::string_view kCapillar = "CAPILLAR";
inline constexpr std::string_view kWholeBlood = "WHOLEBLOOD";
inline constexpr std::string_view kCgm = "CGM";
inline constexpr std::string_view kCtrl = "CTRL";
inline constexpr std::string_view kDel = "DEL";
inline constexpr std::string_view kSkip = "SKIP";
inline constexpr std::string_view kNoCalc = "NOCALC";
inline constexpr std::string_view kTemperature = "TEMPERATURE";
inline constexpr std::string_view kLo = "LO";
inline constexpr std::string_view kHi = "HI";
inline constexpr std::string_view kStandardBolus = "STANDARD_BOLUS";
inline constexpr std::string_view kScrollBolus = "SCROLL_BOLUS";
inline constexpr std::string_view kExtendedBolus = "EXTENDED_BOLUS";
inline constexpr std::string_view kMultiwaveBolus = "MULTIWAVE_BOLUS";
inline constexpr std::string_view kFixedTemp = "FIXEDTEMP";
inline constexpr std::string_view kPercentTemp = "PERCENTTEMP";
inline constexpr std::string_view kSuspend = "SUSPEND";
inline constexpr std::string_view kResume = "RESUME";
inline constexpr std::string_view kActivate = "ACTIVATE";
inline constexpr std::string_view kDeactivate = "DEACTIVATE";
inline constexpr std::string_view kOcclusion = "OCCLUSION";
inline constexpr std::string_view kTimeAdj = "TIME ADJ";
inline constexpr std::string_view kDateChng = "DATE CHNG";
inline constexpr std::string_view kCorrection = "CORRECTION";
}  // namespace flag

// Units (UNIT field).
namespace unit {
inline constexpr std::string_view kMeterGlucose = "mg/dl";
inline constexpr std::string_view kHistoryGlucose = "MG/DL";
inline constexpr std::string_view kInsulinUnits = "IU";
inline constexpr std::string_view kCarbs = "CARBS";
}  // namespace unit

// Consumers test for a flag word with a plain substring search of the FLAGS text
// ("SKIP" is also found inside a longer word that contains it).
inline bool HasFlag(std::string_view flags, std::string_view word) {
    return !word.empty() && flags.find(word) != std::string_view::npos;
}

// Adds a word to a "^" list with AddToList (used for FLAGS and COMMENT).
void AddFlag(std::string& flags, std::string_view word);

// Nutrient slots of an intake record (PARSEINFO mapping).
struct Nutrients {
    std::string carbs, bu, fat, protein, water, chol, fibres, kcal;
};

// Maps DATA1..DATA3 of an intake record to nutrients. Empty PARSEINFO: BU = DATA1 and
// CARBS = DATA2. Otherwise for n = 1..3 the names of key "DATA"n (GetKeyValue with "#",
// names "^"-separated, upper-cased) select slots that receive the matching "^"-separated
// parts of DATA n; unknown names are ignored, a later name overwrites an earlier one.
Nutrients MapNutrients(std::string_view parseInfo, std::string_view data1, std::string_view data2,
                       std::string_view data3);

// The same mapping as views into data1 .. data3, for writers that copy each value once.
struct NutrientViews {
    std::string_view carbs, bu, fat, protein, water, chol, fibres, kcal;
};
NutrientViews MapNutrientViews(std::string_view parseInfo, std::string_view data1,
                               std::string_view data2, std::string_view data3);

// A record passes when the filter is empty or contains "[" + USER trimmed of blanks + "]".
bool PassesUserFilter(std::string_view usersFilter, std::string_view user);

// Record date DDMMYYYY and time hhmm / hhmmss to a date value (MakeDate; kInvalidDate for
// an impossible date). Day is the first two characters of DATE, month the 3rd and 4th,
// year the last four; hour and minute the first four characters of TIME, seconds the 5th
// and 6th when TIME has six characters.
DateValue RecordDateValue(std::string_view date, std::string_view time);

}  // namespace vessilo
