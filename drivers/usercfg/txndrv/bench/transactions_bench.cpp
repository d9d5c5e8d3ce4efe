// Transactions per second of the driver module as it ships, in the driver test host on a tick
// that follows real time: channels of one device each reach libmodbus's TCP server through the
// Ethernet encapsulation port with a profile that reads a holding register in Modbus TCP
// framing, scanned faster than the link carries (saturated), with 1, 16 and 64 channels. In the
// same run, beside each window of the driver, libmodbus's own client reads the same register
// from the same server for as long (the driver paused), and the ratio of the two rates is
// reported. Then unsolicited packets per second: a device connected to a channel's listener
// sends packets back to back, and the time until the tag shows the last one's value counts.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/real_tick.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/real_clock.h"
#include "drivers/test_host/test_registry.h"
#include "drivers/usercfg/txndrv/tests/modbus_profile.h"
#include "drivers/usercfg/txndrv/tests/unsolicited_profile.h"
#include "platform/net/socket.h"
#include "platform/win/clock.h"
#include "tests/peers/libmodbus_tcp_server.h"

// Last: it defines TRUE and FALSE as macros.
#include <modbus.h>

namespace {

using namespace std::chrono_literals;
using nx::driver_test::DriverHost;
using nx::driver_test::FakeChannel;
using nx::driver_test::FakeTag;

constexpr BYTE kRegister = 6;
constexpr DWORD kScanRateMs = 1;
constexpr auto kWindow = 300ms;
constexpr int kWindows = 5;

using nx::bench::RealTick;

nx::modbus::test::LibmodbusTcpServer& Server() {
  static nx::modbus::test::LibmodbusTcpServer server(
      "127.0.0.1", 0, [](modbus_mapping_t& map) { map.tab_registers[kRegister] = 0x1234; });
  return server;
}

// The module with `channels` channels of one device each, their tag scanned.
class Driver {
 public:
  explicit Driver(int channels) : m_host(TXNDRV_MODULE), m_realTime(m_tick) {
    m_host.Start();
    for (int i = 0; i < channels; ++i) {
      FakeChannel& channel = m_host.AddChannel((u"Channel" + Widen(std::to_string(i + 1))).c_str());
      _tagCOMPARAMS params;
      params.nPort = kPortEncapsulation;
      channel.SetCommParams(params);
      auto& device = channel.AddDevice(u"Device1", u"Default", 1);
      device.requestTimeoutMs = 1000;
      device.SetEncapsulationTarget(u"127.0.0.1", Server().Port(), ETHERNET_PROTOCOL_TCPIP);
      auto profile = std::make_shared<nx::txn::CTxnDeviceProfile>();
      profile->AddTag(nx::txndrv::test::MbapRegisterTag(u"Reg", kRegister));
      nx::txndrv::test::GiveProfile(device, profile);
      m_host.StartChannel(channel);
      m_tags.push_back(&device.AddTag(u"Reg", u"Reg", DATATYPE_WORD, kScanRateMs));
      m_host.AddTag(*m_tags.back());
    }
  }

  // Scans until every tag has a good value; false when they do not come.
  bool Scan() {
    for (FakeTag* tag : m_tags) m_host.StartScan(*tag);
    const auto giveUp = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < giveUp) {
      if (std::all_of(m_tags.begin(), m_tags.end(), [](FakeTag* t) { return nx::driver_test::LastGoodNumber(*t); })) {
        return true;
      }
      std::this_thread::sleep_for(5ms);
    }
    return false;
  }
  void Pause() {
    for (FakeTag* tag : m_tags) m_host.StopScan(*tag);
    std::this_thread::sleep_for(20ms);
  }
  // Good reads per second over one window.
  double Measure() {
    for (FakeTag* tag : m_tags) tag->reports.Clear();
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(kWindow);
    std::size_t good = 0;
    for (FakeTag* tag : m_tags) good += tag->reports.CountIf([](const auto& r) { return r.good; });
    return static_cast<double>(good) / std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }

 private:
  static std::u16string Widen(const std::string& text) { return {text.begin(), text.end()}; }

  nx::driver_test::TestRegistry m_registry;
  DriverHost m_host;
  const RealTick m_tick;
  const nx::win::ScopedTickSource m_realTime;
  std::vector<FakeTag*> m_tags;
};

// libmodbus's client reading the register for one window: reads per second.
double LibmodbusClientRate() {
  modbus_t* client = modbus_new_tcp("127.0.0.1", Server().Port());
  if (client == nullptr || modbus_connect(client) != 0) {
    if (client != nullptr) modbus_free(client);
    return 0;
  }
  std::uint16_t value = 0;
  int reads = 0;
  const auto start = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - start < kWindow) {
    if (modbus_read_registers(client, kRegister, 1, &value) == 1) ++reads;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  modbus_close(client);
  modbus_free(client);
  return reads / seconds;
}

