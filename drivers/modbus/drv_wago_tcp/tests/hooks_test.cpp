// The driver's device ID and address hooks through the module as the server loads it.
#include <gtest/gtest.h>

#include <string>

#include "drivers/test_host/driver_host.h"

namespace nx::wago {
namespace {

TEST(WagoHooks, DeviceIdsAreDottedAddressesInNormalForm) {
  driver_test::DriverHost host(NX_WAGO_TCP_MODULE);
  ASSERT_TRUE(host.Start());
  struct Case {
    const char16_t* id;
    bool valid;
    const char16_t* normal;
  };
  const Case cases[] = {
      {u"192.168.001.020", true, u"192.168.1.20"},
      {u" 10. 0 .0.1", true, u"10.0.0.1"},
      {u"300.1.1.1", false, nullptr},
      {u"0.0.0.0", false, nullptr},
      {u"255.255.255.255", false, nullptr},
      {u"192.168.1", false, nullptr},
  };
  for (const Case& c : cases) {
    CString id(c.id);
    const std::string label(c.id, c.id + std::char_traits<char16_t>::length(c.id));
    EXPECT_EQ(host.Entry().IsDeviceIDValid(nullptr, u"750-842", id, nullptr) != 0, c.valid) << label;
    if (c.valid) {
      EXPECT_EQ(std::u16string(std::u16string_view(id)), c.normal) << label;
    }
  }
}

TEST(WagoHooks, AddressesAreCheckedAndShownInNormalForm) {
  driver_test::DriverHost host(NX_WAGO_TCP_MODULE);
  ASSERT_TRUE(host.Start());
  driver_test::FakeChannel& channel = host.AddChannel(u"Channel1");
  driver_test::FakeDevice& device = channel.AddDevice(u"Device1", u"750-842", 1);
  CString address(u"h40000a.f");
  int dataType = -1;
  int access = -1;
  EXPECT_EQ(host.Entry().IsAddressValid(&device, address, dataType, access, false, false), 0);
  EXPECT_EQ(std::u16string(std::u16string_view(address)), u"H40000A.F");
  EXPECT_EQ(dataType, DATATYPE_BOOLEAN);
  EXPECT_EQ(access, 1);
  CString byte(u"300001");
  dataType = DATATYPE_BYTE;
  access = -1;
  EXPECT_NE(host.Entry().IsAddressValid(&device, byte, dataType, access, false, false), 0);
}

}  // namespace
}  // namespace nx::wago
