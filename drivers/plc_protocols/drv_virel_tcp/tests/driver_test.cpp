// The Virel Ethernet driver in the test host: against the Modbus TCP slave of tests/sim on
// loopback (reads and writes, a write answered wrongly, a server that stops, every fault of the
// plan), libmodbus's TCP server in a private network namespace (device IDs, one connection a
// device, a host name that does not resolve) and pymodbus's TCP server (coils, an address the
// device does not have).
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "drivers/test_host/device_settings_xml.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/test_registry.h"
#include "drivers/test_host/tick_runs.h"
#include "platform/resources/library.h"
#include "platform/text/utf.h"
#include "tests/peers/libmodbus_tcp_server.h"
#include "tests/peers/net_namespace.h"
#include "tests/peers/pymodbus_server.h"
#include "tests/sim/fault_cases.h"
#include "tests/sim/modbus/mbap_sim.h"
#include "tests/sim/sockets.h"

// After the project's headers: libmodbus defines TRUE and FALSE as macros.
#include <modbus.h>

namespace nx::virel_tcp {
namespace {

using namespace std::chrono_literals;
using driver_test::FakeDevice;
using driver_test::FakeTag;
using driver_test::TagReport;
using sim::FaultKind;

std::string Narrow(std::u16string_view text) { return text::Utf16ToUtf8(text); }

class VirelTcpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host_ = std::make_unique<driver_test::DriverHost>(DRIVER_MODULE);
    channel_ = &host_->AddChannel(u"Channel1");
  }
  FakeDevice& AddDevice(const char16_t* name, const char16_t* id, std::uint16_t port) {
    FakeDevice& device = channel_->AddDevice(name, u"R4 Series", 1);
    device.SetStringId(id);
    device.requestTimeoutMs = 300;
    device.attempts = 2;
    device.connectTimeoutS = 1;
    EXPECT_TRUE(driver_test::LoadDeviceSettings(
        device, u"<Ethernet><Port>" + text::Utf8ToUtf16(std::to_string(port)) + u"</Port></Ethernet>"));
    return device;
  }
  void Start() {
    ASSERT_TRUE(host_->Start());
    host_->StartChannel(*channel_);
  }
  FakeTag& Scan(FakeDevice& device, const WCHAR* address, DATATYPE type, DWORD rateMs = 50) {
    FakeTag& tag = device.AddTag(address, address, type, rateMs);
    tag.readWrite = 1;
    EXPECT_TRUE(host_->AddTag(tag)) << Narrow(address);
    host_->StartScan(tag);
    return tag;
  }
  bool Reads(FakeTag& tag, double value, std::chrono::milliseconds limit = 3s) {
    return driver_test::RunUntil(
        *host_, tag, [&](const TagReport& r) { return r.good && r.number == value; }, limit);
  }
  bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 3s) {
    return driver_test::RunUntil(*host_, done, limit);
  }
  int Logged(std::u16string_view text) const { return driver_test::CountLogged(*host_, text); }

  driver_test::TestRegistry registry_;
  std::unique_ptr<driver_test::DriverHost> host_;
  driver_test::FakeChannel* channel_ = nullptr;
};

using GetNewModelName = const WCHAR* (*)(const WCHAR*);
using IsDeviceIdValidEx = int (*)(CChannel*, CDevice*, const WCHAR*, CString&, CString*);

// The host's two own entry points: device IDs in the three forms, rewritten bracketed, and the
// models older projects name.
TEST_F(VirelTcpTest, DeviceIdsAndModelRenames) {
  auto check = reinterpret_cast<IsDeviceIdValidEx>(GetProcAddress(host_->Module(), "fn_IsDeviceIDValidEx"));
  auto rename = reinterpret_cast<GetNewModelName>(GetProcAddress(host_->Module(), "fn_GetNewModelName"));
  ASSERT_NE(check, nullptr);
  ASSERT_NE(rename, nullptr);
  struct Id {
    const char16_t* typed;
    const char16_t* rewritten;  // null: refused
  };
  const Id ids[] = {{u"<10.0.0.5>.3", u"<10.0.0.5>.3"}, {u"10.0.0.5.3", u"<10.0.0.5>.3"},
                    {u"<plc7>.3", u"<plc7>.3"},         {u"10.0.0.5", u"<10.0.0.5>.0"},
                    {u"10.0.0.256.1", nullptr},         {u"<255.255.255.255>.0", nullptr},
                    {u"10.0.0.5.256", nullptr},         {u"<>.1", nullptr}};
  for (const Id& id : ids) {
    CString text(id.typed);
    EXPECT_EQ(check(nullptr, nullptr, u"R4 Series", text, nullptr), id.rewritten != nullptr ? 1 : 0)
        << Narrow(id.typed);
    if (id.rewritten != nullptr) {
      EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(text)), id.rewritten);
    }
  }
  for (const char16_t* old : {u"R1 Series", u"R2 Series", u"R3 Series", u"R5 Series"}) {
    EXPECT_EQ(std::u16string(rename(old)), u"R4 Series");
  }
  const WCHAR* other = u"r2 series";
  EXPECT_EQ(rename(other), other);
}

