/*
 * Opens a pseudo-terminal, sets it raw and runs a thread that polls the master side, collects
 * incoming bytes and cuts checksummed commands off the front of that buffer. Each complete command
 * goes to Answer, which counts the request, applies the configured faults and hands the framed
 * reply to Send. Send writes it at once, byte by byte at line speed, or in latency-timer bursts.
 * Start must come before LinkAsComPort, since the link points at the device path Start records,
 * and Stop joins the thread before closing the terminal and removing the link. The request
 * counters are atomics; the per-record map and fault state are touched only by the answering
 * thread.
 */
#include "tests/equipment/meter_simulator/meter_simulator.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <sys/stat.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace meter_sim {

namespace {
constexpr uint8_t kCommandStart = 0xB0;
constexpr uint8_t kReadRecord = 0x07;
constexpr uint8_t kReadSerialNumber = 0x00;
constexpr uint8_t kRecordReply = 0xF8;
constexpr uint8_t kSerialNumberReply = 0xFF;
// 10 bits per byte at 9600 baud.
constexpr auto kByteTime = std::chrono::nanoseconds(1000000000LL * 10 / 9600);

void SleepUntil(std::chrono::steady_clock::time_point when) {
    const auto wait = when - std::chrono::steady_clock::now();
    if (wait.count() <= 0) return;
    const long long ns = std::chrono::duration_cast<std::chrono::nanoseconds>(wait).count();
    timespec ts{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
    nanosleep(&ts, nullptr);
}

// Sum modulo 256, the frames' checksum: 0x4F + 0xF8 = 0x147 gives 0x47.
uint8_t Sum(const uint8_t* bytes, size_t count) {
    unsigned sum = 0;
    for (size_t i = 0; i < count; ++i) sum += bytes[i];
    return static_cast<uint8_t>(sum);
}

// Two hex digits and a space per byte, the last space dropped; buf holds "XX " plus its
// terminator, and an empty input gives an empty string.
std::string Hex(const std::vector<uint8_t>& bytes) {
    std::string out;
    char buf[4];
    for (uint8_t b : bytes) {
        std::snprintf(buf, sizeof buf, "%02X ", b);
        out += buf;
    }
    if (!out.empty()) out.pop_back();
    return out;
}

// Case-insensitive; "-" is accepted as no mark. Flags are only ever set, never cleared, so a
// repeated mark is harmless; an unknown word returns false and leaves r unchanged.
bool ParseMarks(const std::string& word, SimReading* r) {
    std::string upper;
    for (char c : word) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (upper == "DEL")
        r->deleted = true;
    else if (upper == "CTRL")
        r->control = true;
    else if (upper == "TEMP" || upper == "TEMPERATURE")
        r->temperature = true;
    else if (upper != "-")
        return false;
    return true;
}
}  // namespace

// Raw readings go out exactly as stored. Otherwise elements 0 and 1 stay zero and the fields fill
// elements 2 to 7. Month-1 is split, with its low two bits at the top of element 2 and its high
// two bits at the top of element 3. Example 2011-05-15 14:30 95: month 4 (0b0100) and day 14 give
// 0x0E, hour 14 with month bits 01 gives 0x4E, then 0x1E, 0x0B, 0x00, 0x5F.
std::vector<uint8_t> EncodeReading(const SimReading& r) {
    if (r.raw) return std::vector<uint8_t>(r.rawData, r.rawData + 8);
    const unsigned month = static_cast<unsigned>(r.month - 1) & 0x0F;
    const unsigned glucose = static_cast<unsigned>(r.glucose) & 0x3FF;
    std::vector<uint8_t> d(8, 0);  // d2 .. d9
    d[2] = static_cast<uint8_t>((month & 3) << 6 | (static_cast<unsigned>(r.day - 1) & 0x1F));
    d[3] = static_cast<uint8_t>((month >> 2) << 6 | (static_cast<unsigned>(r.hour) & 0x1F));
    d[4] = static_cast<uint8_t>(r.minute);
    d[5] = static_cast<uint8_t>(r.year - 2000);
    // Only the glucose's top two bits land here, leaving bits 0x20, 0x10 and 0x04 free for the
    // flags; values of 1024 or more lose their upper bits.
    d[6] = static_cast<uint8_t>(glucose >> 8);
    if (r.deleted) d[6] |= 0x20;
    if (r.temperature) d[6] |= 0x10;
    if (r.control) d[6] |= 0x04;
    d[7] = static_cast<uint8_t>(glucose & 0xFF);
    return d;
}

// The checksum covers every byte before it, including 0x4F and the kind, so eight data bytes make
// an 11-byte frame.
std::vector<uint8_t> Frame(uint8_t kind, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> frame;
    frame.reserve(data.size() + 3);
    frame.push_back(0x4F);
    frame.push_back(kind);
    for (uint8_t b : data) frame.push_back(b);
    frame.push_back(Sum(frame.data(), frame.size()));
    return frame;
}

MeterSimulator::MeterSimulator(MeterOptions options) : options_(std::move(options)) {}

MeterSimulator::~MeterSimulator() {
    Stop();
}

// On success master_ is open, devicePath_ names the slave side and epoch_ anchors the burst timer
// grid used by SendInBursts.
bool MeterSimulator::Start(std::string* error) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
        if (error) *error = std::string("pseudo-terminal: ") + std::strerror(errno);
        return false;
    }
    char name[128];
    if (ptsname_r(master_, name, sizeof name) != 0) {
        if (error) *error = std::string("ptsname: ") + std::strerror(errno);
        return false;
    }
    devicePath_ = name;
    epoch_ = std::chrono::steady_clock::now();
    // Raw from the start, so nothing is echoed before the importer sets up the port.
    termios tio;
    if (tcgetattr(master_, &tio) == 0) {
        cfmakeraw(&tio);
        tcsetattr(master_, TCSANOW, &tio);
    }
    thread_ = std::thread([this] { Run(); });
    // A meter is hardware of its own and answers in time however busy the computer is.
    // Where allowed, the answering thread gets real-time priority; it always blocks or
    // sleeps between bytes, so it cannot hold a processor.
    sched_param priority{};
    priority.sched_priority = 10;
    // The result is ignored: without the privilege the thread simply keeps normal priority.
    pthread_setschedparam(thread_.native_handle(), SCHED_FIFO, &priority);
    return true;
}

