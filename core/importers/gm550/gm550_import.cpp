#include "core/importers/gm550/gm550_import.h"

#include <memory>
#include <utility>

#include "core/catalogue/text_catalogue.h"
#include "core/importers/gm550/gm550_protocol.h"
#include "core/importers/gm550/gm550_records.h"
#include "core/records/import_record.h"
#include "core/serial/read_counted.h"
#include "core/text/text_ops.h"

namespace vessilo {

namespace {
constexpr int kFirstPort = 1;
constexpr int kLastPort = 256;
constexpr int kSearchingText = 1029;  // "Searching meter on %s1"
constexpr int kDetectedText = 1030;   // "Meter detected (%s1)..."
constexpr const char* kCr = "\r";

// A reading whose exchange fails is asked for again, with the line cleared in between, so a
// damaged or lost reply costs an attempt instead of the reading. After several readings in
// a row were lost the meter has most likely stopped answering: the rest are then asked for
// once each (as before retries existed) until one is read again, so that a dead meter does
// not hold the transfer for minutes.
constexpr int kReadingRetries = 2;
constexpr int kLostInARowForSingleAttempts = 3;

// After a failed exchange the rest of a late or overlong reply may still be on its way; it
// would sit in front of the next reply and cost the following readings as well. So the line
// is drained until it has been quiet as long as a reply's own bytes may be apart.
constexpr uint32_t kSettleLimitMs = 250;

void DropWaitingBytes(SerialPort& port) {
    uint8_t byte;
    for (int left = port.BytesWaiting(); left > 0; --left)
        if (!port.ReadByte(byte)) break;
}

void SettleLine(SerialPort& port, RunFrame& frame) {
    const uint32_t start = frame.Tick();
    uint32_t lastByte = start;
    for (;;) {
        const uint32_t now = frame.Tick();
        if (port.BytesWaiting() > 0) {
            DropWaitingBytes(port);
            lastByte = now;
        } else if (TickReached(now, lastByte + gm550::kLineQuietMs)) {
            break;
        }
        if (TickReached(now, start + kSettleLimitMs) || frame.Cancelled()) break;
        frame.WaitDispatching(1);
    }
}
}  // namespace

int Exchange(ImportSession& session, SerialPort& port, std::string_view command, int recordNumber,
             int retries) {
    RunFrame& frame = session.frame;
    const bool serialNumber = command == "SERNO";
    if (!serialNumber && command != "R") return 0;
    const gm550::Bytes request =
        serialNumber ? gm550::ReadSerialNumberFrame() : gm550::ReadRecordFrame(recordNumber);
    const uint32_t settle = serialNumber ? gm550::kSerialNumberSettleMs : gm550::kRecordSettleMs;
    const uint32_t timeout =
        serialNumber ? gm550::kSerialNumberReplyTimeoutMs : gm550::kRecordReplyTimeoutMs;
    const int length = static_cast<int>(serialNumber ? gm550::kSerialNumberReplyLength
                                                     : gm550::kRecordReplyLength);
    std::vector<uint8_t>& reply = session.serialReply;

    for (int attempt = 0; attempt <= retries; ++attempt) {
        if (frame.Cancelled()) return 0;
        DropWaitingBytes(port);
        if (!port.Write(request.data(), request.size())) continue;
        frame.WaitDispatching(settle);
        ReadCounted(frame, port, reply, timeout, length, gm550::kLineQuietMs);
        if (serialNumber ? gm550::IsSerialNumberReply(reply) : gm550::IsRecordReply(reply))
            return 1;
        SettleLine(port, frame);
    }
    return 0;
}

std::string ImportSerialMeter(ImportSession& session, int port, int discardRecords) {
    RunFrame& frame = session.frame;
    const int first = port != 0 ? port : kFirstPort;
    const int last = port != 0 ? port : kLastPort;
    frame.Progress(0, 0, 0);

    int found = 0;
    for (int p = first; p <= last && found == 0 && !frame.Cancelled(); ++p) {
        frame.Status(GetText(kSearchingText, SerialPortName(p)));
        std::unique_ptr<SerialPort> serial = OpenSerialPort(p);
        if (!serial) continue;
        serial->RaiseRts();
        if (Exchange(session, *serial, "R", 0, 0)) found = p;
        serial->Close();
    }
    if (found == 0) return "NOT FOUND";

    const std::string portName = SerialPortName(found);
    frame.Status(GetText(kDetectedText, portName));
    std::unique_ptr<SerialPort> serial = OpenSerialPort(found);
    if (!serial) return "ERROR|4";
    if (!Exchange(session, *serial, "R", 0, kReadingRetries)) {
        serial->Close();
        return "ERROR|4";
    }

    const int total = gm550::StoredReadingCount(session.serialReply);
    const std::string totalText = IntegerText(total);
    frame.Progress(0, total, 0);
    int valid = 0;
    int unread = 0;
    int lostInARow = 0;
    ImportRecords records;
    RecordSink* sink = session.records;
    if (sink) sink->MeterFound(total);
    for (int n = 1; n <= total; ++n) {
        const int retries = lostInARow < kLostInARowForSingleAttempts ? kReadingRetries : 0;
        if (!Exchange(session, *serial, "R", n, retries)) {
            if (sink) sink->MeterReading(n, nullptr);
            if (!frame.Cancelled()) {
                ++unread;
                ++lostInARow;
            }
            continue;
        }
        lostInARow = 0;
        const gm550::Reading reading = gm550::DecodeReading(session.serialReply);
        if (sink) sink->MeterReading(n, &reading);
        if (!gm550::IsRecordable(reading)) continue;
        records.Add(gm550::ReadingRecord(reading, valid));
        ++valid;
        frame.Progress(n, 0, 0);
        frame.Status(IntegerText(n) + "/" + totalText);
    }
    Exchange(session, *serial, "SERNO", 0, 0);
    serial->Close();

    if (discardRecords != 0) records = ImportRecords();
    if (frame.Cancelled()) return "CANCELLED";
    // What was read is kept; the session tells how many of how many readings are missing.
    session.unreadRecords = unread;
    session.expectedRecords = unread > 0 ? total : 0;

    std::string answer = gm550::MeterHeader(session.headerTemplate, session.device,
                                            session.serialNumber, valid, portName);
    if (valid == 0) return answer;
    answer += kCr;
    answer += kFieldNameLine;
    answer += kCr;
    session.importRecords = std::move(records);
    return answer;
}

}  // namespace vessilo
