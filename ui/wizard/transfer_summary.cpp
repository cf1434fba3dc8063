// The completion page's summary of a transfer, read from the result header.

#include "core/catalogue/text_catalogue.h"
#include "core/format/date.h"
#include "core/text/list_ops.h"
#include "core/text/text_ops.h"
#include "ui/wizard/wizard.h"

namespace vessilo {

void FillSummaryList(int list, const TransferResult& transfer) {
    if (!transfer.Read()) return;
    // The header is the second CR-separated field of the transfer's block, and its keys are read
    // from it with "^" as the separator.
    const std::string header = Field(transfer.block, 2, "\r");
    Toolkit& tk = Tk();
    if (!tk.Exists(list)) return;
    // Column 1 (width 160) sits next to the column 0 (width 190) that FillCompletePage created, so
    // together they fill most of the list's 355-pixel width.
    tk.InsertColumn(list, 1, "", 160);

    auto value = [&](const char* key) { return GetKeyValue(key, header, "^"); };
    auto row = [&](const std::string& label, const std::string& text) {
        // Each row is "label:\ntext" with item data 0, so every summary line shows as a label
        // above its value.
        tk.AddRow(list, label + ":\n" + text, 0);
    };
    auto plain = [&](const char* key, const std::string& label) {
        const std::string v = value(key);
        if (!v.empty()) row(label, v);
    };

    const std::string imported = value("TIMEOFIMPORT");
    if (!imported.empty()) row(GetText(3005), ShowCompactTimestamp(imported));
    plain("METERNAME", GetText(3001));
    plain("METERID", GetText(3000));
    plain("SWVERSION", GetText(3010));
    plain("EEVERSION", GetText(3011));
    plain("RECORDS", GetText(3002));
    const std::string users = value("USERS");
    // The users row does not show the USERS value itself; it shows the number that Count returns
    // for it with "~".
    if (!users.empty()) row(GetText(1058), IntegerText(Count(users, "~")));
    plain("NBG", GetText(1518, GetText(1500)));
    plain("NBP", GetText(1518, GetText(1505)));
    plain("NIG", GetText(1518, GetText(1502)));
    plain("NBU", GetText(1518, GetText(1503)));
    plain("NSP", GetText(1518, GetText(1504)));
    plain("NWEIGHT", GetText(1518, GetText(1517)));
    plain("CORRUPTED", GetText(3008));
    plain("COM", GetText(3007));
    // Here the emptiness test comes after ShowCompactTimestamp, so the row is skipped when the
    // formatted result is empty; the import time is tested before it is formatted.
    const std::string meterTime = ShowCompactTimestamp(value("METER_DATETIME"));
    if (!meterTime.empty()) row(GetText(3003), meterTime);
    const std::string difference = value("METER_TIMEDIFFTOPC");
    // A value of "n/a" gives no row, and any other value gets "min" added, so "3" shows as "3min".
    if (!difference.empty() && difference != "n/a") row(GetText(3004), difference + "min");
    const std::string unit = value("METERBGUNIT");
    // This label is the literal "Unit:", not a catalogue text, so it is not translated.
    if (!unit.empty()) tk.AddRow(list, "Unit:\n" + unit, 0);
}

}  // namespace vessilo
