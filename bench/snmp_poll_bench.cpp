// The SNMP driver module as it ships, in the driver test host on a tick that follows real
// time, against net-snmp's agent (snmpd): tags per second the driver delivers, beside net-snmp's
// own synchronous client reading the same objects from the same agent in the same run (the
// ratio of the two is the counter "ratio_to_netsnmp"); and the longest wait of the channel's
// tick while 1,000 traps a second arrive, seen as the longest gap between the updates of an
// internal tag scanned every 10 ms. The UPS driver module reads the same objects beside the
// same client, its own ratio in "ups_ratio_to_netsnmp".
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/xml/xml_file.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/test_registry.h"
#include "platform/net/socket.h"
#include "platform/text/utf.h"
#include "tests/peers/snmpd_agent.h"

// Last: the library's headers define macros of their own.
// clang-format off
#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>
// clang-format on

namespace {

using nx::driver_test::DriverHost;
using nx::driver_test::FakeChannel;
using nx::driver_test::FakeDevice;
using nx::driver_test::FakeTag;
using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kAgentAddress = 0x7F000001 + 150;  // 127.0.0.151
constexpr std::uint32_t kTrapSource = 0x7F000001 + 151;    // 127.0.0.152
constexpr int kTags = 100;
constexpr auto kWindow = std::chrono::seconds(2);

// The objects read: the agent's system group and its table of capabilities, cycled.
std::string ObjectOf(int i) {
  const int row = 1 + i % 10;
  const int column = 2 + (i / 10) % 3;
  return "1.3.6.1.2.1.1.9.1." + std::to_string(column) + "." + std::to_string(row);
}

std::u16string Wide(const std::string& text) { return nx::text::Utf8ToUtf16(text); }

// Runs the host's tick on with real time while it lives.
class RealTimeTick {
 public:
  explicit RealTimeTick(DriverHost& host)
      : m_thread([this, &host] {
          while (!m_stop.load()) {
            host.Tick().Advance(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
          }
        }) {}
  ~RealTimeTick() {
    m_stop = true;
    m_thread.join();
  }

 private:
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
};

struct Rig {
  nx::snmp_peers::SnmpdAgent agent{{.address = kAgentAddress, .excludedModules = {}}};
  nx::driver_test::TestRegistry registry;
  DriverHost host{NX_SNMP_MODULE};
  FakeChannel* channel = nullptr;
  FakeDevice* device = nullptr;
  std::uint16_t trapPort = 0;

