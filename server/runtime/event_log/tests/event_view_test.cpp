// The event view driven headless over a real log: its rows, the refresh batching, column
// clicks, copying, the print layout and pages on a recording device context, and the
// print margins' check.
#include "server/runtime/event_log/event_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/registry/registry_store.h"
#include "platform/resources/version.h"
#include "platform/ui/beep.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/dc.h"
#include "platform/ui/list_view_messages.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal.h"
#include "platform/ui/tests/test_windows.h"
#include "platform/ui/user_input.h"
#include "platform/ui/window_messages.h"
#include "server/runtime/event_log/event_log.h"
#include "server/runtime/event_log/event_print_settings.h"
#include "server/runtime/event_log/event_print_settings_dialog.h"
#include "server/runtime/event_log/tests/event_log_test_support.h"
#include "server/runtime/settings/settings_category_list.h"

namespace nx::eventlog::test {
namespace {

// The profile lives below the host program's names.
constexpr nx::resources::ModuleVersionRecord kHostVersion{
    .fileVersion = {1, 0, 0, 0}, .companyName = u"Test Company", .productName = u"Event View Test"};
// Registered as a namespace-scope object, so the names are in place before a fixture opens its
// registry store.
const nx::resources::ModuleVersionRegistrar kHostVersionRegistrar{kHostVersion};

// Runs a real log and a real view window without waiting for time: tests add events and send the
// refresh timer's message themselves. Row counts and cells are only up to date after enough ticks,
// so most checks follow a Tick.
class EventViewTest : public EventLogTest {
 protected:
  EventViewTest() {
    nx::registry::UseStoreFile(folder.Wide("registry.reg"));
    // The path and the file are both in place before the log opens, because the log is built on
    // these categories.
    categories.SetIniPath(ini.c_str());
    folder.WriteAll("server.ini",
                    "[Event Log]\nLog File Path=" + folder.Os("server.log").string() + "\nMaximum Events=1000\n");
    EXPECT_TRUE(log.Open());
    EXPECT_TRUE(view.CreateInParent(&frame, CRect(0, 0, 600, 300), 100));
    Tick(2);  // the opening's change, then the catching up
  }
  // The window goes while the log, the frame and the view object still exist; members are
  // destroyed only after this body.
  ~EventViewTest() override { view.DestroyWindow(); }

  // The number runs on across calls, so each text is unique within a test: after AddEvents(3), the
  // next event is "event 3".
  void AddEvents(int count, DWORD type = kEventInformation) {
    for (int event = 0; event < count; ++event) {
      CString text;
      text.Format(u"event %d", next++);
      log.AddEvent(type, u"op", text, u"src");
    }
  }
  // SendMessage returns after the handler has run, so the effect of a tick can be checked on the
  // next line.
  void Tick(int times = 1) {
    for (int tick = 0; tick < times; ++tick) view.SendMessage(WM_TIMER, CEventView::kRefreshTimer, 0);
  }
  std::u16string Cell(int row, int column) {
    return static_cast<const WCHAR*>(view.GetListCtrl().GetItemText(row, column));
  }
  // Keeps the drawing order, so front() is the first text drawn on the page.
  static std::vector<std::u16string> Texts(const CDC& dc) {
    std::vector<std::u16string> texts;
    for (const auto& record : dc.Records()) {
      if (record.kind == nx::ui::DrawKind::Text) texts.push_back(record.text);
    }
    return texts;
  }

