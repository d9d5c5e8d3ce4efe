// Logix tags read per second by the driver module as it ships against the Logix simulator, for
// 1,000 and 10,000 DINT tags, read by their symbols and as elements of one DINT array (read
// in array blocks), and the same once the controller's project is uploaded: each DINT at its
// address (Physical Non-Blocking) and the array's elements from reads of the whole array
// (Physical Blocking); each beside the npm st-ethernet-ip client reading the same tags from the
// same simulator in the same run (tag groups, and array reads of the driver's block size), with
// the ratio of the two; and the CPU the idle tick of 256 channels takes. Rates are on the real
// clock. The client's part is left out, with a note, where Node.js or st-ethernet-ip is missing.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/values/datatype.h"
#include "drivers/ab_pccc/cipnet/tests/npm_clients.h"
#include "drivers/ab_pccc/tests/sim/logix/logix_sim.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/test_registry.h"
#include "tests/sim/sockets.h"
#include "tests/support/command_run.h"

namespace {

using nx::driver_test::DriverHost;
using nx::driver_test::FakeTag;
using nx::driver_test::TagReport;

constexpr int kRunMs = 3000;
constexpr int kWarmUpMs = 1000;
constexpr int kBlockElements = 120;  // the devices' default array block size
constexpr int kIdleChannels = 256;
constexpr int kUploadWaitMs = 60000;

// How the driver reads: by symbol or memory address, single DINTs or the elements of one array.
struct Mode {
  const char* name;
  bool block;
  std::uint32_t protocol;  // the devices' protocol type: 0 Symbolic, 1 Physical Non-Blocking, 2 Blocking
};
constexpr Mode kModes[] = {{"symbolic", false, 0}, {"array", true, 0}, {"physical", false, 1}, {"blocking", true, 2}};

double CpuMs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Moves the host's tick on as real time passes, `stepMs` at a time, for `ms` of real time.
void Run(DriverHost& host, int ms, DWORD stepMs, std::chrono::microseconds pause) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    host.Tick().Advance(stepMs);
    std::this_thread::sleep_for(pause);
  }
}

std::string Name(bool block, int i) { return block ? "Block[" + std::to_string(i) + "]" : "D" + std::to_string(i); }

// Tags per second the driver reads; a physical mode starts counting once the upload ended and
// the first physical read was answered.
double DriverRate(const nx::sim::LogixSimulator& controller, std::uint32_t address, const Mode& mode, int count) {
  const bool block = mode.block;
  nx::driver_test::TestRegistry registry;
  registry.SetDriverDword(u"ControlLogix Ethernet", u"DefaultProtocolType", mode.protocol);
  DriverHost host(DRIVER_MODULE);
  if (!host.Start()) return 0;
  auto& channel = host.AddChannel(u"Channel1");
  auto& device = channel.AddDevice(u"Device1", u"ControlLogix 5500", 1);
  const std::string id = nx::cipnet::AddressText(address) + ",1,0";
  const std::u16string wide(id.begin(), id.end());
  device.SetStringId(wide.c_str());
  device.requestTimeoutMs = 2000;
  host.StartChannel(channel);
  std::vector<FakeTag*> tags;
  for (int i = 0; i < count; ++i) {
    const std::string text = Name(block, i);
    const std::u16string name(text.begin(), text.end());
    FakeTag& tag = device.AddTag(name.c_str(), name.c_str(), DATATYPE_LONG, 10);
    host.AddTag(tag);
    host.StartScan(tag);
    tags.push_back(&tag);
  }
  const auto goods = [&] {
    std::size_t good = 0;
    for (FakeTag* tag : tags) good += tag->reports.CountIf([](const TagReport& r) { return r.good; });
    return good;
  };
  Run(host, kWarmUpMs, 20, std::chrono::microseconds(200));
  for (int waited = 0; mode.protocol != 0 && controller.PhysicalReads() == 0 && waited < kUploadWaitMs; waited += 100) {
    Run(host, 100, 20, std::chrono::microseconds(200));
  }
  const std::size_t before = goods();
  Run(host, kRunMs, 20, std::chrono::microseconds(200));
  const double rate = static_cast<double>(goods() - before) * 1000.0 / kRunMs;
  host.StopChannel(channel);
  host.Stop();
  return rate;
}

// Tags per second the client reads; 0 without the client.
double ClientRate(std::uint32_t address, bool block, int count) {
  if (!nx::cipnet::HaveClient(NX_ST_ETHERNET_IP_DIR, "st-ethernet-ip")) return 0;
  const std::string command = std::string(NX_NODE_PROGRAM) + " " NX_ST_ETHERNET_IP_DIR "/read_rate.js " +
                              nx::cipnet::AddressText(address) + " " + std::to_string(kRunMs) +
                              (block ? " block " : " symbolic ") + std::to_string(count) + " " +
                              std::to_string(kBlockElements);
  const nx::test::CommandRun run = nx::test::RunCommand(command);
  if (run.status != 0) {
    std::printf("st-ethernet-ip failed: %s\n", run.output.c_str());
    return 0;
  }
  return std::stod(run.output) * 1000.0 / kRunMs;
}

// CPU milliseconds per second of the idle tick of kIdleChannels channels without tags, ticked
// every 10 ms.
double IdleTickCpu() {
  nx::driver_test::TestRegistry registry;
  DriverHost host(DRIVER_MODULE);
  if (!host.Start()) return 0;
  for (int i = 0; i < kIdleChannels; ++i) {
    const std::string text = "Channel" + std::to_string(i + 1);
    const std::u16string name(text.begin(), text.end());
    host.StartChannel(host.AddChannel(name.c_str()));
  }
  Run(host, kWarmUpMs, 10, std::chrono::milliseconds(10));
  const double before = CpuMs();
  Run(host, kRunMs, 10, std::chrono::milliseconds(10));
  const double cpu = (CpuMs() - before) * 1000.0 / kRunMs;
  host.Stop();
  return cpu;
}

}  // namespace

int main() {
  const std::uint32_t address = nx::sim::TestLoopbackAddress();
  for (const Mode& mode : kModes) {
    for (const int count : {1000, 10000}) {
      nx::sim::LogixSimulator controller;
      if (mode.block) {
        controller.SetDints("Block", std::vector<std::int32_t>(static_cast<std::size_t>(count), 7));
        controller.Project().AddSymbol(1, {"Block", 0x20C4, {static_cast<std::uint32_t>(count), 0, 0}, 0x100000, 0});
      } else {
        for (int i = 0; i < count; ++i) {
          controller.SetDints(Name(false, i), {i});
          controller.Project().AddSymbol(static_cast<std::uint16_t>(i + 1),
                                         {Name(false, i), 0xC4, {}, 0x100000 + 4 * static_cast<std::uint32_t>(i), 0});
        }
      }
      controller.Project().SetPageRecords(100);
      nx::sim::Simulator simulator{controller};
      nx::sim::TcpServer server{simulator, address, 44818};
      const double driver = DriverRate(controller, address, mode, count);
      const double client = ClientRate(address, mode.block, count);
      std::printf("%-9s %5d DINT tags: driver %9.0f tags/s", mode.name, count, driver);
      if (client > 0) {
        std::printf("  st-ethernet-ip %9.0f tags/s  ratio %.2f\n", client, driver / client);
      } else {
        std::printf("  (no st-ethernet-ip figure)\n");
      }
    }
  }
  std::printf("idle tick of %d channels: %.1f ms CPU/s\n", kIdleChannels, IdleTickCpu());
  return 0;
}
