// The driver help dialog on a driver table enumerated from stand-in driver modules, and on a
// server without drivers: what the list shows, and which driver's help OK and a double
// click open.
#include "server/model/dialogs/driver_help_dialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/beep.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/controls.h"
#include "platform/ui/help.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_pump.h"
#include "platform/ui/modal.h"
#include "platform/ui/user_input.h"
#include "platform/ui/window_messages.h"
#include "server/model/dialogs/dialog_ids.h"
#include "server/model/driver_host/driver.h"
#include "server/model/driver_host/driver_table.h"
#include "server/model/driver_host/tests/host_test_support.h"

namespace nx::model::host::test {
namespace {

namespace user = nx::ui::user;
using model::kDriverHelpList;

struct ListEntry {
  std::u16string text;
  CDriver* driver;
  bool operator==(const ListEntry&) const = default;
};

std::vector<ListEntry> ListEntries(const CWnd& dialog) {
  auto* list = dialog.GetDlgItemAs<CListBox>(kDriverHelpList);
  std::vector<ListEntry> entries;
  for (int index = 0; index < list->GetCount(); ++index) {
    CString text;
    list->GetText(index, text);
    entries.push_back({static_cast<const WCHAR*>(text), reinterpret_cast<CDriver*>(list->GetItemData(index))});
  }
  return entries;
}

int Selection(const CWnd& dialog) { return dialog.GetDlgItemAs<CListBox>(kDriverHelpList)->GetCurSel(); }

// What the list box tells its parent on a double click.
void DoubleClickList(CWnd& dialog) {
  const HWND list = dialog.GetDlgItem(kDriverHelpList)->GetSafeHwnd();
  dialog.SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(kDriverHelpList), LBN_DBLCLK),
                     reinterpret_cast<LPARAM>(list));
  nx::ui::PumpMessages();
}

class DriverHelpDialogTest : public ::testing::Test {
 protected:
  DriverHelpDialogTest() {
    // Help files of this extension go to the help sink, which records the request whole.
    services.application.helpExtension = u".hlp";
    services.application.driverTable = &drivers;
  }

  void EnumerateThreeDrivers() {
    for (const char* module : {"alpha_u.dll", "keep_u.dll", "lean_u.dll"}) folder.AddDriver(module);
    ASSERT_TRUE(drivers.EnumerateDrivers(folder.Drivers().c_str()));
    ASSERT_EQ(drivers.GetCount(), 3);
  }

  TestServices services;
  ProgramFolder folder;
  CDriverTable drivers;
  nx::ui::HelpRecorder help;
  nx::ui::BeepRecorder beeps;
  nx::ui::ScriptedMessageBoxes boxes;
};

TEST_F(DriverHelpDialogTest, ListsTheDriversFromTheTablesLastToItsFirstWithTheFirstSelected) {
  EnumerateThreeDrivers();
  const std::vector<ListEntry> expected = {
      {u"Lean Driver", drivers.GetAt(2)}, {u"Keep Driver", drivers.GetAt(1)}, {u"Alpha Driver", drivers.GetAt(0)}};

  nx::ui::ScriptedDialogs script{[&](CWnd& dialog) {
    EXPECT_EQ(ListEntries(dialog), expected);
    EXPECT_EQ(Selection(dialog), 0);
    ASSERT_TRUE(user::Click(dialog, IDCANCEL));
  }};
  CDriverHelpDlg dialog;
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_TRUE(help.Requests().empty());
}

TEST_F(DriverHelpDialogTest, OkOrADoubleClickOpensTheContentsOfTheSelectedDriversHelpAndCloses) {
  EnumerateThreeDrivers();
  struct Case {
    const char* name;
    int choice;  // -1: the first entry, as the dialog selected it
    std::function<void(CWnd&)> act;
    CDriver* driver;
  };
  const auto clickOk = [](CWnd& dialog) { ASSERT_TRUE(user::Click(dialog, IDOK)); };
  const Case cases[] = {
      {"OK on the first entry", -1, clickOk, drivers.GetAt(2)},
      {"OK on a chosen entry", 1, clickOk, drivers.GetAt(1)},
      {"double click on a chosen entry", 2, DoubleClickList, drivers.GetAt(0)},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t before = help.Requests().size();
    nx::ui::ScriptedDialogs script{[&](CWnd& dialog) {
      if (c.choice >= 0) {
        ASSERT_TRUE(user::ChooseItem(dialog, kDriverHelpList, c.choice));
      }
      c.act(dialog);
    }};
    CDriverHelpDlg dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);

    const std::vector<nx::ui::HelpRequest> requests = help.Requests();
    ASSERT_EQ(requests.size(), before + 1);
    EXPECT_EQ(requests.back().file, std::u16string(c.driver->GetHelpPath()));
    EXPECT_EQ(requests.back().command, model::kDriverHelpContentsCommand);
    EXPECT_EQ(requests.back().data, 0u);
  }
  EXPECT_EQ(std::u16string(drivers.GetAt(1)->GetHelpPath()), folder.Root() + u"Help/keep.hlp");
  EXPECT_EQ(beeps.Count(), 0u);
  EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(DriverHelpDialogTest, WithoutDriversTheListIsEmptyAndOkOnlyCloses) {
  const struct {
    const char* name;
    CDriverTable* table;
  } servers[] = {{"an empty driver table", &drivers}, {"no driver table", nullptr}};

  for (const auto& server : servers) {
    SCOPED_TRACE(server.name);
    services.application.driverTable = server.table;
    nx::ui::ScriptedDialogs script{[](CWnd& dialog) {
      EXPECT_TRUE(ListEntries(dialog).empty());
      EXPECT_EQ(Selection(dialog), LB_ERR);
      ASSERT_TRUE(user::Click(dialog, IDOK));
    }};
    CDriverHelpDlg dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
  }
  EXPECT_TRUE(help.Requests().empty());
  EXPECT_EQ(beeps.Count(), 0u);
  EXPECT_TRUE(boxes.Boxes().empty());
}

}  // namespace
}  // namespace nx::model::host::test
