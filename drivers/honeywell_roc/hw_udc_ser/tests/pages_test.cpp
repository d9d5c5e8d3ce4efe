// The device pages driven headless by control ID through the driver module, as the server's
// sheets and wizards ask for them.
#include <gtest/gtest.h>

#include <vector>

#include "drivers/honeywell_roc/hw_udc_ser/device_settings.h"
#include "drivers/honeywell_roc/hw_udc_ser/pages/page_ids.h"
#include "drivers/test_host/driver_pages_fixture.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/user_input.h"

namespace nx::udc_ser::pages {
namespace {

using namespace nx::ui;
using namespace nx::driver_test;

// Opens the device pages through the module, works their controls as a user would, and then reads
// the result from the device's settings. SetUp opens a device of the one model, and the fixture
// supplies the sheet, the wizard walk and the lookup of controls. Changes reach the settings when
// the sheet is closed with OK, so the tests read them after RunProperties returns.
class UdcSerPagesTest : public DevicePagesFixture {
 protected:
  UdcSerPagesTest() : DevicePagesFixture(NX_UDC_SER_MODULE) {}
  void SetUp() override { OpenDevice(u"Honeywell UDC 3000/3300"); }

  // The cast is unchecked and relies on SetUp having opened a device of this driver's model.
  CUdcSerDeviceSettings& Settings() { return *static_cast<CUdcSerDeviceSettings*>(device_->CustomProp()); }
};

TEST_F(UdcSerPagesTest, TwoPagesInTheSheetAndTheWizard) {
  MakeDevicePages(false);
  EXPECT_EQ(pages_->Templates(), (std::vector<UINT>{kSettingsProperty, kBlockSizesProperty}));
  // The wizard uses templates of its own, in the same order as the sheet, and going back must
  // visit them in exact reverse.
  const WizardWalk walk = WalkDeviceWizard();
  const std::vector<UINT> order{kSettingsWizard, kBlockSizesWizard};
  EXPECT_EQ(walk.forward, order);
  EXPECT_EQ(walk.backward, std::vector<UINT>(order.rbegin(), order.rend()));
}

// 801 output coils are stored as 800, 13 input coils as 8, 0 holding registers as 1 and 130
// internal registers as 125.
TEST_F(UdcSerPagesTest, SizesAreStoredAsTheNearestInRangeAndSwitchesAsChecked) {
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& settings = Show(sheet, pages[0]);
    // A click toggles the box: zero-based addressing is on by default and ends up off, while the
    // untouched word order keeps its default.
    ASSERT_TRUE(user::Click(settings, kZeroBased));
    CPropertyPage& blocks = Show(sheet, pages[1]);
    ASSERT_TRUE(user::ReplaceText(blocks, kOutputCoilsEdit, u"801"));
    // 13 goes down to 8, not up to 16; the other three entries lie just outside a limit and end on
    // it.
    ASSERT_TRUE(user::ReplaceText(blocks, kInputCoilsEdit, u"13"));
    ASSERT_TRUE(user::ReplaceText(blocks, kHoldingRegistersEdit, u"0"));
    ASSERT_TRUE(user::ReplaceText(blocks, kInternalRegistersEdit, u"130"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  const UdcSerSettings s = Settings().Get();
  EXPECT_FALSE(s.zeroBased);
  EXPECT_TRUE(s.firstWordLow);
  EXPECT_EQ(s.outputBlock, 800u);
  EXPECT_EQ(s.inputBlock, 8u);
  EXPECT_EQ(s.holdingBlock, 1u);
  EXPECT_EQ(s.internalBlock, 125u);
}

TEST_F(UdcSerPagesTest, InUseNothingOnThePagesCanChange) {
  // The added reference is what puts the device in use. It is given back after the sheet has
  // closed.
  device_->AddRef();
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    EXPECT_FALSE(EnabledOnItsPage(sheet, pages, kZeroBased));
    EXPECT_FALSE(EnabledOnItsPage(sheet, pages, kFirstWordLow));
    EXPECT_FALSE(EnabledOnItsPage(sheet, pages, kOutputCoilsEdit));
    EXPECT_FALSE(EnabledOnItsPage(sheet, pages, kHoldingRegistersSpin));
    // OK must still close the sheet with the controls disabled, and it leaves the stored values as
    // they were.
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  device_->Release();
  EXPECT_TRUE(Settings().Get().zeroBased);
}

}  // namespace
}  // namespace nx::udc_ser::pages
