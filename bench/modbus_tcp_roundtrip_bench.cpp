// Round trips of the Modbus Ethernet driver module as it ships, in the driver test host,
// against libmodbus's TCP server for 1, 10 and 100 devices, beside libmodbus's own client
// (modbus_read_registers) reading from the same server in the same run.
//
// The server sits on an address of a private network namespace (devices on loopback would be
// the driver's own local slaves), so the program needs the right to create one (root). Each
// driver device reads one holding register per pass over a socket of its own; one iteration
// is one pass of every device: its time is the latency of a round trip to all of them, and
// the items per second are round trips per second. The libmodbus figures do the same with one
// client context per device, one read after the other.
#include <benchmark/benchmark.h>

#include <cerrno>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "common/xml/xml_file.h"
#include "drivers/test_host/driver_host.h"
#include "tests/peers/libmodbus_tcp_server.h"
#include "tests/peers/net_namespace.h"

// Last: it defines TRUE and FALSE as macros.
#include <modbus.h>

namespace {

using nx::driver_test::DriverHost;
using nx::driver_test::FakeChannel;
using nx::driver_test::FakeDevice;
using nx::driver_test::FakeTag;
namespace peer = nx::modbus_tcp::test;

constexpr DWORD kScanRateMs = 10;

void FillMap(modbus_mapping_t& map) {
  for (int i = 0; i < 100; ++i) map.tab_registers[i] = static_cast<std::uint16_t>(100 + i);
}

// The one server of the run, in the private network; null when the network cannot be made.
nx::modbus::test::LibmodbusTcpServer* Server(std::string& why) {
  static std::string failure;
  static const std::unique_ptr<nx::modbus::test::LibmodbusTcpServer> server =
      [&]() -> std::unique_ptr<nx::modbus::test::LibmodbusTcpServer> {
    if (!peer::EnterPrivateNetwork(failure)) return nullptr;
    auto made =
        std::make_unique<nx::modbus::test::LibmodbusTcpServer>(peer::kPeerAddressText, peer::kPeerPort, FillMap);
    if (!made->Listening()) {
      failure = "libmodbus's server does not listen";
      return nullptr;
    }
    return made;
  }();
  why = failure;
  return server.get();
}

std::u16string Widen(const std::string& text) { return {text.begin(), text.end()}; }

void UsePeerPort(FakeDevice& device) {
  CXmlFile xml;
  const std::u16string body = u"<Settings><Communications><Port>" + Widen(std::to_string(peer::kPeerPort)) +
                              u"</Port></Communications></Settings>";
  xml.OpenFragment(body.c_str());
  device.CustomProp()->Load(&xml, xml.GetElement(nullptr, nullptr, u"Settings", false), nullptr);
}

void BM_DriverRoundTrips(benchmark::State& state) {
  const int devices = static_cast<int>(state.range(0));
  std::string why;
  if (Server(why) == nullptr) {
    state.SkipWithError(("no private network for the server: " + why).c_str());
    return;
  }
  DriverHost host(NX_MODBUS_TCP_MODULE);
  host.Start();
  FakeChannel& channel = host.AddChannel(u"Channel1");
  std::vector<FakeTag*> tags;
  for (int i = 0; i < devices; ++i) {
    const std::u16string name = u"Device" + Widen(std::to_string(i + 1));
    FakeDevice& device = channel.AddDevice(name.c_str(), u"Modbus", i + 1);
    device.SetStringId((u"<" + Widen(peer::kPeerAddressText) + u">." + Widen(std::to_string(i % 255 + 1))).c_str());
    device.requestTimeoutMs = 1000;
    device.driverNum = i;
    UsePeerPort(device);
    tags.push_back(&device.AddTag(u"Word", u"400001", DATATYPE_WORD, kScanRateMs));
  }
  host.StartChannel(channel);
  for (FakeTag* tag : tags) {
    host.AddTag(*tag);
    host.StartScan(*tag);
  }
  // Until every device has answered once (the first reads also connect).
  for (int passes = 0; passes < 1000 && channel.blockReads.Count() < static_cast<std::size_t>(devices); ++passes) {
    host.Tick().Advance(kScanRateMs);
    channel.blockReads.WaitForCount(static_cast<std::size_t>(devices), std::chrono::milliseconds(kScanRateMs));
  }
  for (auto _ : state) {
    // Every device's tag falls due; the timer passes hand the reads out and each answer lets
    // its worker take the next.
    const std::size_t target = channel.blockReads.Count() + static_cast<std::size_t>(devices);
    bool done = false;
    for (int passes = 0; !done && passes < 1000; ++passes) {
      host.Tick().Advance(kScanRateMs);
      done = channel.blockReads.WaitForCount(target, std::chrono::milliseconds(kScanRateMs));
    }
    if (!done) {
      state.SkipWithError("the reads stalled");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * devices);
  state.counters["round_trips_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations() * devices), benchmark::Counter::kIsRate);
}

void BM_LibmodbusClientRoundTrips(benchmark::State& state) {
  const int devices = static_cast<int>(state.range(0));
  std::string why;
  if (Server(why) == nullptr) {
    state.SkipWithError(("no private network for the server: " + why).c_str());
    return;
  }
  std::vector<modbus_t*> clients;
  for (int i = 0; i < devices; ++i) {
    modbus_t* client = modbus_new_tcp(peer::kPeerAddressText, peer::kPeerPort);
    modbus_set_slave(client, i % 255 + 1);
    if (modbus_connect(client) != 0) {
      modbus_free(client);
      state.SkipWithError(
          ("libmodbus's client " + std::to_string(i) + " cannot connect: " + std::string(modbus_strerror(errno)))
              .c_str());
      break;
    }
    clients.push_back(client);
  }
  std::uint16_t value = 0;
  for (auto _ : state) {
    if (clients.size() != static_cast<std::size_t>(devices)) break;
    for (modbus_t* client : clients) {
      if (modbus_read_registers(client, 0, 1, &value) != 1) state.SkipWithError("a read failed");
    }
  }
  benchmark::DoNotOptimize(value);
  for (modbus_t* client : clients) {
    modbus_close(client);
    modbus_free(client);
  }
  state.SetItemsProcessed(state.iterations() * devices);
  state.counters["round_trips_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations() * devices), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_DriverRoundTrips)->Arg(1)->Arg(10)->Arg(100)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LibmodbusClientRoundTrips)->Arg(1)->Arg(10)->Arg(100)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
