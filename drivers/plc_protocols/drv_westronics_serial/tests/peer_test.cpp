// The driver module as it ships, with the framework's own ports, against pymodbus's RTU server
// (a third-party implementation, a child process) on a socat pseudo-terminal pair: ten holding
// registers read as one block, a write read back, a register bit written as a read and a write,
// and a unit that never answers failing after its attempts. Skipped without socat or pymodbus.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/real_clock.h"
#include "drivers/test_host/write_number.h"
#include "tests/peers/pymodbus_rtu_line.h"

namespace westronics_serial_peer {
namespace {

using namespace std::chrono_literals;
using nx::driver_test::FakeTag;
using nx::driver_test::LastGoodNumber;
using nx::driver_test::RunOnRealClock;

constexpr LONG kPort = 19;

class WestronicsSerialPeerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!line_.Start(why)) GTEST_SKIP() << why;
  }
  void TearDown() override { host_.reset(); }

  void StartDriver(int unit) {
    host_ = std::make_unique<nx::driver_test::DriverHost>(NX_WESTRONICS_SERIAL_MODULE);
    ASSERT_TRUE(host_->Start());
    nx::driver_test::FakeChannel& channel = host_->AddChannel(u"Channel1");
    _tagCOMPARAMS params;
    params.nPort = kPort;
    params.dwBaudRate = 9600;
    channel.SetCommParams(params);
    device_ = &channel.AddDevice(u"Device1", u"SV180", unit);
    device_->requestTimeoutMs = 500;
    device_->attempts = 3;
    host_->StartChannel(channel);
  }
  FakeTag& Tag(const WCHAR* address, DATATYPE type, bool scanned = true) {
    FakeTag& tag = device_->AddTag(address, address, type, 100);
    tag.readWrite = address[0] == u'3' || address[0] == u'1' ? 0 : 1;
    EXPECT_TRUE(host_->AddTag(tag));
    if (scanned) host_->StartScan(tag);
    return tag;
  }
  bool Shows(FakeTag& tag, double value) { return nx::driver_test::ShowsOnRealClock(*host_, tag, value); }
  bool Written(FakeTag& tag, WORD value) { return nx::driver_test::WriteWordOnRealClock(*host_, tag, value); }

  nx::modbus::test::PymodbusRtuLine line_{kPort};
  std::unique_ptr<nx::driver_test::DriverHost> host_;
  nx::driver_test::FakeDevice* device_ = nullptr;
};

// pymodbus holds 100 + i in holding register i, 1000 + i in input register i.
TEST_F(WestronicsSerialPeerTest, TenHoldingRegistersAreReadAndWritesReadBack) {
  ASSERT_NO_FATAL_FAILURE(StartDriver(1));
  std::vector<FakeTag*> words;
  static const WCHAR* kAddresses[] = {u"400001", u"400002", u"400003", u"400004", u"400005",
                                      u"400006", u"400007", u"400008", u"400009", u"400010"};
  for (const WCHAR* address : kAddresses) words.push_back(&Tag(address, DATATYPE_WORD));
  FakeTag& input = Tag(u"300002", DATATYPE_WORD);
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(Shows(*words[i], 100 + i)) << i;
  EXPECT_TRUE(Shows(input, 1001));

  EXPECT_TRUE(Written(*words[4], 0xBEEF));
  EXPECT_TRUE(Shows(*words[4], 0xBEEF));
  FakeTag& bit = Tag(u"400005.4", DATATYPE_BOOLEAN, false);
  EXPECT_TRUE(Written(bit, 0));
  EXPECT_TRUE(Shows(*words[4], 0xBEEF & ~0x10));
}

// pymodbus serves unit 1 on the line: unit 7 never answers.
TEST_F(WestronicsSerialPeerTest, ASilentUnitFailsAfterItsAttempts) {
  ASSERT_NO_FATAL_FAILURE(StartDriver(7));
  Tag(u"400001", DATATYPE_WORD);
  EXPECT_TRUE(RunOnRealClock(
      *host_, [&] { return device_->GetErrorState(); }, 15s));
  const std::u16string notResponding = u"Device 'Channel1.Device1' is not responding.";
  EXPECT_EQ(host_->Log().CountIf([&](const auto& line) { return line.text == notResponding; }), 1u);
}

}  // namespace
}  // namespace westronics_serial_peer
