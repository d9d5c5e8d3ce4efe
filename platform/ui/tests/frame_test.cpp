// The main window's pieces: a frame with its tool bar, status bar and view, updated when the
// application idles; its menu bar and context menus; clicks and the wheel where the mouse is.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/resources/string_table.h"
#include "platform/ui/cmd_ui.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dc.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/display_metrics.h"
#include "platform/ui/frame/app.h"
#include "platform/ui/frame/control_bars.h"
#include "platform/ui/frame/ctrl_views.h"
#include "platform/ui/frame/document.h"
#include "platform/ui/frame/form_view.h"
#include "platform/ui/frame/frame_wnd.h"
#include "platform/ui/frame/scroll_view.h"
#include "platform/ui/frame/splitter_wnd.h"
#include "platform/ui/frame/view.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_pump.h"
#include "platform/ui/user_input.h"

namespace {

namespace user = nx::ui::user;

constexpr UINT kConnect = 0x8101;
constexpr UINT kDisconnect = 0x8102;
constexpr UINT kMonitor = 0x8103;
constexpr UINT kProperties = 0x8104;
constexpr UINT kDeviceCount = 0x8105;

// Commands' strings: a prompt, then the button's tip after a line feed.
constexpr nx::resources::StringEntry kCommandStrings[] = {
    {kConnect, u"Connect to the devices\nConnect"},
    {kDisconnect, u"Disconnect from the devices"},
    {kMonitor, u"\nMonitor"},
    {kProperties, u"Show the properties\nProperties\nunused"},
};
const nx::resources::StringTableRegistrar kCommandStringTable{kCommandStrings};

class MainWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    HMENU bar = CreateMenu();
    HMENU server = CreatePopupMenu();
    HMENU viewMenu = CreatePopupMenu();
    AppendMenuW(server, MF_STRING, kConnect, u"&Connect");
    AppendMenuW(server, MF_STRING, kDisconnect, u"&Disconnect");
    AppendMenuW(viewMenu, MF_STRING, kMonitor, u"&Monitor");
    AppendMenuW(server, MF_POPUP, reinterpret_cast<UINT_PTR>(viewMenu), u"&View");
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(server), u"&Server");
    ASSERT_TRUE(frame.Create(u"Server", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 640, 480), nullptr, bar));
    ASSERT_TRUE(tools.Create(&frame));
    const UINT buttons[] = {kConnect, kDisconnect, ID_SEPARATOR, kMonitor};
    ASSERT_TRUE(tools.SetButtons(buttons, 4));
    ASSERT_TRUE(status.Create(&frame));
    const UINT panes[] = {ID_SEPARATOR, kDeviceCount};
    ASSERT_TRUE(status.SetIndicators(panes, 2));
    ASSERT_TRUE(view.Create(nullptr, u"", WS_VISIBLE, CRect(), &frame, AFX_IDW_PANE_FIRST));
    document.AddView(&view);
    frame.SetActiveView(&view);
    frame.RecalcLayout();
    app.m_pMainWnd = &frame;

    view.HandleCommand(kConnect, [this] { connected = true; });
    view.HandleUpdateCommandUI(kConnect, [this](CCmdUI* ui) { ui->Enable(!connected); });
    document.HandleCommand(kDisconnect, [this] { connected = false; });
    document.HandleUpdateCommandUI(kDisconnect, [this](CCmdUI* ui) { ui->Enable(connected); });
    frame.HandleUpdateCommandUI(kMonitor, [this](CCmdUI* ui) { ui->SetCheck(connected ? 1 : 0); });
    frame.HandleCommand(kMonitor, [] {});
    app.HandleUpdateCommandUI(kDeviceCount, [this](CCmdUI* ui) { ui->SetText(connected ? u"3 devices" : u"none"); });
  }

  CWinApp app;
  CFrameWnd frame;
  CToolBar tools;
  CStatusBar status;
  CView view;
  CDocument document;
  bool connected = false;
};

CRect PlaceIn(const CWnd& parent, const CWnd& child) {
  CRect rect;
  child.GetWindowRect(&rect);
  parent.ScreenToClient(&rect);
  return rect;
}

