// Tag reads per second by the driver module as it ships against simulated controllers on
// loopback TCP, with 1, 16 and 256 devices on one channel (each device a controller of its
// own): each device reads ten registers that lie in ten blocks of their own, and the CPU each
// read takes and the threads the driver runs. Rates are on the real clock. No other program
// speaks SRTP, so no third-party client runs beside it.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/values/datatype.h"
#include "common/xml/xml_file.h"
#include "drivers/kit/text/device_id.h"
#include "drivers/test_host/driver_host.h"
#include "platform/text/utf.h"
#include "tests/sim/ge/srtp_controller.h"
#include "tests/sim/simulator.h"
#include "tests/sim/sockets.h"

namespace {

using nx::driver_test::DriverHost;
using nx::driver_test::FakeTag;
using nx::driver_test::TagReport;

constexpr int kRunMs = 3000;
constexpr int kWarmUpMs = 1000;
constexpr int kTagsPerDevice = 10;
constexpr int kBlockRegisters = 128;  // the default block size of 256 bytes

double CpuMs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

std::size_t ThreadCount() {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) ++count;
  return count;
}

void Run(DriverHost& host, int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    host.Tick().Advance(10);
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
}

struct Controller {
  nx::sim::SrtpController plc;
  nx::sim::Simulator simulator{plc};
  std::unique_ptr<nx::sim::TcpServer> server;
};

struct Result {
  double rate = 0;
  double cpuUsPerRead = 0;
  std::size_t driverThreads = 0;
};

Result Measure(int devices) {
  std::vector<std::unique_ptr<Controller>> controllers;
  for (int d = 0; d < devices; ++d) {
    auto controller = std::make_unique<Controller>();
    controller->server = std::make_unique<nx::sim::TcpServer>(controller->simulator, nx::sim::TestLoopbackAddress(), 0);
    controllers.push_back(std::move(controller));
  }
  const std::size_t threadsBefore = ThreadCount();
  DriverHost host(DRIVER_MODULE);
  if (!host.Start()) return {};
  auto& channel = host.AddChannel(u"Channel1");
  std::vector<FakeTag*> tags;
  for (int d = 0; d < devices; ++d) {
    const std::u16string name = u"PLC" + nx::text::Utf8ToUtf16(std::to_string(d));
    auto& device = channel.AddDevice(name.c_str(), u"PACSystems", d);
    device.SetStringId(nx::kit::FormatIpv4(nx::sim::TestLoopbackAddress()).c_str());
    device.requestTimeoutMs = 1000;
    const std::u16string body =
        u"<Device><Communications><Port>" +
        nx::text::Utf8ToUtf16(std::to_string(controllers[static_cast<std::size_t>(d)]->server->Port())) +
        u"</Port></Communications></Device>";
    CXmlFile xml;
    if (!xml.OpenFragment(body.c_str()) ||
        !device.CustomProp()->Load(&xml, xml.GetElement(nullptr, nullptr, u"Device", false), nullptr)) {
      return {};
    }
    for (int t = 0; t < kTagsPerDevice; ++t) {
      const std::u16string address = u"R" + nx::text::Utf8ToUtf16(std::to_string(1 + kBlockRegisters * t));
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
  const std::size_t threads = ThreadCount() - threadsBefore;
  Run(host, kRunMs);
  const std::size_t reads = goods() - before;
  const double cpu = CpuMs() - cpuBefore;
  host.StopChannel(channel);
  host.Stop();
  return {static_cast<double>(reads) * 1000.0 / kRunMs, reads > 0 ? cpu * 1000.0 / static_cast<double>(reads) : 0,
          threads};
}

}  // namespace

int main() {
  std::printf("%-8s %14s %16s %15s\n", "devices", "tag reads/s", "CPU us per read", "driver threads");
  for (const int devices : {1, 16, 256}) {
    const Result result = Measure(devices);
    std::printf("%-8d %14.0f %16.1f %15zu\n", devices, result.rate, result.cpuUsPerRead, result.driverThreads);
  }
  return 0;
}
