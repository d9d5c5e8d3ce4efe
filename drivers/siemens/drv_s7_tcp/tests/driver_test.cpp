// The driver's device ID, address and tag hooks through the module as the server loads it,
// with the registry's block size as a user may have set it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/values/datatype.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/test_registry.h"

namespace {

using nx::driver_test::DriverHost;
using nx::driver_test::FakeChannel;
using nx::driver_test::FakeDevice;
using nx::driver_test::TestRegistry;

constexpr const WCHAR* kDriverName = u"drv_s7_tcp";

class S7DriverTest : public ::testing::Test {
 protected:
  void Open() {
    host_ = std::make_unique<DriverHost>(DRIVER_MODULE);
    ASSERT_TRUE(host_->Start());
    channel_ = &host_->AddChannel(u"Channel1");
  }

  int Check(FakeDevice& device, std::u16string& address, int& type, int& access) {
    CString text(address.c_str());
    const int code = host_->Entry().IsAddressValid(&device, text, type, access, false, false);
    address = static_cast<const WCHAR*>(text);
    return code;
  }

  TestRegistry registry_;
  std::unique_ptr<DriverHost> host_;
  FakeChannel* channel_ = nullptr;
};

TEST_F(S7DriverTest, DeviceIdsAreHostAddressesInNormalForm) {
  Open();
  CString id(u" 192.168.0.010 ");
  EXPECT_NE(host_->Entry().IsDeviceIDValid(nullptr, u"S7-300", id, nullptr), 0);
  EXPECT_EQ(std::u16string_view(id), u"192.168.0.10");
  for (const char16_t* bad : {u"0.0.0.0", u"192.168.0.256", u"192.168.0"}) {
    CString text(bad);
    EXPECT_EQ(host_->Entry().IsDeviceIDValid(nullptr, u"S7-300", text, nullptr), 0);
  }
}

TEST_F(S7DriverTest, AddressesComeBackCheckedWithTheirTypeAndAccess) {
  Open();
  FakeDevice& s7300 = channel_->AddDevice(u"Device1", u"S7-300", 1);
  FakeDevice& s7200 = channel_->AddDevice(u"Device2", u"S7-200", 2);
  FakeDevice& unknown = channel_->AddDevice(u"Device3", u"S7-1500", 3);
  std::u16string address = u"db1, dbw 10";
  int type = DATATYPE_DEFAULT;
  int access = -1;
  EXPECT_EQ(Check(s7300, address, type, access), 0);
  EXPECT_EQ(address, u"DB1,DBW10");
  EXPECT_EQ(type, DATATYPE_WORD);
  EXPECT_EQ(access, 1);

  address = u"SMB10";
  type = DATATYPE_DEFAULT;
  access = -1;
  EXPECT_EQ(Check(s7200, address, type, access), 0);
  EXPECT_EQ(access, 0) << "special memory bytes 0 to 29 are read only";

  address = u"MB0.8";
  type = DATATYPE_DEFAULT;
  access = -1;
  EXPECT_EQ(Check(s7300, address, type, access), 0);
  EXPECT_EQ(type, DATATYPE_BYTE_ARRAY);

  address = u"MW0";
  EXPECT_EQ(Check(unknown, address, type, access), 4);
  address = u"VW0";
  EXPECT_EQ(Check(s7300, address, type, access), 1);
  EXPECT_EQ(address, u"VW0") << "a refused address is left as it was";
}

// A refusal names the models whose devices take the address; a spelling no model takes, or one
// refused for its range, keeps the framework's words alone.
TEST_F(S7DriverTest, ARefusedAddressSaysWhichModelsTakeIt) {
  Open();
  FakeDevice& s7200 = channel_->AddDevice(u"Device1", u"S7-200", 1);
  FakeDevice& s7300 = channel_->AddDevice(u"Device2", u"S7-300", 2);
  struct Case {
    FakeDevice* device;
    const char16_t* address;
    const char16_t* message;
  };
  const Case cases[] = {
      {&s7200, u"DB1.DBW0",
       u"Device address 'DB1.DBW0' contains a syntax error. It is an address of S7-300, S7-400, NetLink: S7-300 and "
       u"NetLink: S7-400 devices, not of S7-200 ones."},
      {&s7300, u"VW0",
       u"Device address 'VW0' contains a syntax error. It is an address of S7-200 devices, not of "
       u"S7-300 ones."},
      {&s7300, u"QQQ0", u"Device address 'QQQ0' contains a syntax error."},
      {&s7300, u"DB0,DBW0", u"Address 'DB0,DBW0' is out of range for the specified device or register."},
  };
  for (const Case& c : cases) {
    std::u16string address = c.address;
    int type = DATATYPE_DEFAULT;
    int access = -1;
    EXPECT_NE(Check(*c.device, address, type, access), 0);
    EXPECT_EQ(std::u16string(host_->Entry().GetLastAddressError()), c.message);
  }
  std::u16string taken = u"DB1.DBW0";
  int type = DATATYPE_DEFAULT;
  int access = -1;
  EXPECT_EQ(Check(s7300, taken, type, access), 0);
  EXPECT_EQ(std::u16string(host_->Entry().GetLastAddressError()), u"");
}

TEST_F(S7DriverTest, ATagWithABadAddressIsRefusedAndNamedInTheLog) {
  Open();
  FakeDevice& device = channel_->AddDevice(u"Device1", u"S7-300", 1);
  host_->StartChannel(*channel_);
  nx::driver_test::FakeTag& good = device.AddTag(u"Good", u"DB1,DBW10", DATATYPE_WORD, 1000);
  nx::driver_test::FakeTag& bad = device.AddTag(u"Bad", u"DB0,DBW0", DATATYPE_WORD, 1000);
  EXPECT_TRUE(host_->AddTag(good));
  EXPECT_FALSE(host_->AddTag(bad));
  bool logged = false;
  for (const auto& line : host_->Log().Events()) {
    logged = logged || line.text == u"Address 'DB0,DBW0' is not valid on device 'Channel1.Device1'.";
  }
  EXPECT_TRUE(logged);
  host_->RemoveTag(good);
  host_->StopChannel(*channel_);
}

TEST_F(S7DriverTest, ABlockSizeOfNoneOrBeyondTheBufferStillPlacesTags) {
  for (const DWORD blockSize : {0u, 100000u}) {
    registry_.SetDriverDword(kDriverName, u"Block Size", blockSize);
    Open();
    FakeDevice& device = channel_->AddDevice(u"Device1", u"S7-300", 1);
    host_->StartChannel(*channel_);
    nx::driver_test::FakeTag& word = device.AddTag(u"Word", u"DB1,DBW300", DATATYPE_WORD, 1000);
    nx::driver_test::FakeTag& bit = device.AddTag(u"Bit", u"M7.3", DATATYPE_BOOLEAN, 1000);
    EXPECT_TRUE(host_->AddTag(word)) << blockSize;
    EXPECT_TRUE(host_->AddTag(bit)) << blockSize;
    host_->RemoveTag(word);
    host_->RemoveTag(bit);
    host_->StopChannel(*channel_);
    host_.reset();
  }
}

}  // namespace
