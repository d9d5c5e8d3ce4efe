// The OPC diagnostics window driven as a user would, headless: its dialogs (options clamps,
// find, filter), command states, placement, and the views following a capture that OPC calls
// feed from another thread while the window is open.
#include "server/ui/opc_diagnostics/diagnostics_window.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/registry/registry_store.h"
#include "platform/resources/version.h"
#include "platform/ui/app_profile.h"
#include "platform/ui/controls.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/frame/control_bars.h"
#include "platform/ui/image_list.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_pump.h"
#include "platform/ui/modal.h"
#include "platform/ui/mouse.h"
#include "platform/ui/resource_module.h"
#include "platform/ui/user_input.h"
#include "platform/win/clock.h"
#include "server/opc/opc_trace.h"
#include "server/opc/runtime_opc_services.h"
#include "server/opc/tests/fake_tag_database.h"
#include "server/ui/controls/tri_state_tree.h"
#include "server/ui/opc_diagnostics/capture_settings.h"
#include "server/ui/opc_diagnostics/event_kinds.h"
#include "server/ui/opc_diagnostics/window_ids.h"
#include "tests/support/server_resources.h"
#include "tests/support/temp_folder.h"

namespace nx::opcdiagui {
namespace {

namespace user = nx::ui::user;
using opc::COpcDiagnostics;

// The registry names under which the profile is kept.
constexpr nx::resources::ModuleVersionRecord kHostVersion{.companyName = u"Valdora", .productName = u"Plexaro"};
// Constructed during static initialization, ahead of the fixtures that use the profile.
const nx::resources::ModuleVersionRegistrar kHostVersionRegistrar{kHostVersion};

// The application side of the OPC server: its trace goes into the capture.
class CaptureApplication final : public opc::OpcApplication {
 public:
  explicit CaptureApplication(COpcDiagnostics& capture) : m_capture(capture) {}
  int RegisterSettingsCategory(opc::OpcSettingsCategory&) override { return 0; }
  std::u16string LoadString(UINT) override { return {}; }
  // Clears the out pointer before failing, as COM expects of a call that returns no interface.
  HRESULT CreateServerInterface(IUnknown*, REFIID, void** object) override {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  // Hands out the capture's own event handle, which the two methods below pass back unchanged. It
  // is 0 for a kind that the filter leaves out.
  std::uintptr_t BeginTraceEvent(int event, const std::u16string& title) override {
    return m_capture.StartEvent(static_cast<WORD>(event), title);
  }
  void AddTraceLine(std::uintptr_t handle, const std::u16string& text) override { m_capture.AddLine(handle, text); }
  void EndTraceEvent(std::uintptr_t handle) override { m_capture.EndEvent(handle); }
  int GetEditionCode() override { return 0; }

 private:
  // Not owned: the capture must outlive this object, so the fixture declares it first.
  COpcDiagnostics& m_capture;
};

// Owns everything a window needs: a temporary profile and program folder, the server's resources,
// a simulated clock, a capture and an OPC trace that feeds it. Tests drive the window through
// Choose and let it catch up with the capture through Tick.
class DiagnosticsWindowTest : public ::testing::Test {
 protected:
  // The profile goes to a file in the test's own folder, so nothing stored by one test reaches the
  // next. The capture starts with both flags off, a maximum of 5000 and an empty filter; no test
  // here traces enough events to reach that maximum.
  DiagnosticsWindowTest() {
    nx::registry::UseStoreFile(folder.Wide("registry.reg"));
    capture.Initialize({false, false, 5000}, {});
  }
  // Runs before the members are destroyed, so the window goes while the capture and the help list
  // that it refers to still exist.
  ~DiagnosticsWindowTest() override { window.reset(); }

