// The back end of the UI layer that draws in the page: installed as the window event sink,
// it turns each batch of changed windows into one message to the page,
//   {"type":"windows","changes":[{"id":N,...state...},{"id":M,"destroyed":true},...]}
// and the page redraws those windows. When the clipboard's text changed by then, it follows
// as {"type":"clipboard","text":...} for the browser's clipboard. Runs on the
// user-interface thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/window_events.h"

namespace nx::ui::web {

class WindowIds;

class PageRenderer : public WindowEventSink {
 public:
  using Send = std::function<void(std::string message)>;

  PageRenderer(WindowIds& ids, Send send);
  ~PageRenderer() override;
  PageRenderer(const PageRenderer&) = delete;
  PageRenderer& operator=(const PageRenderer&) = delete;

  void OnWindowChanges(const std::vector<WindowChanges>& batch) override;

  // Sends the whole tree of the given top-level windows and all their children, for a page
  // that has just opened.
  void SendWindows(const std::vector<HWND>& topLevel);
  // Sends the tree of every top-level window of the calling thread, the bottom one first (so the page stacks them as
  // they are: modal dialogs and message boxes over the windows they disable).
  void SendAllWindows();

 private:
  void SendClipboardText();

  WindowIds& m_ids;
  Send m_send;
  WindowEventSink* m_previous;
  DWORD m_clipboardSequence;
};

}  // namespace nx::ui::web