void BM_TransactionsAgainstLibmodbus(benchmark::State& state) {
  if (!Server().Listening()) {
    state.SkipWithError("libmodbus's server does not listen");
    return;
  }
  Driver driver(static_cast<int>(state.range(0)));
  double driverRate = 0;
  double clientRate = 0;
  for (auto _ : state) {
    driverRate = 0;
    clientRate = 0;
    for (int window = 0; window < kWindows; ++window) {
      if (!driver.Scan()) {
        state.SkipWithError("the driver's reads did not come");
        return;
      }
      driverRate += driver.Measure();
      driver.Pause();
      clientRate += LibmodbusClientRate();
    }
  }
  state.counters["transactions_per_s"] = driverRate / kWindows;
  state.counters["libmodbus_reads_per_s"] = clientRate / kWindows;
  state.counters["ratio_to_libmodbus"] = clientRate > 0 ? driverRate / clientRate : 0;
}
BENCHMARK(BM_TransactionsAgainstLibmodbus)
    ->Arg(1)
    ->Arg(16)
    ->Arg(64)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// A loopback port no socket is bound to at the moment.
std::uint16_t FreeTcpPort() {
  nx::net::Socket probe;
  nx::net::Endpoint local{nx::net::kLoopbackAddress, 0};
  if (nx::net::Socket::Create(nx::net::Protocol::Tcp, probe) != 0 || probe.Bind(local) != 0 ||
      probe.LocalEndpoint(local) != 0) {
    return 0;
  }
  return local.port;
}

void BM_UnsolicitedPacketsOverTcp(benchmark::State& state) {
  constexpr int kPackets = 5000;
  nx::driver_test::TestRegistry registry;
  DriverHost host(TXNDRV_MODULE);
  const RealTick tick;
  const nx::win::ScopedTickSource realTime(tick);
  host.Start();
  FakeChannel& channel = host.AddChannel(u"Channel1");
  _tagCOMPARAMS params;
  params.nPort = kPortUnsolicitedEncapsulation;
  channel.SetCommParams(params);
  const std::uint16_t port = FreeTcpPort();
  channel.unsolicitedPort = port;
  channel.unsolicitedProtocol = ETHERNET_PROTOCOL_TCPIP;
  nx::txndrv::test::GiveChannelSettings(channel, {.unsolicited = true, .receiveTimeoutMs = 1000, .keyLength = 2});
  auto& device = channel.AddDevice(u"Device1", u"Default", 1);
  nx::txndrv::test::GiveProfile(device, nx::txndrv::test::KeyedProfile());
  host.StartChannel(channel);
  FakeTag& tag = device.AddTag(u"T", u"T", DATATYPE_WORD, kScanRateMs);
  host.AddTag(tag);
  host.StartScan(tag);
  // The listener binds on its own thread once the port opens.
  nx::net::Socket device_end;
  bool connected = false;
  const auto giveUp = std::chrono::steady_clock::now() + 10s;
  while (!connected && std::chrono::steady_clock::now() < giveUp) {
    device_end.Close();
    connected = nx::net::Socket::Create(nx::net::Protocol::Tcp, device_end) == 0 &&
                device_end.Connect({nx::net::kLoopbackAddress, port}, 1s, nullptr) == 0;
    if (!connected) std::this_thread::sleep_for(10ms);
  }
  if (!connected) {
    state.SkipWithError("the listener does not accept");
    return;
  }
  std::vector<std::uint8_t> packets;
  for (int i = 1; i <= kPackets; ++i) {
    packets.insert(packets.end(), {0x01, 0x05, static_cast<std::uint8_t>(i >> 8), static_cast<std::uint8_t>(i)});
  }
  double perSecond = 0;
  std::uint16_t round = 0;
  for (auto _ : state) {
    // Each round ends on a value of its own: the last packet's, the round in its high byte.
    ++round;
    packets[packets.size() - 2] = static_cast<std::uint8_t>(0x80 | round);
    const double last = (0x80 | round) * 256 + (kPackets & 0xFF);
    const auto start = std::chrono::steady_clock::now();
    std::size_t sent = 0;
    device_end.SendAll(packets.data(), packets.size(), sent, 10s, nullptr);
    while (nx::driver_test::LastGoodNumber(tag) != last && std::chrono::steady_clock::now() - start < 30s) {
      std::this_thread::sleep_for(100us);
    }
    perSecond = kPackets / std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["packets_per_s"] = perSecond;
}
BENCHMARK(BM_UnsolicitedPacketsOverTcp)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
