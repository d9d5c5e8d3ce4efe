// Block reads per second of the programming-port driver module as it ships, over a socat
// pseudo-terminal pair whose other end a simulated programming port answers (byte-addressed
// memory, 2-byte addresses).
//
// A pseudo-terminal does not pace bytes at the baud rate: the rate shows what the driver, the
// framework and the simulator cost, not what a line would carry.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/test_registry.h"
#include "platform/serial/port_names.h"
#include "tests/sim/pty.h"
#include "tests/sim/s5/as511_port.h"

namespace {

using nx::driver_test::DriverHost;
using nx::driver_test::FakeChannel;
using nx::driver_test::FakeDevice;
using nx::driver_test::FakeTag;

constexpr LONG kPort = 17;
constexpr int kBlocks = 8;
constexpr DWORD kScanRateMs = 10;
constexpr DWORD kPassMs = 10;

struct Line {
  ~Line() {
    host.reset();
    nx::serial::SetPortPath(kPort, "");
  }

  bool Start(benchmark::State& state) {
    std::string why;
    if (!pty.Start(why)) {
      state.SkipWithError(("no pseudo-terminal pair: " + why).c_str());
      return false;
    }
    nx::serial::SetPortPath(kPort, pty.DevicePath());
    host = std::make_unique<DriverHost>(S5_AS511_MODULE);
    host->Start();
    channel = &host->AddChannel(u"Channel1");
    _tagCOMPARAMS params;
    params.nPort = kPort;
    params.dwBaudRate = 19200;
    params.cParity = 'E';
    channel->SetCommParams(params);
    device = &channel->AddDevice(u"Device1", u"135U - 928", 0);
    device->requestTimeoutMs = 1000;
    device->attempts = 1;
    host->StartChannel(*channel);
    // One block of 128 data words in each of the data blocks 1 to kBlocks.
    for (int i = 1; i <= kBlocks; ++i) {
      for (const int word : {0, 127}) {
        const std::string text = "DB" + std::to_string(i) + ":KH" + std::to_string(word);
        const std::u16string address(text.begin(), text.end());
        FakeTag& tag = device->AddTag(address.c_str(), address.c_str(), DATATYPE_WORD, kScanRateMs);
        tag.readWrite = 0;
        host->AddTag(tag);
        host->StartScan(tag);
      }
    }
    return true;
  }

  nx::driver_test::TestRegistry registry;
  nx::sim::As511Port controller{{}};
  nx::sim::Simulator simulator{controller};
  nx::sim::PtyServer pty{simulator};
  std::unique_ptr<DriverHost> host;
  FakeChannel* channel = nullptr;
  FakeDevice* device = nullptr;
};

void BM_BlockReadsOverPty(benchmark::State& state) {
  Line line;
  if (!line.Start(state)) return;
  DriverHost& host = *line.host;
  FakeChannel& channel = *line.channel;
  while (channel.blockReads.Count() < static_cast<std::size_t>(kBlocks)) host.Advance(kPassMs);
  std::size_t reads = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    const std::size_t target = channel.blockReads.Count() + kBlocks;
    host.Tick().Advance(kScanRateMs);
    if (!channel.blockReads.WaitForCount(target)) {
      state.SkipWithError("the reads stalled");
      break;
    }
    reads += kBlocks;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  state.counters["reads_per_s"] = static_cast<double>(reads) / seconds;
}

BENCHMARK(BM_BlockReadsOverPty)->Iterations(50)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
