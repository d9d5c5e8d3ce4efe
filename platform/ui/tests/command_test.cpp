/*
 * Follows commands and notifications from the control or menu item where they start to the handler
 * that runs. Handlers are registered on a RecordingWindow by id, and update handlers set an item's
 * state through a CCmdUI. In the menu fixture two flags link both sides: command handlers change
 * them, update handlers read them. Posted commands wait until PumpMessages runs, so a test has to
 * pump before it looks at the flags.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/cmd_ui.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_pump.h"
#include "platform/ui/tests/test_windows.h"
#include "platform/ui/user_input.h"

namespace {

using namespace nx::ui;
using nx::ui::testing::RecordingWindow;

constexpr UINT ID_CONNECT = 32771;
constexpr UINT ID_DISCONNECT = 32772;
constexpr UINT ID_MONITOR = 32773;
constexpr UINT ID_UNHANDLED = 32774;
constexpr UINT ID_RECENT = 32780;

TEST(NotificationTest, ReachHandlersByControlIdAndCode) {
  RecordingWindow dialog;
  HWND name = dialog.Add(WC_EDIT, 0, 1007);
  HWND id = dialog.Add(WC_EDIT, 0, 1009);
  HWND models = dialog.Add(WC_COMBOBOX, CBS_DROPDOWNLIST, 2104);
  HWND enabled = dialog.Add(WC_BUTTON, BS_AUTOCHECKBOX, 1122);
  SendMessageW(models, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"Modbus"));
  std::vector<UINT> seen;
  dialog.HandleNotification(EN_CHANGE, 1007, [&] { seen.push_back(1007); });
  // The added 10000 tells a hit through the range from one through a single id: control 1009 is
  // recorded as 11009.
  dialog.HandleNotificationRange(EN_CHANGE, 1008, 1010, [&](UINT control) { seen.push_back(control + 10000); });
  dialog.HandleNotification(CBN_SELCHANGE, 2104, [&] { seen.push_back(2104); });
  dialog.HandleCommand(1122, [&] { seen.push_back(1122); });  // a click is the button's command

  ASSERT_TRUE(user::Type(name, u"a"));
  ASSERT_TRUE(user::Type(id, u"1"));
  ASSERT_TRUE(user::ChooseItem(models, 0));
  ASSERT_TRUE(user::Click(enabled));
  ASSERT_TRUE(user::Type(name, u"\x01"));  // selecting changes nothing: no notification
  EXPECT_EQ(seen, (std::vector<UINT>{1007, 11009, 2104, 1122}));
}

TEST(NotificationTest, ALaterRegistrationReplacesTheEarlierOne) {
  RecordingWindow dialog;
  HWND name = dialog.Add(WC_EDIT, 0, 1007);
  int base = 0;
  int derived = 0;
  dialog.HandleNotification(EN_CHANGE, 1007, [&] { ++base; });
  dialog.HandleNotification(EN_CHANGE, 1007, [&] { ++derived; });
  // Two typed characters give two notifications, and both reach the handler registered last.
  ASSERT_TRUE(user::Type(name, u"ab"));
  EXPECT_EQ(base, 0);
  EXPECT_EQ(derived, 2);
}

// A window and a popup wired to two flags. The handlers capture the fixture and read the flags
// when they are called, so a test changes an item's state by setting a flag and then calling
// Update. ID_UNHANDLED has neither a command nor an update handler, which is what the automatic
// greying is tried on.
class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(popup.CreatePopupMenu());
    popup.AppendMenu(MF_STRING, ID_CONNECT, u"&Connect");
    popup.AppendMenu(MF_STRING, ID_DISCONNECT, u"&Disconnect");
    popup.AppendMenu(MF_SEPARATOR);
    popup.AppendMenu(MF_STRING, ID_MONITOR, u"&Monitor");
    popup.AppendMenu(MF_STRING, ID_UNHANDLED, u"&Unhandled");
    window.HandleCommand(ID_CONNECT, [this] { connected = true; });
    window.HandleCommand(ID_DISCONNECT, [this] { connected = false; });
    window.HandleCommand(ID_MONITOR, [this] { monitoring = !monitoring; });
    window.HandleUpdateCommandUI(ID_CONNECT, [this](CCmdUI* ui) { ui->Enable(!connected); });
    window.HandleUpdateCommandUI(ID_DISCONNECT, [this](CCmdUI* ui) { ui->Enable(connected); });
    window.HandleUpdateCommandUI(ID_MONITOR, [this](CCmdUI* ui) { ui->SetCheck(monitoring); });
  }

  // MF_ENABLED and MF_UNCHECKED are both 0, so comparing the result with either one checks that
  // the item is neither grey nor checked.
  UINT State(UINT id) { return popup.GetMenuState(id, MF_BYCOMMAND) & (MF_GRAYED | MF_CHECKED); }
  // Sends what a window receives just before a popup opens; that is when the update handlers run.
  void Update() { window.SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup.m_hMenu), 0); }

  RecordingWindow window;
  CMenu popup;
  bool connected = false;
  bool monitoring = true;
};

TEST_F(MenuTest, UpdateUiEnablesAndChecksItemsFromHandlers) {
  Update();
  EXPECT_EQ(State(ID_CONNECT), MF_ENABLED);
  EXPECT_EQ(State(ID_DISCONNECT), MF_GRAYED);
  EXPECT_EQ(State(ID_MONITOR), MF_CHECKED);
  EXPECT_EQ(State(ID_UNHANDLED), MF_ENABLED);  // no auto-enable: left as it is

  connected = true;
  monitoring = false;
  window.SetAutoMenuEnable(true);
  Update();
  EXPECT_EQ(State(ID_CONNECT), MF_GRAYED);
  EXPECT_EQ(State(ID_DISCONNECT), MF_ENABLED);
  EXPECT_EQ(State(ID_MONITOR), MF_UNCHECKED);
  EXPECT_EQ(State(ID_UNHANDLED), MF_GRAYED);  // no handler of any kind
}

TEST_F(MenuTest, ADisabledCommandDoesNotRunFromAMenuOrAccelerator) {
  connected = true;
  window.PostMessage(WM_COMMAND, ID_CONNECT);
  window.PostMessage(WM_COMMAND, ID_DISCONNECT);
  PumpMessages();
  EXPECT_FALSE(connected);  // Connect was disabled, Disconnect ran
}

TEST_F(MenuTest, APopupRunsTheCommandTheUserPicks) {
  // Each showing of a popup uses up one pick, in this order. The first pick is lost because its
  // item is grey, the second connects, the third is returned to the caller, and a fourth showing
  // finds none left.
  ScriptedPopupMenus script{ID_DISCONNECT, ID_CONNECT, ID_MONITOR};
  // Disconnect is grey when the popup shows: it cannot be picked.
  EXPECT_TRUE(popup.TrackPopupMenu(TPM_LEFTALIGN, 10, 10, &window));
  PumpMessages();
  EXPECT_FALSE(connected);
  EXPECT_TRUE(popup.TrackPopupMenu(TPM_LEFTALIGN, 10, 10, &window));
  EXPECT_FALSE(connected);  // the command is posted
  PumpMessages();
  EXPECT_TRUE(connected);
  // TPM_RETURNCMD hands the picked id back to the caller, where the calls above had it posted to
  // the window.
  EXPECT_EQ(static_cast<UINT>(popup.TrackPopupMenu(TPM_RETURNCMD, 10, 10, &window)), ID_MONITOR);
  EXPECT_EQ(static_cast<UINT>(popup.TrackPopupMenu(TPM_RETURNCMD, 10, 10, &window)), 0u);  // the script ran out

  const auto shown = script.Shown();
  ASSERT_EQ(shown.size(), 4u);
  // The first index is the showing, the second the item's position. Disconnect is grey in showing
  // 0 and no longer grey in showing 2, after Connect has run.
  EXPECT_EQ(shown[0][1].text, u"&Disconnect");
  EXPECT_EQ(shown[0][1].state & MF_GRAYED, MF_GRAYED);
  EXPECT_EQ(shown[2][1].state & MF_GRAYED, 0u);
}

TEST(MenuFunctionsTest, ItemsAreFoundByPositionOrByCommandInPopups) {
  CMenu bar;
  ASSERT_TRUE(bar.CreateMenu());
  HMENU file = CreatePopupMenu();
  AppendMenuW(file, MF_STRING, ID_CONNECT, u"&Open");
  HMENU recent = CreatePopupMenu();
  AppendMenuW(recent, MF_STRING, ID_RECENT, u"1 plant.opf");
  AppendMenuW(file, MF_POPUP, reinterpret_cast<UINT_PTR>(recent), u"Recent");
  bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(file), u"&File");

  EXPECT_EQ(bar.GetMenuItemCount(), 1);
  EXPECT_EQ(bar.GetMenuItemID(0), 0xFFFFFFFFu);  // a popup
  EXPECT_EQ(bar.GetSubMenu(0)->m_hMenu, file);
  EXPECT_EQ(bar.GetSubMenu(0), CMenu::FromHandle(file));
  // The return value is the state before the call, so the second call proves that the first one
  // took effect. The item sits two popups below the bar and is still found by its id.
  EXPECT_EQ(bar.CheckMenuItem(ID_RECENT, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED);
  EXPECT_EQ(bar.CheckMenuItem(ID_RECENT, MF_BYCOMMAND | MF_UNCHECKED), MF_CHECKED);
  // For an item that opens a popup the state carries the popup's item count in the second byte:
  // one recent file gives 1 << 8.
  EXPECT_EQ(GetMenuState(file, 1, MF_BYPOSITION), MF_POPUP | (1u << 8));
  EXPECT_EQ(bar.EnableMenuItem(ID_UNHANDLED, MF_GRAYED), 0xFFFFFFFFu);

  // Goes in before Connect, which moves the others down: New is at 0, Open at 1 and Recent at 2,
  // the position removed below.
  EXPECT_TRUE(InsertMenuW(file, ID_CONNECT, MF_BYCOMMAND, ID_DISCONNECT, u"&New"));
  CString text;
  bar.GetSubMenu(0)->GetMenuString(0, text, MF_BYPOSITION);
  EXPECT_EQ(text, u"&New");

  EXPECT_TRUE(RemoveMenu(file, 2, MF_BYPOSITION));
  EXPECT_TRUE(IsMenu(recent));  // removed, not destroyed
  // Back under File, so that deleting File from the bar reaches it again.
  AppendMenuW(file, MF_POPUP, reinterpret_cast<UINT_PTR>(recent), u"Recent");
  EXPECT_TRUE(bar.DeleteMenu(0, MF_BYPOSITION));
  EXPECT_FALSE(IsMenu(file));  // deleted with its popups
  EXPECT_FALSE(IsMenu(recent));
}

TEST(MenuFunctionsTest, TheSystemMenuHasACloseItemThatCanBeGreyed) {
  RecordingWindow window;
  CMenu* system = window.GetSystemMenu(FALSE);
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(system, window.GetSystemMenu(FALSE));
  system->EnableMenuItem(SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
  EXPECT_EQ(system->GetMenuState(SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
  // Kept from before the window is destroyed, since the handle is asked about afterwards.
  const HMENU handle = system->m_hMenu;
  window.DestroyWindow();
  EXPECT_FALSE(IsMenu(handle));
}

TEST(CmdUiTest, UpdatesAControlLikeAMenuItem) {
  RecordingWindow window;
  CWnd* check = CWnd::FromHandle(window.Add(WC_BUTTON, BS_AUTOCHECKBOX, ID_MONITOR));
  window.HandleUpdateCommandUI(ID_MONITOR, [](CCmdUI* ui) {
    ui->Enable(FALSE);
    ui->SetCheck(1);
    ui->SetText(u"Monitoring");
  });
  CCmdUI state;
  state.m_nID = ID_MONITOR;
  // With m_pOther set, the update handler's calls act on this control, where a menu item would
  // otherwise be the target.
  state.m_pOther = check;
  EXPECT_TRUE(state.DoUpdate(&window, FALSE));
  EXPECT_FALSE(check->IsWindowEnabled());
  EXPECT_EQ(check->SendMessage(BM_GETCHECK), BST_CHECKED);
  CString text;
  check->GetWindowText(text);
  EXPECT_EQ(text, u"Monitoring");
}

}  // namespace
