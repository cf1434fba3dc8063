/*
 * Builds two history files with the controller file builder: DemoWeek, a hand-written week of
 * boluses, basal changes, readings, alarms and clock corrections, and FullCapacity, a generated
 * file of a requested size. Both call Day before adding that day's records, so each record takes
 * its date from the latest Day call. Records are added in time order, because the builder numbers
 * them by insertion index. Meal fills the calculation details with the same ratio, factor, target
 * and correct-above figures that the HxfFile constructor writes into its profiles.
 */
#include "tests/equipment/hxf_builder/demo_file.h"

#include <cstdio>

namespace hxf {
namespace {

// The callers' figures follow these constants: at ratio 10, 45 g gives a meal bolus of 450, and a
// reading of 142 gives (142 - 100) / 50 = 0.84, passed as 84.
Calculation Meal(int16_t glucose, int16_t carbs, int32_t mealBolus, int32_t correction,
                 int32_t correctionIob = 0, int32_t mealIob = 0) {
    Calculation c;
    c.glucose = glucose;
    c.carbs = carbs;
    c.ratio = 10;
    c.factor = 50;
    c.target = 100;
    c.correctAbove = 150;
    c.mealBolus = mealBolus;
    c.correctionBolus = correction;
    c.correctionIob = correctionIob;
    c.mealIob = mealIob;
    return c;
}

}  // namespace

HxfFile DemoWeek() {
    HxfFile f;
    // The first record of each log gets these numbers and each later record the next one, so the
    // week's history is numbered from 1200 up.
    f.firstHistoryNumber = 1200;
    f.firstAlarmNumber = 40;

    // Monday: an ordinary day with calculated boluses and a glucose reading tagged.
    f.Day(2026, 3, 2);
    f.Basal("00:00:00", 70);
    f.Glucose("07:05:12", 142, "Before Meal");
    f.Carbs("07:06:00", 45);
    // The delivered volume is passed separately from the calculation; here 450 is the meal bolus
    // alone, and the 84 correction is left out because the reading is below the correct-above
    // figure of 150.
    f.CalculatedBolus("07:06:30", Meal(142, 45, 450, 84), 450);
    f.Basal("07:10:00", 85);
    f.Glucose("12:31:40", 188, "Before Meal", "Exercise");
    // 626 is the meal bolus 600 plus the correction 76, less the correction on board of 50.
    f.CalculatedBolus("12:32:10", Meal(188, 60, 600, 76, 50, 120), 626);
    f.Glucose("21:55:00", 112, "Bedtime");
    f.Basal("22:00:00", 70);

    // Tuesday: a temporary basal rate in percent, an extended bolus, an occlusion alarm.
    f.Day(2026, 3, 3);
    f.Glucose("06:58:03", 96, "Before Meal");
    // A reading below target gives a negative correction, (96 - 100) / 50 = -0.08, and 292 is 300
    // less 8.
    f.CalculatedBolus("07:00:20", Meal(96, 30, 300, -8), 292);
    // A 120-minute temporary rate given as 75 percent.
    f.Basal("10:15:00", 64, 120, 75);
    f.Bolus("13:10:00", 400, 90);
    // The occlusion appears twice: as a history record carrying AlarmDetails and as an entry in
    // the alarm log.
    f.Record("16:42:00", kAlarm, AlarmDetails(DateTime{2026, 3, 3, 16, 42, 0}, 22, 14, 230));
    f.Alarm("16:42:00", 22);
    f.Record("16:45:00", kSuspend);
    f.Record("16:55:00", kDeactivate);
    f.Record("17:05:00", kActivate);
    f.Basal("17:06:00", 85);
    f.Glucose("22:10:00", -2, "", "Control");

    // Wednesday: suspended over lunch, a fixed temporary basal, a low reading.
    f.Day(2026, 3, 4);
    f.Glucose("07:20:00", 74, "Before Meal");
    f.Carbs("07:21:00", 20, true);
    f.CalculatedBolus("07:21:30", Meal(74, 20, 200, -52), 148);
    f.Record("11:30:00", kSuspend);
    f.Record("12:45:00", kResume);
    f.Basal("15:00:00", 0, 30);
    f.Basal("18:00:00", 120, 60);
    f.Glucose("19:02:00", -3, "", "", 0x04);
    f.Alarm("19:02:30", 31);  // BG reminder
    f.Bolus("19:30:00", 250);

    // Thursday: the clock's date is corrected, a bolus is cut short.
    f.Day(2026, 3, 5);
    f.Glucose("07:10:00", 131);
    f.Bolus("07:12:00", 500, 0, 0, kFlagP);
    f.Record("07:14:00", kTermBolus, TermBolusDetails(180, 0));
    f.Record("08:00:00", kTimeAdj, TimeAdjustDetails(8, 15));
    f.Glucose("12:00:00", 155, "After Meal", "", 0x08);
    f.Bolus("12:05:00", 350, 0, 0, kFlagU);
    f.Record("20:30:00", kTermBasal, TermBasalDetails(25));
    // The date-change record names the next day, which the following Day call then opens.
    f.Record("23:10:00", kDateChange, DateChangeDetails(2026, 3, 6));

    // Friday: a remote hazard alarm, which voids the day's totals.
    f.Day(2026, 3, 6);
    f.Basal("00:30:00", 85);
    f.Glucose("07:40:00", 101, "Before Meal");
    f.CalculatedBolus("07:41:00", Meal(101, 50, 500, 0), 500);
    // The error code 3 is given both in the history record and in the matching alarm entry.
    f.Record("14:20:00", kRemoteHaz, AlarmDetails(DateTime{2026, 3, 6, 14, 20, 0}, 13, 7, 88, 3));
    f.Alarm("14:20:00", 13, 3);
    f.Bolus("18:40:00", 300);

    // Saturday: sport program, a pump advisory.
    f.Day(2026, 3, 7);
    f.Basal("08:00:00", 60);
    f.Glucose("09:30:00", 165, "Exercise");
    f.Alarm("11:00:00", 25);
    f.Carbs("11:15:00", 25);
    f.Bolus("11:16:00", 150);
    f.Basal("20:00:00", 85);

    // Sunday: the newest day, data downloaded in the evening.
    f.Day(2026, 3, 8);
    f.Glucose("08:10:00", 118, "Before Meal");
    f.CalculatedBolus("08:11:00", Meal(118, 40, 400, 36), 400);
    f.Alarm("15:00:00", 29);  // battery low
    f.Record("19:00:00", kDownload);
    return f;
}

HxfFile FullCapacity(int historyRecords, int alarmRecords) {
    HxfFile f;
    f.firstHistoryNumber = 50000;
    f.firstAlarmNumber = 9000;
    // Twenty history records a day; the alarms spread evenly between them.
    const int perDay = 20;
    int year = 2025, month = 1, day = 1;
    // February always has 28 days here; leap years are not counted.
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int written = 0;
    // At twenty a day, the default 7181 records fill 359 whole days plus one record on a final
    // day.
    while (written < historyRecords) {
        f.Day(year, month, day);
        for (int i = 0; i < perDay && written < historyRecords; ++i, ++written) {
            char time[16];
            // Record i of a day falls at hour i, minute (i * 7) % 60, so times rise through the
            // day; record 19 falls at 19:13.
            std::snprintf(time, sizeof time, "%02d:%02d:00", i, (i * 7) % 60);
            switch (i % 5) {
                case 0:
                    f.Basal(time, 80 + i);
                    break;
                case 1:
                    f.Glucose(time, static_cast<int16_t>(90 + i * 3), "Before Meal");
                    break;
                case 2:
                    f.Bolus(time, 250 + i * 10);
                    break;
                case 3:
                    f.Carbs(time, static_cast<int16_t>(20 + i));
                    break;
                default:
                    f.Basal(time, 60, 60, 50);
                    break;
            }
            // Alarms are spread in proportion: record w is followed by the alarms numbered from
            // w*A/H up to (w+1)*A/H, so the total comes to exactly A. With the defaults, record 0
            // gets none and record 1 gets alarm 0, because 2 * 3620 / 7181 = 1.
            const long before = static_cast<long>(written) * alarmRecords / historyRecords;
            const long after = static_cast<long>(written + 1) * alarmRecords / historyRecords;
            for (long k = before; k < after; ++k) {
                // A second of 20 + k % 30 places each alarm after its record's :00 second, and the
                // alarm type cycles from 21 to 28.
                std::snprintf(time, sizeof time, "%02d:%02d:%02ld", i, (i * 7) % 60, 20 + k % 30);
                f.Alarm(time, static_cast<int16_t>(21 + (k % 8)));
            }
        }
        // The date advances after each day's records, rolling over the month and the year.
        if (++day > kDays[month - 1]) {
            day = 1;
            if (++month > 12) {
                month = 1;
                ++year;
            }
        }
    }
    return f;
}

}  // namespace hxf
