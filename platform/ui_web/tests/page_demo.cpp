// A test program that shows a small dialog in the browser (with a menu bar, an accelerator, a
// time picker, a tool bar, a window that paints itself, a list whose cells have tips, an icon, and a message
// box from it): it
// serves the page as page_program.h says and runs until it is sent SIGINT or SIGTERM.
// Browser tests drive it.
//   ui_web_page_demo [--address A] [--port P] [--tls CERTIFICATE KEY]

#include <string>
#include <string_view>

#include "platform/resources/string_table.h"
#include "platform/ui/bitmap_table.h"
#include "platform/ui/cell_tip_list_ctrl.h"
#include "platform/ui/controls.h"
#include "platform/ui/dc.h"
#include "platform/ui/frame/control_bars.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_pump.h"
#include "platform/ui/tests/test_windows.h"
#include "platform/ui/ui_thread.h"
#include "platform/ui/window_icon.h"
#include "platform/ui_web/tests/page_program.h"

namespace {

constexpr UINT kRemoveButton = 4;
constexpr UINT kAnswerText = 101;
constexpr UINT kTipList = 60;
constexpr UINT kSaveCommand = 0xE103;
constexpr UINT kGreyCommand = 0xE104;

constexpr UINT kIconControl = 70;
constexpr UINT kIcon = 7001;

// The dialog's icon: a blue disc on the mask colour, which the page leaves out.
// clang-format off
constexpr std::string_view kDisc[] = {
    "MMMMMMMMMMMMMMMM",
    "MMMMMMbbbbMMMMMM",
    "MMMMbbBBBBbbMMMM",
    "MMMbBBBBBBBBbMMM",
    "MMbBBBBwwBBBBbMM",
    "MMbBBBBwwBBBBbMM",
    "MbBBBBBBBBBBBBbM",
    "MbBBBBBwwBBBBBbM",
    "MbBBBBBwwBBBBBbM",
    "MbBBBBBwwBBBBBbM",
    "MMbBBBBwwBBBBbMM",
    "MMbBBBBwwBBBBbMM",
    "MMMbBBBBBBBBbMMM",
    "MMMMbbBBBBbbMMMM",
    "MMMMMMbbbbMMMMMM",
    "MMMMMMMMMMMMMMMM",
};
// clang-format on
constexpr nx::ui::PictureRows kDiscImages[] = {kDisc};
constexpr nx::ui::BitmapDeclaration kBitmaps[] = {{kIcon, {16, 16}, kDiscImages}};
const nx::ui::BitmapTableRegistrar kBitmapTable{kBitmaps};

// The save command's prompt and its tool bar button's tip.
constexpr nx::resources::StringEntry kStrings[] = {{kSaveCommand, u"Save the device's settings\nSave"}};
const nx::resources::StringTableRegistrar kStringTable{kStrings};

// The demo's dialog: its Remove button asks with a message box and shows the answer; its
// menu bar's File > Save (also Ctrl+S and its tool bar's button) shows "Saved".
class DemoDialog : public nx::ui::testing::RecordingWindow {
 public:
  DemoDialog() {
    HMENU file = CreatePopupMenu();
    AppendMenuW(file, MF_STRING, kSaveCommand, u"&Save\tCtrl+S");
    AppendMenuW(file, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(file, MF_STRING | MF_GRAYED, kGreyCommand, u"&Print");
    HMENU bar = CreateMenu();
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), u"&File");
    ::SetMenu(m_hWnd, bar);
    const ACCEL save{FVIRTKEY | FCONTROL, 'S', static_cast<WORD>(kSaveCommand)};
    m_accelerators = CreateAcceleratorTableW(&save, 1);
  }
  ~DemoDialog() override { DestroyAcceleratorTable(m_accelerators); }

  BOOL PreTranslateMessage(MSG* message) override {
    return TranslateAcceleratorW(m_hWnd, m_accelerators, message) != 0;
  }

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    const UINT id = LOWORD(static_cast<DWORD>(wParam));
    if (id == kRemoveButton && HIWORD(static_cast<DWORD>(wParam)) == BN_CLICKED) {
      const int answer = MessageBoxW(m_hWnd, u"Remove the device?", u"Devices", MB_YESNO | MB_ICONQUESTION);
      SetDlgItemTextW(m_hWnd, kAnswerText, answer == IDYES ? u"Removed" : u"Kept");
      return TRUE;
    }
    if (id == kSaveCommand) {
      SetDlgItemTextW(m_hWnd, kAnswerText, u"Saved");
      return TRUE;
    }
    return RecordingWindow::OnCommand(wParam, lParam);
  }

 private:
  HACCEL m_accelerators = nullptr;
};

