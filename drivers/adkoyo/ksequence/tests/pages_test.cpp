// The Tag Import Settings page of the module, driven headless by control ID as the server's
// sheet and wizard ask for it: its templates, what the wizard and OK store (a ".txt" name
// making the file a program export, in that case only), the characters the file edit takes
// (those of a Windows path: no '/') and the "..." dialog that fills it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drivers/adkoyo/common/pages/page_ids.h"
#include "drivers/adkoyo/ksequence/device_prop.h"
#include "drivers/test_host/driver_pages_fixture.h"
#include "platform/ui/controls.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/user_input.h"
#include "tests/support/pump_until.h"

namespace nx::ksequence::pages {
namespace {

using namespace nx::adkoyo::pages;

using namespace nx::ui;
using namespace nx::driver_test;

// Each test starts with a DL-06 device open. Prop() reads what the pages have stored in it, so
// results are checked in the device's settings and not only in the controls.
class KSequencePagesTest : public DevicePagesFixture {
 protected:
  KSequencePagesTest() : DevicePagesFixture(DRIVER_MODULE) {}
  void SetUp() override { OpenDevice(u"DL-06"); }
  // The cast holds because the device belongs to this module, whose custom property is of this
  // type.
  CKoyoSeqDeviceProp& Prop() { return *static_cast<CKoyoSeqDeviceProp*>(device_->CustomProp()); }
  // The sheet must have exactly one page, which is shown before the script runs. A failed ASSERT
  // leaves only this callback, so the script is then skipped.
  INT_PTR RunSheet(const std::function<void(CPropertySheet&, CPropertyPage&)>& script) {
    return RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
      ASSERT_EQ(pages.size(), 1u);
      script(sheet, Show(sheet, pages.at(0)));
    });
  }
};

TEST_F(KSequencePagesTest, TheSheetAndTheWizardHaveOnePageEach) {
  MakeDevicePages(false);
  EXPECT_EQ(pages_->Templates(), std::vector<UINT>{kImportSheet});
  MakeDevicePages(true);
  EXPECT_EQ(pages_->Templates(), std::vector<UINT>{kImportWizard});
}

TEST_F(KSequencePagesTest, TheWizardPageAsksForBackAndNextOnActivation) {
  // The wizard runs the page between two others. Starting from the one before makes Next activate
  // it in the way a user would.
  RunPagesWizard(MakeDevicePages(true), [&](CPropertySheet& sheet, CPropertyPage& before, CPropertyPage&) {
    ASSERT_TRUE(sheet.SetActivePage(&before));
    sheet.PressButton(PSBTN_NEXT);
    ASSERT_EQ(sheet.GetActivePage()->GetTemplateId(), kImportWizard);
    // The page's request is posted: it wins over buttons set meanwhile.
    sheet.SetWizardButtons(0);
    // SetWizardButtons(0) has just disabled both buttons, so they can be enabled again only by the
    // request still waiting in the message queue, which pumping delivers.
    EXPECT_TRUE(nx::sync::testing::PumpMessagesUntil([&] {
      return sheet.GetDlgItem(ID_WIZBACK)->IsWindowEnabled() && sheet.GetDlgItem(ID_WIZNEXT)->IsWindowEnabled();
    }));
  });
}

TEST_F(KSequencePagesTest, TheWizardStoresTheFileAndItsKindWhenItGoesOn) {
  const WizardWalk walk = WalkDeviceWizard([](CPropertyPage& page) {
    EXPECT_EQ(ControlText(page, kFileEdit), u"*.csv");
    EXPECT_TRUE(ControlChecked(page, kDescriptionsCheck));
    ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(kFileEdit), u"C:\\Data\\Prog.txt"));
    // The box starts checked, so one click clears it; DisplayDescriptions() is therefore false
    // below.
    ASSERT_TRUE(user::Click(page, static_cast<int>(kDescriptionsCheck)));
  });
  EXPECT_EQ(walk.forward, std::vector<UINT>{kImportWizard});
  const adkoyo::TagImportSettings s = Prop().Get();
  EXPECT_EQ(s.importFile, u"C:\\Data\\Prog.txt");
  EXPECT_FALSE(s.DisplayDescriptions());
  EXPECT_EQ(s.programFile, 1);
}

// The ending is compared with case: "Prog.txt" gives programFile 1 in the test above, "PROG.TXT"
// gives 0. The descriptions box is left alone and keeps its default.
TEST_F(KSequencePagesTest, AnUpperCaseTxtNameIsReadAsAnElementFile) {
  RunSheet([](CPropertySheet& sheet, CPropertyPage& page) {
    ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(kFileEdit), u"C:\\Data\\PROG.TXT"));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_EQ(Prop().Get().importFile, u"C:\\Data\\PROG.TXT");
  EXPECT_EQ(Prop().Get().programFile, 0);
  EXPECT_TRUE(Prop().Get().DisplayDescriptions());
}

TEST_F(KSequencePagesTest, TheFileEditTakesOnlyFileNameCharactersAndTheDialogFillsIt) {
  // The answers are used in order, one for each click on the browse button: first a path, then
  // nullopt for a cancelled dialog.
  ScriptedFileDialogs files{std::u16string(u"/exports/plant.csv"), std::nullopt};
  RunSheet([](CPropertySheet& sheet, CPropertyPage& page) {
    // Removes the default "*.csv", so that the text checked next is only what was typed.
    ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(kFileEdit), u""));
    // Typing goes through the edit's character filter, which drops * ? < > | " and / and leaves
    // "ab_1.csv". The dialog's path is set as a whole, so its slashes stay.
    user::Type(page.GetDlgItem(static_cast<int>(kFileEdit))->GetSafeHwnd(), u"a*?<>|\"/b_1.csv");
    EXPECT_EQ(ControlText(page, kFileEdit), u"ab_1.csv");
    ASSERT_TRUE(user::Click(page, static_cast<int>(kBrowseButton)));
    EXPECT_EQ(ControlText(page, kFileEdit), u"/exports/plant.csv");
    ASSERT_TRUE(user::Click(page, static_cast<int>(kBrowseButton)));
    EXPECT_EQ(ControlText(page, kFileEdit), u"/exports/plant.csv") << "a cancelled dialog changes nothing";
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_EQ(Prop().Get().importFile, u"/exports/plant.csv");
}

}  // namespace
}  // namespace nx::ksequence::pages