  // Creates the window object on the first call and reuses it later, so a test can call this again
  // for an open or a closed window. A failed ASSERT leaves only this helper, not the calling test.
  void Open() {
    if (!window) {
      window = std::make_unique<COpcDiagnosticsWindow>(capture, [this](UINT topic) { helpTopics.push_back(topic); });
    }
    ASSERT_TRUE(window->Open(u"Server", nullptr));
    ASSERT_NE(Frame(), nullptr);
  }
  // Null before the first Open and again after the window was closed.
  COpcDiagnosticsFrame* Frame() const { return window ? window->Frame() : nullptr; }
  // Returns false when the command is grey, which the tests use to check command states. Pumping
  // afterwards lets messages posted by the command run before the test looks at the result.
  bool Choose(UINT command) {
    const bool chosen = user::ChooseMenuCommand(*Frame(), command);
    nx::ui::PumpMessages();
    return chosen;
  }
  // Lets the views' timers run once.
  void Tick() {
    // Time moves only here, by one refresh interval, so the views catch up at a point the test
    // chooses and without waiting.
    simulatedTick.Advance(COpcDiagnosticsEventView::kRefreshMs);
    nx::ui::PumpMessages();
  }
  // Complete events with the labels and one line each, through the OPC server's trace.
  void Trace(std::initializer_list<const char16_t*> labels) {
    for (const char16_t* label : labels) {
      // The trace lives for one turn of the loop; its destruction ends the event, which is what
      // makes it complete.
      opc::COpcTrace trace(services);
      trace.Begin(38, label, 0, nullptr);
      trace.Line(u"[in] %s", label);
    }
  }
  int SelectedEvent() const { return Frame()->EventView().GetSelectedEvent(); }

  // Declaration order matters from here on: the program folder uses this folder, the tick source
  // uses the simulated tick, and the services use the tags and the application, which in turn uses
  // the capture.
  TempFolder folder;
  nx::paths::ScopedProgramFolder program{folder.Wide("")};
  nx::ui::ScopedResourceModule resources{nx::test::ServerResources()};
  nx::win::SimulatedTick simulatedTick{1000};
  nx::win::ScopedTickSource tickSource{simulatedTick};
  COpcDiagnostics capture;
  CaptureApplication application{capture};
  opc::testing::FakeTagDatabase tags;
  opc::CRuntimeOpcServices services{tags, application, false};
  std::vector<UINT> helpTopics;
  std::unique_ptr<COpcDiagnosticsWindow> window;
};

TEST_F(DiagnosticsWindowTest, TheOptionsDialogClampsTheMaximumAndEnablesOkOnlyAfterAChange) {
  Open();
  // Values below, at and above both limits, one in between, and the two the edit cannot turn into
  // a number: an empty text ends at the lowest maximum, a run of eleven digits at the highest.
  const struct {
    const char16_t* entered;
    int stored;
  } cases[] = {{u"500", 1000},    {u"999", 1000},    {u"1000", 1000}, {u"12000", 12000},
               {u"30000", 30000}, {u"30001", 30000}, {u"", 1000},     {u"99999999999", 30000}};
  for (const auto& c : cases) {
    // Installed before the command is chosen, because the dialog is modal: the script has to work
    // it and close it before Choose returns.
    nx::ui::ScriptedDialogs script{[&](CWnd& shown) {
      EXPECT_FALSE(shown.GetDlgItem(IDOK)->IsWindowEnabled());
      // Typing counts as a change even when the number stays the same: the third case enters 1000
      // over a stored 1000 and still enables OK.
      ASSERT_TRUE(user::ReplaceText(shown, kMaximumEventsEdit, c.entered));
      EXPECT_TRUE(shown.GetDlgItem(IDOK)->IsWindowEnabled());
      ASSERT_TRUE(user::Click(shown, IDOK));
    }};
    ASSERT_TRUE(Choose(kOptionsCommand));
    // The default of 0 is not an expected value, so a maximum that was never stored would fail
    // here.
    EXPECT_EQ(nx::ui::GetAppProfileInt(kOptionsSection, u"Maximum Diagnostics", 0), c.stored)
        << std::string(c.entered, c.entered + std::char_traits<char16_t>::length(c.entered));
    EXPECT_EQ(ReadCaptureOptions().maximumEvents, static_cast<DWORD>(c.stored));
  }
  // The dialog starts with what was stored; a changed check box alone enables OK.
  nx::ui::ScriptedDialogs script{[](CWnd& shown) {
    EXPECT_EQ(shown.GetDlgItemInt(kMaximumEventsEdit), 1000u);
    EXPECT_EQ(shown.IsDlgButtonChecked(kAutoSaveBox), static_cast<UINT>(BST_UNCHECKED));
    ASSERT_TRUE(user::Click(shown, kAutoStartupBox));
    EXPECT_TRUE(shown.GetDlgItem(IDOK)->IsWindowEnabled());
    ASSERT_TRUE(user::Click(shown, IDOK));
  }};
  // The script above runs only when the command is chosen, so these values are in place before the
  // dialog reads them. The last case left 30000 behind; seeing 1000 proves that the dialog reads
  // the profile anew.
  nx::ui::WriteAppProfileInt(kOptionsSection, u"Maximum Diagnostics", 1000);
  nx::ui::WriteAppProfileInt(kOptionsSection, u"Auto Save", 0);
  ASSERT_TRUE(Choose(kOptionsCommand));
  EXPECT_TRUE(ReadCaptureOptions().autoStartup);
}

TEST_F(DiagnosticsWindowTest, FindSelectsTheMatchAndItsLineAndFindNextGoesOn) {
  ASSERT_TRUE(capture.StartCapture());
  // Events 0 to 3. In any case, "alpha" is in labels 0 and 3; with case, "[in] Read" is in the
  // lines of events 0 and 2.
  Trace({u"Read Alpha", u"Write Beta", u"Read Gamma", u"Write Alpha"});
  capture.StopCapture(false);
  Open();
  // The window opened after the capture had stopped; one refresh brings the recorded events into
  // the view before the searches select among them.
  Tick();

  // Labels only: the first match, then the next one.
  {
    nx::ui::ScriptedDialogs script{[](CWnd& shown) {
      EXPECT_FALSE(shown.GetDlgItem(kFindButton)->IsWindowEnabled());  // no text yet
      ASSERT_TRUE(user::ReplaceText(shown, kFindTextEdit, u"alpha"));
      EXPECT_TRUE(shown.GetDlgItem(kFindButton)->IsWindowEnabled());
      ASSERT_TRUE(user::Click(shown, kFindButton));
    }};
    ASSERT_TRUE(Choose(kFindCommand));
  }
  EXPECT_EQ(SelectedEvent(), 0);
  EXPECT_EQ(nx::ui::GetAppProfileString(kFindSection, u"Find Text", u""), u"alpha");
  ASSERT_TRUE(Choose(kFindNextCommand));
  EXPECT_EQ(SelectedEvent(), 3);
  {
    // Scoped to this one search, so the count below covers only the box that it raises.
    nx::ui::ScriptedMessageBoxes boxes;
    ASSERT_TRUE(Choose(kFindNextCommand));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, nx::test::ServerMessage(kNoMatchText));
    EXPECT_EQ(boxes.Boxes()[0].caption, nx::test::ServerMessage(kTitleFormat, u"Server"));
  }
  EXPECT_EQ(SelectedEvent(), 3);  // a search that found nothing leaves the selection

