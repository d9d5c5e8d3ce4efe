// The information prompt's switch-off kept per message number in the host's profile, and the
// event view's decisions: refresh on timer ticks, sorting, row texts and its settings.
#include <gtest/gtest.h>

#include <string>

#include "platform/registry/registry_store.h"
#include "platform/resources/version.h"
#include "platform/ui/app_profile.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal.h"
#include "platform/ui/user_input.h"
#include "plugins/tablogger/ui/event_view_state.h"
#include "plugins/tablogger/ui/info_prompt.h"
#include "tests/support/temp_folder.h"

namespace nx::tablogger {
namespace {

// The registry names under which the host keeps its profile.
constexpr nx::resources::ModuleVersionRecord kHostVersion{.companyName = u"Valdora", .productName = u"Plexaro"};
// Constructed during static initialisation, so the names are registered before the first test
// touches the profile.
const nx::resources::ModuleVersionRegistrar kHostVersionRegistrar{kHostVersion};

// Each test gets a registry file in its own temporary folder, so a prompt switched off or a
// setting stored by one test is not seen by the next.
class ProfileTest : public ::testing::Test {
 protected:
  // The folder is a member and therefore exists before the constructor body asks it for a path.
  ProfileTest() { nx::registry::UseStoreFile(folder.Wide("registry.reg")); }
  TempFolder folder;
};

using InfoPromptTest = ProfileTest;

TEST_F(InfoPromptTest, APromptSwitchedOffStaysSilentUntilThePromptsAreReset) {
  std::u16string caption;
  // The script has a single step, which answers the first dialog shown. A prompt that is
  // suppressed does not use it up.
  nx::ui::ScriptedDialogs dialogs{[&](CWnd& dialog) {
    CString text;
    dialog.GetWindowText(text);
    caption = static_cast<const WCHAR*>(text);
    // The box has to be ticked before the click, because OK closes the dialog and the switch-off
    // goes with that answer.
    dialog.CheckDlgButton(static_cast<int>(kInfoPromptDontShow), 1);
    EXPECT_TRUE(nx::ui::user::Click(dialog, IDOK));
  }};
  EXPECT_EQ(CInfoPromptDlg(52140).DoModal(), IDOK);
  EXPECT_EQ(caption, u"Tablogger Configurator");
  EXPECT_EQ(CInfoPromptDlg::IsPromptSuppressed(52140), 1);
  EXPECT_EQ(CInfoPromptDlg(52140).DoModal(), IDOK) << "answered without being shown";
  // Two DoModal calls but one dialog: the second returned IDOK from the stored entry alone.
  EXPECT_EQ(dialogs.Shown().size(), 1u);
  EXPECT_EQ(CInfoPromptDlg::IsPromptSuppressed(52141), 0) << "each message number has its own entry";

  CInfoPromptDlg::ResetPrompts();
  EXPECT_EQ(CInfoPromptDlg::IsPromptSuppressed(52140), 0);
  // Shown again; the script has run out, so it is closed as with Escape.
  EXPECT_EQ(CInfoPromptDlg(52140).DoModal(), IDCANCEL);
  EXPECT_EQ(dialogs.Shown().size(), 2u);
  EXPECT_EQ(CInfoPromptDlg::IsPromptSuppressed(52140), 0) << "Escape leaves the entry as it was";
}

// A prompt made from a text has no message number, so its switch-off is kept under 0. Ticking the
// box in one free-text prompt therefore silences the others too, whatever they say.
TEST_F(InfoPromptTest, FreeTextPromptsShareOneEntry) {
  std::u16string shown;
  nx::ui::ScriptedDialogs dialogs{[&](CWnd& dialog) {
    CString text;
    dialog.GetDlgItemText(static_cast<int>(kInfoPromptText), text);
    shown = static_cast<const WCHAR*>(text);
    dialog.CheckDlgButton(static_cast<int>(kInfoPromptDontShow), 1);
    EXPECT_TRUE(nx::ui::user::Click(dialog, IDOK));
  }};
  EXPECT_EQ(CInfoPromptDlg(u"Rejected 3 duplicate items.").DoModal(), IDOK);
  EXPECT_EQ(shown, u"Rejected 3 duplicate items.");
  EXPECT_EQ(CInfoPromptDlg::IsPromptSuppressed(0), 1);
  EXPECT_EQ(CInfoPromptDlg(u"Another note.").DoModal(), IDOK);
  // "Another note." was answered without appearing, although its own box was never ticked.
  EXPECT_EQ(dialogs.Shown().size(), 1u);
}

// OnTimer asks for a refresh either on the first quiet tick after a change or when the changes
// have lasted kBurstTicks ticks in a row. This keeps the list from being updated on each tick
// while events pour in.
TEST(EventViewTest, ABurstRefreshesEveryTenTicksAndOnceMoreWhenItEnds) {
  CEventStore store;
  ASSERT_TRUE(store.Open(u"view.log"));
  EventViewSettings settings;
  settings.autoScroll = false;
  CEventViewState view(settings);
  // The open marked the store changed: one changed tick is not yet a refresh.
  EXPECT_FALSE(view.OnTimer(store).setCount);
  EXPECT_TRUE(view.OnTimer(store).setCount) << "the quiet tick after a change refreshes";
  EXPECT_FALSE(view.OnTimer(store).setCount) << "nothing pending";

  // Nine ticks, each with a new event, must pass without a refresh. The tenth changed tick below
  // brings it, with a count of 10.
  for (DWORD tick = 1; tick < CEventViewState::kBurstTicks; ++tick) {
    store.AddEvent(u"Tablogger Runtime", u"burst", 0);
    EXPECT_FALSE(view.OnTimer(store).setCount) << tick;
  }
  store.AddEvent(u"Tablogger Runtime", u"burst", 0);
  EventViewRefresh refresh = view.OnTimer(store);
  EXPECT_TRUE(refresh.setCount);
  EXPECT_EQ(refresh.count, 10u);
  EXPECT_FALSE(refresh.redrawAll) << "oldest first, the rows shown stay valid through a burst";

  // The burst refresh started the counting afresh, so this single changed tick waits again. The
  // quiet tick after it reports 11 entries and redraws everything.
  store.AddEvent(u"Tablogger Runtime", u"last", 0);
  EXPECT_FALSE(view.OnTimer(store).setCount);
  refresh = view.OnTimer(store);
  EXPECT_TRUE(refresh.setCount);
  EXPECT_EQ(refresh.count, 11u);
  EXPECT_TRUE(refresh.redrawAll);

  // With auto-scroll the newest row is brought into view.
  EXPECT_TRUE(view.ToggleAutoScroll(11));
  store.AddEvent(u"Tablogger Runtime", u"newest", 0);
  // This is the changed tick, which only notes the event, so its result is not needed. The refresh
  // comes with the quiet tick that follows.
  view.OnTimer(store);
  refresh = view.OnTimer(store);
  EXPECT_TRUE(refresh.scrollToNewest);
  EXPECT_TRUE(refresh.redrawAll);
}

// EntryOfRow maps a row to an entry from the sort order and the number of entries. With three
// entries, row 0 is entry 0 when the oldest comes first and entry 2 when the newest does.
TEST(EventViewTest, OnlyDateAndTimeSortAndEachClickRedraws) {
  CEventStore store;
  ASSERT_TRUE(store.Open(u"view.log"));
  // Opening marks the store as changed. Clearing that here means a refresh reported below can only
  // come from a header click.
  store.TestAndClearChanged();
  CEventViewState view;
  EXPECT_EQ(view.EntryOfRow(0, 3), 0u);
  EXPECT_FALSE(view.OnHeaderClick(2)) << "Source beeps";
  EXPECT_FALSE(view.OnHeaderClick(3));
  EXPECT_EQ(view.EntryOfRow(0, 3), 0u);
  // A refused click must leave no redraw pending.
  EXPECT_FALSE(view.OnTimer(store).setCount);

  EXPECT_TRUE(view.OnHeaderClick(0));
  EXPECT_EQ(view.EntryOfRow(0, 3), 2u) << "newest first";
  // The store has not changed, so it is the accepted click alone that makes the next tick redraw.
  EXPECT_TRUE(view.OnTimer(store).redrawAll);
  EXPECT_TRUE(view.OnHeaderClick(0));
  EXPECT_EQ(view.EntryOfRow(0, 3), 0u) << "two clicks give the order back";
  // Only a second click on the column already sorted by turns the order round. A click on the
  // other one just moves the sort there.
  EXPECT_TRUE(view.OnHeaderClick(1));
  EXPECT_EQ(view.Settings().sortColumn, 1);
  EXPECT_EQ(view.EntryOfRow(0, 3), 0u) << "the other column changes the column, not the order";
}

TEST(EventViewTest, RowsShowTheEntryAndTheImageOfItsLevel) {
  EventEntry entry;
  // The third field of SYSTEMTIME is the day of the week, so 6 is Saturday and 19 is the day of
  // the month. Hour 15 is shown as 3 PM, padded with a space to two places, and the milliseconds
  // are not shown.
  entry.time = SYSTEMTIME{2026, 12, 6, 19, 15, 7, 9, 0};
  entry.source = u"Tablogger Runtime";
  entry.text = u"Logging started";
  EXPECT_EQ(CEventViewState::CellText(entry, 0), CString(u"12/19/26"));
  EXPECT_EQ(CEventViewState::CellText(entry, 1), CString(u" 3:07:09 PM"));
  EXPECT_EQ(CEventViewState::CellText(entry, 2), CString(u"Tablogger Runtime"));
  EXPECT_EQ(CEventViewState::CellText(entry, 3), CString(u"Logging started"));
  // Indexed by level: levels 0 to 2 take the images in reverse, and level 3 keeps its own number.
  const int images[] = {2, 1, 0, 3};
  for (DWORD level = 0; level < 4; ++level) EXPECT_EQ(CEventViewState::ImageOfLevel(level), images[level]);
}

using EventViewSettingsTest = ProfileTest;

TEST_F(EventViewSettingsTest, StoredValuesAreCorrectedOnReading) {
  // The store of this test is still empty, so this load yields the defaults.
  EventViewSettings defaults = EventViewSettings::Load();
  EXPECT_EQ(defaults.widths[3], 300);
  EXPECT_TRUE(defaults.oldestFirst);
  EXPECT_TRUE(defaults.autoScroll);

  // Column widths are stored under the column's number, the other settings under their names.
  nx::ui::WriteAppProfileInt(kEventViewSection, u"0", -1);
  nx::ui::WriteAppProfileInt(kEventViewSection, u"1", 140);
  // Only columns 0 and 1 can be sorted by, so 2 is read back as 0. An order of 5 is no valid value
  // either and becomes oldest first, while the 0 for auto-scroll is accepted as it is.
  nx::ui::WriteAppProfileInt(kEventViewSection, u"Data Logger Sort Column", 2);
  nx::ui::WriteAppProfileInt(kEventViewSection, u"Data Logger Sort Order", 5);
  nx::ui::WriteAppProfileInt(kEventViewSection, u"Data Logger Auto Scroll", 0);
  EventViewSettings read = EventViewSettings::Load();
  EXPECT_EQ(read.widths[0], 100) << "a negative width takes the default";
  EXPECT_EQ(read.widths[1], 140);
  EXPECT_EQ(read.sortColumn, 0);
  EXPECT_TRUE(read.oldestFirst);
  EXPECT_FALSE(read.autoScroll);

  // Both values differ from the defaults, so finding them again after Save proves that they were
  // stored and not merely filled in on reading.
  read.sortColumn = 1;
  read.oldestFirst = false;
  read.Save();
  const EventViewSettings again = EventViewSettings::Load();
  EXPECT_EQ(again.sortColumn, 1);
  EXPECT_FALSE(again.oldestFirst);
  EXPECT_EQ(again.widths[0], 100);
}

}  // namespace
}  // namespace nx::tablogger
