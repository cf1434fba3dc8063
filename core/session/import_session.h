#pragma once
// One transfer as the program (the wizard or the batch importer) asks for it: which device,
// which file or port, where the run reports and waits, and who receives the records as they
// are read. Made by the program and passed down to the transfer run and the importers, so
// nothing of a transfer lives in program-wide state.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/records/import_records.h"
#include "core/session/run_frame.h"

namespace vessilo {

struct LibraryLine;
class LibraryLines;
namespace gm550 {
struct Reading;
}

// Receives what the importers read, typed, while they read it. Every argument lasts for the
// call only.
class RecordSink {
  public:
    virtual ~RecordSink() = default;
    // The controller's history file was read: its path and the library's lines (the last one
    // empty at a normal end).
    virtual void HistoryRead(const std::string& path, const LibraryLines& lines) {
        (void)path, (void)lines;
    }
    // Every library line the history mapping reads, parsed, in order.
    virtual void HistoryLine(const LibraryLine& line, std::string_view text) {
        (void)line, (void)text;
    }
    // A meter answered and holds `stored` readings; the slots follow.
    virtual void MeterFound(int stored) { (void)stored; }
    // One memory slot (1 .. stored): the decoded reading, or nullptr when it was not read.
    virtual void MeterReading(int slot, const gm550::Reading* reading) {
        (void)slot, (void)reading;
    }
    // Whether HistoryLine is wanted; without it the mapping skips the calls.
    virtual bool WantsHistoryLines() const { return false; }
};

struct ImportSession;

// One port attempt of a device's importer: its answer text, as the importers give it.
using Importer = std::function<std::string(ImportSession& session, int port)>;

struct ImportSession {
    explicit ImportSession(RunFrame& frame) : frame(frame) {}

    int device = 0;
    std::string historyPath;        // the named history file (device 1000), program encoding
    std::optional<int> onlyPort;    // a meter is looked for on this COM port only
    std::string settingsPath;       // where the port that answered is kept; "" keeps none
    RunFrame& frame;                // progress, status, waiting and the cancel flag
    RecordSink* records = nullptr;  // told of every record read; nullptr: nobody
    Importer importer;              // replaces the device's own importer (simulators, tests)

    // Filled during the run.
    std::string headerTemplate;
    // The records of the importer's answer, typed; its text ends with the field-name line.
    ImportRecords importRecords;
    std::string serialNumber;  // the device's serial number text (METERID, factory data)
    std::string historyRead;   // the history file the controller import read
    // Records the importer knows of but could not read (a reading the meter did not give, a
    // history the library stopped reading part-way), of how many; 0 of 0 when all were read.
    int unreadRecords = 0;
    int expectedRecords = 0;
    std::vector<uint8_t> serialReply;  // the last serial reply accepted

    bool Cancelled() const { return frame.Cancelled(); }
};

}  // namespace vessilo
