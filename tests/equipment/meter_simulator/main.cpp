// meter_simulator: a GM550-family meter on a pseudo-terminal linked as a COM port of a
// prefix. Prints "ready COM<n> <device>" once it answers, runs until SIGINT or SIGTERM.

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/equipment/meter_simulator/meter_simulator.h"

namespace {

// Printed by --help and after every Fail message.
const char kUsage[] =
    "usage: meter_simulator --com N [--prefix DIR] [readings] [faults] [other]\n"
    "  --prefix DIR            prefix whose dosdevices/comN is linked (default $VESSILO_PREFIX,\n"
    "                          else ~/.vessilo)\n"
    "readings (default: none stored):\n"
    "  --readings FILE         one reading a line: YYYY-MM-DD HH:MM GLUCOSE [DEL] [CTRL] [TEMP]\n"
    "                          or raw D2 D3 D4 D5 D6 D7 D8 D9 (hex); '#' starts a comment\n"
    "  --count N               generate N readings (after those of --readings)\n"
    "  --glucose V[,V...]      glucose values of generated readings, in turn (default 95)\n"
    "  --marks M[,M...]        mark sets in turn: - DEL CTRL TEMP, joined by + (default -)\n"
    "  --start 'YYYY-MM-DD HH:MM'  first generated reading (default 2011-01-01 08:00)\n"
    "  --step MINUTES          minutes between generated readings (default 240)\n"
    "faults (record numbers; 0 is the header):\n"
    "  --silent                never answer\n"
    "  --short N[,N...]        answer with 10 bytes\n"
    "  --long N[,N...]         answer with 12 bytes\n"
    "  --bad-checksum N[,N...] answer with a wrong checksum\n"
    "  --noise N[,N...]        send three stray bytes after the reply\n"
    "  --late N[,N...]         answer 65 ms late (the reply ends after the deadline)\n"
    "  --drop N[,N...]         do not answer\n"
    "  --faulty-requests K     the faults above hit only the first K requests of a record\n"
    "  --stop-after N          answer nothing after record N\n"
    "  --disconnect-after N    hang up at the first command after record N\n"
    "  --header-answers K      answer the header request only K times\n"
    "  --no-serial-number      do not answer the serial-number request\n"
    "other:\n"
    "  --serial TEXT           serial number sent (up to 5 characters, default G5501)\n"
    "  --no-pace               send replies at once instead of at 9600 baud\n"
    "  --usb-latency MS        deliver replies in bursts, every MS ms, like a USB adapter\n"
    "  --lifetime SECONDS      end by itself after this long\n"
    "  --log                   commands and replies to stderr\n";

// Written only by OnSignal and polled by main's wait loop; volatile sig_atomic_t is the type a
// signal handler may store to.
volatile sig_atomic_t g_quit = 0;
void OnSignal(int) {
    g_quit = 1;
}

// "1,,2" gives "1", "" and "2"; "1," gives only "1"; empty text gives no items.
std::vector<std::string> SplitComma(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) out.push_back(item);
    return out;
}

bool ToInt(const std::string& text, int* value) {
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    // The whole text must be read: "12" passes, while "", "12x" and "1.5" fail. strtol skips
    // leading spaces, so " 12" passes too.
    if (text.empty() || *end != '\0') return false;
    *value = static_cast<int>(v);
    return true;
}

// Appends to out rather than replacing it. On a bad item it returns false with earlier items
// already appended; empty text returns true and adds nothing.
bool IntList(const std::string& text, std::vector<int>* out) {
    for (const std::string& item : SplitComma(text)) {
        int v;
        if (!ToInt(item, &v)) return false;
        out->push_back(v);
    }
    return true;
}

