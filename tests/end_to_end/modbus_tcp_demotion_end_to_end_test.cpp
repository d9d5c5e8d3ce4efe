// A channel of 1,000 Modbus TCP devices in the object model with the shipped drv_modbus_tcp
// module and the server's device demotion: 900 devices answer (libmodbus's TCP server, in a
// process of its own in the test's private network) and 100 take their connections and never
// answer. The channel has one worker, so each read of a dead device holds every other device
// for its request time-out. Without auto-demotion the 900 wait for all 100 in every round;
// with it each dead device is demoted at its first failure and the 900 are read at their rate.
// The test prints the healthy devices' update rates it measured.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/contract/channel.h"
#include "common/contract/custom_prop.h"
#include "common/contract/device.h"
#include "common/contract/item.h"
#include "common/xml/xml_file.h"
#include "platform/net/socket.h"
#include "server/model/channels/channel_table.h"
#include "server/model/driver_host/driver.h"
#include "server/model/records/tests/record_test_support.h"
#include "tests/end_to_end/device_item_service.h"
#include "tests/peers/libmodbus_tcp_server_process.h"
#include "tests/peers/net_namespace.h"

// Last: it defines TRUE and FALSE as macros.
#include <modbus.h>

namespace nx::model::records_test {
namespace {

namespace peer = nx::modbus_tcp::test;

constexpr int kDevices = 1000;
constexpr int kDeadDevices = 100;
constexpr int kHealthyDevices = kDevices - kDeadDevices;
constexpr int kDeadPort = peer::kPeerPort + 1;
constexpr int kRequestTimeoutMs = 100;
constexpr DWORD kScanRateMs = 100;

void FillMap(modbus_mapping_t& map) { map.tab_registers[0] = 7; }

// A listener in the private network that never accepts: its connections complete in the
// system's queue, and what is sent on them is never answered.
class DeadDevices {
 public:
  DeadDevices() {
    m_listening = net::Socket::Create(net::Protocol::Tcp, m_socket) == 0 &&
                  m_socket.SetOption(net::SocketOption::ReuseAddress, 1) == 0 &&
                  m_socket.Bind({peer::kPeerAddress, static_cast<std::uint16_t>(kDeadPort)}) == 0 &&
                  m_socket.Listen(4 * kDeadDevices) == 0;
  }
  bool Listening() const { return m_listening; }

 private:
  net::Socket m_socket;
  bool m_listening = false;
};

// A client item of a device's tag that counts the good updates it gets.
class UpdateCounter final : public CItem {
 public:
  void OnUpdate(const VARIANT&, const WORD* quality, const FILETIME*) override {
    if (quality == nullptr || (*quality & 0xC0) == 0xC0) updates.fetch_add(1);
  }
  void OnInvalidate(WORD, const FILETIME*) override { invalidations.fetch_add(1); }
  void OnWriteComplete(int, DWORD) override {}

