#pragma once
// Test equipment: a GM550-family meter on a pseudo-terminal. It answers the header,
// reading and serial-number commands from a list of readings, optionally paced like a
// 9600-baud line, with switches for the faults a real cable and meter show. Its byte
// encoding is written independently of the importer's decoder on purpose.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace meter_sim {

struct SimReading {
    int year = 2011;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int glucose = 100;  // mg/dl, 10 bits travel
    bool deleted = false;
    bool control = false;
    bool temperature = false;
    bool raw = false;  // send rawData as d2..d9 instead of the fields above
    uint8_t rawData[8] = {0};
};

struct MeterFaults {
    bool silent = false;         // read commands, never answer
    std::set<int> shortReplies;  // record numbers (0 = header) answered with 10 bytes
    std::set<int> longReplies;   // ... with 12 bytes (the frame plus one byte)
    std::set<int> badChecksums;  // ... with a wrong checksum
    std::set<int> noiseAfter;    // ... followed by three stray bytes
    std::set<int> lateReplies;   // ... 65 ms late, so the reply overruns the 70 ms budget
    std::set<int> dropped;       // ... not at all
    // How many requests of each record above misbehave; later ones get a good reply, as
    // when a cable glitches once. -1: every request.
    int faultyRequests = -1;
    int stopAfter = -1;          // after answering this record number, answer nothing more
    int disconnectAfter = -1;    // hang up at the first command after this record number
    int headerAnswers = -1;      // answer the header request at most this often (-1: always)
    bool answerSerialNumber = true;
};

struct MeterOptions {
    std::vector<SimReading> readings;
    MeterFaults faults;
    // As on a 9600 8N1 line: a command reaches the meter only once its last byte has crossed
    // (1.04 ms a byte) and the reply leaves one byte every 1.04 ms.
    bool pace = true;
    // Above 0 (and paced): the reply reaches the program like through a USB serial adapter,
    // whose latency timer hands over what it has gathered every this many milliseconds.
    int usbLatencyMs = 0;
    bool log = false;                    // commands and answers to stderr
    std::string serialNumber = "G5501";  // up to 5 characters in the reply
};

// Data bytes d2..d9 of a reading reply.
std::vector<uint8_t> EncodeReading(const SimReading& reading);
// 4F kind data... checksum
std::vector<uint8_t> Frame(uint8_t kind, const std::vector<uint8_t>& data);

class MeterSimulator {
  public:
    explicit MeterSimulator(MeterOptions options);
    ~MeterSimulator();
    MeterSimulator(const MeterSimulator&) = delete;
    MeterSimulator& operator=(const MeterSimulator&) = delete;

    // Opens the pseudo-terminal and starts answering on a thread of its own.
    bool Start(std::string* error);
    // Links <prefix>/dosdevices/com<port> to the terminal (creating dosdevices).
    bool LinkAsComPort(const std::string& prefix, int port, std::string* error);
    const std::string& DevicePath() const { return devicePath_; }
    // Stops answering, hangs up and removes the link.
    void Stop();

    int HeaderRequests() const { return headerRequests_; }
    int RecordRequests() const { return recordRequests_; }  // readings, header excluded
    int SerialNumberRequests() const { return serialRequests_; }
    bool Disconnected() const { return disconnected_; }
    // Requests of one record (0 the header), answered or not; read it once the simulator has
    // stopped.
    int RequestsOf(int record) const {
        const auto it = requestsOf_.find(record);
        return it == requestsOf_.end() ? 0 : it->second;
    }

  private:
    void Run();
    void Answer(const std::vector<uint8_t>& command);
    void Send(std::vector<uint8_t> reply, int recordNumber);
    void SendPaced(const std::vector<uint8_t>& reply);
    void SendInBursts(const std::vector<uint8_t>& reply);
    void HangUp();

    MeterOptions options_;
    int master_ = -1;
    std::string devicePath_;
    std::string linkPath_;
    std::chrono::steady_clock::time_point epoch_;  // the USB adapter's timer runs from here
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> disconnected_{false};
    std::atomic<int> headerRequests_{0};
    std::atomic<int> recordRequests_{0};
    std::atomic<int> serialRequests_{0};
    bool stopped_ = false;     // stopAfter reached
    bool hangUpNext_ = false;  // disconnectAfter answered: the next command finds no meter
    int headersAnswered_ = 0;
    std::map<int, int> requestsOf_;  // by record number
};

// Readings text: one reading per line, "#" starts a comment.
//   2011-05-15 14:30 95 [DEL] [CTRL] [TEMP]
//   raw 00 00 0E 4E 1E 0B 00 5F        (d2..d9 in hexadecimal, sent as they stand)
bool ParseReadings(const std::string& text, std::vector<SimReading>* out, std::string* error);

// `count` readings from `start` ("YYYY-MM-DD HH:MM"), `stepMinutes` apart; glucose values
// and mark sets (each "DEL", "CTRL", "TEMP" joined by "+", or "-") are taken in turn.
std::vector<SimReading> GenerateReadings(int count, const std::vector<int>& glucose,
                                         const std::vector<std::string>& marks,
                                         const std::string& start = "2011-01-01 08:00",
                                         int stepMinutes = 240);

}  // namespace meter_sim