// mkdir results are ignored so existing folders do no harm, and any old link is removed first; on
// failure linkPath_ is cleared so Stop removes nothing.
bool MeterSimulator::LinkAsComPort(const std::string& prefix, int port, std::string* error) {
    const std::string folder = prefix + "/dosdevices";
    mkdir(prefix.c_str(), 0755);
    mkdir(folder.c_str(), 0755);
    linkPath_ = folder + "/com" + std::to_string(port);
    unlink(linkPath_.c_str());
    if (symlink(devicePath_.c_str(), linkPath_.c_str()) != 0) {
        if (error) *error = "link " + linkPath_ + ": " + std::strerror(errno);
        linkPath_.clear();
        return false;
    }
    return true;
}

// Safe to call twice, as the destructor does after an explicit Stop: the thread is no longer
// joinable, master_ is -1 and linkPath_ is empty. Joining before close keeps Run from reading a
// closed descriptor; its 10 ms poll notices stop_ quickly.
void MeterSimulator::Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (master_ >= 0) close(master_);
    master_ = -1;
    if (!linkPath_.empty()) unlink(linkPath_.c_str());
    linkPath_.clear();
}

// Runs on the answering thread; setting master_ to -1 ends both loops in Run and keeps Stop from
// closing it again.
void MeterSimulator::HangUp() {
    if (options_.log) std::fprintf(stderr, "meter_simulator: hanging up\n");
    close(master_);
    master_ = -1;
    disconnected_ = true;
}

