// The driver module as it ships, with the framework's own serial port, on a socat
// pseudo-terminal pair: against libmodbus's RTU slave (in this process) and pymodbus's serial
// server (a child process).
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <chrono>
#include <memory>
#include <thread>

#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/test_registry.h"
#include "platform/com/bstr.h"
#include "platform/com/variant.h"
#include "platform/serial/port_names.h"
#include "platform/serial/tests/socat_pair.h"

// Last: it defines TRUE and FALSE as macros.
#include <modbus.h>

extern char** environ;

namespace modbus_rtu_peer {
namespace {

using nx::driver_test::DriverHost;
using nx::driver_test::FakeChannel;
using nx::driver_test::FakeDevice;
using nx::driver_test::FakeTag;
using nx::driver_test::LogLine;
using nx::driver_test::TagReport;

constexpr LONG kPort = 11;
constexpr int kUnit = 1;
constexpr DWORD kPassMs = 10;

// libmodbus's RTU slave on the device's end of the line, served by a thread of its own.
class LibmodbusSlave {
 public:
  explicit LibmodbusSlave(const std::string& path)
      : m_ctx(modbus_new_rtu(path.c_str(), 9600, 'N', 8, 1)), m_map(modbus_mapping_new(200, 200, 200, 200)) {
    if (m_ctx == nullptr || m_map == nullptr) return;
    modbus_set_slave(m_ctx, kUnit);
    modbus_set_indication_timeout(m_ctx, 0, 100000);
    if (modbus_connect(m_ctx) != 0) return;
    modbus_flush(m_ctx);
    m_thread = std::thread([this] { Serve(); });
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
  bool Running() const { return m_thread.joinable(); }
  modbus_mapping_t& Map() { return *m_map; }

 private:
  void Serve() {
    std::uint8_t request[MODBUS_RTU_MAX_ADU_LENGTH];
    while (!m_stop) {
      const int length = modbus_receive(m_ctx, request);
      if (length > 0) modbus_reply(m_ctx, request, length, m_map);
    }
  }

  modbus_t* m_ctx;
  modbus_mapping_t* m_map;
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
};

class ModbusRtuPeerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!m_socat.Start(why)) GTEST_SKIP() << "no pseudo-terminal pair: " << why;
    nx::serial::SetPortPath(kPort, m_socat.PathA());
  }
  void TearDown() override {
    m_host.reset();
    nx::serial::SetPortPath(kPort, "");
  }

  void StartDriver() {
    m_host = std::make_unique<DriverHost>(NX_MODBUS_RTU_MODULE);
    ASSERT_TRUE(m_host->Start());
    m_channel = &m_host->AddChannel(u"Channel1");
    _tagCOMPARAMS params;
    params.nPort = kPort;
    params.dwBaudRate = 9600;
    params.cParity = 'N';
    m_channel->SetCommParams(params);
    m_device = &m_channel->AddDevice(u"Device1", u"Modbus", kUnit);
    m_device->requestTimeoutMs = 500;
    m_device->attempts = 3;
    m_host->StartChannel(*m_channel);
  }

  FakeTag& Tag(const WCHAR* address, DATATYPE type, bool scanned = true, int access = 1) {
    FakeTag& tag = m_device->AddTag(address, address, type, 100);
    tag.readWrite = access;
    EXPECT_TRUE(m_host->AddTag(tag));
    if (scanned) m_host->StartScan(tag);
    return tag;
  }

