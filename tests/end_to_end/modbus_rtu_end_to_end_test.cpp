// The whole road of a value inside the server: a project's channel table with a Modbus serial
// channel, its device and runtime tags, the server's driver host with the shipped
// drv_modbus_rtu module, and libmodbus's RTU slave on the other end of a socat
// pseudo-terminal pair. Values, qualities and time stamps reach the client items; a client's
// write reaches the slave's register; the channel counts the traffic.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/item.h"
#include "common/contract/tag.h"
#include "platform/serial/port_names.h"
#include "platform/sync/thread.h"
#include "platform/win/time.h"
#include "server/model/channels/channel_table.h"
#include "server/model/driver_host/driver.h"
#include "server/model/records/tests/record_test_support.h"
#include "server/model/tags/tag_table.h"
#include "server/model/tags/tag_value_holder.h"
#include "server/model/tags/value.h"
#include "tests/end_to_end/device_item_service.h"
#include "tests/peers/socat_pair.h"

// Last: it defines TRUE and FALSE as macros.
#include <modbus.h>

namespace nx::model::records_test {
namespace {

constexpr int kPort = 12;
constexpr int kUnit = 1;
constexpr auto kDeadline = std::chrono::seconds(10);

// libmodbus's RTU slave on the device's end of the line, served by a thread of its own.
class LibmodbusSlave {
 public:
  explicit LibmodbusSlave(const std::string& path)
      : m_ctx(modbus_new_rtu(path.c_str(), 9600, 'N', 8, 1)), m_map(modbus_mapping_new(100, 100, 100, 100)) {
    if (m_ctx == nullptr || m_map == nullptr) return;
    modbus_set_slave(m_ctx, kUnit);
    modbus_set_indication_timeout(m_ctx, 0, 100000);
    if (modbus_connect(m_ctx) != 0) return;
    modbus_flush(m_ctx);
    m_thread = std::thread([this] {
      std::uint8_t request[MODBUS_RTU_MAX_ADU_LENGTH];
      while (!m_stop) {
        const int length = modbus_receive(m_ctx, request);
        if (length > 0) {
          std::lock_guard lock(m_mutex);
          modbus_reply(m_ctx, request, length, m_map);
        }
      }
    });
  }
  ~LibmodbusSlave() {
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
    if (m_ctx != nullptr) {
      modbus_close(m_ctx);
      modbus_free(m_ctx);
    }
    if (m_map != nullptr) modbus_mapping_free(m_map);
  }
  LibmodbusSlave(const LibmodbusSlave&) = delete;
  LibmodbusSlave& operator=(const LibmodbusSlave&) = delete;

  bool Running() const { return m_thread.joinable(); }
  std::uint16_t Register(int index) {
    std::lock_guard lock(m_mutex);
    return m_map->tab_registers[index];
  }
  void SetRegister(int index, std::uint16_t value) {
    std::lock_guard lock(m_mutex);
    m_map->tab_registers[index] = value;
  }
  void SetInputRegister(int index, std::uint16_t value) {
    std::lock_guard lock(m_mutex);
    m_map->tab_input_registers[index] = value;
  }
  void SetCoil(int index, bool on) {
    std::lock_guard lock(m_mutex);
    m_map->tab_bits[index] = on ? 1 : 0;
  }

 private:
  modbus_t* m_ctx;
  modbus_mapping_t* m_map;
  std::mutex m_mutex;
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
};

// A client of a tag that keeps its write results.
class WriteWatcher final : public CItem {
 public:
  void OnUpdate(const VARIANT&, const WORD*, const FILETIME*) override {}
  void OnInvalidate(WORD, const FILETIME*) override {}
  void OnWriteComplete(int result, DWORD transaction) override {
    std::lock_guard lock(m_mutex);
    m_completions.emplace_back(result, transaction);
    m_changed.notify_all();
  }
  std::optional<std::pair<int, DWORD>> WaitForCompletion() {
    std::unique_lock lock(m_mutex);
    if (!m_changed.wait_for(lock, kDeadline, [&] { return !m_completions.empty(); })) return std::nullopt;
    return m_completions.front();
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::vector<std::pair<int, DWORD>> m_completions;
};

struct Reading {
  double value = 0;
  WORD quality = 0;
  FILETIME timestamp{};
};

// Polls the condition until it holds or the deadline passes.
bool WaitUntil(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + kDeadline;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// Polls the holder until its value passes the test or the deadline passes.
std::optional<Reading> WaitForValue(CTagValue& holder, const std::function<bool(double)>& wanted) {
  Reading reading;
  const bool found = WaitUntil([&] {
    CValue value;
    if (!holder.GetValue(&value, &reading.quality, &reading.timestamp, VT_R8) || value.vt != VT_R8) return false;
    reading.value = value.dblVal;
    return reading.quality == CTagValue::kQualityGood && wanted(reading.value);
  });
  return found ? std::optional<Reading>(reading) : std::nullopt;
}

std::uint64_t Ticks(const FILETIME& time) {
  return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

class ModbusRtuEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!m_socat.Start(why)) GTEST_SKIP() << "no pseudo-terminal pair: " << why;
    serial::SetPortPath(kPort, m_socat.PathA());
    m_slave = std::make_unique<LibmodbusSlave>(m_socat.PathB());
    ASSERT_TRUE(m_slave->Running());
    m_driver.LoadDriver();
    server.application.channelTable = &m_table;
  }

