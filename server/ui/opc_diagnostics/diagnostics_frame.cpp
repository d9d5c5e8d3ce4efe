/*
 * Builds the window from its stored settings, routes its menu and tool bar commands, and writes
 * the settings back when the window is destroyed. The constructor registers the handlers before
 * any window exists; Create then makes the frame, its menu and the panes, and applies the stored
 * placement after them, because that step sizes panes and columns that must already exist. The
 * frame owns and toggles the auto-scroll flag, while the event view reads it through a reference.
 * The capture is borrowed, and the frame passes the same object to both panes and to the options
 * and filter dialogs.
 */
#include "server/ui/opc_diagnostics/diagnostics_frame.h"

#include <array>
#include <climits>
#include <optional>
#include <string>
#include <utility>

#include "platform/paths/paths.h"
#include "platform/ui/app_profile.h"
#include "platform/ui/cmd_ui.h"
#include "platform/ui/display_metrics.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"
#include "server/ui/opc_diagnostics/filter_dialog.h"
#include "server/ui/opc_diagnostics/options_dialog.h"
#include "server/ui/opc_diagnostics/window_ids.h"
#include "server/ui/opc_diagnostics/window_menu.h"
#include "server/ui/opc_diagnostics/window_placement.h"
#include "server/ui/opc_diagnostics/window_text.h"

