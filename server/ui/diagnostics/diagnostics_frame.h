// CChannelDiagnosticsFrame: the window that shows one channel's raw communication, a tool
// window with the terminal view above and the counter form below, refreshed by a 100 ms
// timer, its placement kept between openings. It is the channel's diagnostics window: the
// channel hands it every frame its driver reports (on the driver's thread, under the
// channel's lock) and destroys it when it stops or the user closes it.
//
// Lifetime: made by CreateChannelDiagnosticsWindow, which hands the channel nothing when the
// window or one of its panes cannot be made. From then on the window deletes itself once its
// window is gone. Destroy cuts the link to the channel at once (so nothing of the window
// touches the channel afterwards) and destroys the window on its own thread: at once when
// called there, else by a WM_CLOSE posted to it. A window destroyed by other means (its
// thread's end, a close of every window) lets its channel go first.
#pragma once

#include <atomic>
#include <memory>

#include "platform/ui/frame/frame_wnd.h"
#include "server/model/channel_runtime/channel_diagnostics_window.h"
#include "server/ui/diagnostics/diagnostics_splitter.h"
#include "server/ui/diagnostics/window_placement.h"

class CChannel;

namespace nx::diagnostics {

class CBufferView;
class CStatusView;
class ChannelLink;

// Styles of a mini frame: a thick, sizing border, and the caption active with its owner.
inline constexpr DWORD MFS_THICKFRAME = 0x0004;
inline constexpr DWORD MFS_SYNCACTIVE = 0x0008;

inline constexpr UINT_PTR kRefreshTimer = 1;
inline constexpr UINT kRefreshMs = 100;
// The terminal pane's least height.
inline constexpr int kLeastTerminalHeight = 10;

class CChannelDiagnosticsFrame : public CFrameWnd, public nx::model::ChannelDiagnosticsWindow {
 public:
  // Loads the placement; makes no window.
  explicit CChannelDiagnosticsFrame(CChannel* channel);
  ~CChannelDiagnosticsFrame() override;

  // Makes and shows the window; false when it or one of its panes could not be made.
  bool Create();

  void OnTxFrame(const BYTE* bytes, DWORD length) override;
  void OnRxFrame(const BYTE* bytes, DWORD length) override;
  void Destroy() override;

  CBufferView* GetBufferView() const { return m_bufferView.get(); }
  CStatusView* GetStatusView() const { return m_statusView.get(); }
  CDiagnosticsSplitterWnd& GetSplitter() { return m_splitter; }
  const WindowPlacement& GetPlacement() const { return m_placement; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnTimer(UINT_PTR id) override;
  void OnDestroy() override;
  void PostNcDestroy() override;

 private:
  bool OnCreateClient();
  void OnClose();
  void OnToggleAlwaysOnTop();
  void SavePlacement();

  CDiagnosticsSplitterWnd m_splitter;
  std::unique_ptr<CBufferView> m_bufferView;
  std::unique_ptr<CStatusView> m_statusView;
  WindowPlacement m_placement;
  std::shared_ptr<ChannelLink> m_link;
  // Frames go to the terminal view only while this is set (under the frame lock).
  CBufferView* m_frameSink = nullptr;
  // Set once Create succeeded: from then on the object deletes itself with its window.
  bool m_created = false;
  std::atomic<bool> m_destroying{false};
};

// Makes and shows the channel's diagnostics window; null when it cannot be made. What the
// application's ChannelServices::CreateDiagnosticsWindow answers.
nx::model::ChannelDiagnosticsWindow* CreateChannelDiagnosticsWindow(CChannel* channel);

}  // namespace nx::diagnostics
