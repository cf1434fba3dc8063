// The meter import against the simulator on a pseudo-terminal, paced like a 9600-baud line
// or delivering its replies in bursts like a USB serial adapter (argument: its latency in
// ms, 0 for a plain line). Real time throughout: the import mostly waits for the line.
//
//   MeterImport/500/<latency>   the whole import of 500 readings, found on its port
//   ReadingParts/<latency>      one reading exchange taken apart: the command and the pause
//                               after it, the wait for the rest of the reply, the wait after
//                               its last byte; and the decoding and record building

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "core/frame/transfer_run.h"
#include "core/importers/gm550/gm550_import.h"
#include "core/importers/gm550/gm550_protocol.h"
#include "core/importers/gm550/gm550_records.h"
#include "platform/serial_port.h"
#include "tests/equipment/meter_simulator/meter_simulator.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kPort = 5;

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// A temporary prefix with the simulator linked as COM5; the program state of a meter run.
struct MeterBench {
    MeterBench(int readings, int usbLatencyMs) {
        char folder[] = "/tmp/vessilo-meter-bench-XXXXXX";
        prefix = ::mkdtemp(folder) ? folder : "/tmp";
        ::setenv("VESSILO_PREFIX", prefix.c_str(), 1);
        meter_sim::MeterOptions options;
        options.readings = meter_sim::GenerateReadings(readings, {95, 123, 250, 48}, {"-"});
        options.usbLatencyMs = usbLatencyMs;
        meter = std::make_unique<meter_sim::MeterSimulator>(options);
        std::string error;
        ok = meter->Start(&error) && meter->LinkAsComPort(prefix, kPort, &error);
        if (!ok) std::fprintf(stderr, "meter simulator: %s\n", error.c_str());

        session.device = 148;
        session.headerTemplate = vessilo::HeaderTemplate();
    }
    ~MeterBench() {
        meter->Stop();
        std::system(("rm -rf '" + prefix + "'").c_str());
    }
    // Stands in for the window's event wait, which gives the processor away.
    struct YieldingFrame final : vessilo::RunFrame {
        void DispatchOnce() override { ::usleep(200); }
    };
    YieldingFrame frame;
    vessilo::ImportSession session{frame};
    std::string prefix;
    std::unique_ptr<meter_sim::MeterSimulator> meter;
    bool ok = false;
};

void MeterImport(benchmark::State& state) {
    const int readings = static_cast<int>(state.range(0));
    MeterBench bench(readings, static_cast<int>(state.range(1)));
    if (!bench.ok) return state.SkipWithError("no simulator");
    std::string answer;
    double ms = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        answer = vessilo::ImportSerialMeter(bench.session, kPort, 0);
        ms += Milliseconds(Clock::now() - start);
    }
    const std::string expected = "RECORDS=" + std::to_string(readings) + "^";
    if (answer.find(expected) == std::string::npos) state.SkipWithError("readings were lost");
    state.counters["ms_per_reading"] =
        ms / static_cast<double>(state.iterations()) / static_cast<double>(readings);
}

// Notes when the exchange writes its command, when it first looks at the line again (the
// pause is over) and when it takes the last byte of a full reply.
class TimingPort final : public vessilo::SerialPort {
  public:
    explicit TimingPort(std::unique_ptr<vessilo::SerialPort> port) : port_(std::move(port)) {}
    void RaiseRts() override { port_->RaiseRts(); }
    int BytesWaiting() override {
        if (written_ && pauseEnd_ == Clock::time_point{}) pauseEnd_ = Clock::now();
        return port_->BytesWaiting();
    }
    bool ReadByte(uint8_t& byte) override {
        const bool got = port_->ReadByte(byte);
        if (got && written_ && ++bytes_ == vessilo::gm550::kRecordReplyLength)
            lastByte_ = Clock::now();
        return got;
    }
    bool Write(const uint8_t* data, size_t size) override {
        written_ = true;
        bytes_ = 0;
        pauseEnd_ = lastByte_ = Clock::time_point{};
        written = Clock::now();
        return port_->Write(data, size);
    }
    void Close() override { port_->Close(); }

    Clock::time_point written;
    Clock::time_point Paused() const { return pauseEnd_; }
    Clock::time_point LastByte() const { return lastByte_; }

  private:
    std::unique_ptr<vessilo::SerialPort> port_;
    bool written_ = false;
    size_t bytes_ = 0;
    Clock::time_point pauseEnd_, lastByte_;
};

void ReadingParts(benchmark::State& state) {
    const int kReadings = 100;
    MeterBench bench(kReadings, static_cast<int>(state.range(0)));
    if (!bench.ok) return state.SkipWithError("no simulator");
    std::unique_ptr<vessilo::SerialPort> opened = vessilo::OpenSerialPort(kPort);
    if (!opened) return state.SkipWithError("port did not open");
    TimingPort port(std::move(opened));

    double pause = 0, reply = 0, quiet = 0, total = 0;
    int exchanges = 0, n = 0;
    for (auto _ : state) {
        n = n % kReadings + 1;
        if (!vessilo::Exchange(bench.session, port, "R", n, 0)) {
            state.SkipWithError("a reading was lost");
            break;
        }
        const Clock::time_point end = Clock::now();
        pause += Milliseconds(port.Paused() - port.written);
        reply += Milliseconds(port.LastByte() - port.Paused());
        quiet += Milliseconds(end - port.LastByte());
        total += Milliseconds(end - port.written);
        ++exchanges;
    }
    port.Close();
    if (exchanges == 0) return;
    state.counters["command_and_pause_ms"] = pause / exchanges;
    state.counters["rest_of_reply_ms"] = reply / exchanges;
    state.counters["after_last_byte_ms"] = quiet / exchanges;
    state.counters["exchange_ms"] = total / exchanges;

    // The work on a reading once it is in: decoding and the record.
    const vessilo::gm550::Bytes replyBytes = bench.session.serialReply;
    const auto start = Clock::now();
    size_t sink = 0;
    const int kRounds = 10000;
    for (int i = 0; i < kRounds; ++i) {
        const vessilo::gm550::Reading r = vessilo::gm550::DecodeReading(replyBytes);
        sink += vessilo::gm550::ReadingRecord(r, i).Value(0).size();
    }
    benchmark::DoNotOptimize(sink);
    state.counters["record_us"] = Milliseconds(Clock::now() - start) * 1000.0 / kRounds;
}

}  // namespace

BENCHMARK(MeterImport)
    ->Args({500, 0})
    ->Args({500, 16})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);
BENCHMARK(ReadingParts)
    ->Arg(0)
    ->Arg(16)
    ->Iterations(100)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
