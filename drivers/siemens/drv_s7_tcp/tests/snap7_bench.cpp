// Items per second and CPU of the driver reading node-snap7's S7 server (word 0 of data blocks 2
// to 19: 18 items a request), beside node-snap7's own client reading the same items in one
// run, and the ratio of the two. Prints a note and ends where Node.js or node-snap7 is missing.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/values/datatype.h"
#include "drivers/siemens/drv_s7_tcp/tests/snap7_peer.h"
#include "drivers/test_host/driver_host.h"

namespace {

using nx::driver_test::DriverHost;
using nx::driver_test::FakeTag;
using nx::driver_test::TagReport;

constexpr int kRunMs = 3000;
// A loopback address of the benchmark's own (127.102.7.1), so that port 102 is free on it.
constexpr std::uint32_t kBenchAddress = 0x7F660701;

double CpuMs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

}  // namespace

int main() {
  using nx::s7tcp::test::Snap7Server;
  if (!Snap7Server::Installed()) {
    std::puts("node-snap7 is not installed: no benchmark");
    return 0;
  }
  const std::uint32_t address = kBenchAddress;
  Snap7Server server(address);
  if (!server.Ready()) {
    std::puts("node-snap7's server did not start");
    return 1;
  }
  DriverHost host(DRIVER_MODULE);
  if (!host.Start()) return 1;
  auto& channel = host.AddChannel(u"Channel1");
  auto& plc = channel.AddDevice(u"Plc", u"S7-300", 1);
  const std::u16string id = nx::kit::FormatIpv4(address);
  plc.SetStringId(id.c_str());
  plc.requestTimeoutMs = 2000;
  host.StartChannel(channel);
  std::vector<std::u16string> addresses;
  for (int number = 2; number <= 19; ++number) {
    const std::string text = "DB" + std::to_string(number) + ",DBW0";
    addresses.emplace_back(text.begin(), text.end());
  }
  std::vector<FakeTag*> tags;
  for (const std::u16string& text : addresses) {
    FakeTag& tag = plc.AddTag(text.c_str(), text.c_str(), DATATYPE_WORD, 10);
    host.AddTag(tag);
    host.StartScan(tag);
    tags.push_back(&tag);
  }
  const auto goods = [&] {
    std::size_t count = 0;
    for (FakeTag* tag : tags) count += tag->reports.CountIf([](const TagReport& r) { return r.good; });
    return count;
  };
  // Each step moves the tick past every scan, so that each request finds every tag due.
  const auto run = [&](int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
      host.Tick().Advance(20);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  };
  run(500);
  const std::size_t before = goods();
  const double cpuBefore = CpuMs();
  run(kRunMs);
  const double driverItems = static_cast<double>(goods() - before);
  const double driverCpu = CpuMs() - cpuBefore;
  host.StopChannel(channel);
  host.Stop();

  const nx::s7tcp::test::ClientBench client = nx::s7tcp::test::ClientBenchmark(address, kRunMs);
  const double seconds = kRunMs / 1000.0;
  std::printf("driver:           %10.0f items/s  %6.0f ms CPU/s (the whole test host)\n", driverItems / seconds,
              driverCpu / seconds);
  std::printf("node-snap7 client: %9.0f items/s  %6.0f ms CPU/s\n", client.items / seconds, client.cpuMs / seconds);
  if (client.items > 0) std::printf("ratio driver / client: %.2f items/s\n", driverItems / client.items);
  return 0;
}
