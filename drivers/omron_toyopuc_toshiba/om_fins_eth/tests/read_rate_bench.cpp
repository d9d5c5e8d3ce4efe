// Tag reads per second by the driver module as it ships against the simulated CS1 on loopback
// UDP, with 1 and 64 devices (each reading ten words in ten blocks of their own), and the CPU
// each read takes; beside it, in the same run, the npm omron-fins client reading the same
// simulator one read after the other. Rates are on the real clock.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "common/values/datatype.h"
#include "common/xml/xml_file.h"
#include "drivers/kit/text/device_id.h"
#include "drivers/test_host/driver_host.h"
#include "platform/text/utf.h"
#include "tests/sim/omron/fins_controller.h"
#include "tests/sim/simulator.h"
#include "tests/sim/sockets.h"
#include "tests/support/command_run.h"

namespace {

using nx::driver_test::DriverHost;
using nx::driver_test::FakeTag;
using nx::driver_test::TagReport;

constexpr int kRunMs = 3000;
constexpr int kWarmUpMs = 1000;
constexpr int kTagsPerDevice = 10;
constexpr int kBlockWords = 256;  // the default request size of 512 bytes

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

void LoadXml(CCustomProp* prop, const std::u16string& body, const WCHAR* root) {
  CXmlFile xml;
  if (xml.OpenFragment(body.c_str())) prop->Load(&xml, xml.GetElement(nullptr, nullptr, root, false), nullptr);
}

struct Result {
  double rate = 0;
  double cpuUsPerRead = 0;
};

Result Measure(int devices) {
  nx::sim::FinsController controller;
  nx::sim::Simulator simulator(controller);
  nx::sim::UdpServer server(simulator, nx::sim::TestLoopbackAddress(), 0);
  DriverHost host(DRIVER_MODULE);
  if (!host.Start()) return {};
  auto& channel = host.AddChannel(u"Channel1");
  LoadXml(channel.CustomProp(),
          u"<Channel><Port>" + nx::text::Utf8ToUtf16(std::to_string(server.Port())) + u"</Port></Channel>", u"Channel");
  std::vector<FakeTag*> tags;
  for (int d = 0; d < devices; ++d) {
    const std::u16string name = u"PLC" + nx::text::Utf8ToUtf16(std::to_string(d));
    auto& device = channel.AddDevice(name.c_str(), u"CS1", d);
    device.SetStringId(nx::kit::FormatIpv4(nx::sim::TestLoopbackAddress()).c_str());
    device.requestTimeoutMs = 1000;
    for (int t = 0; t < kTagsPerDevice; ++t) {
      const std::u16string address = u"D" + nx::text::Utf8ToUtf16(std::to_string(kBlockWords * t));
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

// omron-fins's reads per second of one word, or a negative number when it cannot run.
double OmronFinsRate() {
  const std::string node = NX_NODE_PROGRAM;
  if (node.empty() || !std::filesystem::exists(std::string(NX_OMRON_FINS_DIR) + "/node_modules/omron-fins")) return -1;
  nx::sim::FinsController controller;
  nx::sim::Simulator simulator(controller);
  nx::sim::UdpServer server(simulator, nx::sim::TestLoopbackAddress(), 0);
  const std::string host = nx::text::Utf16ToUtf8(nx::kit::FormatIpv4(nx::sim::TestLoopbackAddress()));
  const std::string output =
      nx::test::RunCommand(node + " " + NX_OMRON_FINS_DIR + "/client.js " + host + " " + std::to_string(server.Port()) +
                           " bench:D0:1:" + std::to_string(kRunMs) + " 2>/dev/null")
          .output;
  const auto at = output.find("\"reads\":");
  if (at == std::string::npos) return -1;
  return std::stod(output.substr(at + 8)) * 1000.0 / kRunMs;
}

}  // namespace

int main() {
  std::printf("%-20s %14s %16s\n", "reader", "reads/s", "CPU us per read");
  for (const int devices : {1, 64}) {
    const Result result = Measure(devices);
    std::printf("driver, %2d devices   %14.0f %16.1f\n", devices, result.rate, result.cpuUsPerRead);
  }
  const double peer = OmronFinsRate();
  if (peer < 0) {
    std::printf("omron-fins           (not installed)\n");
  } else {
    std::printf("omron-fins           %14.0f\n", peer);
  }
  return 0;
}
