// Keys as a user presses them: navigation in a dialog (Tab, arrows within a group, Enter
// for the default button, Esc for Cancel) and a frame's accelerators.
#include "platform/ui/keyboard.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/frame/frame_wnd.h"
#include "platform/ui/message_box.h"
#include "platform/ui/user_input.h"

namespace {

namespace user = nx::ui::user;
using nx::ui::ControlTemplate;
using nx::ui::DialogTemplate;

constexpr UINT kKeysDialog = 7301;
constexpr int kName = 10;
constexpr int kFirstRadio = 11;
constexpr int kSecondRadio = 12;
constexpr int kCheck = 13;

// WS_GROUP starts a group that runs to the next control carrying it, so the two radio buttons form
// one group. kSecondRadio has no WS_TABSTOP: Tab passes it by and only the arrows reach it.
constexpr ControlTemplate kControls[] = {
    {WC_EDIT, kName, u"", WS_TABSTOP | WS_GROUP, {10, 10, 100, 30}},
    {WC_BUTTON, kFirstRadio, u"&TCP", BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, {10, 40, 100, 60}},
    {WC_BUTTON, kSecondRadio, u"&UDP", BS_AUTORADIOBUTTON, {10, 70, 100, 90}},
    {WC_BUTTON, kCheck, u"&Log", BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, {10, 100, 100, 120}},
    {WC_BUTTON, IDOK, u"OK", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, {10, 130, 80, 152}},
    {WC_BUTTON, IDCANCEL, u"Cancel", BS_PUSHBUTTON | WS_TABSTOP, {90, 130, 160, 152}},
};
constexpr DialogTemplate kTemplates[] = {{kKeysDialog, u"Keys", {200, 170}, kControls}};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

// Creates the window in its constructor and destroys it in its destructor, so each block in a test
// starts with fresh focus, checks and end result.
class KeysDialog : public CDialog {
 public:
  KeysDialog() { EXPECT_TRUE(Create(kKeysDialog)); }
  ~KeysDialog() override { DestroyWindow(); }
  HWND Item(int id) const { return ::GetDlgItem(m_hWnd, id); }
};

// The walk starts at kName, so it comes last in the order: the fifth Tab wraps from Cancel back to
// it. Shift+Tab from there must wrap the other way, to Cancel.
TEST(KeyboardTest, TabAndShiftTabWalkTheTabStopsAndWrap) {
  KeysDialog dialog;
  const std::vector<int> order = {kFirstRadio, kCheck, IDOK, IDCANCEL, kName};
  HWND at = dialog.Item(kName);
  for (int id : order) {
    ASSERT_TRUE(user::PressKey(at, VK_TAB));
    at = GetFocus();
    EXPECT_EQ(at, dialog.Item(id));
  }
  ASSERT_TRUE(user::PressKey(at, VK_TAB, {VK_SHIFT}));
  EXPECT_EQ(GetFocus(), dialog.Item(IDCANCEL));
}

TEST(KeyboardTest, ArrowsMoveWithinTheGroupAndCheckTheRadioButtonReached) {
  KeysDialog dialog;
  // The first button is checked beforehand so that the arrow has a check to move, not just the
  // focus.
  dialog.CheckRadioButton(kFirstRadio, kSecondRadio, kFirstRadio);
  ASSERT_TRUE(user::PressKey(dialog.Item(kFirstRadio), VK_DOWN));
  EXPECT_EQ(GetFocus(), dialog.Item(kSecondRadio));
  EXPECT_EQ(dialog.GetCheckedRadioButton(kFirstRadio, kSecondRadio), kSecondRadio);
  ASSERT_TRUE(user::PressKey(dialog.Item(kSecondRadio), VK_DOWN));  // wraps within the group
  EXPECT_EQ(GetFocus(), dialog.Item(kFirstRadio));
  ASSERT_TRUE(user::PressKey(dialog.Item(kName), VK_DOWN));  // an edit keeps its arrows
  EXPECT_EQ(GetFocus(), dialog.Item(kName));
}

TEST(KeyboardTest, EnterPressesTheDefaultButtonAndEscapeCancels) {
  {
    KeysDialog dialog;
    ASSERT_TRUE(user::PressKey(dialog.Item(kName), VK_RETURN));
    EXPECT_EQ(dialog.EndResult(), IDOK);
  }
  {
    KeysDialog dialog;
    // The template marks OK as the default button; DM_SETDEFID must override that for the next
    // Enter.
    dialog.SendMessage(DM_SETDEFID, IDCANCEL);
    ASSERT_TRUE(user::PressKey(dialog.Item(kName), VK_RETURN));
    EXPECT_EQ(dialog.EndResult(), IDCANCEL);
  }
  {
    KeysDialog dialog;
    // Esc is pressed on the check box itself, which must end the dialog without being toggled.
    ASSERT_TRUE(user::PressKey(dialog.Item(kCheck), VK_ESCAPE));
    EXPECT_EQ(dialog.EndResult(), IDCANCEL);
    EXPECT_EQ(dialog.IsDlgButtonChecked(kCheck), BST_UNCHECKED);
  }
}

TEST(KeyboardTest, AFramesAcceleratorsBecomeItsCommands) {
  constexpr WORD kNewProject = 0xE100;
  CFrameWnd frame;
  ASSERT_TRUE(frame.Create(u"Server", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 640, 480)));
  CWnd view;
  // The keys below go to this child window, not to the frame, so the command runs only if the
  // frame's table is consulted for keys of its children.
  ASSERT_TRUE(view.Create(nullptr, u"", WS_VISIBLE, CRect(0, 0, 640, 400), &frame, 0xE900));
  const ACCEL entries[] = {{FVIRTKEY | FCONTROL, 'N', kNewProject}};
  HACCEL table = CreateAcceleratorTableW(entries, 1);
  frame.SetAccelerators(table);
  int created = 0;
  frame.HandleCommand(kNewProject, [&] { ++created; });
  // PressKey reports success for a plain key too, so the counter is what tells whether the
  // accelerator fired.
  ASSERT_TRUE(user::PressKey(view, 'N'));  // no Ctrl: an ordinary key
  EXPECT_EQ(created, 0);
  ASSERT_TRUE(user::PressKey(view, 'N', {VK_CONTROL}));
  EXPECT_EQ(created, 1);
  // The frame gives up the table before it is destroyed. The second destroy must fail because the
  // handle is already gone.
  frame.SetAccelerators(nullptr);
  EXPECT_TRUE(DestroyAcceleratorTable(table));
  EXPECT_FALSE(DestroyAcceleratorTable(table));
}

}  // namespace
