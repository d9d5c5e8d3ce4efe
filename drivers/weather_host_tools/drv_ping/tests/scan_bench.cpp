// The ping module as it ships, in the driver test host: how long one scan of N devices takes
// when no host answers (addresses of a network of the benchmark's own namespace whose packets
// come back to no one), with one attempt of 100 ms each, from the moment the devices fall due
// to the last Status. One channel echoes one device at a time.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/running_tick.h"
#include "platform/win/system_directory.h"
#include "tests/peers/net_namespace.h"

namespace {

using nx::driver_test::DriverHost;
using nx::driver_test::FakeChannel;
using nx::driver_test::FakeDevice;
using nx::driver_test::FakeTag;

constexpr int kTimeoutMs = 100;

int ResolveDotted(std::u16string_view host, DWORD, std::vector<DWORD>& addresses) {
  in_addr address{};
  if (inet_pton(AF_INET, std::string(host.begin(), host.end()).c_str(), &address) != 1) return -1;
  addresses.push_back(address.s_addr);
  return 0;
}

void BM_ScanOfAbsentHosts(benchmark::State& state) {
  std::string reason;
  if (!nx::modbus_tcp::test::EnterPrivateNetwork(reason) || std::system("ip route replace 10.78.0.0/24 dev lo") != 0) {
    state.SkipWithError(reason.empty() ? "no route of the namespace" : reason.c_str());
    return;
  }
  const nx::win::ScopedSystemDirectory folder(PING_SYSTEM_DIR);
  DriverHost host(NX_PING_MODULE);
  host.SetHostResolver(ResolveDotted);
  host.Start();
  FakeChannel& channel = host.AddChannel(u"Channel1");
  const int devices = static_cast<int>(state.range(0));
  std::vector<FakeDevice*> made;
  for (int i = 0; i < devices; ++i) {
    const std::u16string name = u"Device" + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) +
                                std::u16string(1, static_cast<char16_t>(u'a' + i / 26));
    FakeDevice& device = channel.AddDevice(name.c_str(), u"N/A", i + 1);
    const std::string id = "10.78.0." + std::to_string(10 + i);
    device.SetStringId(std::u16string(id.begin(), id.end()).c_str());
    device.attempts = 1;
    device.requestTimeoutMs = kTimeoutMs;
    device.driverNum = i + 1;
    made.push_back(&device);
  }
  host.StartChannel(channel);
  std::vector<FakeTag*> tags;
  for (FakeDevice* device : made) {
    FakeTag& tag = device->AddTag(u"Status", u"Status", DATATYPE_DWORD, 60000);
    tag.readWrite = 0;
    host.AddTag(tag);
    host.StartScan(tag);
    tags.push_back(&tag);
  }
  // The clock runs as the server's does; the scan rate is far longer than a scan.
  nx::driver_test::RunningTick running(host.Tick());
  for (FakeTag* tag : tags) tag->reports.WaitForCount(1, std::chrono::seconds(120));
  for (auto _ : state) {
    std::vector<std::size_t> seen;
    for (FakeTag* tag : tags) seen.push_back(tag->reports.Count());
    host.Tick().Advance(60000);
    for (std::size_t i = 0; i < tags.size(); ++i) {
      if (!tags[i]->reports.WaitForCount(seen[i] + 1, std::chrono::seconds(120))) state.SkipWithError("no status");
    }
  }
  state.counters["devices"] = static_cast<double>(devices);
}

BENCHMARK(BM_ScanOfAbsentHosts)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
