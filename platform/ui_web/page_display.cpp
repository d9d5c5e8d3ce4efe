#include "platform/ui_web/page_display.h"

#include "platform/ui/ui_thread.h"

namespace nx::ui::web {

PageDisplay::PageDisplay(WebSettings settings, LoginCheck* login, WebServer::Log log)
    : server_(std::move(settings), ids_, input_, login, std::move(log)),
      renderer_(ids_, [this](std::string message) { server_.SendToPage(std::move(message)); }) {
  server_.OnPageOpened([this] { PostToUiThread([this] { renderer_.SendAllWindows(); }); });
}

// The server's thread ends first: nothing it posts reaches the renderer after it is gone.
PageDisplay::~PageDisplay() { server_.Stop(); }

}  // namespace nx::ui::web
