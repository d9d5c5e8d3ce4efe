// Tags read per second by the driver module as it ships against the simulated CP module on
// loopback UDP, with 1 and 64 devices, plain and packed: each device reads ten words that lie in
// ten blocks of their own (ten plain frames a scan, or one packed frame of ten sub-requests),
// and the CPU each read takes. Rates are on the real clock. No other program speaks CAMP, so no
// third-party client runs beside it.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/values/datatype.h"
#include "drivers/kit/text/device_id.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/ti505/cpnet/tests/module_settings.h"
#include "platform/text/utf.h"
#include "tests/sim/simulator.h"
#include "tests/sim/sockets.h"
#include "tests/sim/ti505/cp_module_505.h"

namespace {

using nx::driver_test::DriverHost;
using nx::driver_test::FakeTag;
using nx::driver_test::TagReport;

constexpr int kRunMs = 3000;
constexpr int kWarmUpMs = 1000;
constexpr int kTagsPerDevice = 10;
constexpr int kBlockWords = 125;

double CpuMs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

void Run(DriverHost& host, int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    host.Tick().Advance(10);
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
}

struct Result {
  double rate = 0;
  double cpuUsPerRead = 0;
};

Result Measure(int devices, bool packed) {
  nx::sim::CpModule505 module;
  nx::sim::Simulator simulator(module);
  nx::sim::UdpServer server(simulator, nx::sim::TestLoopbackAddress(), 0);
  DriverHost host(DRIVER_MODULE);
  if (!host.Start()) return {};
  auto& channel = host.AddChannel(u"Channel1");
  std::vector<FakeTag*> tags;
  for (int d = 0; d < devices; ++d) {
    const std::u16string name = u"Module" + nx::text::Utf8ToUtf16(std::to_string(d));
    auto& device = channel.AddDevice(name.c_str(), u"505-CP2572", d);
    device.SetStringId(nx::kit::FormatIpv4(nx::sim::TestLoopbackAddress()).c_str());
    device.requestTimeoutMs = 1000;
    nx::ti505::testing::LoadModuleSettings(device, server.Port(), false, packed);
    for (int t = 0; t < kTagsPerDevice; ++t) {
      const std::u16string address = u"V" + nx::text::Utf8ToUtf16(std::to_string(1 + kBlockWords * t));
      tags.push_back(&device.AddTag(address.c_str(), address.c_str(), DATATYPE_WORD, 10));
    }
  }
  host.StartChannel(channel);
  for (FakeTag* tag : tags) {
    host.AddTag(*tag);
    host.StartScan(*tag);
  }
  const auto goods = [&] {
    std::size_t good = 0;
    for (FakeTag* tag : tags) good += tag->reports.CountIf([](const TagReport& r) { return r.good; });
    return good;
  };
  Run(host, kWarmUpMs);
  const std::size_t before = goods();
  const double cpuBefore = CpuMs();
  Run(host, kRunMs);
  const std::size_t reads = goods() - before;
  const double cpu = CpuMs() - cpuBefore;
  host.StopChannel(channel);
  host.Stop();
  return {static_cast<double>(reads) * 1000.0 / kRunMs, reads > 0 ? cpu * 1000.0 / static_cast<double>(reads) : 0};
}

}  // namespace

int main() {
  std::printf("%-8s %-7s %14s %16s\n", "devices", "form", "tag reads/s", "CPU us per read");
  for (const int devices : {1, 64}) {
    for (const bool packed : {false, true}) {
      const Result result = Measure(devices, packed);
      std::printf("%-8d %-7s %14.0f %16.1f\n", devices, packed ? "packed" : "plain", result.rate, result.cpuUsPerRead);
    }
  }
  return 0;
}
