// The page's WebSocket over a plain or TLS stream: takes the page's messages, checks each
// before handing it on, and writes the server's messages to the page in order.
#pragma once

#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <deque>
#include <memory>
#include <string>

#include "platform/ui_web/page_input.h"
#include "platform/ui_web/page_input_sink.h"
#include "platform/ui_web/server_context.h"
#include "platform/ui_web/window_ids.h"

namespace nx::ui::web {

template <class Stream>
class PageSocket : public PageChannel, public std::enable_shared_from_this<PageSocket<Stream>> {
 public:
  PageSocket(Stream&& stream, ServerContext& context, std::string token, std::string peer)
      : m_socket(std::move(stream)), m_context(context), m_token(std::move(token)), m_peer(std::move(peer)) {}

  void Accept(boost::beast::http::request<boost::beast::http::string_body> request) {
    m_socket.read_message_max(m_context.settings.maxMessageBytes);
    m_socket.set_option(boost::beast::websocket::stream_base::timeout::suggested(boost::beast::role_type::server));
    m_socket.text(true);
    m_socket.async_accept(request, [self = this->shared_from_this()](boost::beast::error_code error) {
      if (!error) self->Opened();
    });
  }

  void Send(std::string message) override {
    m_outbox.push_back(std::move(message));
    if (m_outbox.size() == 1) WriteNext();
  }

 private:
  void Opened() {
    if (!m_context.sessions.ClaimEditing(m_token)) {
      m_context.log("web: " + m_peer + " may only watch: another browser is editing");
      m_closeAfterWrites = true;
      Send(
          R"({"type":"busy","message":"Another browser is editing the configuration. Close it there, then reload this page."})");
      return;
    }
    m_context.editor = this->shared_from_this();
    Send(R"({"type":"hello"})");
    if (m_context.pageOpened) m_context.pageOpened();
    Read();
  }

  void Read() {
    m_socket.async_read(m_buffer, [self = this->shared_from_this()](boost::beast::error_code error, std::size_t) {
      self->OnRead(error);
    });
  }

  void OnRead(boost::beast::error_code error) {
    if (error) {
      if (error == boost::beast::websocket::error::message_too_big)
        m_context.log("web: refused a message of more than " + std::to_string(m_context.settings.maxMessageBytes) +
                      " bytes from " + m_peer + "; connection closed");
      m_context.sessions.ReleaseEditing(m_token);
      return;
    }
    const std::string message = boost::beast::buffers_to_string(m_buffer.data());
    m_buffer.consume(m_buffer.size());
    if (!m_context.sessions.Use(m_token)) {
      m_context.log("web: refused a message from an expired session of " + m_peer);
      m_closeAfterWrites = true;
      Send(R"({"type":"expired","message":"The session has expired. Reload the page."})");
      return;
    }
    Take(message);
    Read();
  }

  void Take(const std::string& message) {
    auto parsed = ParsePageInput(message);
    if (auto* refused = std::get_if<PageInputError>(&parsed)) {
      m_context.log("web: refused a message from " + m_peer + ": " + refused->reason);
      return;
    }
    const PageInput& input = std::get<PageInput>(parsed);
    if (input.kind == PageInput::Kind::kViewport) return m_context.input.OnPageInput(nullptr, input);
    HWND window = m_context.windows.WindowOf(input.window);
    if (window == nullptr || (input.kind == PageInput::Kind::kDrag && !m_context.windows.WindowOf(input.target))) {
      const std::uint32_t unknown = window == nullptr ? input.window : input.target;
      m_context.log("web: refused a message from " + m_peer + ": no window " + std::to_string(unknown));
      return;
    }
    m_context.input.OnPageInput(window, input);
  }

  void WriteNext() {
    m_socket.async_write(
        boost::asio::buffer(m_outbox.front()),
        [self = this->shared_from_this()](boost::beast::error_code error, std::size_t) { self->OnWritten(error); });
  }

  void OnWritten(boost::beast::error_code error) {
    if (error) return;
    m_outbox.pop_front();
    if (!m_outbox.empty()) return WriteNext();
    if (m_closeAfterWrites)
      m_socket.async_close(boost::beast::websocket::close_code::policy_error,
                           [self = this->shared_from_this()](boost::beast::error_code) {});
  }

  boost::beast::websocket::stream<Stream> m_socket;
  boost::beast::flat_buffer m_buffer;
  ServerContext& m_context;
  std::string m_token;
  std::string m_peer;
  std::deque<std::string> m_outbox;
  bool m_closeAfterWrites = false;
};

}  // namespace nx::ui::web
