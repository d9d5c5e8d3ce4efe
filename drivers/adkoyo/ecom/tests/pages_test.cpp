// The device pages of the module, driven headless by control ID as the server's sheet and
// wizard ask for them: Communications Parameters (the port, in range and digits only) then
// Tag Import Settings (a ".txt" name making the file a program export, in that case only), the
// wizard's order and what it stores, and the device ID wizard, which brings the module
// utility's window to the front or starts the program the registry names.
#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "drivers/adkoyo/ecom/device_prop.h"
#include "drivers/adkoyo/ecom/pages/page_ids.h"
#include "drivers/test_host/driver_pages_fixture.h"
#include "drivers/test_host/test_registry.h"
#include "platform/registry/registry.h"
#include "platform/resources/library.h"
#include "platform/ui/controls.h"
#include "platform/ui/shell_execute.h"
#include "platform/ui/user_input.h"
#include "platform/ui/window_class.h"
#include "platform/ui/window_functions.h"
#include "tests/support/pump_until.h"

namespace nx::ecom::pages {
namespace {

using namespace nx::ui;
using namespace nx::driver_test;

// Opens one DL-06 device in the driver module before each test, so a test's Prop() is the settings
// object the pages read and write.
class EcomPagesTest : public DevicePagesFixture {
 protected:
  EcomPagesTest() : DevicePagesFixture(DRIVER_MODULE) {}
  void SetUp() override { OpenDevice(u"DL-06"); }
  CEcomDeviceProp& Prop() { return *static_cast<CEcomDeviceProp*>(device_->CustomProp()); }
  // The script gets the pages by position, communications first and tag import second. The size
  // check comes before it, and as a fatal assertion it leaves the lambda, so with another number
  // of pages the script never runs.
  INT_PTR RunSheet(const std::function<void(CPropertySheet&, CPropertyPage& comm, CPropertyPage& import)>& script) {
    return RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
      ASSERT_EQ(pages.size(), 2u);
      script(sheet, *pages[0], *pages[1]);
    });
  }
};

// The property sheet and the wizard use separate templates for the same two pages, so the order is
// checked for each, and for the wizard also on the way back.
TEST_F(EcomPagesTest, TheSheetAndTheWizardShowCommunicationsThenTagImport) {
  MakeDevicePages(false);
  EXPECT_EQ(pages_->Templates(), (std::vector<UINT>{kCommSheet, kImportSheet}));
  const WizardWalk walk = WalkDeviceWizard();
  EXPECT_EQ(walk.forward, (std::vector<UINT>{kCommWizard, kImportWizard}));
  EXPECT_EQ(walk.backward, (std::vector<UINT>{kImportWizard, kCommWizard}));
}

TEST_F(EcomPagesTest, EachWizardPageAsksForBackAndNextOnActivation) {
  for (const UINT shown : {kCommWizard, kImportWizard}) {
    SCOPED_TRACE(shown);
    RunPagesWizard(MakeDevicePages(true), [&](CPropertySheet& sheet, CPropertyPage& before, CPropertyPage&) {
      // Starting from the page in front of the device pages and pressing Next makes each page go
      // through a real activation, which is what triggers the request under test.
      ASSERT_TRUE(sheet.SetActivePage(&before));
      while (sheet.GetActivePage()->GetTemplateId() != shown) sheet.PressButton(PSBTN_NEXT);
      // The page's request is posted: it wins over buttons set meanwhile.
      sheet.SetWizardButtons(0);
      // Both buttons were just switched off, so they can only become enabled again when the posted
      // request is handled; that needs the message loop to run.
      EXPECT_TRUE(nx::sync::testing::PumpMessagesUntil([&] {
        return sheet.GetDlgItem(ID_WIZBACK)->IsWindowEnabled() && sheet.GetDlgItem(ID_WIZNEXT)->IsWindowEnabled();
      }));
    });
  }
}