  // In the details, case matters: the match is a line, which the detail view selects. The
  // dialog starts with the stored text.
  {
    nx::ui::ScriptedDialogs script{[](CWnd& shown) {
      CString text;
      shown.GetDlgItemText(kFindTextEdit, text);
      EXPECT_EQ(std::u16string_view(text), u"alpha");
      // A new find does not go on from the selected event 3: it starts at the front and reaches
      // event 0 again.
      ASSERT_TRUE(user::ReplaceText(shown, kFindTextEdit, u"[in] Read"));
      ASSERT_TRUE(user::Click(shown, kMatchCaseBox));
      ASSERT_TRUE(user::Click(shown, kSearchDetailsBox));
      ASSERT_TRUE(user::Click(shown, kFindButton));
    }};
    ASSERT_TRUE(Choose(kFindCommand));
  }
  EXPECT_EQ(SelectedEvent(), 0);
  EXPECT_EQ(Frame()->DetailView().ShownEvent(), 0);
  EXPECT_EQ(Frame()->DetailView().GetSelectedLine(), 2);  // after "Event started" and the pointer
  // Event 0 has no second matching line and event 1 traces "[in] Write Beta", so the next match is
  // in event 2.
  ASSERT_TRUE(Choose(kFindNextCommand));
  EXPECT_EQ(SelectedEvent(), 2);
  EXPECT_EQ(Frame()->DetailView().GetSelectedLine(), 2);
  {
    nx::ui::ScriptedMessageBoxes boxes;
    ASSERT_TRUE(Choose(kFindNextCommand));
    EXPECT_EQ(boxes.Boxes().size(), 1u);
  }
  // Unlike the event selection in the label search above, the selected line does not survive a
  // search without a match.
  EXPECT_EQ(Frame()->DetailView().GetSelectedLine(), -1);
  ASSERT_TRUE(Choose(kFindNextCommand));  // starts over at the first event
  EXPECT_EQ(SelectedEvent(), 0);
}

// Walks one window through its states: empty, capturing, following new events, standing still with
// auto scroll off, stopped and cleared. Each step relies on the state that the previous one left.
TEST_F(DiagnosticsWindowTest, CommandsFollowTheCaptureAndAutoScroll) {
  Open();
  EXPECT_FALSE(Choose(kSaveAsCommand));  // grey without events
  EXPECT_FALSE(Choose(kClearCommand));
  EXPECT_FALSE(Choose(kFindCommand));
  EXPECT_FALSE(Choose(kStopCaptureCommand));
  ASSERT_TRUE(Choose(kHelpCommand));  // always there
  EXPECT_EQ(helpTopics, std::vector<UINT>{kHelpTopic});
  ASSERT_TRUE(Choose(kStartCaptureCommand));
  EXPECT_TRUE(capture.IsCapturing());
  // A running capture greys the start command, just as an idle one greyed the stop command above.
  EXPECT_FALSE(Choose(kStartCaptureCommand));
  Trace({u"Read 1"});
  Tick();
  EXPECT_EQ(Frame()->EventView().GetListCtrl().GetItemCount(), 1);
  EXPECT_EQ(SelectedEvent(), -1);  // one event alone is not followed
  Trace({u"Read 2", u"Read 3"});
  Tick();
  EXPECT_EQ(SelectedEvent(), 2);  // auto scroll follows the last one
  // Column 2 holds the label; columns 0 and 1, checked next, hold the date and the time. Their
  // text depends on the clock and the locale, so only its presence and its length are tested.
  EXPECT_EQ(Frame()->EventView().GetListCtrl().GetItemText(2, 2), CString(u"Read 3"));
  EXPECT_FALSE(Frame()->EventView().GetListCtrl().GetItemText(2, 0).IsEmpty());    // date
  EXPECT_GE(Frame()->EventView().GetListCtrl().GetItemText(2, 1).GetLength(), 8);  // time with seconds
  EXPECT_EQ(Frame()->DetailView().GetListCtrl().GetItemCount(), 4);                // started, pointer, line, complete

  // The context menu offers what can be done now, auto scroll checked, and runs the choice.
  {
    // The scripted menu answers with auto scroll, which is on at this point, so the choice
    // switches it off.
    nx::ui::ScriptedPopupMenus menus{kAutoScrollCommand};
    CRect area;
    Frame()->EventView().GetWindowRect(&area);
    ASSERT_TRUE(user::ClickAt(area.CenterPoint(), nx::ui::MouseButton::Right));
    nx::ui::PumpMessages();
    const auto shown = menus.Shown();
    ASSERT_EQ(shown.size(), 1u);
    std::vector<UINT> offered;
    for (const nx::ui::ShownMenuItem& item : shown[0]) {
      offered.push_back(item.id);
      if (item.id == kAutoScrollCommand) {
        EXPECT_NE(item.state & MF_CHECKED, 0u);
      }
    }
    // Each 0 is a separator. Start Capture is missing because a capture is running, while Stop
    // Capture and Clear are there.
    EXPECT_EQ(offered, (std::vector<UINT>{kStopCaptureCommand, kClearCommand, 0, kFilterCommand, kAutoScrollCommand, 0,
                                          kFindCommand, kFindNextCommand, 0, kOptionsCommand}));
  }
  EXPECT_FALSE(Frame()->IsAutoScroll());
  Trace({u"Read 4"});
  Tick();
  EXPECT_EQ(Frame()->EventView().GetListCtrl().GetItemCount(), 4);
  // The list has grown to four events, but without auto scroll the selection remains on the third.
  EXPECT_EQ(SelectedEvent(), 2);  // stays

  ASSERT_TRUE(Choose(kStopCaptureCommand));
  EXPECT_FALSE(capture.IsCapturing());
  EXPECT_FALSE(Choose(kStopCaptureCommand));
  // Stopping kept the events, so there is still something to clear; both views must then be empty
  // after the next refresh.
  ASSERT_TRUE(Choose(kClearCommand));
  Tick();
  EXPECT_EQ(Frame()->EventView().GetListCtrl().GetItemCount(), 0);
  EXPECT_EQ(Frame()->DetailView().GetListCtrl().GetItemCount(), 0);
}

TEST_F(DiagnosticsWindowTest, EveryToolBarButtonHasTheTipOfItsCommand) {
  Open();
  const struct {
    UINT command;
    const char16_t* tip;
  } buttons[] = {{kOpenCommand, u"Open"},
                 {kSaveAsCommand, u"Save As"},
                 {kStartCaptureCommand, u"Start Capture"},
                 {kStopCaptureCommand, u"Stop Capture"},
                 {kClearCommand, u"Clear"},
                 {kFindCommand, u"Find"},
                 {kFindNextCommand, u"Find Next"},
                 {kFilterCommand, u"Filter"},
                 {kOptionsCommand, u"Options"}};
  // Collects the commands from the real tool bar in their order, leaving out the separators, so a
  // missing, extra or misplaced button fails as well as a wrong tip.
  std::vector<UINT> shown;
  CToolBar& bar = Frame()->ToolBar();
  for (int index = 0; index < bar.GetCount(); ++index) {
    TBBUTTON button{};
    bar.SendMessage(TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&button));
    if (!(button.fsStyle & TBSTYLE_SEP)) shown.push_back(static_cast<UINT>(button.idCommand));
  }
  // Must stop the test on a mismatch, because the loop below indexes both lists with the same
  // counter.
  ASSERT_EQ(shown.size(), std::size(buttons));
  for (std::size_t i = 0; i < shown.size(); ++i) {
    EXPECT_EQ(shown[i], buttons[i].command);
    EXPECT_EQ(nx::ui::CommandTip(buttons[i].command), buttons[i].tip) << buttons[i].command;
  }
}

TEST_F(DiagnosticsWindowTest, OpeningTwiceKeepsOneWindowAndClosingKeepsItsPlace) {
  // This place has no overlap with the desktop, so the window is moved to 10, 10 and keeps its
  // size: 10 + 500 and 10 + 400 give the right and bottom edges 510 and 410.
  nx::ui::WriteAppProfileInt(kWindowSection, u"x", 3000);  // off the desktop
  nx::ui::WriteAppProfileInt(kWindowSection, u"y", 40);
  nx::ui::WriteAppProfileInt(kWindowSection, u"cx", 500);
  nx::ui::WriteAppProfileInt(kWindowSection, u"cy", 400);
  nx::ui::WriteAppProfileInt(kWindowSection, u"Toolbar", 0);
  Open();
  COpcDiagnosticsFrame* first = Frame();
  CRect rect;
  first->GetWindowRect(&rect);
  EXPECT_EQ(rect, CRect(10, 10, 510, 410));
  EXPECT_FALSE(first->ToolBar().IsWindowVisible());
  CString title;
  first->GetWindowText(title);
  EXPECT_EQ(std::u16string_view(title), nx::test::ServerMessage(kTitleFormat, u"Server"));
  // Opening while the window exists must bring back the same frame, not a second one.
  Open();
  EXPECT_EQ(Frame(), first);

  // The bar was stored as hidden, so this choice shows it, and closing has to store 1.
  ASSERT_TRUE(Choose(kShowToolBarCommand));
  first->MoveWindow(20, 30, 600, 450);
  ASSERT_TRUE(Choose(kCloseCommand));
  EXPECT_EQ(Frame(), nullptr);
  EXPECT_EQ(nx::ui::GetAppProfileInt(kWindowSection, u"x", 0), 20);
  EXPECT_EQ(nx::ui::GetAppProfileInt(kWindowSection, u"cy", 0), 450);
  EXPECT_EQ(nx::ui::GetAppProfileInt(kWindowSection, u"Toolbar", 0), 1);
  // Nothing was stored under these two names before, so the defaults of 0 and -1 would fail the
  // tests if closing did not write them.
  EXPECT_GT(nx::ui::GetAppProfileInt(kEventViewSection, u"cy", 0), 0);
  EXPECT_GT(nx::ui::GetAppProfileInt(kEventViewSection, u"2", -1), 0);

  Open();  // a new window where the last one was
  // The stored place is 20, 30 with a size of 600 by 450, which gives the edges 620 and 480.
  Frame()->GetWindowRect(&rect);
  EXPECT_EQ(rect, CRect(20, 30, 620, 480));
}

TEST_F(DiagnosticsWindowTest, SaveAsAndOpenKeepTheirFoldersAndReportFailures) {
  ASSERT_TRUE(capture.StartCapture());
  Trace({u"Read 1", u"Read 2"});
  Open();
  const std::u16string saved = folder.Wide("saved.opcdiag");
  const std::u16string missing = folder.Wide("gone/none.opcdiag");
  // One answer for each file dialog in order: the first save, the open, and the save that has to
  // fail.
  nx::ui::ScriptedFileDialogs files{saved, saved, missing};
  ASSERT_TRUE(Choose(kSaveAsCommand));
  ASSERT_TRUE(Choose(kOpenCommand));
  EXPECT_FALSE(capture.IsCapturing());  // stopped for the file
  Tick();
  EXPECT_EQ(Frame()->EventView().GetListCtrl().GetItemCount(), 2);
  // Read before the third dialog is shown, hence two requests.
  const auto requests = files.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_FALSE(requests[0].open);
  // With no folder stored yet, saving starts in the log folder below the program folder, which is
  // the temporary one here.
  EXPECT_EQ(requests[0].initialFolder, nx::paths::Join(nx::paths::ProgramFolder(), u"Diagnostic Logs"));
  EXPECT_TRUE(requests[1].open);
  for (const char16_t* entry : {u"Open", u"Save"}) {
    // The profile keeps only the folder; joined with the file name it must give the full path
    // again.
    EXPECT_EQ(nx::paths::Join(nx::ui::GetAppProfileString(kPathsSection, entry, u""), u"saved.opcdiag"), saved);
  }

  nx::ui::ScriptedMessageBoxes boxes;
  // The folder "gone" does not exist, so the file cannot be written. The command itself still
  // runs, and the failure shows as a message that names the path.
  ASSERT_TRUE(Choose(kSaveAsCommand));
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, nx::test::ServerMessage(kSaveFailedText, missing.c_str()));
}