  void TearDown() override {
    for (auto& holder : m_holders) holder->Disconnect();
    if (m_writeTag != nullptr) m_writeTag->RemoveClientItem(&m_writes);
    m_table.Stop();
    m_slave.reset();
    serial::SetPortPath(kPort, "");
  }

  // The channel on the driver and the port, with one device; adding the device starts it.
  void MakeProject() {
    auto* channel = new CChannel();
    channel->SetName(u"Channel1");
    ASSERT_EQ(m_table.AddChannel(channel, false, nullptr, nullptr, nullptr), 1);
    channel->SetDriver(&m_driver);
    _tagCOMPARAMS params;
    channel->GetCommParams(params);
    params.nPort = kPort;
    params.dwBaudRate = 9600;
    params.nDataBits = 8;
    params.cParity = 'N';
    params.nStopBits = 1;
    channel->SetCommParams(params);
    channel->EnableDiagnostics(true);
    m_device = new CDevice(&m_driver);
    m_device->SetName(u"Device1");
    m_device->SetModel(u"Modbus");
    m_device->SetId(kUnit);
    ASSERT_EQ(channel->AddDevice(m_device, false, nullptr, nullptr), 1);
    m_channel = channel;
  }

  // A connected value holder for the device's address, as a computed tag's source makes it.
  CTagValue& Connect(const WCHAR* address) {
    const std::u16string id = std::u16string(u"Channel1.Device1.") + address;
    m_holders.push_back(std::make_unique<CTagValue>(id.c_str(), 100, nullptr));
    EXPECT_TRUE(m_holders.back()->Connect()) << "the item service or the driver refused the address";
    return *m_holders.back();
  }

  TestServer server;
  RegistrySandbox m_registry;
  serial::testing::SocatPair m_socat;
  std::unique_ptr<LibmodbusSlave> m_slave;
  CDriver m_driver{NX_MODBUS_RTU_MODULE};
  CChannelTable m_table;
  host::ScopedChannelDirectory m_installedChannels{&m_table};
  CChannel* m_channel = nullptr;
  CDevice* m_device = nullptr;
  ItemService m_items{m_table};
  ScopedTagServices m_installedItems{&m_items};
  std::vector<std::unique_ptr<CTagValue>> m_holders;
  WriteWatcher m_writes;
  CTag* m_writeTag = nullptr;
};

TEST_F(ModbusRtuEndToEnd, SlaveValuesReachClientItemsAndClientWritesReachTheSlave) {
  m_slave->SetRegister(0, 0x1234);
  m_slave->SetInputRegister(9, 4321);
  m_slave->SetCoil(3, true);
  MakeProject();
  ASSERT_TRUE(m_channel->IsStarted());

  FILETIME before;
  GetSystemTimeAsFileTime(&before);
  CTagValue& holding = Connect(u"400001");
  CTagValue& input = Connect(u"300010");
  CTagValue& coil = Connect(u"000004");

  const std::optional<Reading> word = WaitForValue(holding, [](double v) { return v == 0x1234; });
  ASSERT_TRUE(word.has_value()) << "no good value from register 400001";
  FILETIME after;
  GetSystemTimeAsFileTime(&after);
  EXPECT_GE(Ticks(word->timestamp), Ticks(before));
  EXPECT_LE(Ticks(word->timestamp), Ticks(after));
  EXPECT_TRUE(WaitForValue(input, [](double v) { return v == 4321; }).has_value());
  EXPECT_TRUE(WaitForValue(coil, [](double v) { return v != 0; }).has_value());

  // A changed register shows in a later scan.
  m_slave->SetRegister(0, 0x0042);
  EXPECT_TRUE(WaitForValue(holding, [](double v) { return v == 0x42; }).has_value());

  // A client's write, through the channel, to a tag the driver holds.
  CTagValue& target = Connect(u"400011");
  m_writeTag = target.GetTag();
  ASSERT_NE(m_writeTag, nullptr);
  ASSERT_EQ(m_writeTag->AddClientItem(&m_writes), 1);
  CValue value;
  value.SetWord(0xCAFE);
  ASSERT_EQ(m_channel->WriteTag(m_writeTag, value, 42), 1);
  const std::optional<std::pair<int, DWORD>> done = m_writes.WaitForCompletion();
  ASSERT_TRUE(done.has_value()) << "the write never completed";
  EXPECT_EQ(*done, std::make_pair(1, DWORD{42}));
  EXPECT_EQ(m_slave->Register(10), 0xCAFE);

  // The driver counts a write after it reported the completion.
  EXPECT_TRUE(WaitUntil([&] { return m_channel->GetWrites(true) == 1; }));
  EXPECT_GT(m_channel->GetTx(), 0u);
  EXPECT_GT(m_channel->GetRx(), 0u);
  EXPECT_GT(m_channel->GetReads(true), 0u);
  EXPECT_EQ(m_channel->GetWrites(false), 0u);
}

}  // namespace
}  // namespace nx::model::records_test
