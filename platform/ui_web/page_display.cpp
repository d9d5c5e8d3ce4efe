#include "platform/ui_web/page_display.h"

#include "platform/ui/ui_thread.h"

namespace nx::ui::web {

PageDisplay::PageDisplay(WebSettings settings, LoginCheck* login, WebServer::Log log)
    : m_server(std::move(settings), m_ids, m_input, login, std::move(log)),
      m_renderer(m_ids, [this](std::string message) { m_server.SendToPage(std::move(message)); }) {
  m_server.OnPageOpened([this] { PostToUiThread([this] { m_renderer.SendAllWindows(); }); });
}

// The server's thread ends first: nothing it posts reaches the renderer after it is gone.
PageDisplay::~PageDisplay() { m_server.Stop(); }

}  // namespace nx::ui::web