// A window that paints itself: a frame, a rising line and a caption.
class TrendView : public CWnd {
 public:
  explicit TrendView(CWnd& parent) {
    CreateEx(0, u"TrendView", u"", WS_CHILD | WS_VISIBLE, CRect(200, 40, 380, 140), &parent, 50);
    Invalidate();
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != WM_PAINT) return CWnd::WindowProc(message, wParam, lParam);
    CPaintDC dc(this);
    dc.FillSolidRect(CRect(0, 0, 180, 100), RGB(255, 255, 255));
    CPen blue(PS_SOLID, 2, RGB(0, 0, 255));
    CPen* previous = dc.SelectObject(&blue);
    dc.MoveTo(0, 90);
    dc.LineTo(180, 10);
    dc.SelectObject(previous);
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(4, 4, CString(u"Trend"));
    return 0;
  }
};

}  // namespace

int main(int argc, char** argv) {
  using namespace nx::ui;
  web::testing::StopOnSignals();
  RegisterUiThread();
  web::testing::EnvironmentLogin login;
  web::PageDisplay display(web::testing::SettingsFromArguments(argc, argv), &login, web::testing::LogToStderr);

  DemoDialog dialog;
  dialog.SetWindowText(u"Device Properties");
  dialog.Add(WC_STATIC, 0, 100, u"Port:");
  dialog.Add(WC_EDIT, WS_TABSTOP, 11, u"502");
  dialog.Add(WC_IPADDRESS, WS_TABSTOP, 12, u"10.0.0.254");
  auto* picker = static_cast<CDateTimeCtrl*>(CWnd::FromHandle(dialog.Add(DATETIMEPICK_CLASS, WS_TABSTOP, 13)));
  picker->SetFormat(u"hh:mm tt");
  picker->SetTime(SYSTEMTIME{2024, 2, 0, 28, 13, 5, 0, 0});
  dialog.Add(WC_BUTTON, BS_AUTOCHECKBOX | WS_TABSTOP, 2, u"Use UDP");
  HWND combo = dialog.Add(WC_COMBOBOX, CBS_DROPDOWNLIST | WS_TABSTOP, 3);
  for (const char16_t* item : {u"Holding registers", u"Input registers"})
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  dialog.Add(WC_BUTTON, BS_PUSHBUTTON | WS_TABSTOP, kRemoveButton, u"&Remove...");
  dialog.Add(WC_STATIC, 0, kAnswerText, u"");
  dialog.Add(WC_BUTTON, BS_DEFPUSHBUTTON | WS_TABSTOP, IDOK, u"Apply");
  TrendView trend(dialog);
  // Its second row's description is longer than a tip shows.
  HWND list = dialog.Add(WC_LISTVIEW, LVS_REPORT | LVS_SINGLESEL | WS_BORDER, kTipList);
  ::MoveWindow(list, 200, 190, 180, 70, TRUE);
  CCellTipListCtrl tips;
  tips.SubclassWindow(list);
  tips.InsertColumn(0, u"Module", LVCFMT_LEFT, 60);
  tips.InsertColumn(1, u"Description", LVCFMT_LEFT, 120);
  tips.InsertItem(0, u"IF-MIB");
  tips.SetItemText(0, 1, u"Interfaces");
  tips.InsertItem(1, u"LONG-MIB");
  const std::u16string longText(3000, u'd');
  tips.SetItemText(1, 1, longText.c_str());
  CToolBar tools;
  const UINT buttons[] = {kSaveCommand};
  tools.Create(&dialog);
  tools.SetButtons(buttons, 1);
  tools.MoveWindow(200, 150, 100, 28);
  // An icon static's text names its icon; the page shows the icon and not the text.
  HWND iconControl = dialog.Add(WC_STATIC, SS_ICON, kIconControl, u"Information");
  ::MoveWindow(iconControl, 320, 150, 32, 32, TRUE);
  HICON icon = LoadIconW(nullptr, MAKEINTRESOURCEW(kIcon));
  SendMessageW(iconControl, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);

  if (!web::testing::StartAndAnnounce(display)) return 1;
  dialog.SetTimer(1, 200, nullptr);  // wakes the loop to see a signal
  RunMessageLoop([] { return web::testing::stopRequested != 0; });
  ::DestroyWindow(iconControl);
  DestroyIcon(icon);
  return 0;
}
