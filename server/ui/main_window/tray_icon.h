// The server in the notification area: NexhostTrayIcon shows the icon with a tip of the
// application's name, the connected clients and the tag counts; its hidden child window of
// the frame, NexhostTrayWnd, refreshes the tip every second and answers the icon's clicks: the
// left button shows the main window, the right one a menu to show it or to end the program.
//
// User-interface thread only.
#pragma once

#include <memory>

#include "platform/mfc/cstring.h"
#include "platform/ui/window.h"

namespace nx::ui::main_window {

class CAppMainFrame;
class MainFrameHost;
class NexhostTrayIcon;

class NexhostTrayWnd : public CWnd {
 public:
  static constexpr UINT kTrayNotifyMessage = 0x0400 + 1;
  static constexpr UINT kCommandShow = 1026;
  static constexpr UINT kCommandEnd = 1027;
  static constexpr UINT kTimerTip = 1;
  static constexpr UINT kTimerTipMs = 1000;

  // Makes the window; throws std::runtime_error when it cannot be made.
  NexhostTrayWnd(CAppMainFrame& frame, MainFrameHost& host, NexhostTrayIcon& icon);
  ~NexhostTrayWnd() override;

  virtual bool EnableInput(bool on);
  bool IsInputEnabled() const { return m_inputEnabled; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnTimer(UINT_PTR id) override;

 private:
  void ShowMenu();

  bool m_inputEnabled = true;
  CAppMainFrame& m_frame;
  MainFrameHost& m_host;
  NexhostTrayIcon& m_icon;
};

class NexhostTrayIcon {
 public:
  // Makes the tray window; an exception from that reaches the caller.
  NexhostTrayIcon(CAppMainFrame& frame, MainFrameHost& host);
  ~NexhostTrayIcon();
  NexhostTrayIcon(const NexhostTrayIcon&) = delete;
  NexhostTrayIcon& operator=(const NexhostTrayIcon&) = delete;

  // Shows the icon (again with `force`); true when it was already shown.
  bool Add(bool force);
  // Takes the icon away; true when it was not shown.
  bool Remove();
  // Refreshes the tip of a shown icon; an icon the notification area lost is shown again.
  void UpdateTip();
  bool EnableInput(bool on);

  bool IsAdded() const { return m_added; }
  const CString& GetTip() const { return m_tip; }
  HWND GetWindow() const { return m_window ? m_window->m_hWnd : nullptr; }

 private:
  CString FormatTip() const;

  MainFrameHost& m_host;
  std::unique_ptr<NexhostTrayWnd> m_window;
  CString m_tip;
  bool m_added = false;
};

}  // namespace nx::ui::main_window
