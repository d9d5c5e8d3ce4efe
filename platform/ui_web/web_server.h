// The embedded HTTP and WebSocket server of the browser display: it serves the page's files
// and one WebSocket, on a thread of its own. What the page sends is checked (session live and
// editing, message size, shape, window known) before it reaches the input sink; whatever is
// refused is logged and the server goes on.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ui_web/sessions.h"
#include "platform/ui_web/web_settings.h"

namespace nx::ui::web {

class LoginCheck;
class PageInputSink;
class WindowIds;

class WebServer {
 public:
  using Log = std::function<void(std::string_view line)>;

  // `login` may be null where the settings need no login.
  WebServer(WebSettings settings, WindowIds& windows, PageInputSink& input, LoginCheck* login, Log log,
            Sessions::Clock clock = std::chrono::steady_clock::now);
  ~WebServer();
  WebServer(const WebServer&) = delete;
  WebServer& operator=(const WebServer&) = delete;

  // Called on the server's thread when a page opens for editing (before Start): the page
  // then needs the whole window tree.
  void OnPageOpened(std::function<void()> opened);

  // Listens and starts the server's thread; empty, or why it could not.
  std::string Start();
  void Stop();
  // The port listened on (the chosen one where the settings say 0).
  std::uint16_t port() const;
  // The page's address, as a user would type it.
  std::string Address() const;

  // Queues a message to the editing page, if one is open; from any thread.
  void SendToPage(std::string message);

 private:
  class Impl;
  std::unique_ptr<Impl> m_impl;
};

}  // namespace nx::ui::web