TEST_F(DiagnosticsWindowTest, UncheckingAMethodInTheFilterStopsCapturingItAtOnce) {
  Open();
  ASSERT_TRUE(capture.StartCapture());
  nx::ui::ScriptedDialogs script{[](CWnd& shown) {
    auto* tree = shown.GetDlgItemAs<nx::controls::CTriStateTreeCtrl>(kFilterTree);
    ASSERT_NE(tree, nullptr);
    // Method items are keyed by their kind, so the number that OPC calls are traced with finds the
    // item.
    const HTREEITEM read = tree->FindItem(38);  // IOPCSyncIO Read
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(tree->GetItemText(tree->GetParentItem(read)), CString(u"IOPCSyncIO"));
    EXPECT_EQ(tree->GetCheck(read), 1);
    // A click needs the item on screen, and a method may sit in a collapsed or scrolled part of
    // the tree.
    ASSERT_TRUE(tree->EnsureVisible(read));
    ASSERT_TRUE(user::ClickTreeItem(*tree, read));
    EXPECT_EQ(tree->GetCheck(read), 0);
    // Unchecking a whole interface unchecks its methods.
    const HTREEITEM server = tree->GetParentItem(tree->FindItem(6));
    // The parent starts checked, since nothing is stored and all its methods are checked; one
    // click therefore unchecks it and, through the change handler, its children.
    ASSERT_TRUE(user::ClickTreeItem(*tree, server));
    EXPECT_EQ(tree->GetCheckByKey(11), 0);  // IOPCServer RemoveGroup
    ASSERT_TRUE(user::Click(shown, IDOK));
  }};
  ASSERT_TRUE(Choose(kFilterCommand));
  // Each default is the opposite of the expected value, so a key that was never written fails.
  EXPECT_EQ(nx::ui::GetAppProfileInt(kFilterSection, u"IOPCSyncIO\\Read", 1), 0);
  EXPECT_EQ(nx::ui::GetAppProfileInt(kFilterSection, u"IOPCSyncIO\\Write", 0), 1);
  EXPECT_EQ(nx::ui::GetAppProfileInt(kFilterSection, u"IOPCServer\\GetStatus", 1), 0);
  // A handle of 0 means that the kind is left out. The capture was started before the dialog, so
  // this shows the filter acting on a running capture.
  EXPECT_EQ(capture.StartEvent(38, u"Read"), 0u);
  EXPECT_EQ(capture.StartEvent(10, u"GetStatus"), 0u);
  EXPECT_NE(capture.StartEvent(39, u"Write"), 0u);
  // Kinds 6 to 11 are the methods of the unchecked interface; 38 is the one method clicked by
  // itself.
  EXPECT_EQ(ReadCaptureFilter(), (std::set<WORD>{6, 7, 8, 9, 10, 11, 38}));
}

