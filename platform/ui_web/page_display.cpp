#include "platform/ui_web/page_display.h"

#include <boost/json/object.hpp>
#include <boost/json/serialize.hpp>

#include "platform/ui/ui_thread.h"

namespace nx::ui::web {

PageDisplay::PageDisplay(WebSettings settings, LoginCheck* login, WebServer::Log log)
    : m_server(std::move(settings), m_ids, m_input, login, std::move(log)),
      m_renderer(m_ids, [this](std::string message) { m_server.SendToPage(std::move(message)); }) {
  m_server.OnPageOpened([this] { PostToUiThread([this] { m_renderer.SendAllWindows(); }); });
  m_previousOpener = SetPageOpener([this](const std::string& address) {
    std::optional<std::string> message = PageOpeningMessage(address);
    if (message) m_server.SendToPage(std::move(*message));
    return message.has_value();
  });
}

// The server's thread ends first: nothing it posts reaches the renderer after it is gone.
PageDisplay::~PageDisplay() {
  SetPageOpener(std::move(m_previousOpener));
  m_server.Stop();
}

std::optional<std::string> PageOpeningMessage(const std::string& address) {
  if (!address.starts_with("http://") && !address.starts_with("https://")) return std::nullopt;
  if (address.find_first_of(" \t\r\n\"<>") != std::string::npos) return std::nullopt;
  return boost::json::serialize(boost::json::object{{"type", "open"}, {"address", address}});
}

}  // namespace nx::ui::web
