// The device page of the module, driven headless by control ID as the server's sheet and
// wizard ask for it: its templates, the values stored by the wizard and by OK, the ranges
// checked when the page is left and the spin controls' ranges.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drivers/clients/ddelink/pages/device_page.h"
#include "drivers/clients/ddelink/settings.h"
#include "drivers/test_host/driver_pages_fixture.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"
#include "platform/ui/user_input.h"

namespace nx::ddelink::pages {
namespace {

using namespace nx::ui;
using namespace nx::driver_test;

// Works the device page by control ID through the host's sheet and wizard helpers and compares
// what it leaves in the device's CDdeDeviceProp. SetUp opens a device, a script then edits the
// controls and closes the dialog, and the test reads the stored intervals through Prop(). Because
// values are read only after the dialog has ended, the tests cover both what is stored and what a
// refusal leaves alone.
class DdeLinkPagesTest : public DevicePagesFixture {
 protected:
  DdeLinkPagesTest() : DevicePagesFixture(DRIVER_MODULE) {}
  void SetUp() override { OpenDevice(u"Default"); }
  // The cast is unchecked and relies on this module giving its devices a CDdeDeviceProp.
  CDdeDeviceProp& Prop() { return *static_cast<CDdeDeviceProp*>(device_->CustomProp()); }
  INT_PTR RunSheet(const std::function<void(CPropertySheet&, CPropertyPage&)>& script) {
    return RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
      // A wrong page count leaves only this lambda, before the script runs, so pages.at(0) is not
      // reached on an empty list.
      ASSERT_EQ(pages.size(), 1u);
      script(sheet, Show(sheet, pages.at(0)));
    });
  }
};

TEST_F(DdeLinkPagesTest, TheSheetAndTheWizardHaveOnePageEach) {
  // false asks for the sheet's pages and true for the wizard's; each set holds a single template.
  MakeDevicePages(false);
  EXPECT_EQ(pages_->Templates(), std::vector<UINT>{kSheetPage});
  MakeDevicePages(true);
  EXPECT_EQ(pages_->Templates(), std::vector<UINT>{kWizardPage});
}

TEST_F(DdeLinkPagesTest, TheWizardStoresBothIntervalsWhenItGoesOn) {
  const WizardWalk walk = WalkDeviceWizard([](CPropertyPage& page) {
    // The page opens with the defaults, 15 and 5. The new values are ends of the ranges: the
    // lowest check interval and the highest delay.
    EXPECT_EQ(ControlText(page, kCheckIntervalEdit), u"15");
    EXPECT_EQ(ControlText(page, kInitialDelayEdit), u"5");
    ASSERT_TRUE(user::ReplaceText(page, kCheckIntervalEdit, u"0"));
    ASSERT_TRUE(user::ReplaceText(page, kInitialDelayEdit, u"30"));
  });
  EXPECT_EQ(walk.forward, std::vector<UINT>{kWizardPage});
  EXPECT_EQ(Prop().GetCheckInterval(), 0u);
  EXPECT_EQ(Prop().GetInitialUpdateDelay(), 30u);
}

TEST_F(DdeLinkPagesTest, TheSheetTakesValuesInTheirRangesOnOk) {
  struct Case {
    const char16_t* checkInterval;
    const char16_t* initialDelay;
    bool taken;
  };
  // The two accepted rows cover all four ends of the ranges 0 to 300 and 1 to 30. Each refused row
  // breaks one limit by one: 301, 0 and 31.
  const Case cases[] = {
      {u"300", u"1", true}, {u"0", u"30", true}, {u"301", u"5", false}, {u"15", u"0", false}, {u"15", u"31", false},
  };
  for (const Case& c : cases) {
    const std::u16string asked = std::u16string(c.checkInterval) + u" and " + c.initialDelay;
    SCOPED_TRACE(std::string(asked.begin(), asked.end()));
    // Reset for each row, so that a value taken by an earlier row cannot pass for this row's
    // result.
    Prop().SetCheckInterval(15);
    Prop().SetInitialUpdateDelay(5);
    ScriptedMessageBoxes boxes;
    RunSheet([&](CPropertySheet& sheet, CPropertyPage& page) {
      ASSERT_TRUE(user::ReplaceText(page, kCheckIntervalEdit, c.checkInterval));
      ASSERT_TRUE(user::ReplaceText(page, kInitialDelayEdit, c.initialDelay));
      ASSERT_TRUE(user::Click(sheet, IDOK));
      // A refused OK leaves the sheet open, so the script has to cancel it for RunSheet to return.
      if (!c.taken) {
        ASSERT_TRUE(user::Click(sheet, IDCANCEL));
      }
    });
    EXPECT_EQ(boxes.Boxes().size(), c.taken ? 0u : 1u);
    // After a refusal both settings must still hold the values set before the sheet opened.
    const std::u16string check = c.taken ? c.checkInterval : u"15";
    const std::u16string delay = c.taken ? c.initialDelay : u"5";
    EXPECT_EQ(Prop().GetCheckInterval(), static_cast<DWORD>(std::stoul(std::string(check.begin(), check.end()))));
    EXPECT_EQ(Prop().GetInitialUpdateDelay(), static_cast<DWORD>(std::stoul(std::string(delay.begin(), delay.end()))));
  }
}

TEST_F(DdeLinkPagesTest, TheSpinsKeepToTheRangesAndTheCheckIntervalSpeedsUp) {
  RunSheet([&](CPropertySheet& sheet, CPropertyPage& page) {
    auto* check = page.GetDlgItemAs<CSpinButtonCtrl>(static_cast<int>(kCheckIntervalSpin));
    auto* delay = page.GetDlgItemAs<CSpinButtonCtrl>(static_cast<int>(kInitialDelaySpin));
    ASSERT_NE(check, nullptr);
    ASSERT_NE(delay, nullptr);
    // -1 lies outside both ranges, so an output that GetRange32 left untouched would fail the
    // checks.
    int low = -1;
    int high = -1;
    check->GetRange32(low, high);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 300);
    delay->GetRange32(low, high);
    EXPECT_EQ(low, 1);
    EXPECT_EQ(high, 30);
    // The check interval moves by 1 at first and by 10 once the arrow has been held for 1 s, which
    // makes a range of 300 quick to cross.
    UDACCEL steps[2] = {};
    ASSERT_EQ(check->GetAccel(2, steps), 2u);
    EXPECT_EQ(steps[0].nSec, 0u);
    EXPECT_EQ(steps[0].nInc, 1u);
    EXPECT_EQ(steps[1].nSec, 1u);
    EXPECT_EQ(steps[1].nInc, 10u);
    ASSERT_TRUE(user::Click(sheet, IDCANCEL));
  });
}

}  // namespace
}  // namespace nx::ddelink::pages