TEST_F(VirelTcpTest, ReadsAndWritesTheElementRanges) {
  modbus::test::MbapSlave slave(modbus::test::MbapSlave::kAnyUnit);
  sim::Simulator simulator(slave);
  sim::TcpServer server(simulator, net::kLoopbackAddress);
  ASSERT_TRUE(server.Listening());
  FakeDevice& device = AddDevice(u"Device1", u"<127.0.0.1>.1", server.Port());
  Start();
  slave.SetHolding(0x0605, 0x0100);
  FakeTag& word = Scan(device, u"D100", DATATYPE_WORD);
  FakeTag& wide = Scan(device, u"D110", DATATYPE_LONG);
  FakeTag& bit = Scan(device, u"T5.4", DATATYPE_BOOLEAN);
  FakeTag& coil = Scan(device, u"Y1", DATATYPE_BOOLEAN);
  EXPECT_TRUE(driver_test::WriteAndRun(*host_, word, 4242));
  EXPECT_TRUE(driver_test::WriteAndRun(*host_, wide, 65538));
  EXPECT_TRUE(driver_test::WriteAndRun(*host_, bit, 1));
  EXPECT_TRUE(driver_test::WriteAndRun(*host_, coil, 1));
  EXPECT_EQ(slave.Holding(0x1064), 4242);
  // A device whose XML holds no data encoding keeps the first word low.
  EXPECT_EQ(slave.Holding(0x106E), 2);
  EXPECT_EQ(slave.Holding(0x106F), 1);
  EXPECT_EQ(slave.Holding(0x0605), 0x0110) << "the bit merged into the register read first";
  EXPECT_TRUE(slave.Coil(0x0501));
  EXPECT_TRUE(Reads(word, 4242));
  EXPECT_TRUE(Reads(wide, 65538));
  EXPECT_TRUE(Reads(bit, -1));
}

// A write of function 16 answered with another quantity is no write the device took.
TEST_F(VirelTcpTest, AMultipleRegisterWriteAnsweredWithAnotherQuantityFails) {
  modbus::test::MbapSlave slave(modbus::test::MbapSlave::kAnyUnit);
  sim::Simulator simulator(slave);
  sim::TcpServer server(simulator, net::kLoopbackAddress);
  ASSERT_TRUE(server.Listening());
  FakeDevice& device = AddDevice(u"Device1", u"<127.0.0.1>.1", server.Port());
  Start();
  FakeTag& wide = Scan(device, u"D110", DATATYPE_LONG, 600000);
  ASSERT_TRUE(Reads(wide, 0));
  // The reply's quantity (its low byte after the header, function and address).
  simulator.SetPlan(
      sim::FaultPlan().On(simulator.Requests() + 1, {.kind = FaultKind::Garble, .at = 11, .value = 0x01}));
  EXPECT_FALSE(driver_test::WriteAndRun(*host_, wide, 65538));
  EXPECT_TRUE(RunUntil([&] { return Logged(u"Unable to write to address 'D110' on device 'Channel1.Device1") == 1; }));
}

TEST_F(VirelTcpTest, TheDriverConnectsAgainAfterTheServerStops) {
  modbus::test::MbapSlave slave(modbus::test::MbapSlave::kAnyUnit);
  sim::Simulator simulator(slave);
  auto server = std::make_unique<sim::TcpServer>(simulator, net::kLoopbackAddress);
  ASSERT_TRUE(server->Listening());
  const std::uint16_t port = server->Port();
  FakeDevice& device = AddDevice(u"Device1", u"<127.0.0.1>.1", port);
  Start();
  slave.SetHolding(0x1064, 11);
  FakeTag& word = Scan(device, u"D100", DATATYPE_WORD);
  ASSERT_TRUE(Reads(word, 11));
  server.reset();
  ASSERT_TRUE(RunUntil([&] { return device.GetErrorState(); }, 5s));
  slave.SetHolding(0x1064, 12);
  server = std::make_unique<sim::TcpServer>(simulator, net::kLoopbackAddress, port);
  ASSERT_TRUE(server->Listening());
  EXPECT_TRUE(Reads(word, 12, 5s));
}

// Every fault of the plan on the timer values T0 and T1 (registers 0x0600 and 0x0601): no tag
// reports a wrong value with good quality, and the driver reads the device again afterwards.
TEST_F(VirelTcpTest, NoWrongValueIsDeliveredAndTheDriverRecoversFromEveryFault) {
  modbus::test::CountingMbapSlave slave(0x0600);
  sim::Simulator simulator(slave);
  sim::TcpServer server(simulator, net::kLoopbackAddress);
  ASSERT_TRUE(server.Listening());
  FakeDevice& device = AddDevice(u"Device1", u"127.0.0.1.1", server.Port());
  Start();
  FakeTag& value = Scan(device, u"T0", DATATYPE_WORD);
  FakeTag& counter = Scan(device, u"T1", DATATYPE_WORD);
  sim::RunFaultCases({.simulator = simulator,
                      .value = value,
                      .counter = counter,
                      .setValue = [&](std::uint16_t v) { slave.SetValue(v); },
                      .run = [&](const std::function<bool()>& done,
                                 std::chrono::milliseconds limit) { return RunUntil(done, limit); }},
                     modbus::test::MbapFaultCases());
}

