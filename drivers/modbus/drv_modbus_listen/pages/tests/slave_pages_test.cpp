// The slave driver's pages driven headless by control ID through the driver module, as the
// server's property sheets and wizards ask for them.
#include <gtest/gtest.h>

#include <vector>

#include "drivers/modbus/drv_modbus_listen/pages/page_ids.h"
#include "drivers/modbus/drv_modbus_listen/settings.h"
#include "drivers/test_host/driver_pages_fixture.h"
#include "platform/ui/message_box.h"
#include "platform/ui/user_input.h"

namespace nx::modbus_listen::pages {
namespace {

using namespace nx::ui;
using namespace nx::driver_test;

// Drives the driver module through the base fixture, which supplies the open device and channel
// that the tests then inspect directly.
class SlavePagesTest : public DevicePagesFixture {
 protected:
  SlavePagesTest() : DevicePagesFixture(NX_MODBUS_LISTEN_MODULE) {}

  // The cast is unchecked, so call this after OpenDevice has put a device of this driver in place.
  // It looks the object up again on each call, so nothing is kept across a second OpenDevice.
  CModbusSlaveDeviceProp& Prop() { return *static_cast<CModbusSlaveDeviceProp*>(device_->CustomProp()); }
};

TEST_F(SlavePagesTest, NewDevicesStartWithTheirModelsOptions) {
  OpenDevice(u"Modbus");
  EXPECT_EQ(MakeDevicePages(true).size(), 1u);
  std::vector<bool> checks;
  // The callback records the three options in a fixed order on each page shown, so the expected
  // vector also proves that one page was visited.
  const WizardWalk walk = WalkDeviceWizard([&](CPropertyPage& page) {
    for (UINT id : {kZeroBased, kFirstWordLow, kFirstDwordLow}) checks.push_back(ControlChecked(page, id));
  });
  EXPECT_EQ(walk.forward, std::vector<UINT>{kMemoryWizard});
  EXPECT_EQ(checks, (std::vector<bool>{true, true, true}));

  OpenDevice(u"Daniels/Enron");
  // The callback captures the vector by reference. Without this clear, the three values of the
  // first walk would stay in front of the new ones.
  checks.clear();
  WalkDeviceWizard([&](CPropertyPage& page) {
    for (UINT id : {kZeroBased, kFirstWordLow, kFirstDwordLow}) checks.push_back(ControlChecked(page, id));
  });
  EXPECT_EQ(checks, (std::vector<bool>{false, false, false}));
}

TEST_F(SlavePagesTest, TheMemoryPageStoresItsSettings) {
  OpenDevice(u"Modbus");
  // A failed ASSERT inside the callback leaves the callback, not the test, so the checks after the
  // run still execute.
  const INT_PTR result = RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& memory = Show(sheet, pages[0]);
    EXPECT_EQ(ControlText(memory, kAllowedAddresses), u"9999");
    ASSERT_TRUE(user::Click(memory, kBadUntilWrite));
    // 20000 lies between the limits 9999 and 65536, so clamping leaves it alone and the exact
    // number can be compared below.
    ASSERT_TRUE(user::ReplaceText(memory, kAllowedAddresses, u"20000"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_TRUE(Prop().Get().badUntilWrite);
  EXPECT_EQ(Prop().Get().allowedAddresses, 20000u);
}

TEST_F(SlavePagesTest, TheTimeoutPageStoresBothTimeouts) {
  OpenDevice(u"Modbus");
  auto* prop = static_cast<ModbusUnsolSer_Channel_Prop*>(channel_->CustomProp());
  ASSERT_NE(prop, nullptr);
  PageRequest request{channel_, nullptr, prop, false};
  // The comma expression makes the callback report true whatever the assign call itself gives
  // back.
  DriverPages pages(request,
                    [this](CDriverPageEntry* entry) { return (host_->Entry().AssignChannelPropSheet(entry), true); });
  ASSERT_EQ(pages.Templates(), std::vector<UINT>{kTimeoutProperty});
  const INT_PTR result = RunPropertySheet(pages.Pages(), [&](CPropertySheet& sheet) {
    CPropertyPage& timeout = Show(sheet, pages.Pages()[0]);
    // Both numbers differ from the default 0 and stay below their limits of 64800 seconds and
    // 30000 milliseconds, so a match below can come only from the page.
    ASSERT_TRUE(user::ReplaceText(timeout, kCommunicationsTimeout, u"10"));
    ASSERT_TRUE(user::ReplaceText(timeout, kRequestTimeout, u"250"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(prop->Get().communicationsTimeoutS, 10u);
  EXPECT_EQ(prop->Get().requestTimeoutMs, 250u);
}

}  // namespace
}  // namespace nx::modbus_listen::pages