  // Real I/O: the simulated tick moves with the passes; answers come when they come.
  bool RunUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      if (!m_host->Advance(kPassMs)) return false;
    }
    return true;
  }

  void RunFor(std::chrono::milliseconds span) {
    const auto end = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < end) ASSERT_TRUE(m_host->Advance(kPassMs));
  }

  static std::optional<double> LastGood(const FakeTag& tag) {
    std::optional<double> value;
    for (const TagReport& report : tag.reports.Events()) {
      if (report.good) value = report.number;
    }
    return value;
  }
  bool Write(FakeTag& tag, VARTYPE type, double value) {
    VARIANT number;
    VariantInit(&number);
    number.vt = VT_R8;
    number.dblVal = value;
    VARIANT typed;
    VariantInit(&typed);
    VariantChangeType(&typed, &number, 0, type);
    return m_host->Entry().WriteTag(&tag, &typed, 1) != 0;
  }
  std::size_t LogCount(const std::u16string& text) const {
    return m_host->Log().CountIf([&](const LogLine& line) { return line.text == text; });
  }

  nx::driver_test::TestRegistry m_registry;
  nx::serial::testing::SocatPair m_socat;
  std::unique_ptr<DriverHost> m_host;
  FakeChannel* m_channel = nullptr;
  FakeDevice* m_device = nullptr;
};

TEST_F(ModbusRtuPeerTest, ReadsAndWritesEveryKindAgainstLibmodbus) {
  LibmodbusSlave slave(m_socat.PathB());
  ASSERT_TRUE(slave.Running());
  modbus_mapping_t& map = slave.Map();
  map.tab_registers[0] = 0x1234;
  const auto floatBits = std::bit_cast<std::uint32_t>(-7.5f);
  map.tab_registers[2] = static_cast<std::uint16_t>(floatBits);  // first word low
  map.tab_registers[3] = static_cast<std::uint16_t>(floatBits >> 16);
  map.tab_registers[5] = 0x0010;
  map.tab_input_registers[9] = 4321;
  map.tab_bits[3] = 1;
  map.tab_input_bits[4] = 1;
  StartDriver();

  FakeTag& word = Tag(u"400001", DATATYPE_WORD);
  FakeTag& real = Tag(u"400003", DATATYPE_FLOAT);
  FakeTag& bit = Tag(u"400006.4", DATATYPE_BOOLEAN);
  FakeTag& input = Tag(u"300010", DATATYPE_WORD, true, 0);
  FakeTag& coil = Tag(u"000004", DATATYPE_BOOLEAN);
  FakeTag& discrete = Tag(u"100005", DATATYPE_BOOLEAN, true, 0);
  ASSERT_TRUE(RunUntil([&] {
    return LastGood(word) && LastGood(real) && LastGood(bit) && LastGood(input) && LastGood(coil) && LastGood(discrete);
  }));
  EXPECT_EQ(LastGood(word), 0x1234);
  EXPECT_EQ(LastGood(real), -7.5);
  EXPECT_NE(LastGood(bit), 0);
  EXPECT_EQ(LastGood(input), 4321);
  EXPECT_NE(LastGood(coil), 0);
  EXPECT_NE(LastGood(discrete), 0);

  FakeTag& setWord = Tag(u"400011", DATATYPE_WORD, false);
  FakeTag& setLong = Tag(u"400013", DATATYPE_LONG, false);
  FakeTag& setCoil = Tag(u"000011", DATATYPE_BOOLEAN, false);
  FakeTag& setBit = Tag(u"400016.1", DATATYPE_BOOLEAN, false);
  map.tab_registers[15] = 0xFF00;
  ASSERT_TRUE(Write(setWord, VT_UI2, 0xCAFE));
  ASSERT_TRUE(Write(setLong, VT_I4, -2));
  ASSERT_TRUE(Write(setCoil, VT_BOOL, 1));
  ASSERT_TRUE(Write(setBit, VT_BOOL, 1));
  ASSERT_TRUE(RunUntil([&] {
    return setWord.writes.Count() + setLong.writes.Count() + setCoil.writes.Count() + setBit.writes.Count() == 4;
  }));
  for (FakeTag* tag : {&setWord, &setLong, &setCoil, &setBit}) EXPECT_EQ(tag->writes.Events().front().result, 1);
  EXPECT_EQ(map.tab_registers[10], 0xCAFE);
  EXPECT_EQ(map.tab_registers[12], 0xFFFE) << "first word low";
  EXPECT_EQ(map.tab_registers[13], 0xFFFF);
  EXPECT_EQ(map.tab_bits[10], 1);
  EXPECT_EQ(map.tab_registers[15], 0xFF02) << "only bit 1 changed";
}