void MeterSimulator::Run() {
    std::vector<uint8_t> pending;
    uint8_t buf[256];
    while (!stop_ && master_ >= 0) {
        pollfd p{master_, POLLIN, 0};
        const int ready = poll(&p, 1, 10);
        if (ready < 0 && errno != EINTR) break;
        if (ready <= 0) continue;
        // POLLHUP without POLLIN leaves got at -1 and takes the same wait below.
        ssize_t got = -1;
        if (p.revents & POLLIN) got = read(master_, buf, sizeof buf);
        if (got <= 0) {
            // No program has the port open (the importer closes it between attempts).
            usleep(2000);
            continue;
        }
        // The terminal hands the command over at once; on the line its bytes take their time.
        const auto arrived = std::chrono::steady_clock::now();
        pending.insert(pending.end(), buf, buf + got);
        // Cut complete commands off the front; resynchronise on anything else.
        while (!pending.empty() && master_ >= 0) {
            size_t length = 0;
            // A command is the start byte, a kind byte, for record reads a little-endian record
            // number, and a checksum; any other leading byte is dropped one at a time.
            if (pending[0] != kCommandStart) {
                pending.erase(pending.begin());
                continue;
            }
            if (pending.size() < 2) break;
            if (pending[1] == kReadSerialNumber)
                length = 3;
            else if (pending[1] == kReadRecord)
                length = 5;
            // An unknown kind drops only the start byte, so scanning resumes at the very next
            // byte.
            if (length == 0) {
                pending.erase(pending.begin());
                continue;
            }
            if (pending.size() < length) break;
            // On a checksum mismatch one byte is dropped, so a real command hidden behind a stray
            // start byte is still found.
            if (pending[length - 1] != Sum(pending.data(), length - 1)) {
                pending.erase(pending.begin());
                continue;
            }
            // A 5-byte record command is answered no sooner than about 5.2 ms after its bytes
            // arrived; SleepUntil returns at once if that time has passed.
            if (options_.pace) SleepUntil(arrived + kByteTime * static_cast<int>(length));
            Answer({pending.begin(), pending.begin() + static_cast<long>(length)});
            pending.erase(pending.begin(), pending.begin() + static_cast<long>(length));
        }
    }
}