TEST_F(MainWindow, TheFrameLaysOutItsBarsAroundTheView) {
  CRect client;
  frame.GetClientRect(&client);
  EXPECT_EQ(PlaceIn(frame, tools).top, 0);
  EXPECT_EQ(PlaceIn(frame, status).bottom, client.bottom);
  EXPECT_EQ(PlaceIn(frame, view), CRect(0, PlaceIn(frame, tools).bottom, client.right, PlaceIn(frame, status).top));
  frame.MoveWindow(0, 0, 800, 600);
  frame.GetClientRect(&client);
  EXPECT_EQ(PlaceIn(frame, view).right, client.right);
}

TEST_F(MainWindow, AFrameNotShownYetLaysOutItsBarsAsTheyWillShow) {
  frame.ShowWindow(SW_HIDE);
  frame.MoveWindow(0, 0, 800, 600);
  frame.RecalcLayout();
  frame.ShowWindow(SW_SHOW);
  EXPECT_GT(PlaceIn(frame, tools).Height(), 1);
  EXPECT_GT(PlaceIn(frame, status).Height(), 1);
  EXPECT_EQ(PlaceIn(frame, view).top, PlaceIn(frame, tools).bottom);
  EXPECT_EQ(PlaceIn(frame, view).bottom, PlaceIn(frame, status).top);
}

TEST_F(MainWindow, BarsFollowTheUpdateHandlersWhenTheApplicationIdles) {
  app.OnIdle(0);
  EXPECT_TRUE(tools.IsButtonEnabled(kConnect));
  EXPECT_FALSE(tools.IsButtonEnabled(kDisconnect));
  EXPECT_FALSE(tools.IsButtonChecked(kMonitor));
  EXPECT_EQ(status.GetPaneText(status.CommandToIndex(kDeviceCount)), u"none");

  ASSERT_TRUE(nx::ui::ClickToolBarButton(tools, kConnect));  // reaches the view
  EXPECT_TRUE(connected);
  // The real loop idles once its queue is empty.
  bool idled = false;
  nx::ui::RunMessageLoop([&] { return idled; },
                         [&](LONG count) {
                           idled = !app.OnIdle(count);
                           return !idled;
                         });
  EXPECT_FALSE(tools.IsButtonEnabled(kConnect));
  EXPECT_TRUE(tools.IsButtonEnabled(kDisconnect));
  EXPECT_TRUE(tools.IsButtonChecked(kMonitor));
  EXPECT_EQ(status.GetPaneText(1), u"3 devices");
  EXPECT_FALSE(nx::ui::ClickToolBarButton(tools, kConnect));  // disabled
}

// A second top-level frame of the thread, as a library opens its own window inside another
// program's process: its bars follow its handlers on idle as the main window's do.
TEST_F(MainWindow, EveryTopLevelFrameOfTheThreadIsUpdatedWhenTheApplicationIdles) {
  auto other = std::make_unique<CFrameWnd>();
  ASSERT_TRUE(other->Create(u"Client", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 320, 240)));
  CToolBar otherTools;
  ASSERT_TRUE(otherTools.Create(other.get()));
  const UINT buttons[] = {kProperties};
  ASSERT_TRUE(otherTools.SetButtons(buttons, 1));
  bool propertiesOn = false;
  other->HandleUpdateCommandUI(kProperties, [&](CCmdUI* ui) { ui->Enable(propertiesOn); });
  app.OnIdle(0);
  EXPECT_FALSE(otherTools.IsButtonEnabled(kProperties));
  EXPECT_TRUE(tools.IsButtonEnabled(kConnect));  // the main window still first
  propertiesOn = true;
  other->ShowWindow(SW_HIDE);
  app.OnIdle(0);
  EXPECT_FALSE(otherTools.IsButtonEnabled(kProperties)) << "a hidden frame waits until it shows";
  other->ShowWindow(SW_SHOW);
  app.OnIdle(0);
  EXPECT_TRUE(otherTools.IsButtonEnabled(kProperties));

  // The main window's idle work closes the other frame: its turn is skipped.
  frame.HandleUpdateCommandUI(kMonitor, [&](CCmdUI*) { other.reset(); });
  app.OnIdle(0);
  EXPECT_EQ(other, nullptr);
  app.OnIdle(0);
}

TEST(ToolBarTipTest, AButtonsTipIsTheSecondPartOfItsCommandsString) {
  const struct {
    UINT command;
    const char16_t* tip;
  } cases[] = {{kConnect, u"Connect"},
               {kDisconnect, u""},
               {kMonitor, u"Monitor"},
               {kProperties, u"Properties"},
               {kDeviceCount, u""}};
  for (const auto& c : cases) EXPECT_EQ(nx::ui::CommandTip(c.command), c.tip) << c.command;
}

