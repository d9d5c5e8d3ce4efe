// The device pages of the module, driven headless by control ID as the server's sheet and
// wizard ask for them: the method's enabling, the options dialog, the folder and CSV file
// dialogs, the mode page's rules and range, what the wizard and OK store, and the summary.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drivers/clients/itclient/pages/page_ids.h"
#include "drivers/clients/itclient/pages/path_fields.h"
#include "drivers/clients/itclient/settings.h"
#include "drivers/test_host/driver_pages_fixture.h"
#include "platform/ui/controls.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal.h"
#include "platform/ui/user_input.h"

namespace nx::itclient::pages {
namespace {

using namespace nx::ui;
using namespace nx::driver_test;

// Works the InTouch device's property sheet and wizard through simulated clicks and typing, then
// checks what reached the device's settings object. SetUp opens a device, and RunPage opens the
// sheet, shows one page and hands both to the test's script. A script ends by clicking OK or
// Cancel on the sheet, and stored values are checked through Prop after that. Modal dialogs opened
// from a page are answered by scripted objects that must exist before the click that opens them.
class InTouchPagesTest : public DevicePagesFixture {
 protected:
  InTouchPagesTest() : DevicePagesFixture(DRIVER_MODULE) {}
  void SetUp() override { OpenDevice(u"InTouch"); }
  // The device is looked up on each call, so the result stays right after a test opens another
  // one. The static cast relies on the device coming from this module.
  CInTouchDeviceSettings& Prop() { return *static_cast<CInTouchDeviceSettings*>(device_->CustomProp()); }
  // Runs the sheet on page `index` (0 import, 1 mode).
  void RunPage(int index, const std::function<void(CPropertySheet&, CPropertyPage&)>& script) {
    RunProperties([&](CPropertySheet& sheet, const std::vector<CPropertyPage*>& pages) {
      // With another page count the assertion leaves the lambda before the script runs, so the
      // index below stays in range.
      ASSERT_EQ(pages.size(), 2u);
      script(sheet, Show(sheet, pages.at(static_cast<std::size_t>(index))));
    });
  }
};

TEST_F(InTouchPagesTest, TheSheetAndTheWizardHaveTwoPages) {
  MakeDevicePages(false);
  // The sheet and the wizard show the same two steps from different templates, so their IDs
  // differ.
  EXPECT_EQ(pages_->Templates(), (std::vector<UINT>{kImportSheet, kModeSheet}));
  const WizardWalk walk = WalkDeviceWizard();
  EXPECT_EQ(walk.forward, (std::vector<UINT>{kImportWizard, kModeWizard}));
  EXPECT_EQ(walk.backward, (std::vector<UINT>{kModeWizard, kImportWizard}));
}

TEST_F(InTouchPagesTest, TheMethodSwitchesTheEnabledPairAtOnce) {
  RunPage(0, [](CPropertySheet& sheet, CPropertyPage& page) {
    // A new device starts with the project method, so the folder pair is enabled. The CSV edit
    // already holds its default text while disabled.
    EXPECT_TRUE(ControlEnabled(page, kProjectEdit));
    EXPECT_TRUE(ControlEnabled(page, kProjectButton));
    EXPECT_FALSE(ControlEnabled(page, kCsvEdit));
    EXPECT_FALSE(ControlEnabled(page, kCsvButton));
    EXPECT_EQ(ControlText(page, kCsvEdit), u"*.csv");
    ASSERT_TRUE(user::ChooseItem(page, static_cast<int>(kMethodList), 1));
    // These checks come before OK is clicked, so the switch must follow from the choice in the
    // list and not from storing it.
    EXPECT_FALSE(ControlEnabled(page, kProjectEdit));
    EXPECT_FALSE(ControlEnabled(page, kProjectButton));
    EXPECT_TRUE(ControlEnabled(page, kCsvEdit));
    EXPECT_TRUE(ControlEnabled(page, kCsvButton));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_EQ(Prop().GetImportMethod(), kImportCsv);
}

TEST_F(InTouchPagesTest, TheFolderAndFileEditsTakeOnlyPathCharacters) {
  RunPage(0, [](CPropertySheet& sheet, CPropertyPage& page) {
    ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(kProjectEdit), u""));
    // Typed as key input after the edit is emptied, so that the edit's character filter takes
    // part: the run *?<>|" between "app" and "x" is dropped and the rest stays in order.
    user::Type(page.GetDlgItem(static_cast<int>(kProjectEdit))->GetSafeHwnd(), u"/plant/app*?<>|\"x_1.2");
    EXPECT_EQ(ControlText(page, kProjectEdit), u"/plant/appx_1.2");
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_EQ(Prop().GetProjectFolder(), u"/plant/appx_1.2");
  // The colon and both kinds of slash must pass, or neither a drive path nor a slash path could be
  // entered. A failure prints the character's code.
  for (WCHAR c : std::u16string(u" _:\\.!#$%^()'&@}{~-/aZ09")) EXPECT_TRUE(IsPathChar(c)) << static_cast<int>(c);
  for (WCHAR c : std::u16string(u"*?<>|\"+=,;[]")) EXPECT_FALSE(IsPathChar(c)) << static_cast<int>(c);
}

TEST_F(InTouchPagesTest, TheOptionsDialogShowsAndTakesTheOptionsOnOkOnly) {
  struct Case {
    bool ok;
    bool descriptions;
    std::uint32_t systemTags;
    std::uint32_t naming;
  };
  for (const Case c : {Case{false, false, 0, 0}, Case{true, false, 0, 0}}) {
    SCOPED_TRACE(c.ok);
    // A fresh device for each case, so both start from the default options whatever the case
    // before stored.
    OpenDevice(u"InTouch");
    std::size_t shown = 0;
    RunPage(0, [&](CPropertySheet& sheet, CPropertyPage& page) {
      // The script must be in place before the options button is clicked, because the dialog is
      // answered while that click is being handled.
      ScriptedDialogs dialogs{[&](CWnd& dialog) {
        EXPECT_TRUE(ControlChecked(dialog, kDescriptionsCheck));
        EXPECT_TRUE(ControlChecked(dialog, kSystemTagsCheck));
        EXPECT_EQ(ControlText(dialog, kNamingList), u"Enhanced");
        // Both boxes start checked, so one click clears each; item 0 of the list is the legacy
        // naming.
        ASSERT_TRUE(user::Click(dialog, static_cast<int>(kDescriptionsCheck)));
        ASSERT_TRUE(user::Click(dialog, static_cast<int>(kSystemTagsCheck)));
        ASSERT_TRUE(user::ChooseItem(dialog, static_cast<int>(kNamingList), 0));
        ASSERT_TRUE(user::Click(dialog, c.ok ? IDOK : IDCANCEL));
      }};
      ASSERT_TRUE(user::Click(page, static_cast<int>(kOptionsButton)));
      shown = dialogs.Shown().size();
      // The sheet is closed with OK in both cases, so unchanged settings in the first case can
      // come from nothing but the dialog's Cancel.
      ASSERT_TRUE(user::Click(sheet, IDOK));
    });
    EXPECT_EQ(shown, 1u);
    const bool changed = c.ok;
    EXPECT_EQ(Prop().GetIncludeDescriptions(), !changed);
    EXPECT_EQ(Prop().GetSystemTags(), changed ? 0u : 1u);
    EXPECT_EQ(Prop().GetTagNaming(), changed ? kNamingLegacy : kNamingEnhanced);
  }
}

TEST_F(InTouchPagesTest, TheFolderAndCsvDialogsFillTheirEdits) {
  // The answers are used up in order: a folder, a cancelled dialog, then a CSV file. The three
  // clicks on the browse buttons below follow the same order.
  ScriptedFileDialogs files{std::u16string(u"/plant/app"), std::nullopt, std::u16string(u"/exports/tags.csv")};
  RunPage(0, [](CPropertySheet& sheet, CPropertyPage& page) {
    ASSERT_TRUE(user::Click(page, static_cast<int>(kProjectButton)));
    EXPECT_EQ(ControlText(page, kProjectEdit), u"/plant/app");
    ASSERT_TRUE(user::Click(page, static_cast<int>(kProjectButton)));
    EXPECT_EQ(ControlText(page, kProjectEdit), u"/plant/app") << "a cancelled dialog changes nothing";
    ASSERT_TRUE(user::ChooseItem(page, static_cast<int>(kMethodList), 1));
    ASSERT_TRUE(user::Click(page, static_cast<int>(kCsvButton)));
    EXPECT_EQ(ControlText(page, kCsvEdit), u"/exports/tags.csv");
    ASSERT_TRUE(user::Click(sheet, IDOK));
  });
  const std::vector<FileDialogRequest> requests = files.Requests();
  // Must hold before the requests are indexed. The cancelled dialog counts as a request too.
  ASSERT_EQ(requests.size(), 3u);
  // Just the start of the title is compared; what follows the prefix is left open.
  EXPECT_EQ(requests[0].title.rfind(u"Current selection:", 0), 0u);
  EXPECT_EQ(requests[2].title, u"Import Tags from CSV File");
  EXPECT_EQ(requests[2].defaultExtension, u"csv");
  EXPECT_EQ(Prop().GetProjectFolder(), u"/plant/app");
  EXPECT_EQ(Prop().GetCsvFile(), u"/exports/tags.csv");
}

TEST_F(InTouchPagesTest, TheFolderStatusLineShortensLongPaths) {
  struct Case {
    std::u16string folder;
    std::u16string shown;
  };
  // The results fit one rule: up to 40 characters are shown whole, and a longer path keeps its
  // last 40, cut further to the first separator among them. The drive path has 49 characters; its
  // last 40 begin with "ations\Plant Area One", so the part before the backslash goes and 34
  // remain behind the dots. The 41-character path has no separator in its last 40 and keeps them
  // all.
  const Case cases[] = {
      {u"/plant/app", u"/plant/app"},
      {std::u16string(40, u'a'), std::u16string(40, u'a')},
      {u"/" + std::u16string(40, u'a'), u"..." + std::u16string(40, u'a')},
      {u"C:\\Applications\\Plant Area One\\Line Two\\Tank Farm", u"...\\Plant Area One\\Line Two\\Tank Farm"},
      {u"/srv/intouch/applications/plant-area-one/line-two", u".../applications/plant-area-one/line-two"},
  };
  for (const Case& c : cases) EXPECT_EQ(FolderStatusText(c.folder), c.shown);
}

TEST_F(InTouchPagesTest, TheModePageEnablesByModeAndKeepsTheTimeInItsRange) {
  // Set before the sheet opens, as the page takes its first state from the settings.
  Prop().SetUpdateMode(kUpdateNotify);
  RunPage(1, [](CPropertySheet& sheet, CPropertyPage& page) {
    EXPECT_TRUE(ControlChecked(page, kNotifyRadio));
    EXPECT_FALSE(ControlEnabled(page, kMaxActiveEdit));
    EXPECT_FALSE(ControlEnabled(page, kDeleteInactiveCheck));
    ASSERT_TRUE(user::Click(page, static_cast<int>(kCombinationRadio)));
    // The time applies to combination and poll mode, while the delete box is enabled in poll mode
    // alone.
    EXPECT_TRUE(ControlEnabled(page, kMaxActiveEdit));
    EXPECT_FALSE(ControlEnabled(page, kDeleteInactiveCheck));
    ASSERT_TRUE(user::Click(page, static_cast<int>(kPollRadio)));
    EXPECT_TRUE(ControlEnabled(page, kDeleteInactiveCheck));
    ASSERT_TRUE(user::Click(sheet, IDCANCEL));
  });
  struct Case {
    const char16_t* time;
    bool taken;
  };
  // Both ends of the range are allowed: 0 and 3,600,000 are stored, and one more than the upper
  // end is refused.
  for (const Case c : {Case{u"3600001", false}, Case{u"0", true}, Case{u"3600000", true}}) {
    SCOPED_TRACE(std::string(c.time, c.time + std::char_traits<char16_t>::length(c.time)));
    // The device is not reopened between cases, so mode and time are set again; 60000 is the value
    // a refused entry must leave behind.
    Prop().SetUpdateMode(kUpdatePoll);
    Prop().SetMaxActiveTime(60000);
    ScriptedMessageBoxes boxes;
    RunPage(1, [&](CPropertySheet& sheet, CPropertyPage& page) {
      ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(kMaxActiveEdit), c.time));
      // The edit takes the number as typed, even one out of range; the range is checked on OK.
      EXPECT_EQ(ControlText(page, kMaxActiveEdit), c.time);
      ASSERT_TRUE(user::Click(sheet, IDOK));
      if (!c.taken) {
        // A refused OK leaves the sheet open, so Cancel has to close it for RunPage to return.
        ASSERT_TRUE(user::Click(sheet, IDCANCEL));
      }
    });
    EXPECT_EQ(boxes.Boxes().size(), c.taken ? 0u : 1u);
    const std::u16string time = c.taken ? c.time : u"60000";
    // The digits are plain ASCII, so narrowing them one by one gives a string that stoul can read.
    EXPECT_EQ(Prop().GetMaxActiveTime(), std::stoul(std::string(time.begin(), time.end())));
  }
}

TEST_F(InTouchPagesTest, TheWizardStoresBothPagesAndTheSummaryReadsThem) {
  const WizardWalk walk = WalkDeviceWizard([](CPropertyPage& page) {
    // The script is called for other wizard pages too; it leaves them alone, so the import page is
    // stored with its defaults.
    if (page.GetTemplateId() == kModeWizard) {
      ASSERT_TRUE(user::Click(page, static_cast<int>(kCombinationRadio)));
      ASSERT_TRUE(user::ReplaceText(page, static_cast<int>(kMaxActiveEdit), u"5000"));
    }
  });
  EXPECT_EQ(Prop().GetUpdateMode(), kUpdateCombination);
  EXPECT_EQ(Prop().GetMaxActiveTime(), 5000u);
  // The summary is the module's, with its texts.
  CString text;
  device_->CustomProp()->GetSettingsText(text);
  // Combination mode adds the time line but none about deleting inactive tags. The import lines
  // show the defaults the wizard passed through.
  EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(text)),
            u"\r\nImport tags from current InTouch application\r\nImport tag descriptions\r\nImport system tags\r\n"
            u"Import tag naming: Enhanced\r\n\r\nUpdate mode: Combination\r\nMaximum active time: 5000 (ms)\r\n");
}

}  // namespace
}  // namespace nx::itclient::pages
