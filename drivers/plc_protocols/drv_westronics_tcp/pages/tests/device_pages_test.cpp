// The device pages driven headless by control ID through the driver module, as the server's
// sheets and wizards ask for them.
#include "drivers/plc_protocols/common/westronics/pages/device_pages.h"

#include <gtest/gtest.h>

#include <vector>

#include "drivers/plc_protocols/drv_westronics_tcp/pages/page_ids.h"
#include "drivers/plc_protocols/drv_westronics_tcp/settings.h"
#include "drivers/test_host/driver_pages_fixture.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/user_input.h"

namespace nx::westronics_tcp::pages {
namespace {

using namespace nx::ui;
using namespace nx::driver_test;
using westronics::pages::kOneBy32Check;

class WestronicsTcpPagesTest : public DevicePagesFixture {
 protected:
  WestronicsTcpPagesTest() : DevicePagesFixture(NX_WESTRONICS_TCP_MODULE) {}
  void SetUp() override { OpenDevice(u"SV180 (2.0)"); }

  CWestronicsEthernetSettings& Settings() { return *static_cast<CWestronicsEthernetSettings*>(device_->CustomProp()); }
};

TEST_F(WestronicsTcpPagesTest, ThreePagesInTheSheetAndTheWizard) {
  MakeDevicePages(false);
  EXPECT_EQ(pages_->Templates(), (std::vector<UINT>{kTcpIpProperty, kBlocksProperty, kSettingsProperty}));
  const WizardWalk walk = WalkDeviceWizard();
  const std::vector<UINT> order{kTcpIpWizard, kBlocksWizard, kSettingsWizard};
  EXPECT_EQ(walk.forward, order);
  EXPECT_EQ(walk.backward, std::vector<UINT>(order.rbegin(), order.rend()));
}

// A port above 65535 is refused; block sizes outside their ranges are stored as the nearest in
// range, coils as a multiple of 8.
TEST_F(WestronicsTcpPagesTest, ThePortIsCheckedAndBlockSizesStoredInTheirRanges) {
  ScriptedMessageBoxes boxes;
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& tcp = Show(sheet, pages[0]);
    ASSERT_TRUE(user::ReplaceText(tcp, kPortEdit, u"65536"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
    EXPECT_FALSE(sheet.EndResult().has_value()) << "65536 is refused";
    ASSERT_TRUE(user::ReplaceText(tcp, kPortEdit, u"1502"));
    CPropertyPage& blocks = Show(sheet, pages[1]);
    ASSERT_TRUE(user::ReplaceText(blocks, kOutputCoilsEdit, u"13"));
    ASSERT_TRUE(user::ReplaceText(blocks, kInputCoilsEdit, u"801"));
    ASSERT_TRUE(user::ReplaceText(blocks, kInternalRegistersEdit, u"0"));
    ASSERT_TRUE(user::ReplaceText(blocks, kHoldingRegistersEdit, u"100"));
    CPropertyPage& settings = Show(sheet, pages[2]);
    ASSERT_TRUE(user::Click(settings, kOneBy32Check));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_EQ(boxes.Boxes().size(), 1u);
  const EthernetSettings s = Settings().Get();
  EXPECT_EQ(s.port, 1502u);
  EXPECT_EQ(s.outputBlock, 8u);
  EXPECT_EQ(s.inputBlock, 800u);
  EXPECT_EQ(s.internalBlock, 1u);
  EXPECT_EQ(s.holdingBlock, 56u);
  EXPECT_FALSE(s.oneBy32);
}

TEST_F(WestronicsTcpPagesTest, InUseThePortAndTheFloatFormatCanChangeButTheBlocksCannot) {
  device_->AddRef();
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    EXPECT_TRUE(EnabledOnItsPage(sheet, pages, kPortEdit));
    EXPECT_FALSE(EnabledOnItsPage(sheet, pages, kHoldingRegistersEdit));
    EXPECT_TRUE(EnabledOnItsPage(sheet, pages, kOneBy32Check));
    CPropertyPage& settings = Show(sheet, pages[2]);
    ASSERT_TRUE(user::Click(settings, kOneBy32Check));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  device_->Release();
  EXPECT_FALSE(Settings().Get().oneBy32);
}

}  // namespace
}  // namespace nx::westronics_tcp::pages
