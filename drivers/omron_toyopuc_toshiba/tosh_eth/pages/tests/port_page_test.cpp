// The device page of the module, driven headless by control ID as the server's sheet and wizard
// ask for it: its templates, the port it starts with, five digits at most, the port stored when
// the wizard goes on or OK is pressed, nothing on Cancel, ports above 65535 refused, and a device
// in use shown disabled with a change refused.
#include <gtest/gtest.h>

#include <vector>

#include "drivers/omron_toyopuc_toshiba/tosh_eth/device_prop.h"
#include "drivers/omron_toyopuc_toshiba/tosh_eth/pages/page_ids.h"
#include "drivers/test_host/driver_pages_fixture.h"
#include "platform/ui/controls.h"
#include "platform/ui/user_input.h"

namespace nx::toshiba::eth::pages {
namespace {

using namespace nx::ui;
using namespace nx::driver_test;

// Opens a T3 device before each test and offers its settings object and a run of its property
// sheet.
class ToshibaPortPageTest : public DevicePagesFixture {
 protected:
  ToshibaPortPageTest() : DevicePagesFixture(DRIVER_MODULE) {}
  void SetUp() override { OpenDevice(u"T3"); }
  // The static cast relies on SetUp having opened a device of this driver, whose custom property
  // has this class.
  CToshibaDeviceProps& Prop() { return *static_cast<CToshibaDeviceProps*>(device_->CustomProp()); }
  INT_PTR RunSheet(const std::function<void(CPropertySheet&, CPropertyPage&)>& script) {
    return RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
      // A failed assertion leaves only this lambda, so the script is then not run on a missing
      // page.
      ASSERT_EQ(pages.size(), 1u);
      script(sheet, Show(sheet, pages.at(0)));
    });
  }
};

TEST_F(ToshibaPortPageTest, TheSheetAndTheWizardHaveOnePageWithThePortInFiveDigits) {
  MakeDevicePages(false);
  EXPECT_EQ(pages_->Templates(), std::vector<UINT>{kPortProperty});
  MakeDevicePages(true);
  EXPECT_EQ(pages_->Templates(), std::vector<UINT>{kPortWizard});
  RunSheet([](CPropertySheet& sheet, CPropertyPage& page) {
    // 1024 is the default, as the device has just been made and no test step has set a port.
    EXPECT_EQ(ControlText(page, kPort), u"1024");
    auto* edit = page.GetDlgItemAs<CEdit>(static_cast<int>(kPort));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->GetLimitText(), 5u);
    ASSERT_TRUE(user::Click(sheet, IDCANCEL));
  });
}

TEST_F(ToshibaPortPageTest, TheWizardStoresThePortWhenItGoesOn) {
  // The walk types the port and goes forward; the port is then read from the settings object, not
  // from the page.
  const WizardWalk walk = WalkDeviceWizard(
      [](CPropertyPage& page) { ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(kPort), u"5001")); });
  EXPECT_EQ(walk.forward, std::vector<UINT>{kPortWizard});
  EXPECT_EQ(Prop().Get().port, 5001);
  const std::vector<CPropertyPage*> pages = MakeDevicePages(true);
  RunPagesWizard(pages, [&](CPropertySheet& wizard, CPropertyPage&, CPropertyPage&) {
    CPropertyPage& page = Show(wizard, pages[0]);
    // The driver has a single page, so going on and going back both leave the driver's pages for
    // the server's own.
    EXPECT_EQ(page.OnWizardNext(), static_cast<LRESULT>(kServerPageAfter));
    EXPECT_EQ(page.OnWizardBack(), static_cast<LRESULT>(kServerPageBefore));
    ASSERT_TRUE(user::Click(wizard, IDCANCEL));
  });
}

TEST_F(ToshibaPortPageTest, TheSheetStoresOnOkNothingOnCancelAndRefusesPortsOutOfRange) {
  RunSheet([](CPropertySheet& sheet, CPropertyPage& page) {
    ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(kPort), u"2000"));
    ASSERT_TRUE(user::Click(sheet, IDCANCEL));
  });
  // Still the default, which shows that the typed 2000 was dropped by Cancel.
  EXPECT_EQ(Prop().Get().port, 1024);
  // Both ends of the range are entered in turn; the second is stored over the first, so 65535 is
  // the port found after the loop.
  for (const char16_t* port : {u"0", u"65535"}) {
    RunSheet([&](CPropertySheet& sheet, CPropertyPage& page) {
      ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(kPort), port));
      ASSERT_TRUE(user::Click(sheet, IDOK));
    });
  }
  EXPECT_EQ(Prop().Get().port, 65535);
  EXPECT_TRUE(Prop().IsModified());
  // Set up before the sheet runs, so that the message about the refused port is caught and
  // counted.
  ScriptedMessageBoxes boxes;
  RunSheet([&](CPropertySheet& sheet, CPropertyPage& page) {
    // 65536 has five digits and passes the length limit, so it takes the range check to refuse it.
    ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(kPort), u"65536"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
    // The refused OK leaves the sheet open, and Cancel is needed to close it.
    ASSERT_TRUE(user::Click(sheet, IDCANCEL));
  });
  EXPECT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(Prop().Get().port, 65535);
}

TEST_F(ToshibaPortPageTest, ADeviceInUseShowsThePortDisabledAndRefusesAChange) {
  // The port has to be set before AddRef, because Set is refused once the device is in use, as the
  // end of this test shows.
  Prop().Set({.port = 4000});
  // The extra reference makes the device count as in use until the Release below.
  device_->AddRef();
  const std::vector<CPropertyPage*> pages = MakeDevicePages(false);
  ScriptedMessageBoxes boxes;
  RunPropertySheet(pages, [&](CPropertySheet& sheet) {
    ExpectAllControlsDisabled(sheet, pages);
    CPropertyPage& page = Show(sheet, pages.at(0));
    EXPECT_EQ(ControlText(page, kPort), u"4000");
    // The text is set by code because the control is disabled for the user; this reaches the
    // refusal behind the disabled control.
    page.SetDlgItemText(static_cast<int>(kPort), u"4001");
    EXPECT_TRUE(user::Click(sheet, ID_APPLY_NOW));
    EXPECT_EQ(ControlText(page, kPort), u"4000") << "the stored port again";
    EXPECT_TRUE(user::Click(sheet, IDCANCEL));
  });
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, u"Items on this page may not be changed while the driver is processing tags.");
  EXPECT_FALSE(Prop().Set({.port = 4001})) << "the settings stay while the tags are processed";
  device_->Release();
  // Neither the page's Apply nor the direct Set has changed the port.
  EXPECT_EQ(Prop().Get().port, 4000);
}

}  // namespace
}  // namespace nx::toshiba::eth::pages