void MeterSimulator::Answer(const std::vector<uint8_t>& command) {
    if (options_.log) std::fprintf(stderr, "meter_simulator: <- %s\n", Hex(command).c_str());
    // Checked before any counting, so the command that finds the line dead is not counted.
    if (hangUpNext_) {
        HangUp();
        return;
    }
    if (command[1] == kReadSerialNumber) {
        // Counted even when silent or stopped; the serial number is cut to five bytes or padded
        // with zeros.
        ++serialRequests_;
        if (options_.faults.silent || stopped_ || !options_.faults.answerSerialNumber) return;
        std::vector<uint8_t> data(5, 0);
        for (size_t i = 0; i < data.size() && i < options_.serialNumber.size(); ++i)
            data[i] = static_cast<uint8_t>(options_.serialNumber[i]);
        Send(Frame(kSerialNumberReply, data), -1);
        return;
    }
    const int n = command[2] | command[3] << 8;
    if (n == 0)
        ++headerRequests_;
    else
        ++recordRequests_;
    // Counts every request of this record, answered or not; the per-record request number decides
    // whether faultyRequests still applies.
    const int request = ++requestsOf_[n];
    if (options_.faults.silent || stopped_) return;
    std::vector<uint8_t> data;
    if (n == 0) {
        // With headerAnswers 1, the search's header is answered and every later header request
        // gets silence.
        if (options_.faults.headerAnswers >= 0 && headersAnswered_ >= options_.faults.headerAnswers)
            return;
        ++headersAnswered_;
        const size_t count = options_.readings.size();
        // The reading count travels little-endian in elements 2 and 3; counts above 65535 wrap.
        data = {
            0, 0, static_cast<uint8_t>(count & 0xFF), static_cast<uint8_t>(count >> 8 & 0xFF), 0, 0,
            0, 0};
    } else if (static_cast<size_t>(n) <= options_.readings.size()) {
        data = EncodeReading(options_.readings[n - 1]);
    } else {
        return;  // beyond the stored readings: a real meter stays silent too
    }
    std::vector<uint8_t> reply = Frame(kRecordReply, data);
    const MeterFaults& f = options_.faults;
    // -1 makes every request faulty; with 2, requests one and two misbehave and the third gets a
    // good reply.
    const bool faulty = f.faultyRequests < 0 || request <= f.faultyRequests;
    auto has = [&](const std::set<int>& set) { return faulty && set.count(n) > 0; };
    if (has(f.dropped)) return;
    // Faults stack in this order, so a short reply after a bad checksum loses the altered
    // checksum; shortening removes the checksum, leaving 10 bytes.
    if (has(f.badChecksums)) reply.back() = static_cast<uint8_t>(reply.back() + 1);
    if (has(f.shortReplies)) reply.pop_back();
    if (has(f.longReplies)) reply.push_back(0x55);
    if (has(f.noiseAfter)) reply.insert(reply.end(), {0x4F, 0xF8, 0x00});
    // The delay blocks the answering thread before Send, and paced sending adds about 11.5 ms
    // more.
    if (has(f.lateReplies)) std::this_thread::sleep_for(std::chrono::milliseconds(65));
    Send(reply, n);
    // stopAfter takes effect only after this record's reply has gone; stopped_ also silences later
    // serial-number requests.
    if (n == f.stopAfter) stopped_ = true;
    // Hanging up at once would throw away the reply still in the line's buffer.
    if (n == f.disconnectAfter) hangUpNext_ = true;
}

// recordNumber serves only the log; the serial-number reply passes -1.
void MeterSimulator::Send(std::vector<uint8_t> reply, int recordNumber) {
    if (options_.log)
        std::fprintf(stderr, "meter_simulator: -> %s (record %d)\n", Hex(reply).c_str(),
                     recordNumber);
    if (!options_.pace) {
        size_t done = 0;
        // Partial writes are resumed; an error abandons the rest of the reply without notice.
        while (done < reply.size()) {
            const ssize_t w = write(master_, reply.data() + done, reply.size() - done);
            if (w <= 0) return;
            done += static_cast<size_t>(w);
        }
    } else if (options_.usbLatencyMs > 0) {
        SendInBursts(reply);
    } else {
        SendPaced(reply);
    }
}

// Each byte is written one byte time after the previous one, the first one byte time after the
// call, so 11 bytes take about 11.5 ms.
void MeterSimulator::SendPaced(const std::vector<uint8_t>& reply) {
    auto next = std::chrono::steady_clock::now();
    for (uint8_t b : reply) {
        // A byte is there once its stop bit has crossed.
        next += kByteTime;
        SleepUntil(next);
        if (write(master_, &b, 1) != 1) return;
    }
}

void MeterSimulator::SendInBursts(const std::vector<uint8_t>& reply) {
    // Each byte is in the adapter once it has crossed the line; the adapter passes on what it
    // holds at every tick of its latency timer, so one reply may reach the program in parts.
    const auto latency = std::chrono::milliseconds(options_.usbLatencyMs);
    const auto start = std::chrono::steady_clock::now();
    size_t i = 0;
    while (i < reply.size()) {
        const auto inAdapter = start + kByteTime * static_cast<int>(i + 1);
        // Rounds up to the first tick at or after the byte reaches the adapter. With 16 ms latency
        // and start 105 ms after epoch_, byte one arrives at 106.04 ms, giving tick 112 ms. Bytes
        // up to the sixth (111.25 ms) go with it, and the seventh, at 112.29 ms, waits for the 128
        // ms tick.
        const auto ticks = (inAdapter - epoch_ + latency - std::chrono::nanoseconds(1)) / latency;
        const auto tick = epoch_ + latency * ticks;
        size_t end = i + 1;
        while (end < reply.size() && start + kByteTime * static_cast<int>(end + 1) <= tick) ++end;
        SleepUntil(tick);
        // A short write abandons the rest of the reply.
        if (write(master_, reply.data() + i, end - i) != static_cast<ssize_t>(end - i)) return;
        i = end;
    }
}

