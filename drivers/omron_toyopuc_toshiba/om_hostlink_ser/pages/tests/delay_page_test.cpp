// The Intercharacter Delay page of the module, driven headless by control ID as the server's
// sheet and wizard ask for it: its templates and spin button, the delay rounded down to its
// steps when the wizard goes on or OK is pressed, a value beyond 200 refused, and a device in use
// refusing a change with 2011.
#include <gtest/gtest.h>

#include <vector>

#include "drivers/omron_toyopuc_toshiba/om_hostlink_ser/pages/page_ids.h"
#include "drivers/omron_toyopuc_toshiba/om_hostlink_ser/settings.h"
#include "drivers/test_host/driver_pages_fixture.h"
#include "platform/ui/controls.h"
#include "platform/ui/user_input.h"

namespace nx::omron::hostlink::pages {
namespace {

using namespace nx::ui;
using namespace nx::driver_test;

// Opens a C200H device before each test. The tests change the delay through the controls and check
// it with Delay, which reads the device's stored properties and not the text on the page.
class HostLinkPagesTest : public DevicePagesFixture {
 protected:
  HostLinkPagesTest() : DevicePagesFixture(DRIVER_MODULE) {}
  void SetUp() override { OpenDevice(u"C200H"); }
  int Delay() { return static_cast<CHostLinkDeviceProps*>(device_->CustomProp())->Get().interCharacterDelay; }
  // Checks that the sheet has exactly one page, shows it and passes it to the script. The scripts
  // finish by clicking OK or Cancel on the sheet.
  INT_PTR RunSheet(const std::function<void(CPropertySheet&, CPropertyPage&)>& script) {
    return RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
      ASSERT_EQ(pages.size(), 1u);
      script(sheet, Show(sheet, pages.at(0)));
    });
  }
};

TEST_F(HostLinkPagesTest, TheSheetAndTheWizardHaveOnePageEachWithItsSpinButton) {
  // The flag selects the form: false gives the property sheet's template, true the wizard's.
  MakeDevicePages(false);
  EXPECT_EQ(pages_->Templates(), std::vector<UINT>{kDelayProperty});
  MakeDevicePages(true);
  EXPECT_EQ(pages_->Templates(), std::vector<UINT>{kDelayWizard});
  RunSheet([](CPropertySheet& sheet, CPropertyPage& page) {
    auto* spin = page.GetDlgItemAs<CSpinButtonCtrl>(static_cast<int>(kDelaySpin));
    ASSERT_NE(spin, nullptr);
    // Starts from -1, a value outside the expected range, so a call that fills in nothing cannot
    // pass for a lower limit of 0.
    int lowest = -1;
    int highest = -1;
    spin->GetRange32(lowest, highest);
    EXPECT_EQ(lowest, 0);
    EXPECT_EQ(highest, 200);
    UDACCEL step{};
    ASSERT_EQ(spin->GetAccel(1, &step), 1u);
    EXPECT_EQ(step.nInc, 10u);
    EXPECT_EQ(ControlText(page, kDelayEdit), u"0");
    ASSERT_TRUE(user::Click(sheet, IDCANCEL));
  });
}

TEST_F(HostLinkPagesTest, TheWizardStoresTheDelayRoundedDownWhenItGoesOn) {
  // 45 lies between two steps, so the stored value shows the rounding: 45 - 45 % 10 = 40.
  const WizardWalk walk = WalkDeviceWizard(
      [](CPropertyPage& page) { ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(kDelayEdit), u"45")); });
  EXPECT_EQ(walk.forward, std::vector<UINT>{kDelayWizard});
  EXPECT_EQ(Delay(), 40);
}

TEST_F(HostLinkPagesTest, TheSheetStoresOnOkNothingOnCancelAndRefusesMoreThan200) {
  RunSheet([](CPropertySheet& sheet, CPropertyPage& page) {
    ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(kDelayEdit), u"120"));
    ASSERT_TRUE(user::Click(sheet, IDCANCEL));
  });
  // Cancel discards the 120 typed before, and the device keeps its initial 0.
  EXPECT_EQ(Delay(), 0);
  RunSheet([](CPropertySheet& sheet, CPropertyPage& page) {
    // 129 shows that the sheet rounds down and not to the nearest step, which would be 130.
    ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(kDelayEdit), u"129"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_EQ(Delay(), 120);
  // Takes the message box that the refused value brings up, so that the test can count it.
  ScriptedMessageBoxes boxes;
  RunSheet([](CPropertySheet& sheet, CPropertyPage& page) {
    ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(kDelayEdit), u"210"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
    // The refused OK leaves the sheet open, so Cancel is needed to close it.
    ASSERT_TRUE(user::Click(sheet, IDCANCEL));
  });
  EXPECT_EQ(boxes.Boxes().size(), 1u);
  // The 120 stored by the earlier OK survives the refused 210.
  EXPECT_EQ(Delay(), 120);
}

TEST_F(HostLinkPagesTest, ADeviceInUseRefusesChangesWith2011) {
  // The extra reference makes the device count as in use; the Release at the end gives it back.
  device_->AddRef();
  ScriptedMessageBoxes boxes;
  RunSheet([&](CPropertySheet& sheet, CPropertyPage& page) {
    EXPECT_FALSE(ControlEnabled(page, kDelayEdit));
    // A change made anyway (as a script could) is refused at apply.
    SetWindowText(page.GetDlgItem(static_cast<int>(kDelayEdit))->GetSafeHwnd(), u"50");
    // The edit control is disabled, so its change notification is sent by hand. The page then has
    // a change to apply, and OK runs into the refusal.
    SendMessage(page.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(kDelayEdit, EN_CHANGE),
                reinterpret_cast<LPARAM>(page.GetDlgItem(static_cast<int>(kDelayEdit))->GetSafeHwnd()));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes().front().text, u"Items on this page may not be changed while the driver is processing tags.");
  // The 50 put into the control did not reach the device.
  EXPECT_EQ(Delay(), 0);
  device_->Release();
}

}  // namespace
}  // namespace nx::omron::hostlink::pages
