#include "core/importers/history/history_answer.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "core/catalogue/device_catalogue.h"
#include "core/catalogue/device_table.h"
#include "core/catalogue/text_catalogue.h"
#include "core/importers/history/history_mapping.h"
#include "core/records/import_record.h"
#include "core/text/list_ops.h"
#include "core/text/outside_text.h"
#include "core/text/text_ops.h"
#include "core/text/text_walker.h"

namespace vessilo {

namespace {
constexpr int kProgressEvery = 20;
constexpr int kProgressText = 1020;
// Records the library named as damaged, and the one it stopped at when it ended the lines
// with a failure (a normal end leaves an empty last line), were not read: the transfer keeps
// the rest but must not pass for complete. What lies beyond a stop cannot be seen through
// the library's lines, so a stop counts as one.
void CountUnreadRecords(const std::vector<std::string_view>& lines, const HistoryMapping& mapping,
                        ImportSession& session) {
    int unread = mapping.DamagedRecords();
    const bool stopped = !lines.empty() && !lines.back().empty();
    if (stopped && !mapping.LastLineDamaged()) ++unread;
    session.unreadRecords = unread;
    session.expectedRecords = unread > 0 ? mapping.DeliveredRecords() + unread : 0;
}

}  // namespace

std::string HistoryDeviceName(int device) {
    const int named = device == device::kControllerFile ? device : device::kControllerCable;
    return std::string(FindDevice(named)->name);
}

std::string HistoryAnswer(ImportSession& session, const LibraryLines& libraryLines,
                          const std::string& historyPath, int device) {
    RunFrame& frame = session.frame;
    const std::vector<std::string_view> lines = libraryLines.Views();
    const int n = static_cast<int>(lines.size());
    frame.Progress(0, n, 0);

    HistoryMapping mapping(lines);
    RecordSink* const sink =
        session.records && session.records->WantsHistoryLines() ? session.records : nullptr;
    LibraryLine line;
    for (int i = 1; i <= n; ++i) {
        ParseLibraryLine(lines[static_cast<size_t>(i - 1)], line);
        const HistoryMapping::Step step = mapping.MapLine(i, line);
        if (sink) {
            // The sink reads every line, those a step used up included.
            sink->HistoryLine(line, lines[static_cast<size_t>(i - 1)]);
            for (int k = i + 1; k <= std::min(i + step.consumed, n); ++k) {
                ParseLibraryLine(lines[static_cast<size_t>(k - 1)], line);
                sink->HistoryLine(line, lines[static_cast<size_t>(k - 1)]);
            }
        }
        i += step.consumed;
        if (step.produced && i % kProgressEvery == 0) {
            frame.Progress(i, 0, 0);
            frame.Status(GetText(kProgressText, IntegerText(i) + "/" + IntegerText(n)));
            frame.DispatchOnce();
            if (frame.Cancelled()) break;
        }
    }
    if (mapping.HasFactoryData()) session.serialNumber = mapping.FactoryData();
    mapping.FinishDownloadRecord();
    CountUnreadRecords(lines, mapping, session);
    if (frame.Cancelled()) return "CANCELLED";

    const int records = mapping.Counter() + 1;
    std::string answer = session.headerTemplate;
    FillPlaceholder(answer, "[METERNAME]", HistoryDeviceName(device));
    FillPlaceholder(answer, "[METERTYPE]", IntegerText(device));
    FillPlaceholder(answer, "[METERID]", mapping.FactoryData());
    FillPlaceholder(answer, "[RECORDS]", IntegerText(records));
    FillPlaceholder(answer, "[COM]", "SOURCE=" + OutsideText(historyPath));
    FillPlaceholder(answer, "[METER_DATETIME]", "n/a");
    FillPlaceholder(answer, "[METER_TIMEDIFFTOPC]", "n/a");
    FillPlaceholder(answer, "[CONTAINEDDATA]", ReplaceAll(mapping.Categories(), "^", "~"));
    if (records <= 0) return answer;
    answer += '\r';
    answer += kFieldNameLine;
    answer += '\r';
    session.importRecords = mapping.TakeRecords();
    return answer;
}

}  // namespace vessilo
