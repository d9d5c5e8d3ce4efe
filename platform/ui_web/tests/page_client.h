// The page's side of the server for tests: plain HTTP requests and the session cookie.
#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <cstdint>
#include <string>

namespace nx::ui::web::testing {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

inline http::response<http::string_body> Get(std::uint16_t port, const std::string& target,
                                             const std::string& cookie = {}) {
  asio::io_context io;
  beast::tcp_stream stream(io);
  stream.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
  http::request<http::empty_body> request{http::verb::get, target, 11};
  request.set(http::field::host, "127.0.0.1");
  if (!cookie.empty()) request.set(http::field::cookie, cookie);
  http::write(stream, request);
  beast::flat_buffer buffer;
  http::response<http::string_body> response;
  http::read(stream, buffer, response);
  return response;
}

// "nx_session=..." of the response's Set-Cookie, as a later request sends it back.
inline std::string CookieOf(const http::response<http::string_body>& response) {
  const std::string header(response[http::field::set_cookie]);
  return header.substr(0, header.find(';'));
}

}  // namespace nx::ui::web::testing