TEST_F(MainWindow, AWindowThatLeavesTheMenusInReachOpensBelowTheMainWindowsMenuBar) {
  const int below = nx::ui::CurrentDisplayMetrics()->MenuBarBottom();
  EXPECT_EQ(nx::ui::ScreenBelowMainMenuBar(), CRect(0, below, 1280, 1024));
  frame.MoveWindow(30, 100, 640, 480);
  EXPECT_EQ(nx::ui::ScreenBelowMainMenuBar().top, 100 + below);
  frame.ShowWindow(SW_HIDE);
  EXPECT_EQ(nx::ui::ScreenBelowMainMenuBar(), nx::ui::ScreenArea()) << "a hidden main window";
  frame.ShowWindow(SW_SHOW);
  HMENU bar = ::GetMenu(frame.m_hWnd);
  ::SetMenu(frame.m_hWnd, nullptr);
  EXPECT_EQ(nx::ui::ScreenBelowMainMenuBar(), nx::ui::ScreenArea()) << "a main window without a menu bar";
  ::SetMenu(frame.m_hWnd, bar);
  app.m_pMainWnd = nullptr;
  EXPECT_EQ(nx::ui::ScreenBelowMainMenuBar(), nx::ui::ScreenArea()) << "no main window";
}

TEST_F(MainWindow, StatusPanesTakeTheirWidthsAndTheStretchingPaneTheRest) {
  const UINT panes[] = {ID_SEPARATOR, kDeviceCount, kMonitor, kConnect};
  ASSERT_TRUE(status.SetIndicators(panes, 4));
  CRect bar;
  status.GetClientRect(&bar);
  auto edges = [this] {
    std::vector<int> right(4, 0);
    status.SendMessage(SB_GETPARTS, right.size(), reinterpret_cast<LPARAM>(right.data()));
    return right;
  };
  const int r = bar.right;
  EXPECT_EQ(edges(), (std::vector<int>{r - 240, r - 160, r - 80, -1}));
  status.SetPaneInfo(1, kDeviceCount, SBPS_NOBORDERS, 0);
  status.SetPaneInfo(2, kMonitor, SBPS_NORMAL, 30);
  EXPECT_EQ(edges(), (std::vector<int>{r - 110, r - 110, r - 80, -1}));
  UINT id = 0;
  UINT style = 0;
  int width = -1;
  status.GetPaneInfo(2, id, style, width);
  EXPECT_EQ(id, kMonitor);
  EXPECT_EQ(style, SBPS_NORMAL);
  EXPECT_EQ(width, 30);
}

