// Where the main window stands, kept in the profile section "Main Window": its rectangle and
// show state, the width of the tree column, the height of the upper row and which bars are
// shown. A rectangle saved on a screen that is gone comes back at 10, 10; with nothing saved
// the window starts maximised.
#include "platform/ui/app_profile.h"
#include "platform/ui/display_metrics.h"
#include "server/ui/main_window/main_frame.h"
#include "server/ui/main_window/main_frame_host.h"
#include "server/ui/main_window/main_window_ids.h"

namespace nx::ui::main_window {
namespace {

constexpr char16_t kSection[] = u"Main Window";
constexpr int kLeastPane = 10;
constexpr int kOffDesktopPosition = 10;

int Read(const char16_t* key, int fallback) { return GetAppProfileInt(kSection, key, fallback); }
void Write(const char16_t* key, int value) { WriteAppProfileInt(kSection, key, value); }

}  // namespace

void CAppMainFrame::RestorePlacement() {
  const CSize screen = ScreenArea().Size();
  const int x = Read(u"x", 10);
  const int y = Read(u"y", 10);
  const int cx = Read(u"cx", screen.cx * 7 / 8);
  const int cy = Read(u"cy", screen.cy * 3 / 4);
  // A first start fills the screen (the browser's viewport); afterwards the saved state.
  const int state = Read(u"State", kStateMaximized);
  const bool trayOnly = m_host.GetEditionCode() == kEditionTrayOnly;
  if (trayOnly) {
    m_outer.SetRowInfo(0, 0, 0);
    m_inner.ShowWindow(SW_HIDE);
    m_toolBar.ShowWindow(SW_HIDE);
    m_statusBar.ShowWindow(SW_HIDE);
  } else {
    m_inner.SetColumnInfo(0, Read(u"Tree", cx / 4), kLeastPane);
    m_outer.SetRowInfo(0, Read(u"Events", cy / 2), kLeastPane);
    m_toolBar.ShowWindow(Read(u"Toolbar", 1) != 0 ? SW_SHOW : SW_HIDE);
    m_statusBar.ShowWindow(Read(u"Status Bar", 1) != 0 ? SW_SHOW : SW_HIDE);
  }
  MoveWindow(x, y, cx, cy);
  CRect window;
  GetWindowRect(&window);
  CRect visible;
  if (!visible.IntersectRect(window, ScreenArea())) MoveWindow(kOffDesktopPosition, kOffDesktopPosition, cx, cy);
  RecalcLayout();
  m_outer.RecalcLayout();
  m_inner.RecalcLayout();
  SetActiveView(GetTreeView());
  if (trayOnly || (!m_host.IsInteractiveStart() && m_host.HideOnClientStart())) return;
  ShowState(state == kStateMinimized ? kStateMinimized : state == kStateMaximized ? kStateMaximized : kStateNormal);
}

void CAppMainFrame::ShowState(int state) {
  m_showState = state;
  ShowWindow(state == kStateMinimized ? SW_SHOWMINIMIZED : state == kStateMaximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
}

void CAppMainFrame::SavePlacement() {
  if (!IsWindowVisible()) return;
  if (m_showState == kStateNormal) {
    CRect window;
    GetWindowRect(&window);
    Write(u"x", window.left);
    Write(u"y", window.top);
    Write(u"cx", window.Width());
    Write(u"cy", window.Height());
  }
  Write(u"State", m_showState);
  int current = 0;
  int least = 0;
  m_inner.GetColumnInfo(0, current, least);
  Write(u"Tree", current);
  m_outer.GetRowInfo(0, current, least);
  Write(u"Events", current);
  Write(u"Toolbar", m_toolBar.IsWindowVisible() ? 1 : 0);
  Write(u"Status Bar", m_statusBar.IsWindowVisible() ? 1 : 0);
}

void CAppMainFrame::FreezePlacement() {
  if (m_placementFrozen) return;
  SavePlacement();
  m_placementFrozen = true;
}

}  // namespace nx::ui::main_window
