// The DX driver's device page, driven headless by control ID as the server's wizard and sheet
// show it: the lists and limits, the polling interval's range, the wizard's steps storing the
// page's values, and the sheet's OK.
#include <gtest/gtest.h>

#include <vector>

#include "drivers/yokogawa/common/recorder/pages/page_ids.h"
#include "drivers/yokogawa/common/recorder/tests/pages_support.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/message_box.h"
#include "platform/ui/user_input.h"

namespace nx::yokogawa::yk_dx_eth {
namespace {

using namespace nx::ui;
using namespace nx::driver_test;
using namespace recorder::pages;

// Opens a device of model DX112 before each test, so every test starts from freshly set up
// settings and no change carries over.
class DxPagesTest : public recorder::test::RecorderPagesTest {
 protected:
  DxPagesTest() : RecorderPagesTest(DRIVER_MODULE) {}
  void SetUp() override { OpenDevice(u"DX112"); }
};

TEST_F(DxPagesTest, TheWizardShowsTheSettingsAndStoresWhatIsChosen) {
  // The callback runs for the pages the walk shows. An ASSERT that fails inside it leaves only the
  // callback, so the checks after the walk still run.
  const WizardWalk walk = WalkDeviceWizard([&](CPropertyPage& page) {
    // Acts only while the user name is still admin. The last step below changes it to operator, so
    // a later visit to the same page neither repeats the checks of the initial values nor clicks
    // the clock box back off.
    if (page.GetTemplateId() != kDeviceWizard || ControlText(page, kUserNameEdit) != u"admin") return;
    EXPECT_EQ(Items(page, kPortList), (std::vector<std::u16string>{u"Ethernet"}));
    EXPECT_EQ(Items(page, kDataHandlingList), (std::vector<std::u16string>{u"None", u"+INF", u"-INF"}));
    EXPECT_EQ(Items(page, kNamingList), (std::vector<std::u16string>{u"Physical Channel Number", u"Device Tagname",
                                                                     u"Device Tagname (Enhanced)"}));
    EXPECT_EQ(Items(page, kScalingList), (std::vector<std::u16string>{u"Scaled value", u"Raw value"}));
    EXPECT_EQ(ControlText(page, kPollingEdit), u"1000");
    // The limits are those the driver gives its page form: 20 characters for the user name and 8
    // for the password.
    EXPECT_EQ(page.GetDlgItemAs<CEdit>(static_cast<int>(kUserNameEdit))->GetLimitText(), 20u);
    EXPECT_EQ(page.GetDlgItemAs<CEdit>(static_cast<int>(kPasswordEdit))->GetLimitText(), 8u);
    EXPECT_NE(page.GetDlgItem(static_cast<int>(kPasswordEdit))->GetStyle() & ES_PASSWORD, 0u)
        << "the password is not shown";
    // Items are chosen by an index from zero: 2 is -INF here and the enhanced tagname in the next
    // list, and 1 is the raw value.
    ASSERT_TRUE(user::ChooseItem(page, static_cast<int>(kDataHandlingList), 2));
    ASSERT_TRUE(user::ChooseItem(page, static_cast<int>(kNamingList), 2));
    ASSERT_TRUE(user::ChooseItem(page, static_cast<int>(kScalingList), 1));
    ASSERT_TRUE(user::ChooseItem(page, static_cast<int>(kDateFormatList), 1));
    ASSERT_TRUE(user::Click(page, static_cast<int>(kSetClockCheck)));
    ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(kPollingEdit), u"2500"));
    ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(kUserNameEdit), u"operator"));
  });
  // This page is the only one the walk meets, both going forward and coming back.
  EXPECT_EQ(walk.forward, (std::vector<UINT>{kDeviceWizard}));
  EXPECT_EQ(walk.backward, (std::vector<UINT>{kDeviceWizard}));
  // Each changed setting is looked up in the device's summary, which shows that the choice left
  // the page and reached the stored settings.
  for (const std::u16string_view line :
       {u"Poll Interval: 2500\r\n", u"Special Data Handling: -INF\r\n", u"Date Format: YY/MM/DD\r\n",
        u"Set clock when start: On\r\n", u"Generate tag database using: Device Tagname (Enhanced)\r\n",
        u"Login Username: operator\r\n", u"PV Value Scaling Method:  Raw value\r\n"}) {
    EXPECT_TRUE(SummaryHas(line)) << recorder::test::Narrow(line) << " in " << recorder::test::Narrow(Summary());
  }
}

TEST_F(DxPagesTest, APollingIntervalOutOfRangeIsRefused) {
  // Captures the message boxes, so a refused value does not wait for a user and the boxes can be
  // counted afterwards.
  ScriptedMessageBoxes boxes;
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& page = Show(sheet, pages.at(0));
    // After a refused OK the sheet must still be open, since the same page is edited again in the
    // next round and once more with 30000.
    for (const std::u16string_view refused : {u"9", u"30001"}) {
      ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(kPollingEdit), refused));
      ASSERT_TRUE(user::Click(sheet, IDOK));
    }
    // 30000 is the highest interval accepted, one below the refused 30001.
    ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(kPollingEdit), u"30000"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  // Exactly two boxes also proves that 30000 raised none.
  EXPECT_EQ(boxes.Boxes().size(), 2u) << "the range message for 9 and for 30001";
  EXPECT_TRUE(SummaryHas(u"Poll Interval: 30000\r\n")) << recorder::test::Narrow(Summary());
}

// Compares the summary before and after OK, with the sheet still open for the first look.
TEST_F(DxPagesTest, TheSheetKeepsTheSettingsUntilOk) {
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& page = Show(sheet, pages.at(0));
    ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(kPasswordEdit), u"newpass"));
    // The setting starts as Off, so a single click turns it on in the page alone.
    ASSERT_TRUE(user::Click(page, static_cast<int>(kStartMathCheck)));
    EXPECT_TRUE(SummaryHas(u"Start math when start: Off\r\n")) << "nothing stored before OK";
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_TRUE(SummaryHas(u"Start math when start: On\r\n")) << recorder::test::Narrow(Summary());
  // The new password was stored by the same OK, yet its text must not appear anywhere in the
  // summary.
  EXPECT_EQ(Summary().find(u"newpass"), std::u16string::npos);
}

}  // namespace
}  // namespace nx::yokogawa::yk_dx_eth
