// The device pages driven headless by control ID through the driver module, as the server's
// sheets and wizards ask for them.
#include "drivers/plc_protocols/common/westronics/pages/device_pages.h"

#include <gtest/gtest.h>

#include <vector>

#include "drivers/plc_protocols/drv_westronics_serial/pages/page_ids.h"
#include "drivers/plc_protocols/drv_westronics_serial/settings.h"
#include "drivers/test_host/driver_pages_fixture.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/user_input.h"

namespace nx::westronics_serial::pages {
namespace {

using namespace nx::ui;
using namespace nx::driver_test;
using westronics::pages::kOneBy32Check;

class WestronicsSerialPagesTest : public DevicePagesFixture {
 protected:
  // The module under test comes from the build through this macro.
  WestronicsSerialPagesTest() : DevicePagesFixture(NX_WESTRONICS_SERIAL_MODULE) {}
  void SetUp() override { OpenDevice(u"SV180 (2.0)"); }

  // The cast is unchecked and device_ is dereferenced, so this may be called only after SetUp has
  // opened a device of this driver.
  CWestronicsSerialSettings& Settings() { return *static_cast<CWestronicsSerialSettings*>(device_->CustomProp()); }
};

TEST_F(WestronicsSerialPagesTest, TwoPagesInTheSheetAndTheWizard) {
  MakeDevicePages(false);
  // Outside the wizard the property templates are expected, in index order; the walk below expects
  // the wizard ones.
  EXPECT_EQ(pages_->Templates(), (std::vector<UINT>{kBlockSizesProperty, kSettingsProperty}));
  const WizardWalk walk = WalkDeviceWizard();
  const std::vector<UINT> order{kBlockSizesWizard, kSettingsWizard};
  EXPECT_EQ(walk.forward, order);
  // Going back must visit the same pages in exactly the reverse order.
  EXPECT_EQ(walk.backward, std::vector<UINT>(order.rbegin(), order.rend()));
}

// Coils are stored as a multiple of 8, registers as at most 56; 801 coils are refused.
TEST_F(WestronicsSerialPagesTest, BlockSizesAreCheckedAndStoredInTheirRangesAndTheFloatFormatWithThem) {
  // Takes the message boxes in place of a user. The count at the end must be one, so only the
  // refused 801 may raise a box; the rounding of 13 and the cut of 100 pass without a word.
  ScriptedMessageBoxes boxes;
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& blocks = Show(sheet, pages[0]);
    ASSERT_TRUE(user::ReplaceText(blocks, kOutputCoilsEdit, u"13"));
    ASSERT_TRUE(user::ReplaceText(blocks, kInputCoilsEdit, u"801"));
    ASSERT_TRUE(user::ReplaceText(blocks, kInternalRegistersEdit, u"20"));
    ASSERT_TRUE(user::ReplaceText(blocks, kHoldingRegistersEdit, u"100"));
    // One bad field keeps the whole sheet open. The other typed values stay in their edits, so
    // only the input coils are corrected before the second OK.
    ASSERT_TRUE(user::Click(sheet, IDOK));
    EXPECT_FALSE(sheet.EndResult().has_value()) << "801 coils are refused";
    // 800 is the upper limit itself, which must be accepted.
    ASSERT_TRUE(user::ReplaceText(blocks, kInputCoilsEdit, u"800"));
    CPropertyPage& settings = Show(sheet, pages[1]);
    // The format starts as one 32-bit register per float, so a single click turns it off.
    ASSERT_TRUE(user::Click(settings, kOneBy32Check));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_EQ(boxes.Boxes().size(), 1u);
  const SerialSettings s = Settings().Get();
  // 13 is rounded down to the multiple of 8 below it, not up to 16.
  EXPECT_EQ(s.outputBlock, 8u);
  EXPECT_EQ(s.inputBlock, 800u);
  EXPECT_EQ(s.internalBlock, 20u);
  // 100 lies within the 125 the page accepts, but storing it clamps it to 56.
  EXPECT_EQ(s.holdingBlock, 56u);
  EXPECT_FALSE(s.oneBy32);
}

TEST_F(WestronicsSerialPagesTest, InUseNothingCanBeChanged) {
  // The extra reference is what puts the device in use.
  device_->AddRef();
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    EXPECT_FALSE(EnabledOnItsPage(sheet, pages, kHoldingRegistersEdit));
    EXPECT_FALSE(EnabledOnItsPage(sheet, pages, kOutputCoilsSpin));
    EXPECT_FALSE(EnabledOnItsPage(sheet, pages, kOneBy32Check));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  // Balances the AddRef. A failed ASSERT inside the lambda returns only from the lambda, so this
  // still runs.
  device_->Release();
}

}  // namespace
}  // namespace nx::westronics_serial::pages