// Letters and signs are dropped while typing, so "2x8_7" leaves 287. 70000 has five digits and
// passes the edit, but it exceeds 65535: one message box appears and the stored port stays at its
// default, 28784.
TEST_F(EcomPagesTest, TheCommunicationsPageTakesPortsInRange) {
  struct Case {
    const char16_t* typed;
    std::uint16_t stored;
    std::size_t boxes;
  } cases[] = {
      {u"0", 0, 0},         {u"65535", 65535, 0}, {u"2x8_7", 287, 0},
      {u"70000", 28784, 1}, {u"", 0, 0},  // the numeric edit reads as 0 when empty
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::u16string_view(c.typed).size());
    // Back to the defaults, so that a case which stores nothing is compared with 28784 and not
    // with the port of the case before.
    Prop().Set({});
    ScriptedMessageBoxes boxes;
    RunSheet([&](CPropertySheet& sheet, CPropertyPage& comm, CPropertyPage&) {
      Show(sheet, &comm);
      EXPECT_EQ(ControlText(comm, kPortEdit), u"28784");
      EXPECT_EQ(comm.GetDlgItemAs<CEdit>(kPortEdit)->GetLimitText(), 5u);
      ASSERT_TRUE(user::ReplaceText(comm, static_cast<int>(kPortEdit), u""));
      // The text goes in as typed input after the edit is emptied, so the digit filter sees it;
      // the "2x8_7" case depends on that.
      user::Type(comm.GetDlgItem(static_cast<int>(kPortEdit))->GetSafeHwnd(), c.typed);
      ASSERT_TRUE(user::Click(sheet, IDOK));
      // A refused port keeps the sheet open after OK, so the script has to cancel it or the run
      // would not end.
      if (c.boxes != 0) {
        ASSERT_TRUE(user::Click(sheet, IDCANCEL));
      }
    });
    EXPECT_EQ(boxes.Boxes().size(), c.boxes);
    EXPECT_EQ(Prop().Get().port, c.stored);
  }
}

TEST_F(EcomPagesTest, TheWizardStoresThePortTheFileAndItsKindWhenItGoesOn) {
  // The script is called for each page of the walk: the communications page takes the first branch
  // and returns, and the rest applies to the import page.
  const WizardWalk walk = WalkDeviceWizard([](CPropertyPage& page) {
    if (page.GetTemplateId() == kCommWizard) {
      ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(kPortEdit), u"28785"));
      return;
    }
    // These are the defaults of a new device. The check box starts ticked, so the single click
    // below turns descriptions off.
    EXPECT_EQ(ControlText(page, kFileEdit), u"*.csv");
    EXPECT_TRUE(ControlChecked(page, kDescriptionsCheck));
    ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(kFileEdit), u"C:\\Data\\Prog.txt"));
    ASSERT_TRUE(user::Click(page, static_cast<int>(kDescriptionsCheck)));
  });
  EXPECT_EQ(walk.forward.size(), 2u);
  const adkoyo::TagImportSettings s = Prop().Get();
  EXPECT_EQ(s.port, 28785);
  EXPECT_EQ(s.importFile, u"C:\\Data\\Prog.txt");
  EXPECT_FALSE(s.DisplayDescriptions());
  EXPECT_EQ(s.programFile, 1);
}

// The cases run on one device without a reset. The kind goes 0, 1, 0, so the last case also shows
// that a program export is turned back when another file is named.
TEST_F(EcomPagesTest, OnlyALowerCaseTxtNameMakesAProgramExportAndThePortStays) {
  struct Case {
    const char16_t* file;
    int programFile;
  } cases[] = {{u"C:\\Data\\PROG.TXT", 0}, {u"C:\\Data\\prog.txt", 1}, {u"C:\\Data\\plant.csv", 0}};
  // A port other than the default, so that a reset by the import page's OK would show.
  Prop().Set({.port = 1234});
  for (const Case& c : cases) {
    RunSheet([&](CPropertySheet& sheet, CPropertyPage&, CPropertyPage& import) {
      Show(sheet, &import);
      ASSERT_TRUE(user::ReplaceText(import, static_cast<int>(kFileEdit), c.file));
      ASSERT_TRUE(user::Click(sheet, IDOK));
    });
    EXPECT_EQ(Prop().Get().importFile, c.file);
    EXPECT_EQ(Prop().Get().programFile, c.programFile);
    EXPECT_EQ(Prop().Get().port, 1234);
  }
}

