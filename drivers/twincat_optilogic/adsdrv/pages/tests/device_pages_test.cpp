// The device pages driven headless through the module: the wizard's order and the ports and
// import methods it proposes for the two models, the auto-sync disclaimer, the symbol file's
// characters and its browse dialog, the Symbolic Settings page's Apply and its compatibility
// options while tags are in use.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drivers/test_host/driver_pages_fixture.h"
#include "drivers/twincat_optilogic/adsdrv/pages/page_ids.h"
#include "drivers/twincat_optilogic/adsdrv/settings/device_settings.h"
#include "platform/ui/controls.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/user_input.h"
#include "tests/support/temp_folder.h"

namespace nx::adsdrv::pages {
namespace {

using namespace nx::ui;
using namespace nx::driver_test;

constexpr const WCHAR* kPlc = u"TwinCAT PLC";
constexpr const WCHAR* kBcBx = u"BC/BX Controller";

class AdsPagesTest : public DevicePagesFixture {
 protected:
  AdsPagesTest() : DevicePagesFixture(NX_ADSDRV_MODULE) {}

  CAdsDeviceSettings& Settings() { return *static_cast<CAdsDeviceSettings*>(device_->CustomProp()); }

  // Walks the wizard; `onPage` acts on each driver page.
  WizardWalk Walk(const std::function<void(CPropertyPage&)>& onPage = {}) { return WalkDeviceWizard(onPage); }
};

TEST_F(AdsPagesTest, TheWizardShowsFourPagesAndTheSheetThree) {
  OpenDevice(kPlc);
  MakeDevicePages(false);
  EXPECT_EQ(pages_->Templates(), (std::vector<UINT>{kPortSheet, kOptionsSheet, kSymbolicSheet}));
  const WizardWalk walk = Walk();
  const std::vector<UINT> forward{kPortWizard, kOptionsWizard, kImportMethodWizard, kCompatibilityWizard};
  EXPECT_EQ(walk.forward, forward);
  EXPECT_EQ(walk.backward, (std::vector<UINT>(forward.rbegin(), forward.rend())));
}

TEST_F(AdsPagesTest, TheWizardProposesEachModelsPortAndImportMethod) {
  struct Case {
    const WCHAR* model;
    const char16_t* port;
    bool deviceRadioEnabled;
    bool autoSyncEnabled;
    std::uint32_t method;
  };
  for (const Case& c :
       {Case{kBcBx, u"800", false, true, kImportOffline}, Case{kPlc, u"801", true, false, kImportOnline}}) {
    OpenDevice(c.model);
    Settings().SetPort(4000);
    Settings().SetAutoSync(true);
    ScriptedMessageBoxes boxes{IDYES};
    Walk([&](CPropertyPage& page) {
      if (page.GetTemplateId() == kPortWizard) {
        EXPECT_EQ(ControlText(page, kPortEdit), c.port);
      }
      if (page.GetTemplateId() == kImportMethodWizard) {
        EXPECT_EQ(ControlEnabled(page, kFromDeviceRadio), c.deviceRadioEnabled);
        EXPECT_EQ(ControlEnabled(page, kAutoSyncCheck), c.autoSyncEnabled);
        EXPECT_EQ(ControlChecked(page, kFromFileRadio), c.method == kImportOffline);
        EXPECT_EQ(ControlEnabled(page, kSymbolFileEdit), c.method == kImportOffline);
        if (c.autoSyncEnabled && !ControlChecked(page, kAutoSyncCheck)) user::Click(page, kAutoSyncCheck);
      }
    });
    EXPECT_EQ(std::to_string(Settings().GetPort()), std::string(c.port, c.port + 3));
    EXPECT_EQ(Settings().GetImportMethod(), c.method);
    EXPECT_EQ(Settings().GetAutoSync(), c.autoSyncEnabled) << "a TwinCAT PLC device never keeps auto-sync";
  }
}

TEST_F(AdsPagesTest, AutoSyncAnsweredNoStaysOff) {
  OpenDevice(kBcBx);
  ScriptedMessageBoxes boxes{IDNO};
  Walk([&](CPropertyPage& page) {
    if (page.GetTemplateId() != kImportMethodWizard) return;
    user::Click(page, kAutoSyncCheck);
    EXPECT_FALSE(ControlChecked(page, kAutoSyncCheck));
  });
  ASSERT_EQ(boxes.Boxes().size(), 1U);
  EXPECT_EQ(boxes.Boxes()[0].style & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));
  EXPECT_EQ(boxes.Boxes()[0].style & MB_ICONMASK, static_cast<UINT>(MB_ICONSTOP));
  EXPECT_EQ(boxes.Boxes()[0].text.rfind(u"** DISCLAIMER**  Checking \"Auto-sync with symbol file\"", 0), 0U);
  EXPECT_FALSE(Settings().GetAutoSync());
}

TEST_F(AdsPagesTest, TheSymbolFileTakesNoTypedSpaceButTheBrowseDialogsPath) {
  OpenDevice(kBcBx);
  ScriptedFileDialogs dialogs{std::u16string(u"C:\\Plant Projects\\line 1.tpy")};
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& page = Show(sheet, pages[2]);
    user::ReplaceText(page, kSymbolFileEdit, u"");
    user::Type(page.GetDlgItem(kSymbolFileEdit)->GetSafeHwnd(), u"a b.tpy");
    EXPECT_EQ(ControlText(page, kSymbolFileEdit), u"ab.tpy");
    user::Click(page, kBrowseButton);
    EXPECT_EQ(ControlText(page, kSymbolFileEdit), u"C:\\Plant Projects\\line 1.tpy");
    EXPECT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_EQ(std::u16string(Settings().GetSymbolFile()), u"C:\\Plant Projects\\line 1.tpy");
  ASSERT_EQ(dialogs.Requests().size(), 1U);
}

TEST_F(AdsPagesTest, ApplyingSymbolicSettingsClearsTheModelAndTheErrorMark) {
  TempFolder dir;
  dir.WriteAll("line.tpy",
               "<PlcProjectInfo><DataTypes><DataType><Name>E</Name></DataType></DataTypes><Symbols><Symbol>"
               "<Name>.A</Name><Type>INT</Type><IGroup>16448</IGroup><IOffset>0</IOffset><BitSize>16</BitSize>"
               "</Symbol></Symbols></PlcProjectInfo>");
  OpenDevice(kBcBx);
  Settings().SetSymbolFile(dir.Wide("line.tpy").c_str());
  CString reason;
  ASSERT_TRUE(Settings().ReloadSymbolFile(reason));
  Settings().SetRuntimeErrorReported(true);
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& page = Show(sheet, pages[2]);
    EXPECT_TRUE(ControlChecked(page, kFromFileRadio));
    EXPECT_FALSE(ControlEnabled(page, kFromDeviceRadio));
    EXPECT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_EQ(Settings().GetModel(), nullptr) << "even with nothing changed";
  EXPECT_FALSE(Settings().IsRuntimeErrorReported());
}

TEST_F(AdsPagesTest, CompatibilityOptionsStayLockedWhileTagsAreInUse) {
  OpenDevice(kPlc);
  Settings().SetOnlyOpcVariables(true);
  Settings().SetFilterString(u"LINE1");
  device_->AddRef();
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& page = Show(sheet, pages[2]);
    EXPECT_FALSE(ControlEnabled(page, kRespectPropertiesCheck));
    EXPECT_FALSE(ControlEnabled(page, kOnlyOpcCheck));
    EXPECT_FALSE(ControlEnabled(page, kFilterEdit));
    EXPECT_TRUE(ControlEnabled(page, kFromDeviceRadio));
    page.CheckDlgButton(kOnlyOpcCheck, BST_UNCHECKED);
    page.SetDlgItemText(kFilterEdit, u"changed anyway");
    EXPECT_TRUE(user::Click(sheet, IDOK));
  });
  device_->Release();
  EXPECT_TRUE(Settings().GetOnlyOpcVariables());
  EXPECT_EQ(std::u16string(Settings().GetFilterString()), u"LINE1");

  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& page = Show(sheet, pages[2]);
    EXPECT_TRUE(ControlEnabled(page, kFilterEdit));
    user::Click(page, kOnlyOpcCheck);
    EXPECT_FALSE(ControlEnabled(page, kFilterEdit));
    user::Click(page, kRespectPropertiesCheck);
    EXPECT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_FALSE(Settings().GetOnlyOpcVariables());
  EXPECT_TRUE(Settings().GetRespectOpcProperties());
}

