// The Addressing Options page of the module, driven headless by control ID as the server's
// sheet and wizard ask for it: its templates, what the wizard and OK store, and a device in use
// refusing a change with 2011.
#include <gtest/gtest.h>

#include <vector>

#include "drivers/test_host/driver_pages_fixture.h"
#include "drivers/ti505/cpser/device_prop.h"
#include "drivers/ti505/cpser/pages/page_ids.h"
#include "platform/ui/controls.h"
#include "platform/ui/user_input.h"

namespace nx::ti505::pages {
namespace {

using namespace nx::ui;
using namespace nx::driver_test;

class Ti505PagesTest : public DevicePagesFixture {
 protected:
  Ti505PagesTest() : DevicePagesFixture(DRIVER_MODULE) {}
  void SetUp() override { OpenDevice(u"TI 500/505 - NITP"); }
  C505SerialDeviceProp& Prop() { return *static_cast<C505SerialDeviceProp*>(device_->CustomProp()); }
  INT_PTR RunSheet(const std::function<void(CPropertySheet&, CPropertyPage&)>& script) {
    return RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
      ASSERT_EQ(pages.size(), 1u);
      script(sheet, Show(sheet, pages.at(0)));
    });
  }
};

TEST_F(Ti505PagesTest, TheSheetAndTheWizardHaveOnePageEach) {
  MakeDevicePages(false);
  EXPECT_EQ(pages_->Templates(), std::vector<UINT>{kAddressingProperty});
  MakeDevicePages(true);
  EXPECT_EQ(pages_->Templates(), std::vector<UINT>{kAddressingWizard});
}

TEST_F(Ti505PagesTest, TheWizardStoresBothOptionsWhenItGoesOn) {
  const WizardWalk walk = WalkDeviceWizard([](CPropertyPage& page) {
    EXPECT_TRUE(ControlChecked(page, kBitLsb));
    EXPECT_TRUE(ControlChecked(page, kZeroBased));
    ASSERT_TRUE(user::Click(page, static_cast<int>(kBitMsb)));
    ASSERT_TRUE(user::Click(page, static_cast<int>(kOneBased)));
  });
  EXPECT_EQ(walk.forward, std::vector<UINT>{kAddressingWizard});
  EXPECT_EQ(Prop().GetBitOrderLSB(), 0);
  EXPECT_EQ(Prop().GetBitAddressingZeroBased(), 1);
}

TEST_F(Ti505PagesTest, TheSheetStoresOnOkAndNothingOnCancel) {
  RunSheet([](CPropertySheet& sheet, CPropertyPage& page) {
    ASSERT_TRUE(user::Click(page, static_cast<int>(kOneBased)));
    ASSERT_TRUE(user::Click(sheet, IDCANCEL));
  });
  EXPECT_EQ(Prop().GetBitAddressingZeroBased(), 0);
  RunSheet([](CPropertySheet& sheet, CPropertyPage& page) {
    ASSERT_TRUE(user::Click(page, static_cast<int>(kOneBased)));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_EQ(Prop().GetBitAddressingZeroBased(), 1);
}

TEST_F(Ti505PagesTest, ADeviceInUseRefusesChangesWith2011) {
  device_->AddRef();
  ScriptedMessageBoxes boxes;
  RunSheet([&](CPropertySheet& sheet, CPropertyPage& page) {
    for (const UINT id : {kBitMsb, kBitLsb, kZeroBased, kOneBased}) EXPECT_FALSE(ControlEnabled(page, id));
    // A change made anyway (as a script could) is refused at apply.
    SendMessage(page.GetDlgItem(static_cast<int>(kOneBased))->GetSafeHwnd(), BM_SETCHECK, BST_CHECKED, 0);
    SendMessage(page.GetDlgItem(static_cast<int>(kZeroBased))->GetSafeHwnd(), BM_SETCHECK, BST_UNCHECKED, 0);
    SendMessage(page.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(kOneBased, BN_CLICKED),
                reinterpret_cast<LPARAM>(page.GetDlgItem(static_cast<int>(kOneBased))->GetSafeHwnd()));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes().front().text, u"Items on this page may not be changed while the driver is processing tags.");
  EXPECT_EQ(Prop().GetBitAddressingZeroBased(), 0);
  device_->Release();
}

}  // namespace
}  // namespace nx::ti505::pages