// The device ID wizard with a test launcher in place of the system's.
class EcomDeviceIdWizardTest : public EcomPagesTest {
 protected:
  using Wizard = int (*)(CWnd*, CChannel*, CDevice*, CString&);
  void SetUp() override {
    EcomPagesTest::SetUp();
    // The wizard is reached through the module's exported entry, as the server would reach it, and
    // so needs the host that the base SetUp provides.
    wizard_ = reinterpret_cast<Wizard>(FindLinkedEntry(host_->Module(), "fn_OnDeviceIDWizard"));
    ASSERT_NE(wizard_, nullptr);
    // Nothing is really started: the launcher records the arguments and reports the result the
    // test chose. ENOENT is the error 2 that the expected message quotes.
    previous_ = SetProgramLauncher([this](const std::vector<std::string>& argv, const std::string&) {
      launched_.push_back(argv);
      errno = ENOENT;
      return starts_;
    });
  }
  // The launcher captures this fixture, so it must be taken out before the fixture is destroyed.
  void TearDown() override { SetProgramLauncher(previous_); }
  void NameFolder(const WCHAR* folder) {
    HKEY key = nullptr;
    ASSERT_EQ(
        RegCreateKeyEx(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\NetEdit3.exe", 0,
                       nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    // The size of a REG_SZ value is in bytes and includes the terminator: the 12 characters of
    // \opt\netedit give 13 * 2 = 26.
    const auto bytes = static_cast<DWORD>((std::u16string_view(folder).size() + 1) * sizeof(WCHAR));
    ASSERT_EQ(RegSetValueEx(key, u"Path", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder), bytes), ERROR_SUCCESS);
    RegCloseKey(key);
  }
  int Run() {
    CString id(u"10.0.0.5");
    const int result = wizard_(nullptr, channel_, device_, id);
    // The wizard leaves the ID as it was handed in, whether or not the utility opens.
    EXPECT_EQ(id, CString(u"10.0.0.5"));
    return result;
  }

  TestRegistry registry_;
  Wizard wizard_ = nullptr;
  ProgramLauncher previous_;
  std::vector<std::vector<std::string>> launched_;
  bool starts_ = true;
};

TEST_F(EcomDeviceIdWizardTest, TheProgramTheRegistryNamesStartsOrTheMessageTellsWhyNot) {
  struct Case {
    const WCHAR* folder;  // null: none named
    bool starts;
    std::string launched;
    std::optional<std::u16string> message;
  } cases[] = {
      {u"\\opt\\netedit", true, "/opt/netedit/NetEdit3.exe", std::nullopt},
      {u"\\opt\\netedit", false, "/opt/netedit/NetEdit3.exe",
       u"The Device ID Wizard uses AutomationDirect's NetEdit utility to browse for ECOM devices.\r\rNetEdit could "
       u"not be launched [Path: '\\opt\\netedit\\NetEdit3.exe'  OS Error: '2'].\rPlease contact AutomationDirect to "
       u"obtain NetEdit."},
      {nullptr, false, "", u"[Path: ''  OS Error: '2']"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.launched);
    // Each case gets an empty registry; otherwise the folder named by the earlier cases would
    // still be there for the case that names none.
    TestRegistry fresh;
    if (c.folder != nullptr) NameFolder(c.folder);
    launched_.clear();
    starts_ = c.starts;
    ScriptedMessageBoxes boxes;
    EXPECT_EQ(Run(), 1);
    // A launch is tried even when no folder is named, then with an empty program path. A named
    // folder is turned from backslashes to the host's slashes.
    EXPECT_EQ(launched_, std::vector<std::vector<std::string>>{{c.launched}});
    ASSERT_EQ(boxes.Boxes().size(), c.message ? 1u : 0u);
    if (c.message) {
      EXPECT_NE(boxes.Boxes()[0].text.find(*c.message), std::u16string::npos);
      // The low four bits of the style hold the button set, so an icon flag does not disturb the
      // comparison.
      EXPECT_EQ(boxes.Boxes()[0].style & 0xF, static_cast<UINT>(MB_OK));
    }
  }
}

TEST_F(EcomDeviceIdWizardTest, AnOpenUtilityWindowOnlyComesToTheFront) {
  // The program is registered too, so the empty launch list below proves that an open window takes
  // precedence over starting it.
  NameFolder(u"\\opt\\netedit");
  HWND utility = CreateWindowExW(0, u"Utility", u"NetEdit 3", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                                 nullptr, nullptr);
  HWND other =
      CreateWindowExW(0, u"Other", u"Other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
  ShowWindow(utility, SW_SHOWMINIMIZED);
  // Precondition: the utility is minimized and not in front, so finding it in front afterwards can
  // only be the wizard's work.
  ASSERT_NE(TopLevelWindows().front(), utility);
  EXPECT_EQ(Run(), 1);
  EXPECT_TRUE(launched_.empty());
  EXPECT_EQ(TopLevelWindows().front(), utility);
  EXPECT_FALSE(GetWindowLongW(utility, GWL_STYLE) & WS_MINIMIZE);
  DestroyWindow(other);
  DestroyWindow(utility);
}

}  // namespace
}  // namespace nx::ecom::pages
