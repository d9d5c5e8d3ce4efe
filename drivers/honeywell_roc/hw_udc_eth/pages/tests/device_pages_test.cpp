// The device pages driven headless by control ID through the driver module, as the server's
// sheets and wizards ask for them.
#include <gtest/gtest.h>

#include <vector>

#include "drivers/honeywell_roc/hw_udc_eth/device_settings.h"
#include "drivers/honeywell_roc/hw_udc_eth/pages/page_ids.h"
#include "drivers/test_host/driver_pages_fixture.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/user_input.h"

namespace nx::udc::pages {
namespace {

using namespace nx::ui;
using namespace nx::driver_test;

// Each test gets a new fixture and with it a newly opened UDC3200, so settings changed in one test
// do not reach the next.
class UdcPagesTest : public DevicePagesFixture {
 protected:
  UdcPagesTest() : DevicePagesFixture(NX_UDC_ETH_MODULE) {}
  void SetUp() override { OpenDevice(u"UDC3200"); }

  // The cast is unchecked and relies on SetUp having opened a device of this driver, whose
  // property object is of this type.
  CUdcEthDeviceSettings& Settings() { return *static_cast<CUdcEthDeviceSettings*>(device_->CustomProp()); }
};

// The sheet is asked for property templates and the wizard for its own set. Walking back must give
// the forward order reversed.
TEST_F(UdcPagesTest, ThreePagesInTheSheetAndTheWizard) {
  MakeDevicePages(false);
  EXPECT_EQ(pages_->Templates(), (std::vector<UINT>{kTcpIpProperty, kSettingsProperty, kBlocksProperty}));
  const WizardWalk walk = WalkDeviceWizard();
  const std::vector<UINT> order{kTcpIpWizard, kSettingsWizard, kBlocksWizard};
  EXPECT_EQ(walk.forward, order);
  EXPECT_EQ(walk.backward, std::vector<UINT>(order.rbegin(), order.rend()));
}

// 30 lies above the upper limit of 22 and 0 below the lower limit of 1, so both ends are covered.
// The port and the word order are changed in the same run to show that one OK stores all three
// pages.
TEST_F(UdcPagesTest, BlockSizesAreStoredAsTheNearestInRange) {
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    // Each page is shown before its controls are used, because a property sheet creates a page's
    // window only when the page is first shown.
    CPropertyPage& tcp = Show(sheet, pages[0]);
    ASSERT_TRUE(user::ReplaceText(tcp, kPort, u"1502"));
    CPropertyPage& settings = Show(sheet, pages[1]);
    ASSERT_TRUE(user::Click(settings, kFirstWordLow));
    CPropertyPage& blocks = Show(sheet, pages[2]);
    ASSERT_TRUE(user::ReplaceText(blocks, kInternalRegistersEdit, u"30"));
    ASSERT_TRUE(user::ReplaceText(blocks, kHoldingRegistersEdit, u"0"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  const UdcEthSettings s = Settings().Get();
  EXPECT_EQ(s.port, 1502u);
  EXPECT_TRUE(s.firstWordLow);
  EXPECT_EQ(s.internalBlock, 22u);
  EXPECT_EQ(s.holdingBlock, 1u);
}

TEST_F(UdcPagesTest, APortOutOfRangeIsRefused) {
  // Set up before the sheet runs, so that the box raised by the refusal is caught and counted.
  ScriptedMessageBoxes boxes;
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& tcp = Show(sheet, pages[0]);
    // 65536 is the first number that no longer fits a 16-bit port.
    ASSERT_TRUE(user::ReplaceText(tcp, kPort, u"65536"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
    // No end result means that the sheet is still open after OK, which lets the same run correct
    // the port to 600 and close it.
    EXPECT_FALSE(sheet.EndResult().has_value()) << "65536 is refused";
    ASSERT_TRUE(user::ReplaceText(tcp, kPort, u"600"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(Settings().Get().port, 600u);
}

TEST_F(UdcPagesTest, InUseTheSettingsAndBlocksPagesAreDisabledButThePortIsNot) {
  // The extra reference is what puts the device in use. An ASSERT that fails inside the lambda
  // returns from the lambda only, so the Release below is still reached.
  device_->AddRef();
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    EXPECT_TRUE(EnabledOnItsPage(sheet, pages, kPort));
    EXPECT_FALSE(EnabledOnItsPage(sheet, pages, kFirstWordLow));
    EXPECT_FALSE(EnabledOnItsPage(sheet, pages, kInternalRegistersEdit));
    EXPECT_FALSE(EnabledOnItsPage(sheet, pages, kHoldingRegistersSpin));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  device_->Release();
}

}  // namespace
}  // namespace nx::udc::pages
