// The MW100 driver's device page, driven headless: its lists, the math, measuring and recording
// starts in place of a polling interval, the log-in limits (16 characters of user name, 8 of
// password) and the fields stored.
#include <gtest/gtest.h>

#include <vector>

#include "drivers/yokogawa/common/recorder/pages/page_ids.h"
#include "drivers/yokogawa/common/recorder/tests/pages_support.h"
#include "platform/ui/user_input.h"

namespace nx::yokogawa::yk_mw_eth {
namespace {

using namespace nx::ui;
using namespace nx::driver_test;
using namespace recorder::pages;

// SetUp runs before each test body, so a test starts with an MW100 device already open.
class MwPagesTest : public recorder::test::RecorderPagesTest {
 protected:
  MwPagesTest() : RecorderPagesTest(DRIVER_MODULE) {}
  void SetUp() override { OpenDevice(u"MW100"); }
};

// Checks the page's opening state first, then changes it, presses OK and looks for the result in
// the summary, so a control that is shown but not stored fails here.
TEST_F(MwPagesTest, TheSheetStoresTheStartsAndTheLogIn) {
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& page = Show(sheet, pages.at(0));
    EXPECT_EQ(Items(page, kPortList), (std::vector<std::u16string>{u"Ethernet"}));
    EXPECT_EQ(Items(page, kNamingList), (std::vector<std::u16string>{u"Physical Channel Number", u"Device Tagname"}));
    EXPECT_EQ(Items(page, kScalingList), (std::vector<std::u16string>{u"Scaled value", u"Raw value"}));
    EXPECT_EQ(Items(page, kDateFormatList), (std::vector<std::u16string>{u"MM/DD/YY", u"YY/MM/DD", u"DD/MM/YY"}));
    EXPECT_EQ(page.GetDlgItem(static_cast<int>(kPollingEdit)), nullptr) << "no polling interval";
    EXPECT_EQ(ControlText(page, kStartMeasuringCheck), u"Start &Measuring when start");
    EXPECT_EQ(ControlText(page, kStartRecordingCheck), u"Start &Recording when start");
    EXPECT_EQ(ControlText(page, kUserNameEdit), u"admin");
    // A click toggles a box, so the "On" lines below also show that a new device has all three
    // starts off.
    ASSERT_TRUE(user::Click(page, static_cast<int>(kStartMeasuringCheck)));
    ASSERT_TRUE(user::Click(page, static_cast<int>(kStartRecordingCheck)));
    ASSERT_TRUE(user::Click(page, static_cast<int>(kStartMathCheck)));
    // Longer than the user name may be: its first 16 characters, "operator-with-a-", are what the
    // summary must show.
    ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(kUserNameEdit), u"operator-with-a-long-name"));
    // Nine characters, one more than the password may have.
    ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(kPasswordEdit), u"123456789"));
    // List positions count from zero, so this picks "Raw value".
    ASSERT_TRUE(user::ChooseItem(page, static_cast<int>(kScalingList), 1));
    ASSERT_TRUE(user::ChooseItem(page, static_cast<int>(kDataHandlingList), 1));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  // Each text is matched with its line end, so a user name that was not cut at 16 characters would
  // fail.
  for (const std::u16string_view line :
       {u"Start math when start: On\r\n", u"Start measuring when start: On\r\n", u"Start recording when start: On\r\n",
        u"Special Data Handling: +INF\r\n", u"Login Username: operator-with-a-\r\n",
        u"PV Value Scaling Method:  Raw value\r\n"}) {
    EXPECT_TRUE(SummaryHas(line)) << recorder::test::Narrow(line) << " in " << recorder::test::Narrow(Summary());
  }
  EXPECT_FALSE(SummaryHas(u"Poll Interval")) << recorder::test::Narrow(Summary());
  // The password must stay out of the summary; these eight characters would be found whether or
  // not the ninth was cut.
  EXPECT_FALSE(SummaryHas(u"12345678"));
}

}  // namespace
}  // namespace nx::yokogawa::yk_mw_eth
