// The DXP driver's device page, driven headless: the user name trimmed and "admin" refused in
// any case, the user ID and function, the two tag namings and the polling interval's range.
#include <gtest/gtest.h>

#include <vector>

#include "drivers/yokogawa/common/recorder/pages/page_ids.h"
#include "drivers/yokogawa/common/recorder/tests/pages_support.h"
#include "platform/ui/message_box.h"
#include "platform/ui/user_input.h"

namespace nx::yokogawa::yk_dxp_eth {
namespace {

using namespace nx::ui;
using namespace nx::driver_test;
using namespace recorder::pages;

// Each test starts with a device of model DXP200 already open, because gtest runs SetUp before the
// body. A test therefore goes straight to the property sheet or the wizard.
class DxpPagesTest : public recorder::test::RecorderPagesTest {
 protected:
  DxpPagesTest() : RecorderPagesTest(DRIVER_MODULE) {}
  void SetUp() override { OpenDevice(u"DXP200"); }
};

// Four presses of OK run against one sheet: the name, 9 and 30001 each raise one box, and the last
// press is accepted. A refused OK must leave the sheet open, since the later steps go on editing
// the same page.
TEST_F(DxpPagesTest, TheUserNameIsTrimmedAndAdminRefused) {
  ScriptedMessageBoxes boxes;
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& page = Show(sheet, pages.at(0));
    EXPECT_EQ(Items(page, kNamingList), (std::vector<std::u16string>{u"Physical Channel Number", u"Device Tagname"}));
    EXPECT_EQ(Items(page, kUserFunctionList), (std::vector<std::u16string>{u"monitor", u"setting"}));
    EXPECT_EQ(ControlText(page, kUserNameEdit), u"user");
    // The blanks and the capital together show that the name is trimmed and its case ignored
    // before it is compared with "admin".
    ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(kUserNameEdit), u" Admin "));
    ASSERT_TRUE(user::Click(sheet, IDOK));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, u"'admin' not allowed");
    ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(kUserNameEdit), u" user "));
    ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(kUserIdEdit), u"17"));
    // Index 1 is "setting", the second entry of the list checked above.
    ASSERT_TRUE(user::ChooseItem(page, static_cast<int>(kUserFunctionList), 1));
    // 9 lies just below the accepted 10, so the pair pins the lower limit; 30001 is refused as too
    // high.
    ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(kPollingEdit), u"9"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
    ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(kPollingEdit), u"30001"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
    ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(kPollingEdit), u"10"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_EQ(boxes.Boxes().size(), 3u) << "2514, then the range message twice";
  for (const std::u16string_view line : {u"Login Username: user\r\n", u"Login User ID: 17/r/n",
                                         u"User Function: setting/r/n", u"Poll Interval: 10\r\n"}) {
    EXPECT_TRUE(SummaryHas(line)) << recorder::test::Narrow(line) << " in " << recorder::test::Narrow(Summary());
  }
}

// In the wizard the check has to run on Next, before the page is left, not at the end.
TEST_F(DxpPagesTest, TheWizardRefusesAdminBeforeItMovesOn) {
  ScriptedMessageBoxes boxes;
  RunPagesWizard(MakeDevicePages(true), [&](CPropertySheet& wizard, CPropertyPage& before, CPropertyPage& after) {
    // Starting from the page before makes the device page come up through a real page change.
    ASSERT_TRUE(wizard.SetActivePage(&before));
    wizard.PressButton(PSBTN_NEXT);
    CPropertyPage* page = wizard.GetActivePage();
    ASSERT_EQ(page->GetTemplateId(), kDeviceWizard);
    ASSERT_TRUE(user::ReplaceText(*page, static_cast<int>(kUserNameEdit), u"ADMIN"));
    wizard.PressButton(PSBTN_NEXT);
    EXPECT_EQ(wizard.GetActivePage(), page) << "the page stays";
    ASSERT_TRUE(user::ReplaceText(*page, static_cast<int>(kUserNameEdit), u"viewer"));
    wizard.PressButton(PSBTN_NEXT);
    EXPECT_EQ(wizard.GetActivePage(), &after);
  });
  // The one box is for "ADMIN"; "viewer" passes without any.
  EXPECT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_TRUE(SummaryHas(u"Login Username: viewer\r\n")) << recorder::test::Narrow(Summary());
}

}  // namespace
}  // namespace nx::yokogawa::yk_dxp_eth