namespace nx::opcdiagui {
namespace {

using nx::ui::GetAppProfileInt;
using nx::ui::GetAppProfileString;
using nx::ui::WriteAppProfileInt;
using nx::ui::WriteAppProfileString;

// A window that does not show in the task bar.
constexpr DWORD kToolWindowExStyle = 0x00000080;
constexpr DWORD kThickFrame = 0x00040000;
// Marks a missing entry. Zero or -1 would not do, because a window on a monitor left of the
// primary one has a negative x that is quite valid.
constexpr int kNotStored = INT_MIN;
constexpr int kScrollBarWidth = 16;
// The position in this array is the list column whose width the entry holds, both when reading and
// when writing.
constexpr const char16_t* kColumnKeys[] = {u"0", u"1", u"2"};

constexpr UINT kToolBarButtons[] = {kOpenCommand,        kSaveAsCommand, ID_SEPARATOR,   kStartCaptureCommand,
                                    kStopCaptureCommand, kClearCommand,  ID_SEPARATOR,   kFindCommand,
                                    kFindNextCommand,    ID_SEPARATOR,   kFilterCommand, kOptionsCommand};

// The profile holds a corner and a size, so x 100, y 50, cx 640, cy 480 become the corners (100,
// 50) and (740, 530). One missing entry, or a size of zero or less, discards all four.
std::optional<CRect> StoredRect() {
  const int x = GetAppProfileInt(kWindowSection, u"x", kNotStored);
  const int y = GetAppProfileInt(kWindowSection, u"y", kNotStored);
  const int cx = GetAppProfileInt(kWindowSection, u"cx", kNotStored);
  const int cy = GetAppProfileInt(kWindowSection, u"cy", kNotStored);
  if (x == kNotStored || y == kNotStored || cx == kNotStored || cy == kNotStored || cx <= 0 || cy <= 0) {
    return std::nullopt;
  }
  return CRect(x, y, x + cx, y + cy);
}

// The folder of the last open or save dialog, at first the program's "Diagnostic Logs".
std::u16string StoredFolder(const char16_t* entry) {
  const std::u16string initial = nx::paths::Join(nx::paths::ProgramFolder(), u"Diagnostic Logs");
  return GetAppProfileString(kPathsSection, entry, initial);
}

}  // namespace

// Members are initialised in declaration order, so m_autoScroll already holds its default when
// m_events takes a reference to it.
COpcDiagnosticsFrame::COpcDiagnosticsFrame(opc::COpcDiagnostics& capture, HelpShower help)
    : m_capture(capture), m_help(std::move(help)), m_events(capture, m_autoScroll), m_details(capture) {
  HandleCommands();
  HandleUpdates();
}

// The window is destroyed here, while the object is still of this class, so that the OnDestroy
// override runs and saves the settings; from a base destructor the virtual call would no longer
// reach it. The accelerator table goes after the window that uses it.
COpcDiagnosticsFrame::~COpcDiagnosticsFrame() {
  if (m_hWnd != nullptr) DestroyWindow();
  if (m_accelerators != nullptr) DestroyAcceleratorTable(m_accelerators);
}

// FALSE can mean that there is no window, or that the panes failed and the frame still has its
// handle. The caller must check m_hWnd and destroy such a frame.
BOOL COpcDiagnosticsFrame::Create(LPCWSTR title, CWnd* parent) {
  CRect parentRect = nx::ui::ScreenArea();
  if (parent != nullptr && parent->m_hWnd != nullptr) parent->GetWindowRect(&parentRect);
  const CRect creation = CreationRect(parentRect);
  m_accelerators = CreateWindowAccelerators();
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | kThickFrame;
  HMENU menu = CreateWindowMenu();
  if (!CreateEx(kToolWindowExStyle, nullptr, title, style, creation, parent, 0)) {
    // The menu belongs to no window yet, so it has to be freed here. Once SetMenu has attached it,
    // Windows destroys it together with the window.
    DestroyMenu(menu);
    return FALSE;
  }
  ::SetMenu(m_hWnd, menu);
  SetAccelerators(m_accelerators);
  CRect client;
  GetClientRect(&client);
  if (!CreatePanes(client)) return FALSE;
  ApplyStoredPlacement(creation);
  // Shown last, so the user first sees the window at its restored place.
  ShowWindow(SW_SHOW);
  return TRUE;
}

bool COpcDiagnosticsFrame::CreatePanes(const CRect& client) {
  if (!m_toolBar.Create(this) || !m_toolBar.SetButtons(kToolBarButtons, static_cast<int>(std::size(kToolBarButtons))) ||
      !m_toolBar.LoadBitmap(kToolBar)) {
    return false;
  }
  // A starting split: a client height of 400 gives 200 to each row. ApplyStoredPlacement then sets
  // the first row's height again.
  const int half = client.Height() / 2;
  if (!m_splitter.CreateStatic(this, 2, 1) || !m_splitter.CreateView(0, 0, &m_events, CSize(client.Width(), half)) ||
      !m_splitter.CreateView(1, 0, &m_details, CSize(client.Width(), half))) {
    return false;
  }
  // The panes refer to each other, so they are linked once both exist.
  m_events.SetDetailView(&m_details);
  m_details.SetEventView(&m_events);
  // The frame offers commands to its active view, which is how start, stop, clear and find reach
  // the handlers that the event view registers.
  SetActiveView(&m_events);
  return true;
}

void COpcDiagnosticsFrame::ApplyStoredPlacement(const CRect& creation) {
  const CRect rect = RestoredRect(StoredRect(), nx::ui::ScreenArea(), creation);
  MoveWindow(&rect);
  // Without a stored height the first row gets half of the whole window's height, so 300 for a
  // window 600 high.
  const int paneHeight = GetAppProfileInt(kEventViewSection, u"cy", rect.Height() / 2);
  m_splitter.SetRowInfo(0, paneHeight, 0);
  m_autoScroll = GetAppProfileInt(kWindowSection, u"Auto Scroll", 1) != 0;
  ShowToolBar(GetAppProfileInt(kWindowSection, u"Toolbar", 1) != 0);

  // -1 stands for a width that was never stored. The list is measured after the move and the tool
  // bar change above, so that the widths are worked out from its size at that point.
  std::array<int, 3> stored{};
  for (std::size_t i = 0; i < stored.size(); ++i) stored[i] = GetAppProfileInt(kEventViewSection, kColumnKeys[i], -1);
  CRect list;
  m_events.GetClientRect(&list);
  const std::array<int, 3> widths = ColumnWidths(stored, list.Width(), kScrollBarWidth);
  for (std::size_t i = 0; i < widths.size(); ++i) {
    m_events.GetListCtrl().SetColumnWidth(static_cast<int>(i), widths[i]);
  }
}

void COpcDiagnosticsFrame::ShowToolBar(bool show) {
  m_toolBar.ShowWindow(show ? SW_SHOW : SW_HIDE);
  // Hiding or showing the bar does not move the splitter by itself; the new layout gives it the
  // freed space or takes it back.
  RecalcLayout();
}

void COpcDiagnosticsFrame::OnDestroy() {
  // Must come first: the tool bar, splitter and list still exist at this point, and their state is
  // read from their windows.
  SaveSettings();
  CFrameWnd::OnDestroy();
}

void COpcDiagnosticsFrame::SaveSettings() {
  // This window is never minimised nor maximised, so its rectangle is always the one to keep.
  CRect rect;
  GetWindowRect(&rect);
  WriteAppProfileInt(kWindowSection, u"x", rect.left);
  WriteAppProfileInt(kWindowSection, u"y", rect.top);
  WriteAppProfileInt(kWindowSection, u"cx", rect.Width());
  WriteAppProfileInt(kWindowSection, u"cy", rect.Height());
  WriteAppProfileInt(kWindowSection, u"State", 0);
  WriteAppProfileInt(kWindowSection, u"Toolbar", m_toolBar.IsWindowVisible() ? 1 : 0);
  WriteAppProfileInt(kWindowSection, u"Auto Scroll", m_autoScroll ? 1 : 0);
  // A frame whose panes could not be made is destroyed too. The two handle checks then leave the
  // stored pane height and column widths as they were.
  if (m_splitter.m_hWnd != nullptr) {
    int height = 0;
    int least = 0;
    m_splitter.GetRowInfo(0, height, least);
    WriteAppProfileInt(kEventViewSection, u"cy", height);
  }
  if (m_events.m_hWnd != nullptr) {
    for (std::size_t i = 0; i < std::size(kColumnKeys); ++i) {
      WriteAppProfileInt(kEventViewSection, kColumnKeys[i], m_events.GetListCtrl().GetColumnWidth(static_cast<int>(i)));
    }
  }
}

void COpcDiagnosticsFrame::HandleCommands() {
  HandleCommand(kOpenCommand, [this] { OnOpen(); });
  HandleCommand(kSaveAsCommand, [this] { OnSaveAs(); });
  // Posted rather than sent, so that this handler has returned before the window starts to close.
  HandleCommand(kCloseCommand, [this] { PostMessage(WM_CLOSE); });
  // The view looks at the flag in its next Refresh, so turning it on does not move the selection
  // at once.
  HandleCommand(kAutoScrollCommand, [this] { m_autoScroll = !m_autoScroll; });
  HandleCommand(kOptionsCommand, [this] { OnOptions(); });
  HandleCommand(kFilterCommand, [this] { OnFilter(); });
  HandleCommand(kShowToolBarCommand, [this] { ShowToolBar(!m_toolBar.IsWindowVisible()); });
  HandleCommand(kHelpCommand, [this] {
    // The help function may be empty, and calling an empty std::function throws.
    if (m_help) m_help(kHelpTopic);
  });
}

// The states are worked out from the capture and the flags each time an item is updated, so no
// other code has to enable or check items when something changes.
void COpcDiagnosticsFrame::HandleUpdates() {
  const auto whileEvents = [this](CCmdUI* ui) { ui->Enable(m_capture.GetEventCount() > 0); };
  for (const UINT command : {kSaveAsCommand, kClearCommand, kFindCommand, kFindNextCommand}) {
    HandleUpdateCommandUI(command, whileEvents);
  }
  HandleUpdateCommandUI(kStartCaptureCommand, [this](CCmdUI* ui) { ui->Enable(!m_capture.IsCapturing()); });
  HandleUpdateCommandUI(kStopCaptureCommand, [this](CCmdUI* ui) { ui->Enable(m_capture.IsCapturing()); });
  HandleUpdateCommandUI(kAutoScrollCommand, [this](CCmdUI* ui) { ui->SetCheck(m_autoScroll ? 1 : 0); });
  HandleUpdateCommandUI(kShowToolBarCommand, [this](CCmdUI* ui) { ui->SetCheck(m_toolBar.IsWindowVisible() ? 1 : 0); });
}

std::optional<std::u16string> COpcDiagnosticsFrame::AskForFile(bool open) {
  const std::u16string filter = WindowText(open ? kOpenFilter : kSaveFilter);
  const std::u16string extension = WindowText(kFileExtension);
  const char16_t* const entry = open ? u"Open" : u"Save";
  const std::u16string folder = StoredFolder(entry);
  const DWORD flags = OFN_HIDEREADONLY | (open ? OFN_FILEMUSTEXIST : OFN_OVERWRITEPROMPT);
  CFileDialog dialog(open ? TRUE : FALSE, extension.c_str(), nullptr, flags, filter.c_str(), this);
  // The structure keeps just the pointer, so folder must live until DoModal returns.
  dialog.m_ofn.lpstrInitialDir = folder.c_str();
  if (dialog.DoModal() != IDOK) return std::nullopt;
  // Open and save remember their folders under separate entries. The folder is stored as soon as
  // the user confirms, even if the file then cannot be opened or saved.
  WriteAppProfileString(kPathsSection, entry, static_cast<const WCHAR*>(dialog.GetFolderPath()));
  return std::u16string(static_cast<const WCHAR*>(dialog.GetPathName()));
}

// The string with this id serves as a format and must take exactly one argument, the path.
void COpcDiagnosticsFrame::WarnAboutFile(UINT text, const std::u16string& path) {
  CString message;
  message.Format(WindowText(text).c_str(), path.c_str());
  AfxMessageBox(message, MB_OK | MB_ICONWARNING);
}

void COpcDiagnosticsFrame::OnOpen() {
  const std::optional<std::u16string> path = AskForFile(true);
  if (!path) return;
  // The capture is stopped after the dialog, so cancelling leaves a running capture alone. The
  // list is refreshed below whether or not the file could be opened.
  m_capture.StopCapture(true);
  if (!m_capture.OpenFile(*path)) WarnAboutFile(kOpenFailedText, *path);
  m_events.Refresh();
}

void COpcDiagnosticsFrame::OnSaveAs() {
  const std::optional<std::u16string> path = AskForFile(false);
  if (path && !m_capture.SaveAs(*path)) WarnAboutFile(kSaveFailedText, *path);
}

void COpcDiagnosticsFrame::OnOptions() {
  COpcDiagnosticsOptionsDlg dialog(m_capture, this);
  dialog.DoModal();
}

void COpcDiagnosticsFrame::OnFilter() {
  COpcDiagnosticsFilterDlg dialog(m_capture, this);
  dialog.DoModal();
}

}  // namespace nx::opcdiagui