// Uncheck All leaves every kind out of the capture, Check All takes them all in again; the
// tree's state images come from the dialog's bitmap.
TEST_F(DiagnosticsWindowTest, TheFilterChecksAndUnchecksEveryMethod) {
  Open();
  ASSERT_TRUE(capture.StartCapture());
  struct Case {
    UINT button;
    int state;
  };
  // Unchecking goes first because everything starts checked, so both buttons have something to
  // change. The second dialog then starts from the unchecked state that the first one stored.
  for (const Case c : {Case{kUncheckAllButton, 0}, Case{kCheckAllButton, 1}}) {
    SCOPED_TRACE(c.button);
    nx::ui::ScriptedDialogs script{[&](CWnd& shown) {
      auto* tree = shown.GetDlgItemAs<nx::controls::CTriStateTreeCtrl>(kFilterTree);
      ASSERT_NE(tree, nullptr);
      // Asks the tree itself for its state images and traces them back to the bitmap resource and
      // the colour made transparent.
      const auto images =
          nx::ui::ImageListSourceOf(reinterpret_cast<HIMAGELIST>(tree->SendMessage(TVM_GETIMAGELIST, TVSIL_STATE, 0)));
      ASSERT_TRUE(images.has_value());
      ASSERT_EQ(images->bitmaps.size(), 1u);
      EXPECT_EQ(images->bitmaps[0].bitmap.id, kFilterStateImages);
      EXPECT_EQ(images->bitmaps[0].transparent, RGB(255, 0, 255));
      ASSERT_TRUE(user::Click(shown, c.button));
      // Only the parents are looked at here; the filter read after OK shows that the methods
      // followed.
      for (HTREEITEM parent = tree->GetRootItem(); parent != nullptr; parent = tree->GetNextSiblingItem(parent)) {
        EXPECT_EQ(tree->GetCheck(parent), c.state);
      }
      ASSERT_TRUE(user::Click(shown, IDOK));
    }};
    ASSERT_TRUE(Choose(kFilterCommand));
    const std::set<WORD> filter = ReadCaptureFilter();
    // Unchecking everything must store every kind of the table as left out, checking everything
    // none.
    EXPECT_EQ(filter.size(), c.state == 0 ? EventKinds().size() : 0u);
    EXPECT_EQ(capture.StartEvent(38, u"Read") != 0, c.state == 1);
  }
}

