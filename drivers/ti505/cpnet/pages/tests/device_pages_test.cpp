// The device pages of the module, driven headless by control ID as the server's sheet and
// wizard ask for them: which pages each has, what the wizard and OK store, and a device in use:
// only its request form changes on the communications page (4510 for the rest), and the
// addressing page refuses any change with 2011.
#include <gtest/gtest.h>

#include <vector>

#include "drivers/test_host/driver_pages_fixture.h"
#include "drivers/ti505/cpnet/device_prop.h"
#include "drivers/ti505/cpnet/pages/page_ids.h"
#include "platform/ui/controls.h"
#include "platform/ui/user_input.h"

namespace nx::ti505::pages {
namespace {

using namespace nx::ui;
using namespace nx::driver_test;

class CpnetPagesTest : public DevicePagesFixture {
 protected:
  CpnetPagesTest() : DevicePagesFixture(DRIVER_MODULE) {}
  void SetUp() override { OpenDevice(u"505-CP2572"); }
  C505EthernetDeviceProp& Prop() { return *static_cast<C505EthernetDeviceProp*>(device_->CustomProp()); }
  // The property sheet with the script on its page `index`.
  INT_PTR RunSheet(std::size_t index, const std::function<void(CPropertySheet&, CPropertyPage&)>& script) {
    return RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
      ASSERT_EQ(pages.size(), 2u);
      script(sheet, Show(sheet, pages.at(index)));
    });
  }
  // A change made anyway to a disabled control (as a script could): a click the page hears.
  static void ForceClick(CPropertyPage& page, UINT id) {
    SendMessage(page.GetDlgItem(static_cast<int>(id))->GetSafeHwnd(), BM_SETCHECK, BST_CHECKED, 0);
    SendMessage(page.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                reinterpret_cast<LPARAM>(page.GetDlgItem(static_cast<int>(id))->GetSafeHwnd()));
  }
};

TEST_F(CpnetPagesTest, TheSheetHasTwoPagesAndTheWizardThree) {
  MakeDevicePages(false);
  EXPECT_EQ(pages_->Templates(), (std::vector<UINT>{kCommunicationsProperty, kAddressingProperty}));
  MakeDevicePages(true);
  EXPECT_EQ(pages_->Templates(), (std::vector<UINT>{kCommunicationsWizard, kAddressingWizard, kProtocolWizard}));
}

TEST_F(CpnetPagesTest, TheWizardStoresEveryPageWhenItGoesOn) {
  const WizardWalk walk = WalkDeviceWizard([](CPropertyPage& page) {
    switch (page.GetTemplateId()) {
      case kCommunicationsWizard:
        EXPECT_EQ(ControlText(page, kPort), u"1505");
        ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(kPort), u"2000"));
        ASSERT_TRUE(user::ChooseItem(page, static_cast<int>(kTransport), 1));
        ASSERT_TRUE(user::ChooseItem(page, static_cast<int>(kRequestSize), 1));
        break;
      case kAddressingWizard:
        EXPECT_TRUE(ControlChecked(page, kWordBitLsb));
        ASSERT_TRUE(user::Click(page, static_cast<int>(kWordBitMsb)));
        ASSERT_TRUE(user::Click(page, static_cast<int>(kOneBased)));
        break;
      case kProtocolWizard:
        ASSERT_TRUE(user::ChooseItem(page, static_cast<int>(kCampForm), 0));
        ASSERT_TRUE(user::Click(page, static_cast<int>(kTi565)));
        break;
      default:
        break;
    }
  });
  EXPECT_EQ(walk.forward, (std::vector<UINT>{kCommunicationsWizard, kAddressingWizard, kProtocolWizard}));
  EXPECT_EQ(Prop().GetPort(), 2000);
  EXPECT_EQ(Prop().GetProtocol(), 1);
  EXPECT_EQ(Prop().GetRequestSize(), 64);
  EXPECT_EQ(Prop().GetBitOrderLSB(), 0);
  EXPECT_EQ(Prop().GetLoopAlarmBitOrderLSB(), 1);
  EXPECT_EQ(Prop().GetBitAddressingZeroBased(), 1);
  EXPECT_EQ(Prop().GetTI505Protocol(), 0);
  EXPECT_EQ(Prop().GetTI565(), 1);
}

TEST_F(CpnetPagesTest, InUseOnlyTheRequestFormChanges) {
  device_->AddRef();
  ScriptedMessageBoxes boxes;
  RunSheet(0, [&](CPropertySheet& sheet, CPropertyPage& page) {
    for (const UINT id : {kPort, kTransport, kRequestSize, kTi565}) EXPECT_FALSE(ControlEnabled(page, id));
    EXPECT_TRUE(ControlEnabled(page, kCampForm));
    ASSERT_TRUE(user::ChooseItem(page, static_cast<int>(kCampForm), 0));
    ForceClick(page, kTi565);
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_TRUE(boxes.Boxes().empty()) << "the request form changed";
  EXPECT_EQ(Prop().GetTI505Protocol(), 0);
  EXPECT_EQ(Prop().GetTI565(), 0);

  RunSheet(0, [&](CPropertySheet& sheet, CPropertyPage& page) {
    ForceClick(page, kTi565);
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes().back().text, u"Only the 505 Protocol may be changed while the driver is processing tags.");
  EXPECT_EQ(Prop().GetTI565(), 0);

  RunSheet(1, [&](CPropertySheet& sheet, CPropertyPage& page) {
    EXPECT_FALSE(ControlEnabled(page, kOneBased));
    ForceClick(page, kOneBased);
    SendMessage(page.GetDlgItem(static_cast<int>(kZeroBased))->GetSafeHwnd(), BM_SETCHECK, BST_UNCHECKED, 0);
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  ASSERT_EQ(boxes.Boxes().size(), 2u);
  EXPECT_EQ(boxes.Boxes().back().text, u"Items on this page may not be changed while the driver is processing tags.");
  EXPECT_EQ(Prop().GetBitAddressingZeroBased(), 0);
  device_->Release();
}

}  // namespace
}  // namespace nx::ti505::pages