TEST_F(AdsPagesTest, TheOptionsPageListsTheTypesAndKeepsTheChoice) {
  OpenDevice(kPlc);
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& page = Show(sheet, pages[1]);
    EXPECT_EQ(ControlText(page, kDefaultTypeList), u"Word");
    auto* list = page.GetDlgItemAs<CComboBox>(kDefaultTypeList);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetCount(), 10);
    CString first;
    list->GetLBText(0, first);
    EXPECT_EQ(std::u16string(first), u"Char");
    user::ChooseItem(page, kDefaultTypeList, 7);
    CPropertyPage& port = Show(sheet, pages[0]);
    user::ReplaceText(port, kPortEdit, u"851");
    EXPECT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_EQ(Settings().GetDefaultType(), DATATYPE_FLOAT);
  EXPECT_EQ(Settings().GetPort(), 851);
}

TEST_F(AdsPagesTest, APortOutOfRangeKeepsThePage) {
  OpenDevice(kPlc);
  ScriptedMessageBoxes boxes;
  RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
    CPropertyPage& page = Show(sheet, pages[0]);
    page.SetDlgItemText(kPortEdit, u"70000");
    EXPECT_TRUE(user::Click(sheet, IDOK));
    EXPECT_EQ(sheet.GetActivePage(), &page);
    EXPECT_TRUE(user::Click(sheet, IDCANCEL));
  });
  EXPECT_EQ(boxes.Boxes().size(), 1U);
  EXPECT_EQ(Settings().GetPort(), 801);
}

}  // namespace
}  // namespace nx::adsdrv::pages
