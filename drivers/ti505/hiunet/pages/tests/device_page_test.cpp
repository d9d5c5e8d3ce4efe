// The device page "Addressing Options" driven headless by control ID as the server's sheet and
// wizard show it: a new device's choice, what the wizard and OK store, and a device in use
// refusing a change.
#include "drivers/ti505/hiunet/pages/device_page.h"

#include <gtest/gtest.h>

#include <vector>

#include "drivers/kit/settings/tests/model_device.h"
#include "drivers/test_host/driver_pages_fixture.h"
#include "drivers/ti505/hiunet/device_prop.h"
#include "drivers/ti505/hiunet/pages/page_ids.h"
#include "platform/ui/controls.h"
#include "platform/ui/user_input.h"

namespace nx::ti505::tiway_pages {
namespace {

using namespace nx::ui;
using namespace nx::driver_test;

class TiwayDevicePageTest : public ::testing::Test {
 protected:
  std::unique_ptr<DriverPages> Pages(bool wizard) {
    PageRequest request{nullptr, &device_, &prop_, wizard};
    if (wizard) {
      request.previousTemplate = kServerPageBefore;
      request.nextTemplate = kServerPageAfter;
    }
    return std::make_unique<DriverPages>(request, [](CDriverPageEntry* entry) { return AssignDevicePage(entry) != 0; });
  }
  void RunSheet(const std::function<void(CPropertySheet&, CPropertyPage&)>& script) {
    const auto pages = Pages(false);
    ASSERT_EQ(pages->Templates(), std::vector<UINT>{kDeviceProperty});
    RunPropertySheet(pages->Pages(), [&](CPropertySheet& sheet) { script(sheet, Show(sheet, pages->Pages().at(0))); });
  }

  kit::test::ModelDevice device_{u"TIWAY"};
  CTiwayDeviceProp prop_{&device_, nullptr};
};

TEST_F(TiwayDevicePageTest, TheWizardShowsLsbForANewDeviceAndStoresTheChoice) {
  const auto pages = Pages(true);
  const WizardWalk walk = WalkPagesWizard(pages->Pages(), [](CPropertyPage& page) {
    EXPECT_TRUE(ControlChecked(page, kBitOneIsLsb));
    EXPECT_FALSE(ControlChecked(page, kBitOneIsMsb));
    ASSERT_TRUE(user::Click(page, static_cast<int>(kBitOneIsMsb)));
  });
  EXPECT_EQ(walk.forward, std::vector<UINT>{kDeviceWizard});
  EXPECT_EQ(walk.backward, std::vector<UINT>{kDeviceWizard});
  EXPECT_EQ(prop_.GetBitOrder(), 0);
}

TEST_F(TiwayDevicePageTest, TheSheetStoresOnOkAndNothingOnCancel) {
  RunSheet([](CPropertySheet& sheet, CPropertyPage& page) {
    ASSERT_TRUE(user::Click(page, static_cast<int>(kBitOneIsMsb)));
    ASSERT_TRUE(user::Click(sheet, IDCANCEL));
  });
  EXPECT_EQ(prop_.GetBitOrder(), 1);
  RunSheet([](CPropertySheet& sheet, CPropertyPage& page) {
    ASSERT_TRUE(user::Click(page, static_cast<int>(kBitOneIsMsb)));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_EQ(prop_.GetBitOrder(), 0);
  EXPECT_TRUE(prop_.IsModified());
}

// The message (2011) goes through the module the server loaded; here, with none, only the refusal
// and the stored order shown again are seen.
TEST_F(TiwayDevicePageTest, ADeviceInUseRefusesChanges) {
  device_.AddRef();
  RunSheet([](CPropertySheet& sheet, CPropertyPage& page) {
    for (const UINT id : {kBitOneIsMsb, kBitOneIsLsb}) EXPECT_FALSE(ControlEnabled(page, id));
    // A change made anyway (as a script could) is refused at apply.
    SendMessage(page.GetDlgItem(static_cast<int>(kBitOneIsMsb))->GetSafeHwnd(), BM_SETCHECK, BST_CHECKED, 0);
    SendMessage(page.GetDlgItem(static_cast<int>(kBitOneIsLsb))->GetSafeHwnd(), BM_SETCHECK, BST_UNCHECKED, 0);
    SendMessage(page.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(kBitOneIsMsb, BN_CLICKED),
                reinterpret_cast<LPARAM>(page.GetDlgItem(static_cast<int>(kBitOneIsMsb))->GetSafeHwnd()));
    ASSERT_TRUE(user::Click(sheet, IDOK));
    EXPECT_TRUE(ControlChecked(page, kBitOneIsLsb));
  });
  EXPECT_EQ(prop_.GetBitOrder(), 1);
  device_.Release();
}

}  // namespace
}  // namespace nx::ti505::tiway_pages
