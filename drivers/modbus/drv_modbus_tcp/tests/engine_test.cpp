// The driver in the test host against libmodbus's TCP server on an address of a private
// network (devices on loopback are local slaves by rule).
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "drivers/modbus/common/tests/libmodbus_tcp_server.h"
#include "drivers/modbus/drv_modbus_tcp/tests/net_namespace.h"
#include "drivers/test_host/driver_host.h"
#include "platform/com/variant.h"

// After the project's headers: libmodbus defines TRUE and FALSE as macros.
#include <modbus.h>

namespace nx::modbus_tcp {
namespace {

using driver_test::DriverHost;
using driver_test::FakeChannel;
using driver_test::FakeDevice;
using driver_test::FakeTag;
using driver_test::TagReport;

// Holding register i holds 100 + i; coil 3 is on.
void FillMap(modbus_mapping_t& map) {
  for (int i = 0; i < 100; ++i) map.tab_registers[i] = static_cast<std::uint16_t>(100 + i);
  map.tab_bits[3] = 1;
}

class TcpEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string reason;
    if (!test::EnterPrivateNetwork(reason)) GTEST_SKIP() << "no private network namespace: " << reason;
    host_ = std::make_unique<DriverHost>(DRIVER_MODULE);
    channel_ = &host_->AddChannel(u"Channel1");
    device_ = &channel_->AddDevice(u"Device1", u"Modbus", 1);
    device_->SetStringId(test::kPeerDeviceId);
    device_->requestTimeoutMs = 500;
    device_->attempts = 2;
    ASSERT_TRUE(host_->Start());
    host_->StartChannel(*channel_);
  }

  FakeTag& Scan(const WCHAR* address, DATATYPE type) {
    FakeTag& tag = device_->AddTag(address, address, type, 50);
    EXPECT_TRUE(host_->AddTag(tag));
    host_->StartScan(tag);
    return tag;
  }

  // Runs the driver until the tag reports a value that matches.
  bool RunUntil(FakeTag& tag, const std::function<bool(const TagReport&)>& match) {
    for (int i = 0; i < 300; ++i) {
      if (tag.reports.WaitFor(match, std::chrono::milliseconds(10))) return true;
      host_->Tick().Advance(10);
    }
    return false;
  }

  // Runs the driver until the tag's write completes, successfully.
  bool RunUntilWritten(FakeTag& tag) {
    for (int i = 0; i < 300; ++i) {
      if (tag.writes.WaitForCount(1, std::chrono::milliseconds(10))) return tag.writes.Events().front().result != 0;
      host_->Tick().Advance(10);
    }
    return false;
  }

  std::unique_ptr<DriverHost> host_;
  FakeChannel* channel_ = nullptr;
  FakeDevice* device_ = nullptr;
};

TEST_F(TcpEngineTest, ReadsEveryRegisterTypeAndCoils) {
  modbus::test::LibmodbusTcpServer server(test::kPeerAddressText, 502, FillMap);
  ASSERT_TRUE(server.Listening());
  // Registers 10 and 11 hold a float of 1.5 with the first word low (the default order).
  float value = 1.5f;
  std::uint32_t bits;
  std::memcpy(&bits, &value, 4);
  server.Map()->tab_registers[10] = static_cast<std::uint16_t>(bits & 0xFFFF);
  server.Map()->tab_registers[11] = static_cast<std::uint16_t>(bits >> 16);

  FakeTag& word = Scan(u"400003", DATATYPE_WORD);
  FakeTag& real = Scan(u"400011", DATATYPE_FLOAT);
  FakeTag& coil = Scan(u"000004", DATATYPE_BOOLEAN);
  FakeTag& bit = Scan(u"400002.0", DATATYPE_BOOLEAN);  // register 1 holds 101: bit 0 set
  FakeTag& dword = Scan(u"400005", DATATYPE_DWORD);    // 104, 105: first word low

  EXPECT_TRUE(RunUntil(word, [](const TagReport& r) { return r.good && r.number == 102; }));
  EXPECT_TRUE(RunUntil(real, [](const TagReport& r) { return r.good && r.number == 1.5; }));
  EXPECT_TRUE(RunUntil(coil, [](const TagReport& r) { return r.good && r.number != 0; }));
  EXPECT_TRUE(RunUntil(bit, [](const TagReport& r) { return r.good && r.number != 0; }));
  EXPECT_TRUE(RunUntil(dword, [](const TagReport& r) { return r.good && r.number == 105.0 * 65536 + 104; }));
}

TEST_F(TcpEngineTest, WritesReachTheDevice) {
  modbus::test::LibmodbusTcpServer server(test::kPeerAddressText, 502, FillMap);
  ASSERT_TRUE(server.Listening());
  FakeTag& word = Scan(u"400021", DATATYPE_WORD);
  ASSERT_TRUE(host_->WriteWord(word, 4321, 7));
  ASSERT_TRUE(RunUntilWritten(word));
  EXPECT_EQ(server.Map()->tab_registers[20], 4321);

  FakeTag& coil = Scan(u"000010", DATATYPE_BOOLEAN);
  VARIANT on;
  VariantInit(&on);
  on.vt = VT_BOOL;
  on.boolVal = VARIANT_TRUE;
  ASSERT_TRUE(host_->WriteValue(coil, on, 8));
  ASSERT_TRUE(RunUntilWritten(coil));
  EXPECT_EQ(server.Map()->tab_bits[9], 1);

  FakeTag& bit = Scan(u"400031.4", DATATYPE_BOOLEAN);
  ASSERT_TRUE(host_->WriteValue(bit, on, 9));
  ASSERT_TRUE(RunUntilWritten(bit));
  EXPECT_EQ(server.Map()->tab_registers[30], 130 | 0x10);
}

TEST_F(TcpEngineTest, ARefusedConnectFailsTheReadAfterTheAttempts) {
  FakeTag& word = Scan(u"400003", DATATYPE_WORD);
  bool failed = false;
  for (int i = 0; i < 300 && !failed; ++i) {
    host_->Tick().Advance(10);
    failed = device_->errorStates.WaitFor([](bool error) { return error; }, std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(failed);
  EXPECT_FALSE(word.reports.WaitFor([](const TagReport& r) { return r.good; }, std::chrono::milliseconds(0)));
}

}  // namespace
}  // namespace nx::modbus_tcp
