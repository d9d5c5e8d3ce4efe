// NexhostStatusBar: the main window's status bar. Pane 0 stretches and shows busy or idle;
// the others show the connected clients, the tag counts, the logged-in user and a read-only
// mark. Those panes take no room and have no border while empty, and are as wide as their
// text plus one average character while they show one.
//
// User-interface thread only.
#pragma once

#include <array>

#include "platform/mfc/cstring.h"
#include "platform/ui/frame/control_bars.h"

namespace nx::ui::main_window {

class MainFrameHost;

class NexhostStatusBar : public CStatusBar {
 public:
  // The indicators of panes 1 to 4.
  static constexpr UINT kClientsPane = 1026;
  static constexpr UINT kTagsPane = 1025;
  static constexpr UINT kUserPane = 1027;
  static constexpr UINT kReadOnlyPane = 1028;
  static constexpr int kPaneCount = 5;

  explicit NexhostStatusBar(MainFrameHost& host) : m_host(host) {}

  // Makes the bar (hidden) at the bottom of the frame with its five panes, and measures its
  // font's average character; false when the bar cannot be made.
  bool CreateInFrame(CWnd* frame);

  // Pane 0 only takes the text. Another pane is sized to a text (unless it shows exactly
  // that text already) or collapsed for an empty one.
  bool SetPaneTextAutoSize(int pane, LPCWSTR text);
  // Recomputes the pane of that indicator; other IDs: nothing.
  void RefreshPane(UINT id);
  // The user, tag and client panes, in that order (the frame's timer).
  void RefreshStatusPanes();

  bool IsPaneInUse(int pane) const { return pane > 0 && pane < kPaneCount && m_inUse[static_cast<size_t>(pane)]; }
  int GetMargin() const { return m_margin; }

  // Refreshes the four panes instead of asking the command targets.
  void OnUpdateCmdUI(CCmdTarget* target, BOOL disableIfNoHandler) override;

 private:
  int TextWidth(LPCWSTR text);
  void RefreshReadOnly();

  MainFrameHost& m_host;
  std::array<bool, kPaneCount> m_inUse{};
  int m_margin = 0;
};

}  // namespace nx::ui::main_window
