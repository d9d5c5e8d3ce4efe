// The Value Scaling page of the module, driven headless by control ID as the server's sheet
// and wizard ask for it: its templates, the factor enabled only while scaling is on, the Input
// Type only on the enhanced models, the values stored by the wizard and on OK, the factor's
// range, and the sheet that refuses changes while the device is in use.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drivers/ab_pccc/tempctl/device_prop.h"
#include "drivers/ab_pccc/tempctl/pages/value_scaling_page.h"
#include "drivers/test_host/driver_pages_fixture.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"
#include "platform/ui/user_input.h"

namespace nx::tempctl::pages {
namespace {

using namespace nx::ui;
using namespace nx::driver_test;

class TempctlPagesTest : public DevicePagesFixture {
 protected:
  TempctlPagesTest() : DevicePagesFixture(DRIVER_MODULE) {}
  void SetUp() override { OpenDevice(u"900-TC16 Enhanced"); }
  CBulletin900DeviceProp& Prop() { return *static_cast<CBulletin900DeviceProp*>(device_->CustomProp()); }
  INT_PTR RunSheet(const std::function<void(CPropertySheet&, CPropertyPage&)>& script) {
    return RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
      ASSERT_EQ(pages.size(), 1u);
      script(sheet, Show(sheet, pages.at(0)));
    });
  }
};

TEST_F(TempctlPagesTest, TheSheetAndTheWizardHaveOnePageEach) {
  MakeDevicePages(false);
  EXPECT_EQ(pages_->Templates(), std::vector<UINT>{kSheetPage});
  MakeDevicePages(true);
  EXPECT_EQ(pages_->Templates(), std::vector<UINT>{kWizardPage});
}

TEST_F(TempctlPagesTest, TheWizardStoresTheSettingsWhenItGoesOn) {
  const WizardWalk walk = WalkDeviceWizard([](CPropertyPage& page) {
    EXPECT_FALSE(ControlEnabled(page, kScalingFactorEdit)) << "scaling is off";
    EXPECT_TRUE(ControlEnabled(page, kInputTypeList)) << "an enhanced model";
    ASSERT_TRUE(user::Click(page, kScalingCheck));
    EXPECT_TRUE(ControlEnabled(page, kScalingFactorEdit));
    ASSERT_TRUE(user::ReplaceText(page, kScalingFactorEdit, u"2.5"));
    ASSERT_TRUE(user::ChooseItem(page, kInputTypeList, 1));
  });
  EXPECT_EQ(walk.forward, std::vector<UINT>{kWizardPage});
  const Bulletin900DeviceSettings s = Prop().Get();
  EXPECT_EQ(s.processValueScaling, 1u);
  EXPECT_FLOAT_EQ(s.scalingFactor, 2.5F);
  EXPECT_EQ(s.inputType, kInputAnalog);
}

TEST_F(TempctlPagesTest, AStandardModelHasNoInputType) {
  OpenDevice(u"900-TC8");
  RunSheet([&](CPropertySheet& sheet, CPropertyPage& page) {
    EXPECT_FALSE(ControlEnabled(page, kInputTypeList));
    ASSERT_TRUE(user::Click(sheet, IDCANCEL));
  });
}

TEST_F(TempctlPagesTest, TheSheetTakesAFactorInItsRangeOnOk) {
  struct Case {
    const char16_t* factor;
    bool taken;
  };
  const Case cases[] = {{u"0.1", true}, {u"1000", true}, {u"0.05", false}, {u"1000.5", false}, {u"ten", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.factor, c.factor + std::u16string_view(c.factor).size()));
    ASSERT_TRUE(Prop().Set({.scalingFactor = 10.0F, .processValueScaling = 1}));
    ScriptedMessageBoxes boxes;
    RunSheet([&](CPropertySheet& sheet, CPropertyPage& page) {
      ASSERT_TRUE(user::ReplaceText(page, kScalingFactorEdit, c.factor));
      ASSERT_TRUE(user::Click(sheet, IDOK));
      if (!c.taken) {
        ASSERT_TRUE(user::Click(sheet, IDCANCEL));
      }
    });
    EXPECT_EQ(boxes.Boxes().size(), c.taken ? 0u : 1u);
    const float expected =
        c.taken ? std::stof(std::string(c.factor, c.factor + std::u16string_view(c.factor).size())) : 10.0F;
    EXPECT_FLOAT_EQ(Prop().Get().scalingFactor, expected);
  }
}

TEST_F(TempctlPagesTest, ChangesWhileTheDeviceIsInUseAreRefusedWith2011) {
  device_->AddRef();
  ScriptedMessageBoxes boxes;
  RunSheet([&](CPropertySheet& sheet, CPropertyPage& page) {
    EXPECT_FALSE(ControlEnabled(page, kScalingCheck));
    EXPECT_FALSE(ControlEnabled(page, kScalingFactorEdit));
    EXPECT_FALSE(ControlEnabled(page, kInputTypeList));
    // A change made anyway (as a script could) is refused at apply.
    SendMessage(page.GetDlgItem(static_cast<int>(kScalingCheck))->GetSafeHwnd(), BM_SETCHECK, BST_CHECKED, 0);
    SendMessage(page.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(kScalingCheck, BN_CLICKED),
                reinterpret_cast<LPARAM>(page.GetDlgItem(static_cast<int>(kScalingCheck))->GetSafeHwnd()));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes().front().text, u"Items on this page may not be changed while the driver is processing tags.");
  EXPECT_EQ(Prop().Get().processValueScaling, 0u);
  device_->Release();
}

}  // namespace
}  // namespace nx::tempctl::pages
