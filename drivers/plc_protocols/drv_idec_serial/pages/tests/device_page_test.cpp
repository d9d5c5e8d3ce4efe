// The Idec driver's "Tag Import Settings" page, driven headless by control ID through the module
// as the server's sheet and wizard ask for it: its templates, what the wizard and OK store, and
// nothing on Cancel.
#include "drivers/plc_protocols/drv_idec_serial/pages/device_page.h"

#include <gtest/gtest.h>

#include <vector>

#include "drivers/plc_protocols/drv_idec_serial/pages/page_ids.h"
#include "drivers/plc_protocols/drv_idec_serial/settings.h"
#include "drivers/test_host/driver_pages_fixture.h"
#include "platform/ui/controls.h"
#include "platform/ui/user_input.h"

namespace nx::idec::pages {
namespace {

using namespace nx::ui;
using namespace nx::driver_test;

class IdecPagesTest : public DevicePagesFixture {
 protected:
  IdecPagesTest() : DevicePagesFixture(DRIVER_MODULE) {}
  void SetUp() override { OpenDevice(u"MicroSmart"); }
  CIdecDeviceProp& Prop() { return *static_cast<CIdecDeviceProp*>(device_->CustomProp()); }
  INT_PTR RunSheet(const std::function<void(CPropertySheet&, CPropertyPage&)>& script) {
    return RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
      ASSERT_EQ(pages.size(), 1u);
      script(sheet, Show(sheet, pages.at(0)));
    });
  }
};

TEST_F(IdecPagesTest, TheSheetAndTheWizardHaveOnePageEach) {
  MakeDevicePages(false);
  EXPECT_EQ(pages_->Templates(), std::vector<UINT>{kImportSheet});
  MakeDevicePages(true);
  EXPECT_EQ(pages_->Templates(), std::vector<UINT>{kImportWizard});
}

TEST_F(IdecPagesTest, TheWizardStoresTheFileAndTheDescriptionsWhenItGoesOn) {
  const WizardWalk walk = WalkDeviceWizard([](CPropertyPage& page) {
    EXPECT_EQ(ControlText(page, kFileEdit), u"*.txt");
    EXPECT_TRUE(ControlChecked(page, kDescriptionsCheck));
    page.SetDlgItemText(static_cast<int>(kFileEdit), u"C:\\Proj\\Tags.txt");
    ASSERT_TRUE(user::Click(page, static_cast<int>(kDescriptionsCheck)));
  });
  EXPECT_EQ(walk.forward, std::vector<UINT>{kImportWizard});
  EXPECT_EQ(std::u16string(std::u16string_view(Prop().GetTagFile())), u"C:\\Proj\\Tags.txt");
  EXPECT_FALSE(Prop().GetDisplayDescriptions());
}

TEST_F(IdecPagesTest, TheSheetStoresOnOkAndNothingOnCancel) {
  RunSheet([](CPropertySheet& sheet, CPropertyPage& page) {
    page.SetDlgItemText(static_cast<int>(kFileEdit), u"Plant.txt");
    ASSERT_TRUE(user::Click(sheet, IDCANCEL));
  });
  EXPECT_EQ(std::u16string(std::u16string_view(Prop().GetTagFile())), u"*.txt");
  RunSheet([](CPropertySheet& sheet, CPropertyPage& page) {
    page.SetDlgItemText(static_cast<int>(kFileEdit), u"Plant.txt");
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_EQ(std::u16string(std::u16string_view(Prop().GetTagFile())), u"Plant.txt");
}

}  // namespace
}  // namespace nx::idec::pages
