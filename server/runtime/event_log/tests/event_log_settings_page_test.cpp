// The "Event Log" page in the settings dialog, driven by control ID over a running log.
#include "server/runtime/event_log/event_log_settings_page.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/resource_module.h"
#include "platform/ui/user_input.h"
#include "server/runtime/event_log/event_log.h"
#include "server/runtime/event_log/tests/event_log_test_support.h"
#include "server/runtime/settings/settings_category_list.h"

namespace nx::eventlog::test {
namespace {

using Page = CEventLogSettingsPage;
namespace user = nx::ui::user;

// Drives the settings dialog over an open log and checks what the controls, the settings and the
// log make of it. The constructor writes the settings file and opens the log; ShowSettings then
// runs the dialog with a script that works on the active page and ends it with OK or Cancel.
// Results are checked after ShowSettings returns, when accepted changes have reached the log. Each
// test starts from a maximum of 300 and a log file in its own folder.
class EventLogPageTest : public EventLogTest {
 protected:
  EventLogPageTest() {
    categories.SetIniPath(ini.c_str());
    folder.WriteAll("server.ini",
                    "[Event Log]\nLog File Path=" + folder.Os("server.log").string() + "\nMaximum Events=300\n");
    // EXPECT_TRUE is needed here, since the fatal ASSERT macros cannot be used in a constructor.
    EXPECT_TRUE(log.Open());
  }
  void ShowSettings(const std::function<void(CWnd& page, CPropertySheet& sheet)>& script) {
    nx::ui::ScriptedDialogs dialogs{[&](CWnd& sheet) {
      // The script gets the sheet as well as the page, because the page holds the controls but the
      // OK and Cancel buttons are pressed through the sheet.
      script(*static_cast<CPropertySheet&>(sheet).GetActivePage(), static_cast<CPropertySheet&>(sheet));
    }};
    categories.ShowSettings(nullptr);
  }
  static bool Enabled(CWnd& page, int id) { return page.GetDlgItem(id)->IsWindowEnabled() != FALSE; }

  std::u16string ini = folder.Wide("server.ini");
  nx::settings::CSettingsCategoryList categories;
  // Declared after the category list it is built with, so it is also destroyed before that list.
  CEventLog log{categories};
  nx::ui::ScopedResourceModule resourceModule{nx::test::ServerResources()};
};

TEST_F(EventLogPageTest, TheLogFileSwitchEnablesThePathAndTheRightGuardsTheLogging) {
  // A right that answers false locks the log file box, the maximum and the full mode, but leaves
  // the path and the filter boxes usable.
  log.Settings().SetLoggingRight([] { return false; });
  ShowSettings([](CWnd& page, CPropertySheet& sheet) {
    EXPECT_TRUE(Enabled(page, Page::kLogFilePathEdit));
    EXPECT_FALSE(Enabled(page, Page::kCreateLogFileBox)) << "the user lacks the right";
    EXPECT_FALSE(Enabled(page, Page::kMaximumEventsEdit));
    EXPECT_FALSE(Enabled(page, Page::kWhenFullList));
    EXPECT_TRUE(Enabled(page, Page::kLogWarningsBox));
    CString maximum;
    page.GetDlgItem(Page::kMaximumEventsEdit)->GetWindowText(maximum);
    EXPECT_EQ(maximum, CString(u"300"));
    sheet.PressButton(PSBTN_CANCEL);
  });
  // An empty function takes the guard away, so the box can be clicked below.
  log.Settings().SetLoggingRight({});
  ShowSettings([](CWnd& page, CPropertySheet& sheet) {
    // The box starts out checked, so one click turns the log file off and disables the path and
    // its browse button.
    ASSERT_TRUE(user::Click(page, Page::kCreateLogFileBox));
    EXPECT_FALSE(Enabled(page, Page::kLogFilePathEdit));
    EXPECT_FALSE(Enabled(page, Page::kBrowseButton));
    sheet.PressButton(PSBTN_CANCEL);
  });
}

TEST_F(EventLogPageTest, LoweringTheMaximumBelowTheShownEventsAsksFirst) {
  // All 250 events fit under the maximum of 300, so a new maximum of 200 would take 50 of them
  // from view, which is what brings up the question.
  for (int event = 0; event < 250; ++event) log.AddEvent(kEventInformation, u"", u"event", nullptr);
  // The answers are used in order: No keeps the page open with its text, so the second OK asks
  // again and gets Yes.
  nx::ui::ScriptedMessageBoxes boxes{IDNO, IDYES};
  ShowSettings([](CWnd& page, CPropertySheet& sheet) {
    ASSERT_TRUE(user::ReplaceText(page, Page::kMaximumEventsEdit, u"200"));
    sheet.PressButton(PSBTN_OK);  // No: the page stays
    sheet.PressButton(PSBTN_OK);  // Yes
  });
  ASSERT_EQ(boxes.Boxes().size(), 2u);
  EXPECT_EQ(boxes.Boxes()[0].style & MB_YESNO, static_cast<UINT>(MB_YESNO));
  EXPECT_EQ(log.Settings().maximumEvents, 200);
  EXPECT_EQ(log.GetRecordCount(), 200u) << "the log applied the new maximum";
}

TEST_F(EventLogPageTest, AChangedFilterIsAppliedAndAChangedPathWaitsForTheNextStart) {
  nx::ui::ScriptedMessageBoxes boxes{IDOK};
  const std::u16string newPath = folder.Wide("elsewhere.log");
  ShowSettings([&](CWnd& page, CPropertySheet& sheet) {
    // The box for errors is checked by default, so this click switches that kind off.
    ASSERT_TRUE(user::Click(page, Page::kLogErrorsBox));
    ASSERT_TRUE(user::ReplaceText(page, Page::kLogFilePathEdit, newPath));
    sheet.PressButton(PSBTN_OK);
  });
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, u"The changes take effect the next time the server starts.");
  EXPECT_FALSE(log.Settings().logErrors);
  EXPECT_FALSE(log.Settings().filterChanged) << "the log rebuilt its filter";
  // The filter file stands beside the running log's file and not beside the newly entered path.
  EXPECT_TRUE(std::filesystem::exists(folder.Os("server.flt")));
  EXPECT_EQ(log.LogPath(), Path("server.log")) << "the running log stays on its file";
  // Setting and running log differ from here on: the setting already names the new file.
  EXPECT_EQ(log.Settings().logFilePath, CString(newPath.c_str()));
}

}  // namespace
}  // namespace nx::eventlog::test