  // The order of these members matters: the log takes the categories and the view takes the log,
  // so each is built after what it refers to and destroyed before it.
  std::u16string ini = folder.Wide("server.ini");
  nx::settings::CSettingsCategoryList categories;
  CEventLog log{categories};
  nx::ui::testing::RecordingWindow frame;
  CEventView view{log};
  int next = 0;
};

TEST_F(EventViewTest, RowsComeFromTheLogInEitherOrder) {
  AddEvents(3);
  // The first tick still finds new events; the second finds none and brings the row count up to
  // date.
  Tick(2);
  ASSERT_EQ(view.GetListCtrl().GetItemCount(), 3);
  EXPECT_EQ(Cell(0, 4), u"event 0");
  EXPECT_EQ(Cell(2, 2), u"op");
  EXPECT_EQ(Cell(2, 3), u"src");
  nx::ui::BeepRecorder beeps;
  // The columns 2, 3 and 4 do not sort: each click beeps once and leaves the order as it was.
  for (const int column : {2, 3, 4}) ASSERT_TRUE(nx::ui::user::ClickColumnHeader(view.m_hWnd, column));
  EXPECT_EQ(beeps.Count(), 3u);
  EXPECT_TRUE(view.IsAscending());
  // The list starts out sorted by column 0, so a click there turns the direction instead of
  // choosing a column.
  ASSERT_TRUE(nx::ui::user::ClickColumnHeader(view.m_hWnd, 0));
  EXPECT_FALSE(view.IsAscending());
  Tick();  // a click makes the next tick repaint
  EXPECT_EQ(Cell(0, 4), u"event 2");
  // Descending order mirrors the index: with three events, row 0 shows event 3 - 1 - 0 = 2.
  EXPECT_EQ(view.MapIndex(0), 2);
  ASSERT_TRUE(nx::ui::user::ClickColumnHeader(view.m_hWnd, 1));
  EXPECT_EQ(view.GetSortColumn(), 1);
  EXPECT_FALSE(view.IsAscending()) << "another column keeps the direction";
}

TEST_F(EventViewTest, AStreamOfEventsRefreshesTheRowCountEveryTenthTickAndOneTickAfterItEnds) {
  // Every tick here finds a new event, so the list is never quiet and the row count stays at 0
  // through the ninth tick.
  for (int tick = 1; tick <= 9; ++tick) {
    AddEvents(1);
    Tick();
    EXPECT_EQ(view.GetListCtrl().GetItemCount(), 0) << tick;
  }
  // The tenth busy tick in a row refreshes although events still arrive, and all ten rows appear
  // at once.
  AddEvents(1);
  Tick();
  EXPECT_EQ(view.GetListCtrl().GetItemCount(), 10);
  // The wait starts again after a refresh: the eleventh event stays out of the count until a tick
  // finds nothing new.
  AddEvents(1);
  Tick();
  EXPECT_EQ(view.GetListCtrl().GetItemCount(), 10);
  Tick();
  EXPECT_EQ(view.GetListCtrl().GetItemCount(), 11) << "the list catches up one tick after the burst";
}

TEST_F(EventViewTest, CopyPutsTheSelectedEventsOnTheClipboard) {
  AddEvents(3);
  Tick(2);
  // The order is ascending, so row 1 is also log index 1 and holds "event 1".
  ASSERT_TRUE(nx::ui::user::ClickListItem(view.m_hWnd, 1));
  EXPECT_EQ(view.GetSelectedIndices(), std::vector<DWORD>{1});
  view.OnEditCopy();
  const auto text = nx::ui::ReadClipboardText(view.m_hWnd);
  ASSERT_TRUE(text.has_value());
  EXPECT_NE(text->find(u"event 1"), std::u16string::npos);
  // The neighbouring event must be missing, which shows that the selection is copied and not the
  // whole list.
  EXPECT_EQ(text->find(u"event 0"), std::u16string::npos);
}

TEST_F(EventViewTest, PagesHoldTheLinesPerPageAndAnEmptyListPrintsOnePage) {
  CDC dc;
  EXPECT_EQ(view.BeginPrinting(&dc, false), 1);
  // Even with no events, page 1 carries the column headings and the footer.
  view.PrintPage(&dc, 1, false);
  const auto empty = Texts(dc);
  EXPECT_EQ(empty.front(), u"Date");
  EXPECT_NE(std::find(empty.begin(), empty.end(), u"1"), empty.end()) << "the footer's page number";
  view.EndPrinting();

  // The capacity is read from the layout instead of being written down here, as it depends on
  // fonts, margins and page size.
  const int lines = view.GetPrintLayout().linesPerPage;
  ASSERT_GT(lines, 5);
  // Exactly a full page must not spill over: this many events give one page, and a single further
  // event gives two.
  AddEvents(lines);
  Tick(2);
  CDC full;
  EXPECT_EQ(view.BeginPrinting(&full, false), 1);
  AddEvents(1);
  Tick(2);
  EXPECT_EQ(view.BeginPrinting(&full, false), 2);
  view.PrintPage(&full, 2, true);
  const auto secondPage = Texts(full);
  CString last;
  // Numbering starts at 0, so the event that follows a full page carries the page's line count:
  // with 40 lines, events 0 to 39 fill page 1 and "event 40" opens page 2.
  last.Format(u"event %d", lines);
  EXPECT_NE(std::find(secondPage.begin(), secondPage.end(), std::u16string(last)), secondPage.end());
  // The last argument of PrintPage asks for the preview, which adds the dotted lines counted here.
  const auto dotted = std::count_if(full.Records().begin(), full.Records().end(), [](const nx::ui::DrawRecord& r) {
    return r.kind == nx::ui::DrawKind::Line && r.pen.style == PS_DOT;
  });
  EXPECT_EQ(dotted, 2) << "the preview frame";
  view.EndPrinting();
}

TEST_F(EventViewTest, AColumnThatIsNotPrintedHasNoWidth) {
  AddEvents(2);
  Tick(2);
  EventPrintSettings settings = EventPrintSettings::Load();
  settings.printColumns[0] = false;
  // Saved before BeginPrinting, which works out the layout from the stored settings.
  settings.Save();
  CDC dc;
  view.BeginPrinting(&dc, false);
  const auto& layout = view.GetPrintLayout();
  EXPECT_EQ(layout.columnWidths[0], 0);
  EXPECT_GT(layout.columnWidths[1], 0);
  EXPECT_EQ(layout.printable.left, 96 / 2) << "half an inch at 96 pixels per inch";
  view.PrintPage(&dc, 1, false);
  // Searches the recorded drawing for the heading "Time" to learn where its column was placed.
  // With the date column at width 0, that is the left edge, 48 pixels.
  const auto time = std::find_if(dc.Records().begin(), dc.Records().end(),
                                 [](const nx::ui::DrawRecord& r) { return r.text == u"Time"; });
  ASSERT_NE(time, dc.Records().end());
  EXPECT_EQ(time->rect.left, layout.printable.left) << "the time column starts at the left edge";
  view.EndPrinting();
}

TEST_F(EventViewTest, TheContextMenuTakesTheMainMenusTextsAndOffersCopyOnlyWithASelection) {
  CMenu main;
  ASSERT_TRUE(main.CreatePopupMenu());
  // The texts are made up from the command numbers, so a text found later in the context menu can
  // only have come from this menu.
  for (const UINT command :
       {CEventView::kSaveAsCommand, CEventView::kAutoScrollCommand, CEventView::kCopyCommand, CEventView::kPrintCommand,
        CEventView::kPrintPreviewCommand, CEventView::kPrintSettingsCommand, CEventView::kClearCommand}) {
    CString text;
    text.Format(u"Command %u", command);
    main.AppendMenu(MF_STRING, command, text);
  }
  const auto commands = [](const CMenu& menu) {
    std::vector<UINT> ids;
    for (int position = 0; position < menu.GetMenuItemCount(); ++position) ids.push_back(menu.GetMenuItemID(position));
    return ids;
  };
  CMenu empty;
  empty.CreatePopupMenu();
  view.UpdateViewMenu(empty, main);
  EXPECT_EQ(empty.GetMenuItemCount(), 0) << "an empty log offers nothing";

  AddEvents(2);
  Tick(2);
  CMenu withoutSelection;
  withoutSelection.CreatePopupMenu();
  view.UpdateViewMenu(withoutSelection, main);
  // A separator reports the command 0, which lets the expected list show the grouping as well as
  // the commands.
  const UINT separator = 0;
  EXPECT_EQ(commands(withoutSelection),
            (std::vector<UINT>{CEventView::kSaveAsCommand, separator, CEventView::kAutoScrollCommand, separator,
                               CEventView::kPrintCommand, CEventView::kPrintPreviewCommand,
                               CEventView::kPrintSettingsCommand, separator, CEventView::kClearCommand}));
  EXPECT_TRUE(withoutSelection.GetMenuState(CEventView::kAutoScrollCommand, MF_BYCOMMAND) & MF_CHECKED);
  CString text;
  withoutSelection.GetMenuString(CEventView::kPrintCommand, text, MF_BYCOMMAND);
  EXPECT_EQ(text, CString(u"Command 40047"));

  ASSERT_TRUE(nx::ui::user::ClickListItem(view.m_hWnd, 0));
  CMenu withSelection;
  withSelection.CreatePopupMenu();
  view.UpdateViewMenu(withSelection, main);
  // GetMenuState answers 0xFFFFFFFF for a command the menu does not hold, so any other value means
  // that Copy is there.
  EXPECT_NE(withSelection.GetMenuState(CEventView::kCopyCommand, MF_BYCOMMAND), 0xFFFFFFFFu);

  // A second view on the same log with its own window and child ID. It has a selected row as well,
  // so only the edition can be the reason that Copy is missing.
  CEventView restricted{log, CEventView::kEditionWithoutCopy};
  ASSERT_TRUE(restricted.CreateInParent(&frame, CRect(0, 0, 600, 300), 101));
  // This view has its own timer state; the fixture's Tick reaches only the fixture's view.
  restricted.SendMessage(WM_TIMER, CEventView::kRefreshTimer, 0);
  restricted.SendMessage(WM_TIMER, CEventView::kRefreshTimer, 0);
  ASSERT_TRUE(nx::ui::user::ClickListItem(restricted.m_hWnd, 0));
  CMenu edition;
  edition.CreatePopupMenu();
  restricted.UpdateViewMenu(edition, main);
  EXPECT_EQ(edition.GetMenuState(CEventView::kCopyCommand, MF_BYCOMMAND), 0xFFFFFFFFu);
  // The fixture's destructor destroys only its own view's window, so this one is closed here.
  restricted.DestroyWindow();
}

TEST_F(EventViewTest, ThePrintSettingsDialogRefusesMarginsThatLeaveNoPage) {
  nx::ui::ScriptedMessageBoxes boxes;
  // The script runs while OnPrintSettings has its modal dialog open, and the checks after that
  // call see what the dialog saved.
  nx::ui::ScriptedDialogs script{[](CWnd& dialog) {
    CString description;
    dialog.GetDlgItem(CEventPrintSettingsDlg::kHeaderFooterFont)->GetWindowText(description);
    EXPECT_EQ(description, CString(u"Arial (10 pt Bold)"));
    dialog.GetDlgItem(CEventPrintSettingsDlg::kContentFont)->GetWindowText(description);
    EXPECT_EQ(description, CString(u"Arial (8 pt Regular)"));
    ASSERT_TRUE(nx::ui::user::ReplaceText(dialog, CEventPrintSettingsDlg::kLeftMargin, u"4.25"));
    // 4.25 + 4.3 = 8.55 is over the limit of 8.5, so OK brings up the message box. The later 4.25
    // + 4.25 = 8.5 meets the limit exactly and is accepted.
    ASSERT_TRUE(nx::ui::user::ReplaceText(dialog, CEventPrintSettingsDlg::kLeftMargin + 1, u"4.3"));
    ASSERT_TRUE(nx::ui::user::Click(dialog, IDOK));  // refused, the dialog stays
    ASSERT_TRUE(nx::ui::user::ReplaceText(dialog, CEventPrintSettingsDlg::kLeftMargin + 1, u"4.25"));
    // 0.29 * 100 is slightly below 29 in floating point, so this value would be saved as 28 if the
    // conversion cut off instead of rounding.
    ASSERT_TRUE(nx::ui::user::ReplaceText(dialog, CEventPrintSettingsDlg::kLeftMargin + 2, u"0.29"));
    ASSERT_TRUE(nx::ui::user::Click(dialog, CEventPrintSettingsDlg::kPrintSource));
    ASSERT_TRUE(nx::ui::user::Click(dialog, IDOK));
  }};
  view.OnPrintSettings();
  // Exactly one box: the first OK was refused and the second went through.
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, u"The sum of 'Left Margin' and 'Right Margin' may not exceed 8.50 inches.");
  const EventPrintSettings saved = EventPrintSettings::Load();
  // Margins are stored in hundredths of an inch as left, right, top and bottom; the bottom margin
  // was not touched and keeps 50.
  EXPECT_EQ(saved.margins, (std::array<int, 4>{425, 425, 29, 50}));
  EXPECT_FALSE(saved.printColumns[3]);
}

TEST(EventPrintMarginsTest, EachPairMustFitThePage) {
  const struct {
    std::array<double, 4> inches;
    bool fits;
  } cases[] = {
      {{4.25, 4.25, 0.5, 0.5}, true}, {{4.25, 4.3, 0.5, 0.5}, false}, {{0, 0, 5.5, 5.5}, true},
      {{0, 0, 5.5, 5.6}, false},      {{-0.1, 0, 0, 0}, false},       {{8.6, 0, 0, 0}, false},
  };
  for (const auto& c : cases) {
    MarginProblem problem;
    EXPECT_EQ(CheckMargins(c.inches, problem), c.fits) << c.inches[0] << " " << c.inches[1] << " " << c.inches[2];
  }
  MarginProblem problem;
  // A refusal also names the two settings of the failing pair and their limit, from which a
  // message can be built.
  ASSERT_FALSE(CheckMargins({4.25, 4.3, 0.5, 0.5}, problem));
  EXPECT_EQ(std::u16string(problem.firstKey), u"Left Margin");
  EXPECT_EQ(std::u16string(problem.secondKey), u"Right Margin");
  EXPECT_EQ(problem.limit, 8.5);
}

}  // namespace
}  // namespace nx::eventlog::test
