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
      : stream_(std::move(stream)), context_(context), peer_(std::move(peer)) {}

  void Start() { Read(); }

 private:
  void Read() {
    parser_.emplace();
    parser_->body_limit(kMaxRequestBody);
    boost::beast::get_lowest_layer(stream_).expires_after(std::chrono::seconds(30));
    boost::beast::http::async_read(
        stream_, buffer_, *parser_,
        [self = this->shared_from_this()](boost::beast::error_code error, std::size_t) { self->OnRead(error); });
  }

  void OnRead(boost::beast::error_code error) {
    if (error) return;
    auto request = parser_->release();
    if (boost::beast::websocket::is_upgrade(request)) return Upgrade(std::move(request));
    auto response = std::make_shared<HttpResponse>(Route(request, context_, peer_));
    response->keep_alive(request.keep_alive());
    boost::beast::http::async_write(
        stream_, *response, [self = this->shared_from_this(), response](boost::beast::error_code failed, std::size_t) {
          if (!failed && response->keep_alive()) self->Read();
        });
  }

  void Upgrade(HttpRequest request) {
    std::string token;
    if (!MayOpenPageSocket(request, context_, peer_, token)) {
      auto response = std::make_shared<HttpResponse>(Refusal(request, boost::beast::http::status::forbidden));
      boost::beast::http::async_write(
          stream_, *response, [self = this->shared_from_this(), response](boost::beast::error_code, std::size_t) {});
      return;
    }
    boost::beast::get_lowest_layer(stream_).expires_never();
    std::make_shared<PageSocket<Stream>>(std::move(stream_), context_, std::move(token), peer_)
        ->Accept(std::move(request));
  }

  Stream stream_;
  boost::beast::flat_buffer buffer_;
  std::optional<boost::beast::http::request_parser<boost::beast::http::string_body>> parser_;
  ServerContext& context_;
  std::string peer_;
};

}  // namespace nx::ui::web