  explicit Rig(std::uint16_t traps) : trapPort(traps) {
    host.Start();
    channel = &host.AddChannel(u"Channel1");
    device = &channel->AddDevice(u"Device1", u"Managed Device", 1);
    device->SetStringId(Wide(agent.AddressText()).c_str());
    CXmlFile xml;
    const std::u16string trapGroup = traps == 0 ? u"<SNMPTrapEnabled>0</SNMPTrapEnabled>"
                                                : u"<SNMPTrapEnabled>1</SNMPTrapEnabled><SNMPTrapPort>" +
                                                      Wide(std::to_string(traps)) + u"</SNMPTrapPort>";
    xml.OpenFragment((u"<Device><CommunicationsParameters><SNMPPort>" + Wide(std::to_string(agent.Port())) +
                      u"</SNMPPort></CommunicationsParameters><Traps>" + trapGroup +
                      u"</Traps><ScanRate><ScanRateFloor>0</ScanRateFloor></ScanRate></Device>")
                         .c_str());
    device->CustomProp()->Load(&xml, xml.GetElement(nullptr, nullptr, u"Device", false), nullptr);
    host.StartChannel(*channel);
  }
};

// GETs of `kTags` objects in requests of 25 by net-snmp's synchronous client for a window.
double NetSnmpTagsPerSecond(const nx::snmp_peers::SnmpdAgent& agent) {
  netsnmp_session setup;
  snmp_sess_init(&setup);
  const std::string peer = "udp:" + agent.AddressText() + ":" + std::to_string(agent.Port());
  setup.peername = const_cast<char*>(peer.c_str());
  setup.version = SNMP_VERSION_2c;
  setup.community = reinterpret_cast<u_char*>(const_cast<char*>("public"));
  setup.community_len = 6;
  void* session = snmp_sess_open(&setup);
  if (session == nullptr) return 0;
  std::uint64_t tags = 0;
  const auto end = Clock::now() + kWindow;
  const auto start = Clock::now();
  while (Clock::now() < end) {
    for (int first = 0; first < kTags; first += 25) {
      netsnmp_pdu* pdu = snmp_pdu_create(SNMP_MSG_GET);
      for (int i = first; i < first + 25; ++i) {
        oid name[MAX_OID_LEN];
        size_t length = MAX_OID_LEN;
        read_objid(ObjectOf(i).c_str(), name, &length);
        snmp_add_null_var(pdu, name, length);
      }
      netsnmp_pdu* response = nullptr;
      if (snmp_sess_synch_response(session, pdu, &response) == STAT_SUCCESS) tags += 25;
      if (response != nullptr) snmp_free_pdu(response);
    }
  }
  snmp_sess_close(session);
  return static_cast<double>(tags) / std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_DriverTagsPerSecond(benchmark::State& state) {
  Rig rig(0);
  std::vector<FakeTag*> tags;
  for (int i = 0; i < kTags; ++i) {
    FakeTag& tag = rig.device->AddTag(u"Tag", Wide(ObjectOf(i)).c_str(), DATATYPE_STRING, 10);
    rig.host.AddTag(tag);
    tags.push_back(&tag);
  }
  double driverRate = 0;
  double clientRate = 0;
  for (auto _ : state) {
    clientRate = NetSnmpTagsPerSecond(rig.agent);
    std::size_t before = 0;
    for (FakeTag* tag : tags) before += tag->reports.Count();
    const auto start = Clock::now();
    {
      RealTimeTick tick(rig.host);
      for (FakeTag* tag : tags) rig.host.StartScan(*tag);
      std::this_thread::sleep_for(kWindow);
      for (FakeTag* tag : tags) rig.host.StopScan(*tag);
    }
    std::size_t after = 0;
    for (FakeTag* tag : tags) after += tag->reports.Count();
    driverRate = static_cast<double>(after - before) / std::chrono::duration<double>(Clock::now() - start).count();
  }
  state.counters["tags_per_second"] = driverRate;
  state.counters["netsnmp_tags_per_second"] = clientRate;
  state.counters["ratio_to_netsnmp"] = clientRate > 0 ? driverRate / clientRate : 0;
}
BENCHMARK(BM_DriverTagsPerSecond)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The UPS driver's Generic device polling the same objects (scalars by their instance, 25 to a
// GetRequest) of its own agent, beside the same client.
void BM_UpsDriverTagsPerSecond(benchmark::State& state) {
  nx::snmp_peers::SnmpdAgent agent({.address = kAgentAddress + 10, .excludedModules = {}});
  nx::driver_test::TestRegistry registry;
  DriverHost host(NX_UPSNET_MODULE);
  host.Start();
  FakeChannel& channel = host.AddChannel(u"Channel1");
  FakeDevice& device = channel.AddDevice(u"Device1", u"Generic", 1);
  device.SetStringId(Wide(agent.AddressText()).c_str());
  CXmlFile xml;
  xml.OpenFragment((u"<Device><Communications><Port>" + Wide(std::to_string(agent.Port())) +
                    u"</Port></Communications><Community>public</Community></Device>")
                       .c_str());
  device.CustomProp()->Load(&xml, xml.GetElement(nullptr, nullptr, u"Device", false), nullptr);
  host.StartChannel(channel);
  std::vector<FakeTag*> tags;
  for (int i = 0; i < kTags; ++i) {
    FakeTag& tag = device.AddTag(u"Tag", Wide(ObjectOf(i) + ":0").c_str(), DATATYPE_STRING, 10);
    host.AddTag(tag);
    tags.push_back(&tag);
  }
  double driverRate = 0;
  double clientRate = 0;
  for (auto _ : state) {
    clientRate = NetSnmpTagsPerSecond(agent);
    std::size_t before = 0;
    for (FakeTag* tag : tags) before += tag->reports.Count();
    const auto start = Clock::now();
    {
      RealTimeTick tick(host);
      for (FakeTag* tag : tags) host.StartScan(*tag);
      std::this_thread::sleep_for(kWindow);
      for (FakeTag* tag : tags) host.StopScan(*tag);
    }
    std::size_t after = 0;
    for (FakeTag* tag : tags) after += tag->reports.Count();
    driverRate = static_cast<double>(after - before) / std::chrono::duration<double>(Clock::now() - start).count();
  }
  state.counters["ups_tags_per_second"] = driverRate;
  state.counters["netsnmp_tags_per_second"] = clientRate;
  state.counters["ups_ratio_to_netsnmp"] = clientRate > 0 ? driverRate / clientRate : 0;
}
BENCHMARK(BM_UpsDriverTagsPerSecond)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// An SNMPv2c linkUp notification from the device's address.
const std::uint8_t kTrap[] = {0x30, 0x40, 0x02, 0x01, 0x01, 0x04, 0x06, 'p',  'u',  'b',  'l',  'i',  'c',  0xA7,
                              0x33, 0x02, 0x01, 0x01, 0x02, 0x01, 0x00, 0x02, 0x01, 0x00, 0x30, 0x28, 0x30, 0x0D,
                              0x06, 0x08, 0x2B, 0x06, 0x01, 0x02, 0x01, 0x01, 0x03, 0x00, 0x43, 0x01, 0x05, 0x30,
                              0x17, 0x06, 0x0A, 0x2B, 0x06, 0x01, 0x06, 0x03, 0x01, 0x01, 0x04, 0x01, 0x00, 0x06,
                              0x09, 0x2B, 0x06, 0x01, 0x06, 0x03, 0x01, 0x01, 0x05, 0x04};

void BM_TickWaitUnderTraps(benchmark::State& state) {
  std::uint16_t port = 0;
  {
    nx::net::Socket probe;
    nx::net::Endpoint local;
    if (nx::net::Socket::Create(nx::net::Protocol::Udp, probe) == 0 && probe.Bind({0, 0}) == 0 &&
        probe.LocalEndpoint(local) == 0) {
      port = local.port;
    }
  }
  Rig rig(port);
  rig.device->SetStringId(u"127.0.0.152");
  FakeTag& count = rig.device->AddTag(u"Count", u"EVENT_COUNT", DATATYPE_DEFAULT, 10);
  FakeTag& floor = rig.device->AddTag(u"Floor", u"_ScanRateFloor", DATATYPE_DEFAULT, 10);
  count.readWrite = 0;
  floor.readWrite = 0;
  rig.host.AddTag(count);
  rig.host.AddTag(floor);
  double longestMs = 0;
  std::uint64_t sent = 0;
  for (auto _ : state) {
    RealTimeTick tick(rig.host);
    rig.host.StartScan(count);
    rig.host.StartScan(floor);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const std::size_t first = floor.reports.Count();
    std::atomic<bool> stop{false};
    std::thread sender([&] {
      nx::net::Socket out;
      nx::net::Socket::Create(nx::net::Protocol::Udp, out);
      out.Bind({kTrapSource, 0});
      const nx::net::Endpoint to{0x7F000001, port};
      auto next = Clock::now();
      while (!stop.load()) {
        std::size_t written = 0;
        out.SendTo(to, kTrap, sizeof kTrap, written);
        ++sent;
        next += std::chrono::milliseconds(1);
        std::this_thread::sleep_until(next);
      }
    });
    std::this_thread::sleep_for(kWindow);
    stop = true;
    sender.join();
    const auto reports = floor.reports.Events();
    for (std::size_t i = first + 1; i < reports.size(); ++i) {
      longestMs = std::max(
          longestMs, std::chrono::duration<double, std::milli>(reports[i].received - reports[i - 1].received).count());
    }
    rig.host.StopScan(count);
    rig.host.StopScan(floor);
  }
  state.counters["longest_tick_wait_ms"] = longestMs;
  state.counters["traps_per_second"] = static_cast<double>(sent) / std::chrono::duration<double>(kWindow).count();
  state.counters["events_counted"] = count.reports.Events().empty() ? 0 : count.reports.Events().back().number;
}
BENCHMARK(BM_TickWaitUnderTraps)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
