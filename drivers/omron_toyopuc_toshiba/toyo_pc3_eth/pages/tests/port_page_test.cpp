// The device page of the module, driven headless by control ID as the server's sheet and wizard
// ask for it: its templates, the port it starts with, five digits at most, the port stored when
// the wizard goes on or OK is pressed, nothing on Cancel, and ports outside 1025-65534 refused.
#include <gtest/gtest.h>

#include <vector>

#include "drivers/omron_toyopuc_toshiba/toyo_pc3_eth/device_prop.h"
#include "drivers/omron_toyopuc_toshiba/toyo_pc3_eth/pages/page_ids.h"
#include "drivers/test_host/driver_pages_fixture.h"
#include "platform/ui/controls.h"
#include "platform/ui/user_input.h"

namespace nx::toyopuc::eth::pages {
namespace {

using namespace nx::ui;
using namespace nx::driver_test;

class ToyopucPortPageTest : public DevicePagesFixture {
 protected:
  ToyopucPortPageTest() : DevicePagesFixture(DRIVER_MODULE) {}
  void SetUp() override { OpenDevice(u"PC3 Device"); }
  std::uint32_t Port() { return static_cast<CToyopucDeviceProp*>(device_->CustomProp())->GetPort(); }
  INT_PTR RunSheet(const std::function<void(CPropertySheet&, CPropertyPage&)>& script) {
    return RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
      ASSERT_EQ(pages.size(), 1u);
      script(sheet, Show(sheet, pages.at(0)));
    });
  }
};

TEST_F(ToyopucPortPageTest, TheSheetAndTheWizardHaveOnePageWithThePortInFiveDigits) {
  MakeDevicePages(false);
  EXPECT_EQ(pages_->Templates(), std::vector<UINT>{kPortProperty});
  MakeDevicePages(true);
  EXPECT_EQ(pages_->Templates(), std::vector<UINT>{kPortWizard});
  RunSheet([](CPropertySheet& sheet, CPropertyPage& page) {
    EXPECT_EQ(ControlText(page, kPort), u"4096");
    auto* edit = page.GetDlgItemAs<CEdit>(static_cast<int>(kPort));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->GetLimitText(), 5u);
    ASSERT_TRUE(user::Click(sheet, IDCANCEL));
  });
}

TEST_F(ToyopucPortPageTest, TheWizardPageLeadsOnToTheServersPagesAroundIt) {
  const std::vector<CPropertyPage*> pages = MakeDevicePages(true);
  ASSERT_EQ(pages.size(), 1u);
  RunPagesWizard(pages, [&](CPropertySheet& wizard, CPropertyPage&, CPropertyPage&) {
    CPropertyPage& page = Show(wizard, pages[0]);
    EXPECT_EQ(page.OnWizardNext(), static_cast<LRESULT>(kServerPageAfter));
    EXPECT_EQ(page.OnWizardBack(), static_cast<LRESULT>(kServerPageBefore));
    ASSERT_TRUE(user::Click(wizard, IDCANCEL));
  });
}

TEST_F(ToyopucPortPageTest, TheWizardStoresThePortWhenItGoesOn) {
  const WizardWalk walk = WalkDeviceWizard(
      [](CPropertyPage& page) { ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(kPort), u"5001")); });
  EXPECT_EQ(walk.forward, std::vector<UINT>{kPortWizard});
  EXPECT_EQ(Port(), 5001u);
}

TEST_F(ToyopucPortPageTest, TheSheetStoresOnOkNothingOnCancelAndRefusesPortsOutOfRange) {
  RunSheet([](CPropertySheet& sheet, CPropertyPage& page) {
    ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(kPort), u"2000"));
    ASSERT_TRUE(user::Click(sheet, IDCANCEL));
  });
  EXPECT_EQ(Port(), 4096u);
  RunSheet([](CPropertySheet& sheet, CPropertyPage& page) {
    ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(kPort), u"65534"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_EQ(Port(), 65534u);
  EXPECT_TRUE(static_cast<CToyopucDeviceProp*>(device_->CustomProp())->IsModified());
  for (const char16_t* refused : {u"1024", u"65535"}) {
    ScriptedMessageBoxes boxes;
    RunSheet([&](CPropertySheet& sheet, CPropertyPage& page) {
      ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(kPort), refused));
      ASSERT_TRUE(user::Click(sheet, IDOK));
      ASSERT_TRUE(user::Click(sheet, IDCANCEL));
    });
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(Port(), 65534u);
  }
}

}  // namespace
}  // namespace nx::toyopuc::eth::pages
