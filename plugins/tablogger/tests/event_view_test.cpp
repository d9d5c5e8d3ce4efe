// The configuration window's event view driven headless over the applet's event store: its
// rows, the refresh on timer ticks, header clicks, copying and its context menu.
#include "plugins/tablogger/ui/event_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/registry/registry_store.h"
#include "platform/ui/beep.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/menu.h"
#include "platform/ui/tests/test_windows.h"
#include "platform/ui/user_input.h"
#include "platform/ui/window_messages.h"
#include "tests/support/temp_folder.h"

namespace nx::tablogger {
namespace {

// Drives a real view over a real store without a running message loop. The view refers to the
// store, so the store is declared first and outlives it.
class EventViewWindowTest : public ::testing::Test {
 protected:
  EventViewWindowTest() {
    // Sends the settings the view saves to a file in the temporary folder, so that tests do not
    // touch the user's own.
    nx::registry::UseStoreFile(folder.Wide("registry.reg"));
    EXPECT_TRUE(store.Open(u"view.log"));
    EXPECT_TRUE(view.CreateInParent(&frame, CRect(0, 0, 600, 300), 100));
    Tick(2);  // the opening's change, then the catching up
  }
  // The settings test has already destroyed the window by the time this runs, so a second call
  // must do no harm.
  ~EventViewWindowTest() override { view.DestroyWindow(); }
  // The numbering goes on across calls, and the levels cycle through 0 to 3. Rows appear only
  // after ticks.
  void Add(int count) {
    for (int i = 0; i < count; ++i) {
      CString text;
      text.Format(u"event %d", next++);
      store.AddEvent(u"Tablogger Runtime", text, i % 4);
    }
  }
  void Tick(int times = 1) {
    // The timer message is sent directly, so no test waits for real time to pass.
    for (int tick = 0; tick < times; ++tick) view.SendMessage(WM_TIMER, CEventView::kRefreshTimer, 0);
  }
  std::u16string Cell(int row, int column) {
    return static_cast<const WCHAR*>(view.GetListCtrl().GetItemText(row, column));
  }

  TempFolder folder;
  CEventStore store;
  nx::ui::testing::RecordingWindow frame;
  CEventView view{store};
  int next = 0;
};

TEST_F(EventViewWindowTest, RowsFollowTheStoreAndTheSortOrder) {
  Add(3);
  EXPECT_EQ(view.GetListCtrl().GetItemCount(), 0);
  Tick();
  EXPECT_EQ(view.GetListCtrl().GetItemCount(), 0) << "a changed tick alone waits";
  // The first tick met the change and put the refresh off. This one finds nothing new and fills
  // the list, which is why other tests use Tick(2).
  Tick();
  ASSERT_EQ(view.GetListCtrl().GetItemCount(), 3);
  EXPECT_EQ(Cell(0, 2), u"Tablogger Runtime");
  EXPECT_EQ(Cell(0, 3), u"event 0");
  EXPECT_EQ(Cell(2, 3), u"event 2");

  nx::ui::BeepRecorder beeps;
  // The source column cannot be sorted by: the click gives a beep and leaves the order as it was.
  ASSERT_TRUE(nx::ui::user::ClickColumnHeader(view.m_hWnd, 2));
  EXPECT_EQ(beeps.Count(), 1u);
  EXPECT_EQ(Cell(0, 3), u"event 0");
  // Clicking the column already sorted by turns the order round, and the rows follow at the next
  // tick. One tick is enough here, as the store itself has not changed.
  ASSERT_TRUE(nx::ui::user::ClickColumnHeader(view.m_hWnd, 0));
  Tick();
  EXPECT_EQ(Cell(0, 3), u"event 2") << "newest first";
  ASSERT_TRUE(nx::ui::user::ClickColumnHeader(view.m_hWnd, 0));
  Tick();
  EXPECT_EQ(Cell(0, 3), u"event 0");
}

TEST_F(EventViewWindowTest, CopyPutsTheSelectedEventsOnTheClipboardAndTheMenuOffersIt) {
  CMenu main;
  ASSERT_TRUE(main.CreatePopupMenu());
  main.AppendMenu(MF_STRING, CEventView::kAutoScrollCommand, u"&Autoscroll");
  main.AppendMenu(MF_STRING, CEventView::kResetCommand, u"&Reset");
  const auto commands = [](const CMenu& menu) {
    std::vector<UINT> ids;
    for (int position = 0; position < menu.GetMenuItemCount(); ++position) ids.push_back(menu.GetMenuItemID(position));
    return ids;
  };
  CMenu empty;
  empty.CreatePopupMenu();
  // With no events in the view the menu gets no entries, not even those the main menu offers.
  view.FillContextMenu(empty, main);
  EXPECT_EQ(empty.GetMenuItemCount(), 0);

  Add(3);
  Tick(2);
  view.OnEditCopy();  // no selection: nothing
  CMenu unselected;
  unselected.CreatePopupMenu();
  view.FillContextMenu(unselected, main);
  EXPECT_EQ(commands(unselected), (std::vector<UINT>{CEventView::kAutoScrollCommand, CEventView::kResetCommand}));
  // The main menu's item has no check mark, so the view adds it from its own autoscroll state,
  // which is on at first.
  EXPECT_TRUE(unselected.GetMenuState(CEventView::kAutoScrollCommand, MF_BYCOMMAND) & MF_CHECKED);

  ASSERT_TRUE(nx::ui::user::ClickListItem(view.m_hWnd, 1));
  EXPECT_EQ(view.GetSelectedIndices(), std::vector<DWORD>{1});
  view.OnEditCopy();
  const auto text = nx::ui::ReadClipboardText(view.m_hWnd);
  ASSERT_TRUE(text.has_value());
  // The copied text starts with the headings, and the unselected event 0 must stay out of it.
  EXPECT_EQ(text->find(u"Date"), 0u);
  EXPECT_NE(text->find(u"event 1"), std::u16string::npos);
  EXPECT_EQ(text->find(u"event 0"), std::u16string::npos);

  CMenu selected;
  selected.CreatePopupMenu();
  view.FillContextMenu(selected, main);
  // The copy command comes last and only with a selection. The main menu made above does not have
  // it, so the view supplies its text.
  EXPECT_EQ(commands(selected).back(), CEventView::kCopyCommand);
  CString copy;
  selected.GetMenuString(CEventView::kCopyCommand, copy, MF_BYCOMMAND);
  EXPECT_EQ(copy, CString(u"&Copy\tCtrl+C"));
}

TEST_F(EventViewWindowTest, SettingsAreKeptWhenTheViewGoes) {
  ASSERT_TRUE(nx::ui::user::ClickColumnHeader(view.m_hWnd, 1));
  view.ToggleAutoScroll();
  // Destroying the window saves the settings, so Load must come after it. Autoscroll starts on,
  // hence one toggle is kept as false.
  view.DestroyWindow();
  const EventViewSettings kept = EventViewSettings::Load();
  EXPECT_EQ(kept.sortColumn, 1);
  EXPECT_FALSE(kept.autoScroll);
  EXPECT_EQ(kept.widths[3], 300);
}

}  // namespace
}  // namespace nx::tablogger