TEST_F(ModbusRtuPeerTest, IllegalAddressFromLibmodbusDeactivatesTheTag) {
  LibmodbusSlave slave(m_socat.PathB());
  ASSERT_TRUE(slave.Running());
  StartDriver();
  FakeTag& beyond = Tag(u"405001", DATATYPE_WORD);
  const std::u16string refused = u"Bad address in block [405001 to 405001] on device 'Channel1.Device1'";
  ASSERT_TRUE(RunUntil([&] { return LogCount(refused) > 0; }));
  RunFor(std::chrono::milliseconds(500));
  EXPECT_EQ(LogCount(refused), 1u) << "the tag is not read again";
  EXPECT_FALSE(LastGood(beyond).has_value());
}

TEST_F(ModbusRtuPeerTest, SilentLineGivesThreeAttemptsAndOneNotResponding) {
  StartDriver();
  m_device->requestTimeoutMs = 100;
  Tag(u"400001", DATATYPE_WORD);
  const std::u16string notResponding = u"Device 'Channel1.Device1' is not responding.";
  ASSERT_TRUE(RunUntil([&] { return LogCount(notResponding) > 0; }));
  EXPECT_EQ(LogCount(notResponding), 1u);
}

// pymodbus's serial server as a child process, stopped with SIGTERM.
class PymodbusServer {
 public:
  explicit PymodbusServer(const std::string& path) {
    const std::string script = NX_MODBUS_RTU_PYMODBUS_SERVER;
    char* const argv[] = {const_cast<char*>("/usr/bin/python3"), const_cast<char*>(script.c_str()),
                          const_cast<char*>(path.c_str()), nullptr};
    if (posix_spawn(&m_pid, argv[0], nullptr, nullptr, argv, environ) != 0) m_pid = -1;
  }
  ~PymodbusServer() {
    if (m_pid <= 0) return;
    kill(m_pid, SIGTERM);
    int status = 0;
    waitpid(m_pid, &status, 0);
  }
  bool Started() const { return m_pid > 0; }

 private:
  pid_t m_pid = -1;
};

TEST_F(ModbusRtuPeerTest, ReadsAndWritesAgainstPymodbus) {
  if (access("/usr/bin/python3", X_OK) != 0) GTEST_SKIP() << "no /usr/bin/python3 with pymodbus";
  PymodbusServer server(m_socat.PathB());
  ASSERT_TRUE(server.Started());
  StartDriver();
  FakeTag& holding = Tag(u"400005", DATATYPE_WORD);
  FakeTag& input = Tag(u"300002", DATATYPE_WORD, true, 0);
  FakeTag& coil = Tag(u"000001", DATATYPE_BOOLEAN);
  ASSERT_TRUE(RunUntil([&] { return LastGood(holding) && LastGood(input) && LastGood(coil); },
                       std::chrono::seconds(20)));
  EXPECT_EQ(LastGood(holding), 104);
  EXPECT_EQ(LastGood(input), 1001);
  EXPECT_NE(LastGood(coil), 0);

  FakeTag& target = Tag(u"400021", DATATYPE_FLOAT, false);
  ASSERT_TRUE(Write(target, VT_R4, 3.25));
  ASSERT_TRUE(RunUntil([&] { return target.writes.Count() == 1; }));
  EXPECT_EQ(target.writes.Events().front().result, 1);
  m_host->StartScan(target);
  ASSERT_TRUE(RunUntil([&] { return LastGood(target) == 3.25; }));
}

}  // namespace
}  // namespace modbus_rtu_peer
