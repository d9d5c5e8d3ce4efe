// One HTTP connection over a plain or TLS stream: serves the page's files, the login, and
// hands a WebSocket upgrade of a live session to a PageSocket.
#pragma once

#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui_web/http_routes.h"
#include "platform/ui_web/page_socket.h"
#include "platform/ui_web/server_context.h"

namespace nx::ui::web {

inline constexpr std::uint64_t kMaxRequestBody = 16 * 1024;

template <class Stream>
class HttpConnection : public std::enable_shared_from_this<HttpConnection<Stream>> {
 public:
  HttpConnection(Stream&& stream, ServerContext& context, std::string peer)
      : m_stream(std::move(stream)), m_context(context), m_peer(std::move(peer)) {}

  void Start() { Read(); }

 private:
  void Read() {
    m_parser.emplace();
    m_parser->body_limit(kMaxRequestBody);
    boost::beast::get_lowest_layer(m_stream).expires_after(std::chrono::seconds(30));
    boost::beast::http::async_read(
        m_stream, m_buffer, *m_parser,
        [self = this->shared_from_this()](boost::beast::error_code error, std::size_t) { self->OnRead(error); });
  }

  void OnRead(boost::beast::error_code error) {
    if (error) return;
    auto request = m_parser->release();
    if (boost::beast::websocket::is_upgrade(request)) return Upgrade(std::move(request));
    auto response = std::make_shared<HttpResponse>(Route(request, m_context, m_peer));
    response->keep_alive(request.keep_alive());
    boost::beast::http::async_write(
        m_stream, *response, [self = this->shared_from_this(), response](boost::beast::error_code failed, std::size_t) {
          if (!failed && response->keep_alive()) self->Read();
        });
  }

  void Upgrade(HttpRequest request) {
    std::string token;
    if (!MayOpenPageSocket(request, m_context, m_peer, token)) {
      auto response = std::make_shared<HttpResponse>(Refusal(request, boost::beast::http::status::forbidden));
      boost::beast::http::async_write(
          m_stream, *response, [self = this->shared_from_this(), response](boost::beast::error_code, std::size_t) {});
      return;
    }
    boost::beast::get_lowest_layer(m_stream).expires_never();
    std::make_shared<PageSocket<Stream>>(std::move(m_stream), m_context, std::move(token), m_peer)
        ->Accept(std::move(request));
  }

  Stream m_stream;
  boost::beast::flat_buffer m_buffer;
  std::optional<boost::beast::http::request_parser<boost::beast::http::string_body>> m_parser;
  ServerContext& m_context;
  std::string m_peer;
};

}  // namespace nx::ui::web
