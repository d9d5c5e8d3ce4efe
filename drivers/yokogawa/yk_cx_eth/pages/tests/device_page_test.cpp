// The CX driver's device page, driven headless: its two tag namings, the log-in limits (16
// characters of user name, 6 of password), the polling interval's range and the fields stored.
#include <gtest/gtest.h>

#include <vector>

#include "drivers/yokogawa/common/recorder/pages/page_ids.h"
#include "drivers/yokogawa/common/recorder/tests/pages_support.h"
#include "platform/ui/message_box.h"
#include "platform/ui/user_input.h"

namespace nx::yokogawa::yk_cx_eth {
namespace {

using namespace nx::ui;
using namespace nx::driver_test;
using namespace recorder::pages;

// Opens a CX2020 before each test, so the page under test shows that model's device with its
// default settings.
class CxPagesTest : public recorder::test::RecorderPagesTest {
 protected:
  CxPagesTest() : RecorderPagesTest(DRIVER_MODULE) {}
  void SetUp() override { OpenDevice(u"CX2020"); }
};

// Presses OK three times on one open sheet: two refused intervals, then a valid one with the other
// fields changed. A refused OK must leave the sheet open, or the next step would find no page. The
// summary is read after the sheet closes, so it shows what was stored, not what was typed.
TEST_F(CxPagesTest, TheSheetRefusesPollingIntervalsOutOfRangeAndStoresTheRest) {
  ScriptedMessageBoxes boxes;
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& page = Show(sheet, pages.at(0));
    EXPECT_EQ(Items(page, kNamingList), (std::vector<std::u16string>{u"Physical Channel Number", u"Device Tagname"}));
    EXPECT_EQ(Items(page, kDataHandlingList), (std::vector<std::u16string>{u"None", u"+INF", u"-INF"}));
    EXPECT_EQ(page.GetDlgItem(static_cast<int>(kScalingList)), nullptr) << "no scaling method";
    EXPECT_EQ(ControlText(page, kUserNameEdit), u"admin");
    ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(kPollingEdit), u"9"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
    // With 30000 accepted below, this pins the upper bound exactly; for the lower end the test
    // shows only that 9 is too small.
    ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(kPollingEdit), u"30001"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
    ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(kPollingEdit), u"30000"));
    // 25 characters, of which the first 16, "operator-with-a-", are to be kept.
    ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(kUserNameEdit), u"operator-with-a-long-name"));
    // The choices go by index into the lists checked above: 1 is "Device Tagname", and 2 in the
    // next list is "-INF".
    ASSERT_TRUE(user::ChooseItem(page, static_cast<int>(kNamingList), 1));
    ASSERT_TRUE(user::ChooseItem(page, static_cast<int>(kDataHandlingList), 2));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  // An ASSERT that fails inside the lambda leaves only the lambda, so these checks run even then.
  // Exactly two boxes also means that the third OK raised none.
  EXPECT_EQ(boxes.Boxes().size(), 2u) << "the range message for 9 and for 30001";
  // The line ends are part of the check: without "\r\n" the uncut user name would match its
  // 16-character start too.
  for (const std::u16string_view line :
       {u"Poll Interval: 30000\r\n", u"Special Data Handling: -INF\r\n",
        u"Generate tag database using: Device Tagname\r\n", u"Login Username: operator-with-a-\r\n"}) {
    EXPECT_TRUE(SummaryHas(line)) << recorder::test::Narrow(line) << " in " << recorder::test::Narrow(Summary());
  }
}

}  // namespace
}  // namespace nx::yokogawa::yk_cx_eth
