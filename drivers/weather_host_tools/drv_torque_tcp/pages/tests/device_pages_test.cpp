// The two device pages, driven headless by control ID as the server's wizard and sheet show
// them: the wizard's order and stored values, the edits' limits, the ranges with the dialog's
// message and the last tightening revision's own, and the values applied while the device is
// in use.
#include "drivers/weather_host_tools/drv_torque_tcp/pages/device_pages.h"

#include <gtest/gtest.h>

#include <vector>

#include "drivers/test_host/driver_pages_fixture.h"
#include "drivers/weather_host_tools/drv_torque_tcp/device_settings.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"
#include "platform/ui/user_input.h"

namespace nx::torque::pages {
namespace {

using namespace nx::ui;
using namespace nx::driver_test;

// Loads the driver module named by NX_TORQUE_MODULE and opens one device for each test. Stored()
// reads the device's own settings instead of the controls, so an expectation on it proves that a
// page applied its value, not just that the text was typed.
class TorquePagesTest : public DevicePagesFixture {
 protected:
  TorquePagesTest() : DevicePagesFixture(NX_TORQUE_MODULE) {}
  void SetUp() override { OpenDevice(u"All Models"); }
  TorqueSettings Stored() { return SettingsOf(device_->CustomProp()); }
  // The number of characters the edit accepts, which says nothing about the value's range. The
  // cast is there because the control IDs are UINT and the dialog lookup takes int.
  static UINT Limit(CPropertyPage& page, UINT id) {
    return page.GetDlgItemAs<CEdit>(static_cast<int>(id))->GetLimitText();
  }
};

TEST_F(TorquePagesTest, TheWizardShowsBothPagesAndStoresWhatIsTyped) {
  const WizardWalk walk = WalkDeviceWizard([&](CPropertyPage& page) {
    if (page.GetTemplateId() == kCommunicationsWizard) {
      EXPECT_EQ(ControlText(page, kPortEdit), u"4545");
      EXPECT_EQ(ControlText(page, kPollTimeEdit), u"10");
      EXPECT_EQ(ControlText(page, kReplyTimeoutEdit), u"1000");
      EXPECT_EQ(ControlText(page, kFailAfterEdit), u"3");
      EXPECT_EQ(Limit(page, kPortEdit), 5u);
      // Two characters still let 16 to 99 be typed, so the limit cannot replace the range check
      // that the next test drives.
      EXPECT_EQ(Limit(page, kPollTimeEdit), 2u);
      EXPECT_EQ(Limit(page, kReplyTimeoutEdit), 5u);
      EXPECT_EQ(Limit(page, kFailAfterEdit), 2u);
      ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(kPortEdit), u"4546"));
      ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(kPollTimeEdit), u"15"));
    } else if (page.GetTemplateId() == kSettingsWizard) {
      EXPECT_EQ(Limit(page, kVinRevisionEdit), 2u);
      // Three characters, one more than the other revisions, because 999 is valid beside 0 to 5.
      EXPECT_EQ(Limit(page, kLastRevisionEdit), 3u);
      EXPECT_EQ(Limit(page, kOldRevisionEdit), 2u);
      ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(kLastRevisionEdit), u"999"));
      ASSERT_TRUE(user::Click(page, static_cast<int>(kDisableOnLtrCheck)));
    }
  });
  EXPECT_EQ(walk.forward, (std::vector<UINT>{kCommunicationsWizard, kSettingsWizard}));
  EXPECT_EQ(walk.backward, (std::vector<UINT>{kSettingsWizard, kCommunicationsWizard}));
  // Read only after the walk has ended, so these are the values the finished wizard left on the
  // device.
  const TorqueSettings stored = Stored();
  EXPECT_EQ(stored.port, 4546);
  EXPECT_EQ(stored.keepAlivePollTime, 15u);
  EXPECT_EQ(stored.lastResultRevision, 999);
  EXPECT_TRUE(stored.disableOnLastResult);
}

TEST_F(TorquePagesTest, ValuesOutOfRangeAreRefused) {
  // One edit on the sheet page of that index (0 communications, 1 settings), with a text that OK
  // must refuse and one that it must then take.
  struct Case {
    std::size_t page;
    UINT edit;
    const char16_t* refused;
    const char16_t* accepted;
  };
  // The pairs sit on the edges of the ranges: poll time refuses 0 and 16 but takes 1 and 15. The
  // last revision appears twice, since 6 to 998 is a gap between two valid areas.
  const Case cases[] = {
      {0, kPortEdit, u"65536", u"0"},         {0, kPollTimeEdit, u"0", u"1"},
      {0, kPollTimeEdit, u"16", u"15"},       {0, kReplyTimeoutEdit, u"99", u"30000"},
      {0, kFailAfterEdit, u"11", u"10"},      {1, kVinRevisionEdit, u"3", u"2"},
      {1, kOldRevisionEdit, u"5", u"4"},      {1, kLastRevisionEdit, u"6", u"5"},
      {1, kLastRevisionEdit, u"998", u"999"},
  };
  // Each case opens a new sheet on the same device, so accepted values pile up. The last revision
  // is first stored as 5 and then as 999, which is why the check after the loop expects 999.
  for (const Case& c : cases) {
    ScriptedMessageBoxes boxes;
    RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
      CPropertyPage& page = Show(sheet, pages.at(c.page));
      ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(c.edit), c.refused));
      // This OK must leave the sheet open, because the next step types into the same page again.
      ASSERT_TRUE(user::Click(sheet, IDOK));
      ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(c.edit), c.accepted));
      ASSERT_TRUE(user::Click(sheet, IDOK));
    });
    // Exactly one box means that the refused text raised a message and the accepted one raised
    // none.
    ASSERT_EQ(boxes.Boxes().size(), 1u) << c.edit;
    if (c.edit == kLastRevisionEdit) {
      EXPECT_EQ(boxes.Boxes()[0].text, u"Enter a number between 0 and 5, or 999.");
    }
  }
  const TorqueSettings stored = Stored();
  EXPECT_EQ(stored.port, 0);
  EXPECT_EQ(stored.keepAliveTimeout, 30000u);
  EXPECT_EQ(stored.lastResultRevision, 999);
}

TEST_F(TorquePagesTest, TheSheetAppliesWhileTheDeviceIsInUse) {
  // Holds a reference across the whole sheet so that the device counts as in use. An ASSERT that
  // fails inside the lambda returns from the lambda only, so the matching Release below still
  // runs.
  device_->AddRef();
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& page = Show(sheet, pages.at(0));
    EXPECT_TRUE(ControlEnabled(page, kPortEdit));
    ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(kPortEdit), u"4600"));
    EXPECT_EQ(Stored().port, 4545) << "nothing stored before OK";
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  device_->Release();
  EXPECT_EQ(Stored().port, 4600);
}

}  // namespace
}  // namespace nx::torque::pages