TEST_F(DiagnosticsWindowTest, TheWindowFollowsOpcCallsTracedOnAnotherThread) {
  Open();
  ASSERT_TRUE(Choose(kStartCaptureCommand));
  // Written by the server thread and read by the loop below, so it has to be atomic.
  std::atomic<bool> done{false};
  std::thread server([&] {
    for (int i = 0; i < 300; ++i) {
      opc::COpcTrace trace(services);
      // Kinds 38 and 39 take turns, while the label stays the same.
      trace.Begin(38 + i % 2, u"IOPCSyncIO::Read", static_cast<DWORD>(i), &i);
      trace.Line(u"[in] dwCount = %d", i);
    }
    done = true;
  });
  // The user looks at events and their lines while they arrive.
  while (!done) {
    Tick();
    const int count = Frame()->EventView().GetListCtrl().GetItemCount();
    // The list can still be empty when the first refresh comes before the first event, and count -
    // 1 would then be no valid row.
    if (count > 0) {
      Frame()->EventView().GetListCtrl().GetItemText(count - 1, 0);
      Frame()->EventView().GetListCtrl().GetItemText(count - 1, 2);
      Frame()->DetailView().GetListCtrl().GetItemText(0, 0);
    }
  }
  server.join();
  // The last events may have arrived after the loop's final refresh, so one more is needed once
  // the thread has ended.
  Tick();
  EXPECT_EQ(Frame()->EventView().GetListCtrl().GetItemCount(), 300);
  EXPECT_EQ(SelectedEvent(), 299);
  EXPECT_EQ(std::u16string_view(Frame()->DetailView().GetListCtrl().GetItemText(2, 0).Right(13)), u"dwCount = 299");
  ASSERT_TRUE(Choose(kCloseCommand));
  EXPECT_TRUE(capture.IsCapturing());  // the capture outlives the window
}

}  // namespace
}  // namespace nx::opcdiagui