int Fail(const std::string& why) {
    std::fprintf(stderr, "meter_simulator: %s\n%s", why.c_str(), kUsage);
    // Exit code 2 marks a usage error, apart from 1 for a meter that fails to start.
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    meter_sim::MeterOptions options;
    std::string prefix;
    if (const char* env = std::getenv("VESSILO_PREFIX")) prefix = env;
    // An empty VESSILO_PREFIX counts as unset; without HOME, ./.vessilo is used.
    if (prefix.empty())
        prefix = std::string(std::getenv("HOME") ? std::getenv("HOME") : ".") + "/.vessilo";
    // com 0 means --com was not given, and lifetime 0 means run until a signal arrives.
    int com = 0, count = 0, step = 240, lifetime = 0;
    std::vector<int> glucose;
    std::vector<std::string> marks;
    std::string start = "2011-01-01 08:00", readingsFile;

    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument as the value and advances i past it; returns false when the
        // option is the last argument.
        auto value = [&](std::string* out) {
            if (i + 1 >= argc) return false;
            *out = argv[++i];
            return true;
        };
        std::string v;
        std::vector<int> list;
        // Options without a value are matched first. Any other argument then consumes the next
        // one, so an unknown option reports "unknown or incomplete" when it comes last and
        // "unknown" otherwise.
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg == "--silent") {
            options.faults.silent = true;
        } else if (arg == "--no-serial-number") {
            options.faults.answerSerialNumber = false;
        } else if (arg == "--no-pace") {
            options.pace = false;
        } else if (arg == "--log") {
            options.log = true;
        } else if (!value(&v)) {
            return Fail("unknown or incomplete option " + arg);
        } else if (arg == "--prefix") {
            prefix = v;
        } else if (arg == "--com") {
            if (!ToInt(v, &com) || com < 1 || com > 256) return Fail("bad --com " + v);
        } else if (arg == "--readings") {
            readingsFile = v;
        } else if (arg == "--count") {
            // Capped at 65535, the same limit the merged readings are checked against below.
            if (!ToInt(v, &count) || count < 0 || count > 65535) return Fail("bad --count " + v);
        } else if (arg == "--glucose") {
            if (!IntList(v, &glucose)) return Fail("bad --glucose " + v);
        } else if (arg == "--marks") {
            marks = SplitComma(v);
        } else if (arg == "--start") {
            start = v;
        } else if (arg == "--step") {
            if (!ToInt(v, &step)) return Fail("bad --step " + v);
        } else if (arg == "--short" || arg == "--long" || arg == "--bad-checksum" ||
                   arg == "--noise" || arg == "--late" || arg == "--drop") {
            if (!IntList(v, &list)) return Fail("bad " + arg + " " + v);
            // --bad-checksum is the remaining case and selects badChecksums. Repeating an option
            // adds its record numbers to the same set.
            auto& set = arg == "--short"   ? options.faults.shortReplies
                        : arg == "--long"  ? options.faults.longReplies
                        : arg == "--noise" ? options.faults.noiseAfter
                        : arg == "--late"  ? options.faults.lateReplies
                        : arg == "--drop"  ? options.faults.dropped
                                           : options.faults.badChecksums;
            set.insert(list.begin(), list.end());
        } else if (arg == "--faulty-requests") {
            if (!ToInt(v, &options.faults.faultyRequests)) return Fail("bad --faulty-requests " + v);
        } else if (arg == "--usb-latency") {
            if (!ToInt(v, &options.usbLatencyMs) || options.usbLatencyMs < 0)
                return Fail("bad --usb-latency " + v);
        } else if (arg == "--stop-after") {
            if (!ToInt(v, &options.faults.stopAfter)) return Fail("bad --stop-after " + v);
        } else if (arg == "--disconnect-after") {
            if (!ToInt(v, &options.faults.disconnectAfter))
                return Fail("bad --disconnect-after " + v);
        } else if (arg == "--header-answers") {
            if (!ToInt(v, &options.faults.headerAnswers)) return Fail("bad --header-answers " + v);
        } else if (arg == "--serial") {
            options.serialNumber = v;
        } else if (arg == "--lifetime") {
            if (!ToInt(v, &lifetime)) return Fail("bad --lifetime " + v);
        } else {
            return Fail("unknown option " + arg);
        }
    }
    if (com == 0) return Fail("--com is required");
    if (!readingsFile.empty()) {
        // The file is read whole, in binary mode so its bytes reach ParseReadings unchanged.
        std::ifstream in(readingsFile, std::ios::binary);
        if (!in) return Fail("cannot read " + readingsFile);
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        if (!meter_sim::ParseReadings(text.str(), &options.readings, &error))
            return Fail(readingsFile + ": " + error);
    }
    // Generated readings follow those from --readings, as the usage text states.
    const auto generated = meter_sim::GenerateReadings(count, glucose, marks, start, step);
    options.readings.insert(options.readings.end(), generated.begin(), generated.end());
    if (options.readings.size() > 65535) return Fail("more than 65535 readings");

    // Zero-initialised, so no flags and an empty mask. A signal from here on only sets g_quit, and
    // the meter still reaches Stop and the counts.
    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);

    // Taken before options is moved into the meter.
    const size_t stored = options.readings.size();
    meter_sim::MeterSimulator meter(std::move(options));
    std::string error;
    // LinkAsComPort runs only after Start succeeds; either error message ends the run with exit
    // code 1.
    if (!meter.Start(&error) || !meter.LinkAsComPort(prefix, com, &error)) {
        std::fprintf(stderr, "meter_simulator: %s\n", error.c_str());
        return 1;
    }
    // The line a driver waits for; the flush pushes it out at once even when stdout is a pipe and
    // therefore buffered.
    std::printf("ready COM%d %s %zu readings\n", com, meter.DevicePath().c_str(), stored);
    std::fflush(stdout);
    // Sleeps 10 ms per pass, so lifetime seconds allow lifetime * 100 passes; --lifetime 3 ends
    // after about 300 passes, around 3 s.
    for (int waited = 0; !g_quit && (lifetime == 0 || waited < lifetime * 100); ++waited)
        usleep(10000);
    // Stopped before the counters are read, so the printed totals are final.
    meter.Stop();
    std::fprintf(stderr, "meter_simulator: %d header, %d reading, %d serial-number requests\n",
                 meter.HeaderRequests(), meter.RecordRequests(), meter.SerialNumberRequests());
    return 0;
}