// Appends to out without clearing it; on the first bad line it returns false with earlier readings
// already added. Blank and comment-only lines are skipped, and words after the eight raw bytes are
// ignored.
bool ParseReadings(const std::string& text, std::vector<SimReading>* out, std::string* error) {
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    while (std::getline(lines, line)) {
        ++lineNumber;
        const size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string first;
        if (!(words >> first)) continue;
        SimReading r;
        auto fail = [&](const std::string& why) {
            if (error) *error = "line " + std::to_string(lineNumber) + ": " + why;
            return false;
        };
        if (first == "raw") {
            for (int i = 0; i < 8; ++i) {
                std::string byte;
                if (!(words >> byte)) return fail("raw needs 8 bytes d2..d9");
                char* end = nullptr;
                // Base 16 also accepts a leading "0x"; end must reach the terminator, so "1G" is
                // rejected.
                const long v = std::strtol(byte.c_str(), &end, 16);
                if (*end != '\0' || v < 0 || v > 255) return fail("bad byte " + byte);
                r.rawData[i] = static_cast<uint8_t>(v);
            }
            r.raw = true;
        } else {
            std::string clock;
            // sscanf checks only the shape, not ranges: "2011-13-40" is accepted as it stands.
            if (std::sscanf(first.c_str(), "%d-%d-%d", &r.year, &r.month, &r.day) != 3 ||
                !(words >> clock) || std::sscanf(clock.c_str(), "%d:%d", &r.hour, &r.minute) != 2 ||
                !(words >> r.glucose))
                return fail("expected YYYY-MM-DD HH:MM GLUCOSE [DEL] [CTRL] [TEMP]");
            std::string mark;
            while (words >> mark)
                if (!ParseMarks(mark, &r)) return fail("unknown mark " + mark);
        }
        out->push_back(r);
    }
    return true;
}

// Parts of start that sscanf cannot read keep their defaults, so "2011-05-15" alone starts at
// 08:00. timegm and gmtime_r work in UTC, so steps never shift with daylight saving. With the
// default 240-minute step, reading one is 2011-01-01 12:00.
std::vector<SimReading> GenerateReadings(int count, const std::vector<int>& glucose,
                                         const std::vector<std::string>& marks,
                                         const std::string& start, int stepMinutes) {
    tm base{};
    int year = 2011, month = 1, day = 1, hour = 8, minute = 0;
    std::sscanf(start.c_str(), "%d-%d-%d %d:%d", &year, &month, &day, &hour, &minute);
    base.tm_year = year - 1900;
    base.tm_mon = month - 1;
    base.tm_mday = day;
    base.tm_hour = hour;
    base.tm_min = minute;
    const time_t first = timegm(&base);
    std::vector<SimReading> readings;
    for (int i = 0; i < count; ++i) {
        const time_t t = first + static_cast<time_t>(i) * stepMinutes * 60;
        tm when{};
        gmtime_r(&t, &when);
        SimReading r;
        r.year = when.tm_year + 1900;
        r.month = when.tm_mon + 1;
        r.day = when.tm_mday;
        r.hour = when.tm_hour;
        r.minute = when.tm_min;
        // Values cycle with i; an empty list gives 95 throughout.
        r.glucose = glucose.empty() ? 95 : glucose[i % glucose.size()];
        if (!marks.empty()) {
            std::istringstream parts(marks[i % marks.size()]);
            std::string part;
            while (std::getline(parts, part, '+')) ParseMarks(part, &r);
        }
        readings.push_back(r);
    }
    return readings;
}

}  // namespace meter_sim
