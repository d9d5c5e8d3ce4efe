// The Ethernet driver's device pages driven headless by control ID through the driver module:
// the port (changed also while the device is in use), block sizes and data encoding.
#include <gtest/gtest.h>

#include <vector>

#include "drivers/plc_protocols/common/virel/pages/control_ids.h"
#include "drivers/plc_protocols/common/virel/settings.h"
#include "drivers/plc_protocols/drv_virel_tcp/page_ids.h"
#include "drivers/test_host/driver_pages_fixture.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/user_input.h"

namespace nx::virel_tcp::pages {
namespace {

using namespace nx::ui;
using namespace nx::driver_test;
using namespace nx::virel::pages;

class VirelTcpPagesTest : public DevicePagesFixture {
 protected:
  VirelTcpPagesTest() : DevicePagesFixture(NX_VIREL_TCP_MODULE) {}
  void SetUp() override { OpenDevice(u"R4 Series"); }

  virel::CVirelTcpDeviceProp& Settings() { return *static_cast<virel::CVirelTcpDeviceProp*>(device_->CustomProp()); }
};

TEST_F(VirelTcpPagesTest, ThreeDevicePagesInTheSheetAndTheWizard) {
  MakeDevicePages(false);
  EXPECT_EQ(pages_->Templates(), (std::vector<UINT>{kEthernet.property, kBlockSizes.property, kDataEncoding.property}));
  const WizardWalk walk = WalkDeviceWizard();
  const std::vector<UINT> order{kEthernet.wizard, kBlockSizes.wizard, kDataEncoding.wizard};
  EXPECT_EQ(walk.forward, order);
  EXPECT_EQ(walk.backward, std::vector<UINT>(order.rbegin(), order.rend()));
}

TEST_F(VirelTcpPagesTest, ThePortAndTheBlockSizes) {
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& ethernet = Show(sheet, pages[0]);
    ASSERT_TRUE(user::ReplaceText(ethernet, kPortEdit, u"1502"));
    CPropertyPage& blocks = Show(sheet, pages[1]);
    ASSERT_TRUE(user::ReplaceText(blocks, kHoldingEdit, u"60"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_EQ(Settings().Get().port, 1502u);
  EXPECT_EQ(Settings().Get().holdingBlock, 60u);
  EXPECT_EQ(Settings().Get().outputBlock, 1024u);
}

TEST_F(VirelTcpPagesTest, InUseThePortStaysOpenAndTheRestIsDisabled) {
  device_->AddRef();
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    EXPECT_TRUE(EnabledOnItsPage(sheet, pages, kPortEdit));
    EXPECT_FALSE(EnabledOnItsPage(sheet, pages, kOutputEdit));
    EXPECT_FALSE(EnabledOnItsPage(sheet, pages, kFirstWordLowCheck));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  device_->Release();
}

}  // namespace
}  // namespace nx::virel_tcp::pages
