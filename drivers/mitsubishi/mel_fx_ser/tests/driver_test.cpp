// The module as the server loads it: its information block, its models, and the check of an
// address on a device whose model is none of the driver's.
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/driver_info_block.h"
#include "drivers/test_host/test_registry.h"

namespace nx::mitsubishi::fx_ser {
namespace {

// The host is started in SetUp and not in a constructor because ASSERT_TRUE needs a function
// returning void.
class FxDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host_ = std::make_unique<driver_test::DriverHost>(DRIVER_MODULE);
    // If the start fails, SetUp returns with channel_ still null, and GoogleTest skips the test
    // body that would use it.
    ASSERT_TRUE(host_->Start());
    channel_ = &host_->AddChannel(u"Channel1");
  }

  // Asks for the default type and access and returns only the code; what the module chose for them
  // is dropped.
  int Check(driver_test::FakeDevice& device, const char16_t* text) {
    CString address(text);
    int type = -1;
    int access = -1;
    return host_->Entry().IsAddressValid(&device, address, type, access, false, false);
  }

  // Declared before host_ so that it is destroyed after it: the registry outlives the loaded
  // module.
  driver_test::TestRegistry registry_;
  std::unique_ptr<driver_test::DriverHost> host_;
  driver_test::FakeChannel* channel_ = nullptr;
};

TEST_F(FxDriverTest, InformationBlock) {
  const driver_test::DriverInfoBlock info(host_->Entry());
  ASSERT_TRUE(info.Filled());
  EXPECT_EQ(info.Text(4), u"Mitsubishi FX");
  EXPECT_EQ(info.Text(604), u"Mitsubishi");
  // Byte offset in the block, then the 32-bit value expected there.
  const std::pair<std::size_t, std::uint32_t> dwords[] = {
      {520, 2}, {524, 100}, {528, 5}, {532, 1}, {536, 9600}, {544, 0}, {548, 4}, {552, 0}, {556, 3208}, {600, 20},
  };
  for (const auto& [at, value] : dwords) EXPECT_EQ(info.U32(at), value) << "offset " << at;
  // 7 data bits, parity 'E', 1 stop bit.
  EXPECT_EQ(info.U16(540), 7u | 'E' << 8);
  // Only the low byte counts; the mask drops the byte that follows it.
  EXPECT_EQ(info.U16(542) & 0xFFu, 1u);
  // Bits outside the mask are not compared, so they may change without failing this test.
  EXPECT_EQ(info.U32(596) & 0x82119u, 0x82101u) << "bits 3 and 4 clear, 0, 8, 13 and 19 set";
}

TEST_F(FxDriverTest, ModelsAndADeviceOfNoneOfThem) {
  // The name is matched without regard to case; an unknown name gives -1.
  EXPECT_EQ(host_->Entry().GetModelIndex(u"fx3u"), 4);
  EXPECT_EQ(host_->Entry().GetModelIndex(u"FX Open"), -1);
  driver_test::FakeDevice& known = channel_->AddDevice(u"PLC", u"FX0N", 1);
  EXPECT_EQ(Check(known, u"D100"), 0);
  driver_test::FakeDevice& unknown = channel_->AddDevice(u"Other", u"FX5U", 1);
  // A good address and a senseless one get the same code, so the unknown model decides before the
  // text does.
  for (const char16_t* address : {u"D100", u"X0", u"nonsense"}) EXPECT_EQ(Check(unknown, address), 4);
}

}  // namespace
}  // namespace nx::mitsubishi::fx_ser
