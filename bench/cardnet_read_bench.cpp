// The card driver module as it ships, in the driver test host on a tick that follows real
// time, through the card kit's stand-in and a virtual KT card whose PLC answers every typed
// read at once: 100 N7 word tags of one SLC scanned as fast as the channel goes.
// Counters: the card's requests per second (block reads through the mailbox) and, with the
// card's request mailbox kept busy, the process's CPU share while a send waits for it.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "bench/real_tick.h"
#include "common/xml/xml_file.h"
#include "drivers/ab_pccc/tests/sim/cards/mailbox_card.h"
#include "drivers/test_host/driver_host.h"
#include "platform/win/clock.h"
#include "tests/fakes/driverx/driverx_control.h"
#include "tests/fakes/driverx/plugged_card.h"

namespace {

using nx::driver_test::DriverHost;
using nx::driver_test::FakeChannel;
using nx::driver_test::FakeDevice;
using nx::driver_test::FakeTag;
using Bytes = std::vector<std::uint8_t>;

constexpr int kTags = 100;
constexpr auto kWindow = std::chrono::seconds(1);

using nx::bench::RealTick;

// A PLC that answers a typed read (0xA2) with as many zero bytes as asked, anything else with
// an empty good reply.
std::optional<Bytes> AnswerAtOnce(std::uint8_t, std::span<const std::uint8_t> message) {
  if (message.size() < 4) return std::nullopt;
  Bytes reply{static_cast<std::uint8_t>(message[0] | 0x40), 0, message[2], message[3]};
  if (message.size() > 5 && message[4] == 0xA2) reply.resize(reply.size() + message[5], 0);
  return reply;
}

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct Rig {
  explicit Rig(bool busy) {
    nx::sim::MailboxCardScript script;
    card = std::make_unique<nx::sim::VirtualMailboxCard>(script, AnswerAtOnce);
    plugged = std::make_unique<PluggedCard<nx::sim::VirtualMailboxCard>>("DHPD4000", *card);
    card->Start();
    host = std::make_unique<DriverHost>(NX_CARDNET_MODULE);
    // The host's own tick stands still unless told; the driver runs on real time here.
    scope = std::make_unique<nx::win::ScopedTickSource>(tick);
    host->Start();
    channel = &host->AddChannel(u"Channel1");
    CXmlFile xml;
    xml.OpenFragment(u"<Settings><CardInfo><KT><StationNumber>1</StationNumber></KT></CardInfo></Settings>");
    channel->CustomProp()->Load(&xml, xml.GetElement(nullptr, nullptr, u"Settings", false), nullptr);
    FakeDevice& device = channel->AddDevice(u"Slc", u"SLC 500 Fixed I/O", 3);
    device.attempts = 1;
    device.requestTimeoutMs = 1000;
    host->StartChannel(*channel);
    for (int i = 0; i < kTags; ++i) {
      const std::string number = std::to_string(i);
      const std::u16string address = u"N7:" + std::u16string(number.begin(), number.end());
      FakeTag& tag = device.AddTag((u"T" + address).c_str(), address.c_str(), DATATYPE_WORD, 0);
      host->AddTag(tag);
      host->StartScan(tag);
      tags.push_back(&tag);
    }
    // The card starts with the first request (several seconds of self-tests and download).
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (card->RequestsTaken() < 10 && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (busy) card->SetMailboxBusy(true);
  }
  ~Rig() {
    host->StopChannel(*channel);
    host->Stop();
    scope.reset();
    host.reset();
    card->Stop();
  }

  RealTick tick;
  std::unique_ptr<nx::win::ScopedTickSource> scope;
  std::unique_ptr<nx::sim::VirtualMailboxCard> card;
  std::unique_ptr<PluggedCard<nx::sim::VirtualMailboxCard>> plugged;
  std::unique_ptr<DriverHost> host;
  FakeChannel* channel = nullptr;
  std::vector<FakeTag*> tags;
};

void BM_CardnetReads(benchmark::State& state) {
  DrvXTest_Reset();
  Rig rig(false);
  std::size_t requests = 0;
  double seconds = 0;
  for (auto _ : state) {
    const std::size_t before = rig.card->RequestsTaken();
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(kWindow);
    requests += rig.card->RequestsTaken() - before;
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["reads_per_s"] = seconds > 0 ? static_cast<double>(requests) / seconds : 0;
}
BENCHMARK(BM_CardnetReads)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CardnetBusyMailboxCpu(benchmark::State& state) {
  DrvXTest_Reset();
  Rig rig(true);
  double cpu = 0;
  double seconds = 0;
  for (auto _ : state) {
    const double cpuBefore = CpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(kWindow);
    cpu += CpuSeconds() - cpuBefore;
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  // The card's own emulator thread steps every millisecond; the driver's wait adds little.
  state.counters["cpu_percent"] = seconds > 0 ? 100.0 * cpu / seconds : 0;
}
BENCHMARK(BM_CardnetBusyMailboxCpu)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
