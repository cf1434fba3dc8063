#include "core/importers/gm550/gm550_import.h"

#include <memory>

#include "core/catalogue/text_catalogue.h"
#include "core/frame/program_state.h"
#include "core/importers/gm550/gm550_protocol.h"
#include "core/importers/gm550/gm550_records.h"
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

void SettleLine(SerialPort& port) {
    const uint32_t start = TickCount();
    uint32_t lastByte = start;
    for (;;) {
        const uint32_t now = TickCount();
        if (port.BytesWaiting() > 0) {
            DropWaitingBytes(port);
            lastByte = now;
        } else if (TickReached(now, lastByte + gm550::kLineQuietMs)) {
            break;
        }
        if (TickReached(now, start + kSettleLimitMs) || Program().cancel != 0) break;
        WaitDispatching(1);
    }
}
}  // namespace

int Exchange(SerialPort& port, std::string_view command, int recordNumber, int retries) {
    const bool serialNumber = command == "SERNO";
    if (!serialNumber && command != "R") return 0;
    const gm550::Bytes frame =
        serialNumber ? gm550::ReadSerialNumberFrame() : gm550::ReadRecordFrame(recordNumber);
    const uint32_t settle = serialNumber ? gm550::kSerialNumberSettleMs : gm550::kRecordSettleMs;
    const uint32_t timeout =
        serialNumber ? gm550::kSerialNumberReplyTimeoutMs : gm550::kRecordReplyTimeoutMs;
    const int length = static_cast<int>(serialNumber ? gm550::kSerialNumberReplyLength
                                                     : gm550::kRecordReplyLength);
    std::vector<uint8_t>& reply = Program().serialReply;

    for (int attempt = 0; attempt <= retries; ++attempt) {
        if (Program().cancel != 0) return 0;
        DropWaitingBytes(port);
        if (!port.Write(frame.data(), frame.size())) continue;
        WaitDispatching(settle);
        ReadCounted(port, reply, timeout, length, gm550::kLineQuietMs);
        if (serialNumber ? gm550::IsSerialNumberReply(reply) : gm550::IsRecordReply(reply))
            return 1;
        SettleLine(port);
    }
    return 0;
}

std::function<void(int slot, const gm550::Reading* reading)>& MeterReadingObserver() {
    static std::function<void(int, const gm550::Reading*)> observer;
    return observer;
}

std::string ImportSerialMeter(int port, int discardRecords) {
    ProgramState& program = Program();
    const int first = port != 0 ? port : kFirstPort;
    const int last = port != 0 ? port : kLastPort;
    SetProgress(0, 0, 0);

    int found = 0;
    for (int p = first; p <= last && found == 0 && program.cancel == 0; ++p) {
        SetStatusText(GetText(kSearchingText, SerialPortName(p)));
        std::unique_ptr<SerialPort> serial = OpenSerialPort(p);
        if (!serial) continue;
        serial->RaiseRts();
        if (Exchange(*serial, "R", 0, 0)) found = p;
        serial->Close();
    }
    if (found == 0) return "NOT FOUND";

    const std::string portName = SerialPortName(found);
    SetStatusText(GetText(kDetectedText, portName));
    std::unique_ptr<SerialPort> serial = OpenSerialPort(found);
    if (!serial) return "ERROR|4";
    if (!Exchange(*serial, "R", 0, kReadingRetries)) {
        serial->Close();
        return "ERROR|4";
    }

    const int total = gm550::StoredReadingCount(program.serialReply);
    const std::string totalText = IntegerText(total);
    SetProgress(0, total, 0);
    int valid = 0;
    int unread = 0;
    int lostInARow = 0;
    std::string records;
    const auto& observer = MeterReadingObserver();
    for (int n = 1; n <= total; ++n) {
        const int retries = lostInARow < kLostInARowForSingleAttempts ? kReadingRetries : 0;
        if (!Exchange(*serial, "R", n, retries)) {
            if (observer) observer(n, nullptr);
            if (program.cancel == 0) {
                ++unread;
                ++lostInARow;
            }
            continue;
        }
        lostInARow = 0;
        const gm550::Reading reading = gm550::DecodeReading(program.serialReply);
        if (observer) observer(n, &reading);
        if (!gm550::IsRecordable(reading)) continue;
        records += gm550::ReadingRecord(reading, valid, program.recordTemplate);
        records += kCr;
        ++valid;
        SetProgress(n, 0, 0);
        SetStatusText(IntegerText(n) + "/" + totalText);
    }
    Exchange(*serial, "SERNO", 0, 0);
    serial->Close();

    if (discardRecords != 0) records.clear();
    if (program.cancel != 0) return "CANCELLED";
    // What was read is kept; the frame tells how many of how many readings are missing.
    program.unreadRecords = unread;
    program.expectedRecords = unread > 0 ? total : 0;

    std::string answer = gm550::MeterHeader(program.headerTemplate, program.runDevice,
                                            program.serialNumber, valid, portName);
    if (valid == 0) return answer;
    answer += kCr;
    answer += gm550::FieldNameLine(program.recordTemplate);
    answer += kCr;
    answer += records;
    return answer;
}

}  // namespace vessilo