  std::atomic<int> updates{0};
  std::atomic<int> invalidations{0};
};

std::u16string Widen(const std::string& text) { return {text.begin(), text.end()}; }
std::u16string Number(int value) { return Widen(std::to_string(value)); }

class ModbusTcpDemotionEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!peer::EnterPrivateNetwork(why)) GTEST_SKIP() << "no private network namespace: " << why;
    // A socket per device, beside the test's own files.
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = std::max<rlim_t>(files.rlim_cur, std::min<rlim_t>(files.rlim_max, 4096));
    setrlimit(RLIMIT_NOFILE, &files);
    m_server =
        std::make_unique<modbus::test::LibmodbusTcpServerProcess>(peer::kPeerAddressText, peer::kPeerPort, FillMap);
    ASSERT_TRUE(m_server->Listening()) << m_server->Failure();
    m_dead = std::make_unique<DeadDevices>();
    ASSERT_TRUE(m_dead->Listening());
    m_driver.LoadDriver();
    server.application.channelTable = &m_table;
  }

  void TearDown() override {
    for (UpdateCounter& counter : m_counters) {
      if (counter.GetTag() != nullptr) {
        m_items.ActivateItem(&counter, false);
        m_items.ReleaseItem(&counter);
      }
    }
    m_table.Stop();
  }

  // The channel with its devices, the dead ones last, each with one scanned register.
  void MakeProject(bool demotion) {
    m_devices.clear();
    auto* channel = new CChannel();
    channel->SetName(u"Channel1");
    ASSERT_EQ(m_table.AddChannel(channel, false, nullptr, nullptr, nullptr), 1);
    channel->SetDriver(&m_driver);
    for (int i = 0; i < kDevices; ++i) {
      auto* device = new CDevice(&m_driver);
      device->SetName((u"Device" + Number(i)).c_str());
      device->SetModel(u"Modbus");
      device->SetId((u"<" + Widen(peer::kPeerAddressText) + u">." + Number(i % 247 + 1)).c_str());
      device->SetRequestTimeout(kRequestTimeoutMs);
      device->SetAttempts(1);
      device->SetAutoDemotionEnabled(demotion);
      device->SetAutoDemotionCount(1);
      device->SetAutoDemotionIntervalMS(60000);
      const bool dead = i >= kHealthyDevices;
      SetPort(*device, dead ? kDeadPort : peer::kPeerPort);
      ASSERT_EQ(channel->AddDevice(device, false, nullptr, nullptr), 1);
      m_devices.push_back(device);
    }
    ASSERT_TRUE(channel->IsStarted());
    for (int i = 0; i < kDevices; ++i) {
      UpdateCounter& counter = m_counters.emplace_back();
      ASSERT_TRUE(m_items.ResolveItem((u"Channel1.Device" + Number(i) + u".400001").c_str(), kScanRateMs, &counter));
      ASSERT_TRUE(m_items.ActivateItem(&counter, true));
    }
  }

  static void SetPort(CDevice& device, int port) {
    CXmlFile xml;
    const std::u16string body =
        u"<Settings><Communications><Port>" + Number(port) + u"</Port></Communications></Settings>";
    ASSERT_TRUE(xml.OpenFragment(body.c_str()));
    ASSERT_TRUE(device.GetCustomProp()->Load(&xml, xml.GetElement(nullptr, nullptr, u"Settings", false), nullptr));
  }

  int HealthyUpdates() {
    int total = 0;
    for (int i = 0; i < kHealthyDevices; ++i) total += m_counters[static_cast<std::size_t>(i)].updates.load();
    return total;
  }
  int HealthyNeverUpdated() {
    int never = 0;
    for (int i = 0; i < kHealthyDevices; ++i) never += m_counters[static_cast<std::size_t>(i)].updates.load() == 0;
    return never;
  }
  // Every dead device has failed a read.
  bool DeadDevicesFailed() {
    for (int i = kHealthyDevices; i < kDevices; ++i) {
      if (m_counters[static_cast<std::size_t>(i)].invalidations.load() == 0) return false;
    }
    return true;
  }

  // The healthy devices' updates per second and device over `window`.
  double HealthyRate(std::chrono::seconds window) {
    const int before = HealthyUpdates();
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(window);
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    return (HealthyUpdates() - before) / seconds.count() / kHealthyDevices;
  }

  bool WaitFor(const std::function<bool()>& done, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
  }

  TestServer server;
  RegistrySandbox m_registry;
  std::unique_ptr<modbus::test::LibmodbusTcpServerProcess> m_server;
  std::unique_ptr<DeadDevices> m_dead;
  CDriver m_driver{NX_MODBUS_TCP_MODULE};
  CChannelTable m_table;
  host::ScopedChannelDirectory m_installedChannels{&m_table};
  ItemService m_items{m_table};
  ScopedTagServices m_installedItems{&m_items};
  std::vector<CDevice*> m_devices;
  std::deque<UpdateCounter> m_counters;
};

// Without demotion each round of the channel waits for 100 time-outs, ten seconds in which the
// 900 answering devices are read once. With demotion switched on, the dead devices are demoted
// at their next failure, for a minute, and after that slow round the 900 are read at the rate
// the driver manages.
TEST_F(ModbusTcpDemotionEndToEnd, DemotionKeepsTheDeadDevicesFromStallingTheChannel) {
  MakeProject(false);
  ASSERT_TRUE(WaitFor([&] { return HealthyNeverUpdated() == 0; }, std::chrono::seconds(60)));
  const double stalled = HealthyRate(std::chrono::seconds(12));

  for (int i = kHealthyDevices; i < kDevices; ++i) m_counters[static_cast<std::size_t>(i)].invalidations.store(0);
  for (CDevice* device : m_devices) device->SetAutoDemotionEnabled(true);
  ASSERT_TRUE(WaitFor([&] { return DeadDevicesFailed(); }, std::chrono::seconds(60)));
  const double demoted = HealthyRate(std::chrono::seconds(5));

  std::printf("updates per second per healthy device (asked %.1f): demotion off %.3f, on %.3f\n", 1000.0 / kScanRateMs,
              stalled, demoted);
  RecordProperty("healthy_updates_per_s_demotion_off", std::to_string(stalled));
  RecordProperty("healthy_updates_per_s_demotion_on", std::to_string(demoted));
  EXPECT_LT(stalled, 0.5) << "a round waits for every dead device's time-out";
  EXPECT_GT(demoted, 10 * std::max(stalled, 0.05)) << "the demoted devices are failed without traffic";
}

}  // namespace
}  // namespace nx::model::records_test