// pymodbus serves coils and holding registers from 0: the step relays S0 on, S1 off, and no
// data registers (D100 is exception 2).
TEST_F(VirelTcpTest, PymodbusServesTheStepRelaysAndRefusesTheDataRegisters) {
  modbus::test::PymodbusServer server(NX_PYMODBUS_SERVER_SCRIPT, net::Protocol::Tcp);
  ASSERT_TRUE(server.Started());
  FakeDevice& device = AddDevice(u"Device1", u"<127.0.0.1>.1", server.Port());
  Start();
  FakeTag& on = Scan(device, u"S0", DATATYPE_BOOLEAN);
  FakeTag& off = Scan(device, u"S1", DATATYPE_BOOLEAN);
  EXPECT_TRUE(Reads(on, -1, 10s));
  EXPECT_TRUE(Reads(off, 0));
  EXPECT_TRUE(driver_test::WriteAndRun(*host_, off, 1));
  EXPECT_TRUE(Reads(off, -1));
  Scan(device, u"D100", DATATYPE_WORD);
  EXPECT_TRUE(
      RunUntil([&] { return Logged(u"Bad address in block [004197 to 004197] on device 'Channel1.Device1.'") == 1; }));
}

class VirelTcpNamespaceTest : public VirelTcpTest {
 protected:
  void SetUp() override {
    std::string reason;
    if (!modbus_tcp::test::EnterPrivateNetwork(reason)) GTEST_SKIP() << "no private network namespace: " << reason;
    VirelTcpTest::SetUp();
    // "plc7" is the peer; no other name resolves.
    host_->SetHostResolver([](std::u16string_view host, DWORD, std::vector<DWORD>& addresses) {
      if (host != u"plc7") return -1;
      addresses.push_back(htonl(modbus_tcp::test::kPeerAddress));
      return 0;
    });
  }
};

constexpr modbus::test::MapSizes kVirelMap{.coils = 0x0600, .inputs = 0x0500, .holdingRegisters = 0x1100};

void FillMap(modbus_mapping_t& map) {
  for (int i = 0; i < 0x100; ++i) map.tab_registers[0x1000 + i] = static_cast<std::uint16_t>(i);
}

// The three forms of an ID reach the device, each device on a connection of its own although
// all have the same address; units 3, 4 and 5 go with their requests.
TEST_F(VirelTcpNamespaceTest, EachFormOfIdReachesTheDeviceOnItsOwnConnection) {
  modbus::test::LibmodbusTcpServer server(modbus_tcp::test::kPeerAddressText, modbus_tcp::test::kPeerPort, FillMap,
                                          kVirelMap);
  ASSERT_TRUE(server.Listening());
  FakeDevice& bracketed = AddDevice(u"Device1", u"<10.77.0.2>.3", modbus_tcp::test::kPeerPort);
  FakeDevice& dotted = AddDevice(u"Device2", u"10.77.0.2.4", modbus_tcp::test::kPeerPort);
  FakeDevice& named = AddDevice(u"Device3", u"<plc7>.5", modbus_tcp::test::kPeerPort);
  Start();
  FakeTag& first = Scan(bracketed, u"D1", DATATYPE_WORD);
  FakeTag& second = Scan(dotted, u"D2", DATATYPE_WORD);
  FakeTag& third = Scan(named, u"D3", DATATYPE_WORD);
  EXPECT_TRUE(Reads(first, 1));
  EXPECT_TRUE(Reads(second, 2));
  EXPECT_TRUE(Reads(third, 3));
  EXPECT_EQ(server.Accepted(), 3);
}

// A host name that does not resolve fails its device's requests, logged once; the other
// device's requests go on.
TEST_F(VirelTcpNamespaceTest, AnUnresolvableHostIsLoggedOnceAndTheNextRequestGoes) {
  modbus::test::LibmodbusTcpServer server(modbus_tcp::test::kPeerAddressText, modbus_tcp::test::kPeerPort, FillMap,
                                          kVirelMap);
  ASSERT_TRUE(server.Listening());
  FakeDevice& lost = AddDevice(u"Device1", u"<nowhere>.1", modbus_tcp::test::kPeerPort);
  FakeDevice& found = AddDevice(u"Device2", u"<10.77.0.2>.1", modbus_tcp::test::kPeerPort);
  Start();
  Scan(lost, u"D1", DATATYPE_WORD);
  FakeTag& tag = Scan(found, u"D7", DATATYPE_WORD);
  ASSERT_TRUE(Reads(tag, 7));
  ASSERT_TRUE(RunUntil([&] { return tag.reports.Count() >= 5; }));
  EXPECT_EQ(Logged(u"Failed to resolve host '<nowhere>.1' on device 'Channel1.Device1'"), 1);
}

}  // namespace
}  // namespace nx::virel_tcp
