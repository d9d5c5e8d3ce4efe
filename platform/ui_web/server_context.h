// What the server's connections share; lives on the server's thread.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui_web/web_server.h"

namespace nx::ui::web {

// The connection of the editing page, as the server reaches it.
class PageChannel {
 public:
  virtual ~PageChannel() = default;
  virtual void Send(std::string message) = 0;
};

struct ServerContext {
  WebSettings settings;
  WindowIds& windows;
  PageInputSink& input;
  LoginCheck* login;
  WebServer::Log log;
  Sessions sessions;
  std::weak_ptr<PageChannel> editor;
  std::function<void()> pageOpened;
};

}  // namespace nx::ui::web
