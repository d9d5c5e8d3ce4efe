// The browser display of the user-interface thread's windows, whole: the server, the
// renderer that sends the window tree's changes to the page, the page's input carried out on
// that thread, and modal dialogs and message boxes answered in the page. A page that opens
// gets every window of the thread. While it lives, a request to open another program's page
// in a new tab (platform/ui/page_opening.h) goes to the page, for an http or https address
// only. Made and used on the user-interface thread.
#pragma once

#include <optional>
#include <string>

#include "platform/ui/page_opening.h"
#include "platform/ui_web/page_modality.h"
#include "platform/ui_web/page_renderer.h"
#include "platform/ui_web/ui_thread_input.h"
#include "platform/ui_web/web_server.h"
#include "platform/ui_web/window_ids.h"

namespace nx::ui::web {

class PageDisplay {
 public:
  // `login` may be null where the settings need no login.
  PageDisplay(WebSettings settings, LoginCheck* login, WebServer::Log log);
  ~PageDisplay();
  PageDisplay(const PageDisplay&) = delete;
  PageDisplay& operator=(const PageDisplay&) = delete;

  // Listens and starts the server's thread; empty, or why it could not.
  std::string Start() { return m_server.Start(); }
  WebServer& server() { return m_server; }
  WindowIds& windows() { return m_ids; }

 private:
  WindowIds m_ids;
  UiThreadInput m_input{m_ids};
  WebServer m_server;
  PageRenderer m_renderer;
  PageModality m_modality;
  PageOpener m_previousOpener;
};

// The message that asks the page to open `address` in a new tab; nothing for an address that
// is not http or https (a script or a file is never opened).
std::optional<std::string> PageOpeningMessage(const std::string& address);

}  // namespace nx::ui::web