TEST_F(MainWindow, TheMenuBarFollowsTheUpdateHandlersWhenTheApplicationIdles) {
  HMENU server = GetSubMenu(GetMenu(frame), 0);
  HMENU submenu = GetSubMenu(server, 2);
  app.OnIdle(0);
  EXPECT_EQ(GetMenuState(server, kConnect, MF_BYCOMMAND) & MF_GRAYED, 0u);
  EXPECT_EQ(GetMenuState(server, kDisconnect, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
  EXPECT_EQ(GetMenuState(submenu, kMonitor, MF_BYCOMMAND) & MF_CHECKED, 0u);
  connected = true;
  app.OnIdle(0);
  EXPECT_EQ(GetMenuState(server, kConnect, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
  EXPECT_EQ(GetMenuState(server, kDisconnect, MF_BYCOMMAND) & MF_GRAYED, 0u);
  EXPECT_EQ(GetMenuState(submenu, kMonitor, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
}

TEST_F(MainWindow, MenuCommandsAreUpdatedOnTheWayAndGreyOnesCannotBeChosen) {
  EXPECT_FALSE(user::ChooseMenuCommand(frame, kDisconnect));  // grey while disconnected
  ASSERT_TRUE(user::ChooseMenuCommand(frame, kConnect));
  EXPECT_TRUE(connected);
  ASSERT_TRUE(user::ChooseMenuCommand(frame, kDisconnect));
  EXPECT_FALSE(connected);
  // The submenu was updated on the way too.
  HMENU submenu = GetSubMenu(GetSubMenu(GetMenu(frame), 0), 2);
  connected = true;
  EXPECT_FALSE(user::ChooseMenuCommand(frame, kConnect));  // grey now
  EXPECT_EQ(GetMenuState(submenu, kMonitor, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
}

TEST_F(MainWindow, ARightClickOpensTheContextMenuOfTheWindowThatAsks) {
  std::vector<HWND> askedFor;
  frame.HandleMessage(WM_CONTEXTMENU, [&](WPARAM wParam, LPARAM lParam) {
    askedFor.push_back(reinterpret_cast<HWND>(wParam));
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, kConnect, u"&Connect");
    menu.AppendMenu(MF_STRING, kProperties, u"&Properties");
    menu.TrackPopupMenu(TPM_LEFTALIGN, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), &frame);
    return LRESULT{0};
  });
  nx::ui::ScriptedPopupMenus menus{kConnect};
  CRect area;
  view.GetWindowRect(&area);
  EXPECT_EQ(WindowFromPoint(area.CenterPoint()), view.m_hWnd);
  ASSERT_TRUE(user::ClickAt(area.CenterPoint(), nx::ui::MouseButton::Right));
  EXPECT_EQ(askedFor, std::vector<HWND>{view.m_hWnd});  // the view left it to the frame
  EXPECT_TRUE(connected);                               // the chosen command reached the view
  ASSERT_EQ(menus.Shown().size(), 1u);
  EXPECT_EQ(menus.Shown()[0].size(), 2u);
}

TEST_F(MainWindow, TheWheelAndTheCaptureReachTheRightWindow) {
  std::vector<int> turns;
  frame.HandleMessage(WM_MOUSEWHEEL, [&](WPARAM wParam, LPARAM) {
    turns.push_back(static_cast<SHORT>(HIWORD(static_cast<DWORD>(wParam))));
    return LRESULT{0};
  });
  std::vector<CPoint> presses;
  view.HandleMessage(WM_LBUTTONDOWN, [&](WPARAM, LPARAM lParam) {
    presses.emplace_back(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    return LRESULT{0};
  });
  CRect area;
  view.GetWindowRect(&area);
  ASSERT_TRUE(user::TurnWheel(area.CenterPoint(), -2));
  EXPECT_EQ(turns, std::vector<int>{-2 * WHEEL_DELTA});  // the view passed it to its parent

  SetCapture(view);
  CRect strip;
  tools.GetWindowRect(&strip);
  ASSERT_TRUE(user::ClickAt(strip.TopLeft()));  // over the tool bar, but captured by the view
  ReleaseCapture();
  EXPECT_EQ(GetCapture(), nullptr);
  ASSERT_EQ(presses.size(), 1u);
  EXPECT_EQ(presses[0], CPoint(strip.left - area.left, strip.top - area.top));
}

// A 600 by 400 frame split into two panes side by side, 200 pixels for the left one.
void MakeSplitFrame(CFrameWnd& frame, CSplitterWnd& splitter, CWnd& left, CWnd& right) {
  ASSERT_TRUE(frame.Create(u"Server", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 600, 400)));
  ASSERT_TRUE(splitter.CreateStatic(&frame, 1, 2));
  ASSERT_TRUE(splitter.CreateView(0, 0, &left, CSize(200, 100)));
  ASSERT_TRUE(splitter.CreateView(0, 1, &right, CSize(100, 100)));
}

TEST(SplitterTest, PanesShareTheFrameAndTheUserMovesTheBar) {
  CFrameWnd frame;
  CSplitterWnd splitter;
  CWnd tree;
  CWnd list;
  MakeSplitFrame(frame, splitter, tree, list);
  splitter.SetColumnInfo(0, 200, 50);
  frame.RecalcLayout();
  EXPECT_EQ(splitter.GetPane(0, 1), &list);
  EXPECT_EQ(PlaceIn(splitter, tree), CRect(0, 0, 200, 400));
  EXPECT_EQ(PlaceIn(splitter, list), CRect(206, 0, 600, 400));  // the rest, after the bar

  CRect bar;
  splitter.GetWindowRect(&bar);
  const CPoint grip(bar.left + 202, bar.top + 50);
  ASSERT_TRUE(user::DragMouse(grip, CPoint(grip.x + 98, grip.y)));
  int current = 0;
  int least = 0;
  splitter.GetColumnInfo(0, current, least);
  EXPECT_EQ(current, 300);
  EXPECT_EQ(PlaceIn(splitter, list).left, 306);
  EXPECT_EQ(GetCapture(), nullptr);
  frame.MoveWindow(0, 0, 400, 300);  // the last column gives way
  EXPECT_EQ(PlaceIn(splitter, list), CRect(306, 0, 400, 300));
}

// A 400 by 300 frame with the view filling it, shown for the first time.
void ShowInFrame(CFrameWnd& frame, CView& view) {
  ASSERT_TRUE(frame.Create(u"Server", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 400, 300)));
  ASSERT_TRUE(view.Create(nullptr, u"", WS_VISIBLE, CRect(), &frame, AFX_IDW_PANE_FIRST));
  frame.RecalcLayout();
  view.OnInitialUpdate();
}

// Draws a marker at (10, 500) of a 1000 by 2000 document.
class MarkerView : public CScrollView {
 public:
  void OnInitialUpdate() override {
    SetScrollSizes(MM_TEXT, CSize(1000, 2000));
    CScrollView::OnInitialUpdate();
  }
  void OnDraw(CDC* dc) override { dc->Rectangle(CRect(10, 500, 30, 520)); }
};

TEST(ViewTest, AScrollViewDrawsInDocumentCoordinatesShiftedByItsPosition) {
  CFrameWnd frame;
  MarkerView view;
  ShowInFrame(frame, view);
  ASSERT_TRUE(user::Scroll(view, SB_VERT, SB_PAGEDOWN));  // a tenth of the document
  EXPECT_EQ(view.GetScrollPosition(), CPoint(0, 200));
  const auto drawn = nx::ui::DrawnOn(view);
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(drawn.back().rect, CRect(10, 300, 30, 320));
  ASSERT_TRUE(user::Scroll(view, SB_VERT, SB_BOTTOM));
  EXPECT_EQ(view.GetScrollPosition(), CPoint(0, 2000 - 300));  // the last page of the window's height
}

// A frame split between a tree view with one item and a list view.
class SplitViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MakeSplitFrame(frame, splitter, tree, list);
    channel = tree.GetTreeCtrl().InsertItem(u"Channel1");
  }

  CFrameWnd frame;
  CSplitterWnd splitter;
  CTreeView tree;
  CListView list;
  HTREEITEM channel = nullptr;
};

TEST_F(SplitViewTest, ListAndTreeViewsAreTheirControls) {
  ASSERT_TRUE(user::ClickTreeItem(tree, channel));
  EXPECT_EQ(tree.GetTreeCtrl().GetSelectedItem(), channel);
  EXPECT_EQ(CWnd::FromHandle(tree), &tree);  // the view stays the window's object
  list.GetListCtrl().InsertColumn(0, u"Tag");
  EXPECT_EQ(list.GetListCtrl().InsertItem(0, u"Ramp"), 0);
  EXPECT_EQ(list.GetStyle() & LVS_TYPEMASK, LVS_REPORT);
  EXPECT_EQ(nx::ui::PaintWindow(list).size(), 0u);  // the control paints itself
}

TEST_F(SplitViewTest, AViewTheUserClicksOrFocusesBecomesTheActiveOneAndRightClicksAskForItsMenu) {
  list.GetListCtrl().InsertColumn(0, u"Tag");
  list.GetListCtrl().InsertItem(0, u"Ramp");
  list.GetListCtrl().InsertItem(1, u"Sine");
  frame.SetActiveView(&tree);
  // The frame is the views' grandparent (the splitter sits between them).
  ASSERT_TRUE(user::ClickListItem(list, 1));
  EXPECT_EQ(frame.GetActiveView(), &list);
  ASSERT_TRUE(user::ClickTreeItem(tree, channel));
  EXPECT_EQ(frame.GetActiveView(), &tree);
  ASSERT_TRUE(user::Focus(list));
  EXPECT_EQ(frame.GetActiveView(), &list);

  struct Asked {
    HWND window;
    CPoint point;
    bool operator==(const Asked&) const = default;
  };
  std::vector<Asked> asked;
  frame.HandleMessage(WM_CONTEXTMENU, [&](WPARAM wParam, LPARAM lParam) {
    asked.push_back({reinterpret_cast<HWND>(wParam), CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))});
    return LRESULT{0};
  });
  auto onScreen = [](const CWnd& window, CPoint point) {
    window.ClientToScreen(&point);
    return point;
  };
  // A right click on a row not selected selects it alone; the menu is asked for at the row.
  ASSERT_TRUE(user::RightClickListItem(list, 0));
  EXPECT_EQ(list.GetListCtrl().GetSelectedCount(), 1u);
  EXPECT_EQ(list.GetListCtrl().GetNextItem(-1, LVNI_SELECTED), 0);
  ASSERT_TRUE(user::RightClickTreeItem(tree, channel));
  EXPECT_EQ(frame.GetActiveView(), &tree);
  CRect label;
  ASSERT_TRUE(tree.GetTreeCtrl().GetItemRect(channel, &label, TRUE));
  // From the keyboard: Shift+F10 and the menu key, at no point.
  ASSERT_TRUE(user::PressKey(list, VK_F10, {VK_SHIFT}));
  ASSERT_TRUE(user::PressKey(tree, VK_APPS));
  ASSERT_TRUE(user::PressKey(tree, VK_F10));  // F10 alone asks for nothing
  const std::vector<Asked> expected = {{list.m_hWnd, onScreen(list, CPoint(20, 30))},
                                       {tree.m_hWnd, onScreen(tree, label.CenterPoint())},
                                       {list.m_hWnd, CPoint(-1, -1)},
                                       {tree.m_hWnd, CPoint(-1, -1)}};
  EXPECT_EQ(asked, expected);
}

TEST(ViewTest, KeysThatTypeAControlCharacterReachTheWindowAsThatCharacterToo) {
  CFrameWnd frame;
  CSplitterWnd splitter;
  CListView left;
  CListView right;
  MakeSplitFrame(frame, splitter, left, right);
  std::u16string typed;
  left.HandleMessage(WM_CHAR, [&](WPARAM wParam, LPARAM) {
    typed.push_back(static_cast<char16_t>(wParam));
    return LRESULT{0};
  });
  for (WPARAM key : {VK_RETURN, VK_TAB, VK_ESCAPE, VK_BACK, VK_SPACE, WPARAM{'A'}, VK_F1}) {
    ASSERT_TRUE(user::PressKey(left, key));
  }
  ASSERT_TRUE(user::PressKey(left, VK_RETURN, {VK_MENU}));    // Alt+Enter types nothing
  ASSERT_TRUE(user::PressKey(left, VK_SPACE, {VK_CONTROL}));  // nor does Ctrl+Space
  EXPECT_EQ(typed, u"\r\t\x1b\b ");
}

constexpr UINT kStatusForm = 7401;
constexpr int kChannelName = 20;
constexpr nx::ui::ControlTemplate kStatusControls[] = {
    {WC_EDIT, kChannelName, u"", WS_TABSTOP, {10, 10, 200, 30}},
    {WC_BUTTON, IDOK, u"Refresh", BS_PUSHBUTTON | WS_TABSTOP, {10, 40, 90, 62}},
};
constexpr nx::ui::DialogTemplate kForms[] = {{kStatusForm, u"", {300, 600}, kStatusControls}};
const nx::ui::DialogTemplateRegistrar kFormTable{kForms};

class StatusView : public CFormView {
 public:
  StatusView() : CFormView(kStatusForm) {}
  void DoDataExchange(CDataExchange* dx) override { DDX_Text(dx, kChannelName, name); }
  CString name = u"Channel1";
};

TEST(ViewTest, AFormViewIsMadeFromItsTemplateAndExchangesItsValues) {
  CFrameWnd frame;
  StatusView view;
  ShowInFrame(frame, view);
  CString shown;
  view.GetDlgItemText(kChannelName, shown);
  EXPECT_EQ(shown, u"Channel1");
  EXPECT_EQ(view.GetTotalSize(), CSize(300, 600));  // taller than the window: it scrolls
  ASSERT_TRUE(user::ReplaceText(view, kChannelName, u"Line 4"));
  ASSERT_TRUE(user::PressKey(view.GetDlgItem(kChannelName)->m_hWnd, VK_TAB));
  EXPECT_EQ(CWnd::GetFocus(), view.GetDlgItem(IDOK));
  ASSERT_TRUE(view.UpdateData(TRUE));
  EXPECT_EQ(view.name, u"Line 4");
}

}  // namespace
