// The main frame: its panes, placement, the routing of the project's messages and the
// closing rules that keep a server with clients alive.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/tag_database_container.h"
#include "platform/ui/app_profile.h"
#include "platform/ui/beep.h"
#include "platform/ui/display_metrics.h"
#include "platform/ui/frame/view.h"
#include "platform/ui/help.h"
#include "platform/ui/list_view_messages.h"
#include "platform/ui/user_input.h"
#include "server/ui/main_window/device_view.h"
#include "server/ui/main_window/main_window_ids.h"
#include "server/ui/main_window/tab_view.h"
#include "server/ui/main_window/tests/main_frame_test_support.h"

namespace nx::ui::main_window::test {
namespace {

// The registry names under which the profile is kept.
constexpr nx::resources::ModuleVersionRecord kHostVersion{.companyName = u"Valdora", .productName = u"Plexaro"};
// As a namespace-scope object it is constructed before the tests run, so the version record is
// handed over before a fixture opens a frame.
const nx::resources::ModuleVersionRegistrar kHostVersionRegistrar{kHostVersion};

// The tests write this section before opening a frame and read it back after moving one, so it has
// to be the section the frame itself uses.
constexpr char16_t kSection[] = u"Main Window";

// GetWindowRect gives the outer rectangle in screen coordinates, which can be compared directly
// with the saved x, y, cx and cy.
CRect WindowRect(const CWnd& window) {
  CRect rect;
  window.GetWindowRect(&rect);
  return rect;
}

// Stores a position and a size, not two corners: the rectangle (100, 50, 700, 550) is saved as x
// 100, y 50, cx 600, cy 500. A frame picks the values up when it opens, so call this before
// Open().
void SavePlace(int x, int y, int cx, int cy) {
  WriteAppProfileInt(kSection, u"x", x);
  WriteAppProfileInt(kSection, u"y", y);
  WriteAppProfileInt(kSection, u"cx", cx);
  WriteAppProfileInt(kSection, u"cy", cy);
}

// The splitters are nested: the outer one stacks the inner one above the event pane, and the inner
// one puts the tab view left of the tag view. A freshly opened frame has the tree view active.
TEST_F(MainFrameTest, PanesSitInTheirSplittersAndTheBusyTextShowsInTheStatusBar) {
  CAppMainFrame& main = Open();
  ASSERT_NE(main.m_hWnd, nullptr);
  EXPECT_EQ(main.GetOuterSplitter().GetPane(0, 0), &main.GetInnerSplitter());
  EXPECT_EQ(main.GetInnerSplitter().GetPane(0, 0), static_cast<CWnd*>(main.GetTabView()));
  EXPECT_EQ(main.GetInnerSplitter().GetPane(0, 1), main.GetTagView());
  EXPECT_EQ(main.GetOuterSplitter().GetPane(1, 0), main.GetEventPane());
  EXPECT_EQ(main.GetActiveView(), main.GetTreeView());

  main.SetBusy(true);
  EXPECT_EQ(std::u16string(main.GetStatusBar().GetPaneText(0)), nx::test::ServerMessage(kTextBusy));
  EXPECT_TRUE(main.IsBusy());
  main.SetBusy(false);
  EXPECT_EQ(std::u16string(main.GetStatusBar().GetPaneText(0)), nx::test::ServerMessage(kTextIdle));
}

// A window that still overlaps the desktop keeps its place, even at x -300. One wholly outside is
// moved to (10, 10) and keeps its size: 600 by 400 becomes (10, 10, 610, 410). With nothing saved
// the size comes from the screen area, so 1920 by 1080 gives 1680 by 810 and the corner (1690,
// 820).
TEST_F(MainFrameTest, PlacementIsRestoredAndAWindowOffTheDesktopComesBackAt10x10) {
  const CSize screen = ScreenArea().Size();
  struct Case {
    const char* name;
    bool saved;
    CRect place;
    CRect want;
  };
  // The unsaved case has to come first. The registry store lasts for the whole test, so once
  // SavePlace has run, the later frames find a saved place.
  const Case cases[] = {
      {"defaults", false, {}, CRect(10, 10, 10 + screen.cx * 7 / 8, 10 + screen.cy * 3 / 4)},
      {"on the desktop", true, CRect(100, 50, 700, 550), CRect(100, 50, 700, 550)},
      {"partly off", true, CRect(-300, 20, 300, 420), CRect(-300, 20, 300, 420)},
      {"right of the desktop", true, CRect(screen.cx + 50, 40, screen.cx + 650, 440), CRect(10, 10, 610, 410)},
      {"above the desktop", true, CRect(20, -900, 620, -500), CRect(10, 10, 610, 410)},
  };
  for (const Case& c : cases) {
    if (c.saved) SavePlace(c.place.left, c.place.top, c.place.Width(), c.place.Height());
    CAppMainFrame& main = Open();
    EXPECT_EQ(WindowRect(main), c.want) << c.name;
    int tree = 0;
    // Receives the column's minimum width, which has to be 10 whatever the placement was.
    int least = 0;
    main.GetInnerSplitter().GetColumnInfo(0, tree, least);
    EXPECT_EQ(least, 10) << c.name;
    // Open() builds the new frame before it lets go of the old one, so without this reset two
    // frames would exist at once and share the profile.
    frame.reset();
  }
}

// The State value is absent here as well as the place; the cases of the show state test below
// write one before they open a frame.
TEST_F(MainFrameTest, WithNothingSavedTheWindowStartsMaximisedOnTheScreen) {
  host.interactive = true;
  CAppMainFrame& main = Open();
  EXPECT_EQ(main.GetShowState(), kStateMaximized);
  EXPECT_TRUE(main.IsZoomed());
}

// Visibility and show state are checked apart, because a frame that starts hidden still reports a
// state: a client start with hiding set gives an invisible window in kStateNormal. A saved state
// of 7, which is none of the known ones, falls back to normal.
TEST_F(MainFrameTest, TheShowStateFollowsTheEditionTheStartModeAndTheSavedState) {
  struct Case {
    const char* name;
    int edition;
    bool interactive;
    // Counts for a client start alone; the row with an interactive start and this flag set still
    // expects a visible window.
    bool hideOnClientStart;
    int savedState;
    bool visible;
    int state;
  };
  const Case cases[] = {
      {"normal", 0, true, false, kStateNormal, true, kStateNormal},
      {"maximised", 0, true, false, kStateMaximized, true, kStateMaximized},
      {"minimised", 0, true, false, kStateMinimized, true, kStateMinimized},
      {"unknown state", 0, true, false, 7, true, kStateNormal},
      {"client start, hide set", 0, false, true, kStateNormal, false, kStateNormal},
      {"client start, hide clear", 0, false, false, kStateMaximized, true, kStateMaximized},
      {"interactive ignores hide", 0, true, true, kStateNormal, true, kStateNormal},
      {"tray-only edition", kEditionTrayOnly, true, false, kStateNormal, false, kStateNormal},
  };
  for (const Case& c : cases) {
    host.edition = c.edition;
    host.interactive = c.interactive;
    host.hideOnClientStart = c.hideOnClientStart;
    // Written anew for each case, so that a state stored by the previous frame can't decide this
    // one.
    WriteAppProfileInt(kSection, u"State", c.savedState);
    CAppMainFrame& main = Open();
    EXPECT_EQ(main.IsWindowVisible() != FALSE, c.visible) << c.name;
    EXPECT_EQ(main.GetShowState(), c.state) << c.name;
    const bool panes = c.edition != kEditionTrayOnly;
    // The style bit is read instead of IsWindowVisible, which is also false for a child whose
    // parent is hidden. In the row with a client start and hiding set, the frame is invisible but
    // its panes must still carry WS_VISIBLE.
    EXPECT_EQ((main.GetInnerSplitter().GetStyle() & WS_VISIBLE) != 0, panes) << c.name;
    EXPECT_EQ((main.GetStatusBar().GetStyle() & WS_VISIBLE) != 0, panes) << c.name;
    frame.reset();
  }
}

TEST_F(MainFrameTest, SizesAreSavedUntilAHidingCloseFreezesThePlacement) {
  host.interactive = false;                              // started by a client: the close button only hides
  WriteAppProfileInt(kSection, u"State", kStateNormal);  // a size is kept for the normal state
  CAppMainFrame& main = Open();
  // The checks below read the profile while the frame is still open, so the size has to be stored
  // on the move itself and not at closing.
  main.MoveWindow(30, 40, 800, 600);
  EXPECT_EQ(GetAppProfileInt(kSection, u"cx", 0), 800);
  EXPECT_EQ(GetAppProfileInt(kSection, u"x", 0), 30);
  // The default of -1 tells a missing value from a stored 0.
  EXPECT_EQ(GetAppProfileInt(kSection, u"Toolbar", -1), 1);

  // With a client connected and a start that wasn't interactive, WM_CLOSE hides the window instead
  // of destroying it, and that hiding freezes the placement.
  host.clients = 1;
  main.SendMessage(WM_CLOSE);
  EXPECT_FALSE(main.IsWindowVisible());
  EXPECT_TRUE(main.IsPlacementFrozen());
  // Showing the window again doesn't lift the freeze: the move to 500 by 400 that follows leaves
  // the stored cx at 800.
  main.ShowWindow(SW_SHOWNORMAL);
  main.MoveWindow(60, 70, 500, 400);
  EXPECT_EQ(GetAppProfileInt(kSection, u"cx", 0), 800);
}

// One close through WM_CLOSE, from the close button (not requested) or from the end
// command or the service (requested), and what came of it.
TEST_F(MainFrameTest, CloseRules) {
  struct Case {
    const char* name;
    bool interactive;
    bool requested;
    int clients;
    // Goes to the host after the frame is open. The table uses two sets, with and without the
    // right to stop a server that has clients.
    DWORD rights;
    bool service;
    bool serviceStop;
    bool busy;
    bool pending;
    bool saveCancelled;
    // outcome
    bool closed;
    // Compared only while the window still exists; a closed case leaves it false.
    bool hidden;
    // A refused close beeps once, except when the user cancels the save, which stays silent.
    std::size_t beeps;
    // Set when a client-started server hides because clients are connected. The service's close
    // button hides the window too, but leaves this false.
    bool hiddenByClose;
    // Counts ShowServiceProgress calls. A requested close of a service makes one; a service that
    // was already asked to stop closes without it.
    int serviceStops;
  };
  // Leaves out the default user bit, so these cases run as a logged-in user.
  constexpr DWORD kAll = ~kRightDefaultUser;
  constexpr DWORD kNoStop = kAll & ~kRightStopWithClients;
  const Case cases[] = {
      {"interactive, no clients", true, false, 0, kAll, false, false, false, false, false, true, false, 0, false, 0},
      {"client start, clients: hide", false, false, 2, kAll, false, false, false, false, false, false, true, 0, true,
       0},
      {"client start, no clients", false, false, 0, kAll, false, false, false, false, false, true, false, 0, false, 0},
      {"requested with clients, right 4", false, true, 1, kAll, false, false, false, false, false, true, false, 0,
       false, 0},
      {"interactive with clients, no right 4", true, false, 1, kNoStop, false, false, false, false, false, false, false,
       1, false, 0},
      {"busy", true, false, 0, kAll, false, false, true, false, false, false, false, 1, false, 0},
      {"auto tags pending", true, false, 0, kAll, false, false, false, true, false, false, false, 1, false, 0},
      {"save cancelled", true, false, 0, kAll, false, false, false, false, true, false, false, 0, false, 0},
      {"service, close button", false, false, 0, kAll, true, false, false, false, false, false, true, 0, false, 0},
      {"service, requested", false, true, 0, kAll, true, false, false, false, false, true, false, 0, false, 1},
      {"service asked to stop", false, false, 0, kAll, true, true, false, false, false, true, false, 0, false, 0},
  };
  for (const Case& c : cases) {
    // Clears the counters and flags of the previous case; hiddenByClose in particular is never set
    // back by the double itself.
    host = FakeHost{};
    host.interactive = c.interactive;
    host.service = c.service;
    host.serviceStopRequested = c.serviceStop;
    // Keeps client-started frames visible at opening, so that a hidden window afterwards is the
    // work of the close.
    host.hideOnClientStart = false;
    CAppMainFrame& main = Open();
    // The double returns its current fields at every call, so answers set after Open() are the
    // ones the closing rules see.
    host.clients = c.clients;
    host.rights = c.rights;
    host.autoTagPending = c.pending;
    host.saveCancelled = c.saveCancelled;
    main.SetBusy(c.busy);
    // Made afresh for each case, right before the close, so that the count belongs to that close.
    BeepRecorder beeps;
    if (c.requested) {
      // A requested close arrives through the message queue, so the loop below has to dispatch it
      // before the outcome can be checked. The handle is read again on every pass; once the window
      // is gone it is null, and PeekMessageW then takes any message of the thread until none is
      // left.
      main.RequestClose();
      MSG message;
      while (PeekMessageW(&message, main.m_hWnd, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    } else {
      main.SendMessage(WM_CLOSE);
    }
    EXPECT_EQ(Closed(), c.closed) << c.name;
    // A destroyed window has no visibility to ask for, so the hidden column is skipped when the
    // frame has closed.
    if (!Closed()) {
      EXPECT_EQ(main.IsWindowVisible() == FALSE, c.hidden) << c.name;
    }
    EXPECT_EQ(beeps.Count(), c.beeps) << c.name;
    EXPECT_EQ(host.hiddenByClose, c.hiddenByClose) << c.name;
    EXPECT_EQ(host.serviceStops, c.serviceStops) << c.name;
    frame.reset();
  }
}

// What decides is the default user bit: rights without it belong to someone who logged in and end
// in one logout, while the default user's rights end in none.
TEST_F(MainFrameTest, ALoggedInUserIsLoggedOutWhenTheProgramEnds) {
  host.rights = kRightModifyProject;
  Open().SendMessage(WM_CLOSE);
  EXPECT_TRUE(Closed());
  EXPECT_EQ(host.logouts, 1);

  // Sets the logout count back to 0, so the second half doesn't count the first one's logout.
  host = FakeHost{};
  host.rights = kRightDefaultUser;
  Open().SendMessage(WM_CLOSE);
  EXPECT_TRUE(Closed());
  EXPECT_EQ(host.logouts, 0);
}

// A wParam of 0 asks for the close and, while clients remain, leaves it deferred. A wParam of 1
// only completes a deferred close. In the third case 0 arrives with one client and is remembered,
// 1 with that client still there does nothing, and 1 after the client has gone closes the window.
TEST_F(MainFrameTest, ClientsReleasedClosesAHiddenServerOnceTheLastClientHasGone) {
  struct Case {
    const char* name;
    bool deferFirst;  // a WM_CLIENTSRELEASED 0 arrived while clients were still connected
    // The value of the last message, sent once the client count is 0.
    WPARAM wParam;
    bool closed;
  };
  const Case cases[] = {
      {"0 without clients", false, 0, true},
      {"1 without a deferred close", false, 1, false},
      {"1 after a deferred close", true, 1, true},
      {"0 after a deferred close", true, 0, true},
  };
  for (const Case& c : cases) {
    host = FakeHost{};
    // An interactive start would not hide on WM_CLOSE, and the test needs a hidden window that is
    // still open.
    host.interactive = false;
    CAppMainFrame& main = Open();
    host.clients = 1;
    main.SendMessage(WM_CLOSE);  // hides only
    ASSERT_FALSE(Closed()) << c.name;
    if (c.deferFirst) {
      main.SendMessage(kClientsReleasedMessage, 0);
      EXPECT_TRUE(main.IsCloseDeferred()) << c.name;
    }
    // This must not use up the deferred close either, since the third case still expects the next
    // message with 1 to close the window.
    main.SendMessage(kClientsReleasedMessage, 1);  // still a client: nothing
    ASSERT_FALSE(Closed()) << c.name;
    host.clients = 0;
    main.SendMessage(kClientsReleasedMessage, c.wParam);
    EXPECT_EQ(Closed(), c.closed) << c.name;
    frame.reset();
  }
}

// No client is connected, so the preview alone holds the close back. The message is sent a second
// time after the preview has ended, and that one closes the window.
TEST_F(MainFrameTest, ClientsReleasedWaitsWhileInPrintPreview) {
  host.interactive = false;
  CAppMainFrame& main = Open();
  main.SetPrintPreview(true);
  main.SendMessage(kClientsReleasedMessage, 0);
  EXPECT_FALSE(Closed());
  main.SetPrintPreview(false);
  main.SendMessage(kClientsReleasedMessage, 0);
  EXPECT_TRUE(Closed());
}

// The answer to WM_QUERYENDSESSION is the result of the save: cancelling it refuses the end of the
// session. The double counts cancelled saves too, hence 2 after two questions, and still 2 once
// the service has answered without asking.
TEST_F(MainFrameTest, QueryEndSessionAsksToSaveExceptAsAService) {
  CAppMainFrame& main = Open();
  host.saveCancelled = true;
  EXPECT_FALSE(main.SendMessage(WM_QUERYENDSESSION));
  host.saveCancelled = false;
  EXPECT_TRUE(main.SendMessage(WM_QUERYENDSESSION));
  EXPECT_EQ(host.saves, 2);
  host.service = true;
  EXPECT_TRUE(main.SendMessage(WM_QUERYENDSESSION));
  EXPECT_EQ(host.saves, 2);
  // FALSE means that the session isn't ending after all, so the frame has to stay open.
  main.SendMessage(WM_ENDSESSION, FALSE);
  EXPECT_FALSE(Closed());
}

// The show state becomes minimised in both cases; the setting decides only whether the window
// stays visible. The edition is 0 throughout.
TEST_F(MainFrameTest, MinimisingHidesTheWindowWhenTheSettingOrTheEditionSaysSo) {
  struct Case {
    const char* name;
    bool hideOnMinimize;
    bool visible;
  };
  for (const Case& c : {Case{"setting off", false, true}, Case{"setting on", true, false}}) {
    host.hideOnMinimize = c.hideOnMinimize;
    CAppMainFrame& main = Open();
    main.SendMessage(WM_SYSCOMMAND, SC_MINIMIZE);
    EXPECT_EQ(main.GetShowState(), kStateMinimized) << c.name;
    EXPECT_EQ(main.IsWindowVisible() != FALSE, c.visible) << c.name;
    frame.reset();
  }
}

// Channels, devices and tag groups belong to the tree view, tags to the tag view. The handlers
// installed here record what arrives, and the second half checks that changes sent through the
// frame can be undone.
TEST_F(MainFrameTest, ObjectMessagesReachTheViewOfTheirTypeAndEveryObjectTheUndoRecord) {
  BuildProject();
  CAppMainFrame& main = Open();
  std::vector<std::pair<HWND, UINT>> seen;
  // All three panes are watched, including the event pane that no case expects, so that a message
  // sent to the wrong view shows up as well.
  for (CView* view : {main.GetTreeView(), main.GetTagView(), main.GetEventPane()}) {
    for (UINT message : {kObjectAddedMessage, kObjectChangedMessage, kObjectRemovedMessage, kSelectObjectMessage}) {
      // The view and the message are captured by value because they are loop variables, while the
      // list is shared by reference.
      view->HandleMessage(message, [&seen, view, message](WPARAM, LPARAM) {
        seen.emplace_back(view->m_hWnd, message);
        return LRESULT{0};
      });
    }
  }
  struct Case {
    const WCHAR* path;
    short type;
    CView* view;
  };
  const Case cases[] = {
      {u"Channel1", kTypeChannel, main.GetTreeView()},
      {u"Channel1.Device1", kTypeDevice, main.GetTreeView()},
      {u"Channel1.Device1.G1", kTypeTagGroup, main.GetTreeView()},
      {u"Channel1.Device1.Counter", kTypeTag, main.GetTagView()},
  };
  for (const Case& c : cases) {
    CTableObj* object = Find(c.path, c.type);
    for (UINT message : {kObjectAddedMessage, kObjectChangedMessage, kObjectRemovedMessage, kSelectObjectMessage}) {
      seen.clear();
      EXPECT_EQ(main.SendMessage(message, 0, reinterpret_cast<LPARAM>(object)), 0);
      // Comparing the whole list also catches a message delivered twice or to a second view.
      EXPECT_EQ(seen, (std::vector<std::pair<HWND, UINT>>{{c.view->m_hWnd, message}})) << c.type << " " << message;
    }
  }
  seen.clear();
  // A selection without an object is accepted and reaches none of the views.
  main.SendMessage(kSelectObjectMessage, 0, 0);
  EXPECT_TRUE(seen.empty());

  // A change recorded through the frame is what Undo takes back.
  CTableObj* device = Find(u"Channel1.Device1", kTypeDevice);
  // The change message goes out on both sides of the rename, first while the device still holds
  // the name Device1, which is what Undo has to bring back. Both belong to the one edit between
  // BeginUndoEdit and CommitUndo.
  editor.BeginUndoEdit();
  main.SendMessage(kObjectChangedMessage, 0, reinterpret_cast<LPARAM>(device));
  device->SetName(u"Renamed");
  main.SendMessage(kObjectChangedMessage, 0, reinterpret_cast<LPARAM>(device));
  editor.CommitUndo();
  editor.Undo();
  EXPECT_EQ(std::u16string(device->GetName()), u"Device1");
}

TEST_F(MainFrameTest, GeneratedTagsAreInsertedAndTheWaitingDriverToldSo) {
  BuildProject();
  CAppMainFrame& main = Open();
  auto* device = static_cast<CDevice*>(Find(u"Channel1.Device1", kTypeDevice));
  // The container lives on the stack and travels as a bare pointer. That works because SendMessage
  // returns only after the frame has handled the message.
  CTagDatabaseContainer container{4};
  container.SetDevice(device);
  GeneratedTagEntry entry;
  entry.name = u"Generated";
  entry.address = u"R0100";
  entry.dataType = DATATYPE_LONG;
  entry.scanRate = 500;
  container.AddTag(entry);
  // Moves the focus away from the tree view, which is active after opening, so that the check
  // below proves the insertion brought it back.
  main.SetActiveView(main.GetTagView());
  // The result is the answer to the waiting sender: 1 when the tags were inserted, 0 for a message
  // without a container.
  EXPECT_EQ(main.SendMessage(kAddGeneratedTagsMessage, 0, reinterpret_cast<LPARAM>(&container)), 1);
  EXPECT_NE(project.FindObject(u"Channel1.Device1.Generated", kTypeTag), nullptr);
  EXPECT_EQ(main.GetActiveView(), main.GetTreeView());
  EXPECT_EQ(main.SendMessage(kAddGeneratedTagsMessage, 0, 0), 0);
}

TEST_F(MainFrameTest, TabPassesTheFocusFromPaneToPaneInACircle) {
  CAppMainFrame& main = Open();
  // The tree view stands at both ends, so order[step + 1] is the expected pane for the last step
  // too. The message carries the pane that is being left.
  CView* order[] = {main.GetTreeView(), main.GetTagView(), main.GetEventPane(), main.GetTreeView()};
  for (int step = 0; step < 3; ++step) {
    main.SendMessage(kActivateNextPaneMessage, 0, reinterpret_cast<LPARAM>(order[step]));
    EXPECT_EQ(main.GetActiveView(), order[step + 1]) << step;
  }
  // The frame itself isn't one of the panes. The tree view, active again after the full circle, is
  // the active one afterwards as well.
  main.SendMessage(kActivateNextPaneMessage, 0, reinterpret_cast<LPARAM>(&main));
  EXPECT_EQ(main.GetActiveView(), main.GetTreeView());
}

TEST_F(MainFrameTest, APaneTheUserClicksTakesTheCommandsAndTheMenusKeysReachThem) {
  BuildProject();
  CAppMainFrame& main = Open();
  main.OnProjectOpened();
  main.ShowWindow(SW_SHOW);
  CDeviceView& tree = *main.GetDeviceView();
  CView& tags = *main.GetTagView();
  CTableObj* device = Find(u"Channel1.Device1", kTypeDevice);
  // The device has to be selected first: the tag list is then checked for rows before the click on
  // its row 0.
  ASSERT_TRUE(ui::user::ClickTreeItem(tree.m_hWnd, tree.FindItem(device)));
  EXPECT_EQ(main.GetActiveView(), &tree);
  ASSERT_GT(tags.SendMessage(LVM_GETITEMCOUNT), 0);
  // A click on a tag's row makes the tag view the pane the commands are for.
  ASSERT_TRUE(ui::user::ClickListItem(tags.m_hWnd, 0));
  EXPECT_EQ(main.GetActiveView(), &tags);
  // F6 passes on to the next pane, as Tab does.
  ASSERT_TRUE(ui::user::PressKey(tags.m_hWnd, VK_F6));
  EXPECT_EQ(main.GetActiveView(), main.GetEventPane());
  ASSERT_TRUE(ui::user::PressKey(main.GetEventPane()->m_hWnd, VK_F6));
  EXPECT_EQ(main.GetActiveView(), &tree);
  // Ctrl+Z takes back the last edit.
  editor.BeginUndoEdit();
  main.SendMessage(kObjectChangedMessage, 0, reinterpret_cast<LPARAM>(device));
  device->SetName(u"Renamed");
  main.SendMessage(kObjectChangedMessage, 0, reinterpret_cast<LPARAM>(device));
  editor.CommitUndo();
  // The key goes to the tree pane, yet it undoes the edit recorded through the frame, so the
  // menu's keys have to work from inside a pane.
  ASSERT_TRUE(ui::user::PressKey(tree.m_hWnd, 'Z', {VK_CONTROL}));
  EXPECT_EQ(std::u16string(device->GetName()), u"Device1");
}

// The host's display name comes first, then the path in brackets, or the untitled text while there
// is no path. Setting the path and building the project happen after OnProjectOpened, so the new
// title depends on the idle message.
TEST_F(MainFrameTest, TheTitleShowsTheProjectPathAndItsModifiedMark) {
  CAppMainFrame& main = Open();
  main.OnProjectOpened();
  CString title;
  main.GetWindowText(title);
  EXPECT_EQ(std::u16string(title), u"nexhost - [" + nx::test::ServerMessage(kTextUntitled) + u"]");
  project.SetPath(u"/srv/projects/line.opf");
  BuildProject();
  main.SendMessage(WM_IDLEUPDATECMDUI, TRUE);
  main.GetWindowText(title);
  EXPECT_EQ(std::u16string(title), u"nexhost - [/srv/projects/line.opf *]");
}

TEST_F(MainFrameTest, TheModifiedMarkComesWhenTheApplicationIdlesAfterAnEdit) {
  CAppMainFrame& main = Open();
  project.SetPath(u"/srv/projects/line.opf");
  // Called once the path is set and before the project is built, so the edit that earns the mark
  // comes after opening.
  main.OnProjectOpened();
  BuildProject();
  // Calls the idle handler directly, where the test above goes through WM_IDLEUPDATECMDUI.
  main.OnIdleUpdateCmdUI();
  CString title;
  main.GetWindowText(title);
  EXPECT_EQ(std::u16string(title), u"nexhost - [/srv/projects/line.opf *]");
}

// The message carries the topic number in its lParam, and the frame adds HELP_CONTEXT as the
// command.
TEST_F(MainFrameTest, HelpTopicsGoToTheApplicationsHelp) {
  Open().SendMessage(kShowHelpTopicMessage, 0, 1017);
  EXPECT_EQ(host.helpData, 1017u);
  EXPECT_EQ(host.helpCommand, static_cast<UINT>(HELP_CONTEXT));
}

}  // namespace
}  // namespace nx::ui::main_window::test
