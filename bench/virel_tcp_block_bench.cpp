// Block reads of the Virel Ethernet driver module as it ships, in the driver test host on a
// tick that follows real time, against libmodbus's TCP server: one device whose 120 data
// registers D104-D223 make one block of 120 registers (the driver's default holding block
// size), scanned every millisecond, which asks for more than the link carries. Beside it
// libmodbus's own client reads the same 120 registers from the same server in the same run.
// Counter: block reads per second.
//
// The server sits on an address of a private network namespace, so the program needs the right
// to create one (root).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/real_tick.h"
#include "common/xml/xml_file.h"
#include "drivers/test_host/driver_host.h"
#include "platform/win/clock.h"
#include "tests/peers/libmodbus_tcp_server.h"
#include "tests/peers/net_namespace.h"

// Last: it defines TRUE and FALSE as macros.
#include <modbus.h>

namespace {

using nx::driver_test::DriverHost;
using nx::driver_test::FakeChannel;
using nx::driver_test::FakeTag;
namespace peer = nx::modbus_tcp::test;

constexpr int kRegisters = 120;
constexpr int kFirstElement = 104;    // D104: register 0x1068, a multiple of 120
constexpr int kFirstRegister = 4200;  // 0x1000 + 104
constexpr auto kWindow = std::chrono::seconds(1);

std::u16string Widen(const std::string& text) { return {text.begin(), text.end()}; }

// The one server of the run, in the private network; null, with the reason, when it cannot be
// had.
nx::modbus::test::LibmodbusTcpServer* Server(std::string& why) {
  static std::string failure;
  static std::unique_ptr<nx::modbus::test::LibmodbusTcpServer> server = []() {
    std::unique_ptr<nx::modbus::test::LibmodbusTcpServer> made;
    if (!peer::EnterPrivateNetwork(failure)) return made;
    made = std::make_unique<nx::modbus::test::LibmodbusTcpServer>(
        peer::kPeerAddressText, peer::kPeerPort,
        [](modbus_mapping_t& map) {
          for (int i = 0; i < kRegisters; ++i) map.tab_registers[kFirstRegister + i] = static_cast<std::uint16_t>(i);
        },
        nx::modbus::test::MapSizes{.holdingRegisters = kFirstRegister + kRegisters});
    if (!made->Listening()) failure = "libmodbus's server does not listen";
    return made;
  }();
  why = failure;
  return server && server->Listening() ? server.get() : nullptr;
}

void BM_VirelDriverBlockReads(benchmark::State& state) {
  std::string why;
  if (Server(why) == nullptr) {
    state.SkipWithError(why.c_str());
    return;
  }
  DriverHost host(NX_VIREL_TCP_MODULE);
  // After the host, whose simulated tick it replaces.
  const nx::bench::RealTick tick;
  const nx::win::ScopedTickSource realTime(tick);
  host.Start();
  FakeChannel& channel = host.AddChannel(u"Channel1");
  auto& device = channel.AddDevice(u"Device1", u"R4 Series", 1);
  device.SetStringId((u"<" + Widen(peer::kPeerAddressText) + u">.1").c_str());
  device.requestTimeoutMs = 1000;
  CXmlFile xml;
  const std::u16string body =
      u"<Settings><Ethernet><Port>" + Widen(std::to_string(peer::kPeerPort)) + u"</Port></Ethernet></Settings>";
  xml.OpenFragment(body.c_str());
  device.CustomProp()->Load(&xml, xml.GetElement(nullptr, nullptr, u"Settings", false), nullptr);
  std::vector<FakeTag*> tags;
  for (int i = 0; i < kRegisters; ++i) {
    const std::u16string address = u"D" + Widen(std::to_string(kFirstElement + i));
    tags.push_back(&device.AddTag(address.c_str(), address.c_str(), DATATYPE_WORD, 1));
  }
  host.StartChannel(channel);
  for (FakeTag* tag : tags) host.AddTag(*tag);
  for (FakeTag* tag : tags) host.StartScan(*tag);
  if (!channel.blockReads.WaitForCount(1, std::chrono::seconds(10))) {
    state.SkipWithError("the driver's first block read did not come");
    return;
  }
  double reads = 0;
  double seconds = 0;
  for (auto _ : state) {
    channel.blockReads.Clear();
    for (FakeTag* tag : tags) tag->reports.Clear();
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(kWindow);
    reads += static_cast<double>(channel.blockReads.Count());
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (channel.blockReads.CountIf([](bool good) { return !good; }) != 0) state.SkipWithError("a block read failed");
  }
  state.counters["block_reads_per_s"] = seconds > 0 ? reads / seconds : 0;
  for (FakeTag* tag : tags) host.StopScan(*tag);
}
BENCHMARK(BM_VirelDriverBlockReads)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_LibmodbusClientBlockReads(benchmark::State& state) {
  std::string why;
  if (Server(why) == nullptr) {
    state.SkipWithError(why.c_str());
    return;
  }
  modbus_t* context = modbus_new_tcp(peer::kPeerAddressText, peer::kPeerPort);
  if (context == nullptr || modbus_connect(context) != 0) {
    if (context != nullptr) modbus_free(context);
    state.SkipWithError("libmodbus's client does not connect");
    return;
  }
  modbus_set_slave(context, 1);
  std::uint16_t registers[kRegisters];
  double reads = 0;
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const auto end = start + kWindow;
    while (std::chrono::steady_clock::now() < end) {
      if (modbus_read_registers(context, kFirstRegister, kRegisters, registers) != kRegisters) {
        state.SkipWithError("a read failed");
        break;
      }
      ++reads;
    }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["block_reads_per_s"] = seconds > 0 ? reads / seconds : 0;
  modbus_close(context);
  modbus_free(context);
}
BENCHMARK(BM_LibmodbusClientBlockReads)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
