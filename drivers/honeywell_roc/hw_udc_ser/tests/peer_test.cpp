// The driver module as it ships, with the framework's own ports, against pymodbus's RTU server
// (a third-party implementation, a child process) on a socat pseudo-terminal pair: block reads
// in both word orders, writes read back, a register bit written as a read and a write, a float
// that is not a number read as 0.0, and a unit that never answers asked as often as its
// attempts say. Skipped without socat or pymodbus.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "drivers/honeywell_roc/hw_udc_ser/device_settings.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/real_clock.h"
#include "drivers/test_host/test_registry.h"
#include "drivers/test_host/write_number.h"
#include "tests/peers/pymodbus_rtu_line.h"

namespace udc_ser_peer {
namespace {

using namespace std::chrono_literals;
using nx::driver_test::FakeTag;
using nx::driver_test::LastGoodNumber;
using nx::driver_test::RunOnRealClock;

constexpr LONG kPort = 19;
constexpr const WCHAR* kModel = u"Honeywell UDC 3000/3300";

class UdcSerPeerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!line_.Start(why)) GTEST_SKIP() << why;
  }
  void TearDown() override { host_.reset(); }

  void StartDriver(int unit, bool firstWordLow) {
    host_ = std::make_unique<nx::driver_test::DriverHost>(NX_UDC_SER_MODULE);
    ASSERT_TRUE(host_->Start());
    nx::driver_test::FakeChannel& channel = host_->AddChannel(u"Channel1");
    _tagCOMPARAMS params;
    params.nPort = kPort;
    params.dwBaudRate = 9600;
    channel.SetCommParams(params);
    device_ = &channel.AddDevice(u"Device1", kModel, unit);
    device_->requestTimeoutMs = 500;
    device_->attempts = 3;
    auto* prop = dynamic_cast<nx::udc_ser::CUdcSerDeviceSettings*>(device_->CustomProp());
    ASSERT_NE(prop, nullptr);
    nx::udc_ser::UdcSerSettings s = prop->Get();
    s.firstWordLow = firstWordLow;
    ASSERT_TRUE(prop->Set(s));
    host_->StartChannel(channel);
  }
  FakeTag& Tag(const WCHAR* address, DATATYPE type, bool scanned = true) {
    FakeTag& tag = device_->AddTag(address, address, type, 100);
    tag.readWrite = address[0] == u'3' || address[0] == u'1' ? 0 : 1;  // input tables are read only
    EXPECT_TRUE(host_->AddTag(tag));
    if (scanned) host_->StartScan(tag);
    return tag;
  }
  bool Shows(FakeTag& tag, double value) { return nx::driver_test::ShowsOnRealClock(*host_, tag, value); }
  bool Written(FakeTag& tag, WORD value) { return nx::driver_test::WriteWordOnRealClock(*host_, tag, value); }

  nx::driver_test::TestRegistry registry_;
  nx::modbus::test::PymodbusRtuLine line_{kPort};
  std::unique_ptr<nx::driver_test::DriverHost> host_;
  nx::driver_test::FakeDevice* device_ = nullptr;
};

// pymodbus holds 100 + i in holding register i (register i + 1 with zero-based addressing).
TEST_F(UdcSerPeerTest, ReadsInBothWordOrders) {
  for (const bool low : {false, true}) {
    SCOPED_TRACE(low);
    ASSERT_NO_FATAL_FAILURE(StartDriver(1, low));
    FakeTag& word = Tag(u"400001", DATATYPE_WORD);
    FakeTag& dword = Tag(u"400003", DATATYPE_DWORD);
    FakeTag& internal = Tag(u"300002", DATATYPE_SHORT);
    EXPECT_TRUE(Shows(word, 100));
    EXPECT_TRUE(Shows(dword, low ? (103.0 * 65536 + 102) : (102.0 * 65536 + 103)));
    EXPECT_TRUE(Shows(internal, 1001));
    host_.reset();
  }
}

TEST_F(UdcSerPeerTest, WritesAreReadBackAndABitKeepsTheOtherBits) {
  ASSERT_NO_FATAL_FAILURE(StartDriver(1, true));
  FakeTag& word = Tag(u"400011", DATATYPE_WORD);
  ASSERT_TRUE(Shows(word, 110));
  EXPECT_TRUE(Written(word, 0xBEEF));
  EXPECT_TRUE(Shows(word, 0xBEEF));
  FakeTag& bit = Tag(u"400011.4", DATATYPE_BOOLEAN, false);
  EXPECT_TRUE(Written(bit, 0));
  EXPECT_TRUE(Shows(word, 0xBEEF & ~0x10));
}

TEST_F(UdcSerPeerTest, AFloatThatIsNotANumberReadsAsZero) {
  ASSERT_NO_FATAL_FAILURE(StartDriver(1, false));
  FakeTag& high = Tag(u"400021", DATATYPE_WORD);
  FakeTag& low = Tag(u"400022", DATATYPE_WORD);
  ASSERT_TRUE(Written(high, 0x7FC0));
  ASSERT_TRUE(Written(low, 0x0000));
  FakeTag& real = Tag(u"400021", DATATYPE_FLOAT);
  EXPECT_TRUE(RunOnRealClock(
      *host_, [&] { return LastGoodNumber(real).has_value(); }, 15s));
  EXPECT_EQ(LastGoodNumber(real), 0.0);
}

// pymodbus serves units 0 and 1: unit 7 never answers.
TEST_F(UdcSerPeerTest, ASilentUnitIsAskedAsOftenAsItsAttemptsSay) {
  ASSERT_NO_FATAL_FAILURE(StartDriver(7, true));
  Tag(u"400001", DATATYPE_WORD);
  EXPECT_TRUE(RunOnRealClock(
      *host_, [&] { return device_->GetErrorState(); }, 15s));
  const std::u16string notResponding = u"Device 'Channel1.Device1' is not responding.";
  EXPECT_EQ(host_->Log().CountIf([&](const auto& line) { return line.text == notResponding; }), 1u);
}

}  // namespace
}  // namespace udc_ser_peer
