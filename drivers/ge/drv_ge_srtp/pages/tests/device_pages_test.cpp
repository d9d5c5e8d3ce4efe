// The device pages of the module, driven headless by control ID as the server's sheet and
// wizard ask for them: the three pages in wizard order, what the wizard stores (the import file
// type following the file's name, the program name upper-cased), and a device in use: the block
// size list disabled, and a changed program name refused with 2011 and restored.
#include <gtest/gtest.h>

#include <vector>

#include "drivers/ge/drv_ge_srtp/device_prop.h"
#include "drivers/ge/drv_ge_srtp/pages/page_ids.h"
#include "drivers/test_host/driver_pages_fixture.h"
#include "platform/ui/controls.h"
#include "platform/ui/user_input.h"

namespace nx::ge::srtp::pages {
namespace {

using namespace nx::ui;
using namespace nx::driver_test;

class SrtpPagesTest : public DevicePagesFixture {
 protected:
  SrtpPagesTest() : DevicePagesFixture(DRIVER_MODULE) {}
  void SetUp() override { OpenDevice(u"PACSystems"); }
  CGeDeviceProp& Prop() { return *static_cast<CGeDeviceProp*>(device_->CustomProp()); }
  INT_PTR RunSheet(std::size_t index, const std::function<void(CPropertySheet&, CPropertyPage&)>& script) {
    return RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
      ASSERT_EQ(pages.size(), 3u);
      script(sheet, Show(sheet, pages.at(index)));
    });
  }
};

TEST_F(SrtpPagesTest, TheSheetAndTheWizardHaveTheThreePagesInOrder) {
  MakeDevicePages(false);
  EXPECT_EQ(pages_->Templates(), (std::vector<UINT>{kCommProperty, kImportProperty, kPlcProperty}));
  MakeDevicePages(true);
  EXPECT_EQ(pages_->Templates(), (std::vector<UINT>{kCommWizard, kImportWizard, kPlcWizard}));
}

TEST_F(SrtpPagesTest, TheWizardStoresEveryPageWhenItGoesOn) {
  const WizardWalk walk = WalkDeviceWizard([](CPropertyPage& page) {
    switch (page.GetTemplateId()) {
      case kCommWizard:
        EXPECT_EQ(ControlText(page, kPort), u"18245");
        ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(kPort), u"18246"));
        ASSERT_TRUE(user::ChooseItem(page, static_cast<int>(kBlockSize), 5));
        break;
      case kImportWizard:
        EXPECT_EQ(ControlText(page, kImportFile), u"*.snf");
        ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(kImportFile), u"C:\\Proj\\Plant.csv"));
        ASSERT_TRUE(user::Click(page, static_cast<int>(kDescriptions)));
        break;
      case kPlcWizard:
        EXPECT_EQ(ControlText(page, kProgramName), u"PROGRAM");
        ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(kProgramName), u"line 2"));
        break;
      default:
        break;
    }
  });
  EXPECT_EQ(walk.forward, (std::vector<UINT>{kCommWizard, kImportWizard, kPlcWizard}));
  EXPECT_EQ(Prop().GetPort(), 18246);
  EXPECT_EQ(Prop().GetMaxBytesPerRequest(), 1024);
  EXPECT_EQ(Prop().GetVariableImportFile(), CString(u"C:\\Proj\\Plant.csv"));
  EXPECT_EQ(Prop().GetVariableImportFileType(), 2);
  EXPECT_FALSE(Prop().GetDisplayDescriptions());
  EXPECT_EQ(Prop().GetProgramName(), CString(u"LINE2"));
}

TEST_F(SrtpPagesTest, InUseTheBlockSizeStaysAndAChangedProgramNameIsRefused) {
  device_->AddRef();
  ScriptedMessageBoxes boxes;
  RunSheet(0, [&](CPropertySheet& sheet, CPropertyPage& page) {
    EXPECT_FALSE(ControlEnabled(page, kBlockSize));
    EXPECT_TRUE(ControlEnabled(page, kPort));
    ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(kPort), u"2000"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_TRUE(boxes.Boxes().empty());
  EXPECT_EQ(Prop().GetPort(), 2000);
  EXPECT_EQ(Prop().GetMaxBytesPerRequest(), 256);

  RunSheet(2, [&](CPropertySheet& sheet, CPropertyPage& page) {
    EXPECT_FALSE(ControlEnabled(page, kProgramName));
    // A change made anyway to the disabled edit (as a script could).
    SetWindowText(page.GetDlgItem(static_cast<int>(kProgramName))->GetSafeHwnd(), u"OTHER");
    SendMessage(page.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(kProgramName, EN_CHANGE),
                reinterpret_cast<LPARAM>(page.GetDlgItem(static_cast<int>(kProgramName))->GetSafeHwnd()));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes().back().text, u"Items on this page may not be changed while the driver is processing tags.");
  EXPECT_EQ(Prop().GetProgramName(), CString(u"PROGRAM"));
  device_->Release();
}

}  // namespace
}  // namespace nx::ge::srtp::pages
