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
      : socket_(std::move(stream)), context_(context), token_(std::move(token)), peer_(std::move(peer)) {}

  void Accept(boost::beast::http::request<boost::beast::http::string_body> request) {
    socket_.read_message_max(context_.settings.maxMessageBytes);
    socket_.set_option(boost::beast::websocket::stream_base::timeout::suggested(boost::beast::role_type::server));
    socket_.text(true);
    socket_.async_accept(request, [self = this->shared_from_this()](boost::beast::error_code error) {
      if (!error) self->Opened();
    });
  }

  void Send(std::string message) override {
    outbox_.push_back(std::move(message));
    if (outbox_.size() == 1) WriteNext();
  }

 private:
  void Opened() {
    if (!context_.sessions.ClaimEditing(token_)) {
      context_.log("web: " + peer_ + " may only watch: another browser is editing");
      closeAfterWrites_ = true;
      Send(
          R"({"type":"busy","message":"Another browser is editing the configuration. Close it there, then reload this page."})");
      return;
    }
    context_.editor = this->shared_from_this();
    Send(R"({"type":"hello"})");
    if (context_.pageOpened) context_.pageOpened();
    Read();
  }

  void Read() {
    socket_.async_read(buffer_, [self = this->shared_from_this()](boost::beast::error_code error, std::size_t) {
      self->OnRead(error);
    });
  }

  void OnRead(boost::beast::error_code error) {
    if (error) {
      if (error == boost::beast::websocket::error::message_too_big)
        context_.log("web: refused a message of more than " + std::to_string(context_.settings.maxMessageBytes) +
                     " bytes from " + peer_ + "; connection closed");
      context_.sessions.ReleaseEditing(token_);
      return;
    }
    const std::string message = boost::beast::buffers_to_string(buffer_.data());
    buffer_.consume(buffer_.size());
    if (!context_.sessions.Use(token_)) {
      context_.log("web: refused a message from an expired session of " + peer_);
      closeAfterWrites_ = true;
      Send(R"({"type":"expired","message":"The session has expired. Reload the page."})");
      return;
    }
    Take(message);
    Read();
  }

  void Take(const std::string& message) {
    auto parsed = ParsePageInput(message);
    if (auto* refused = std::get_if<PageInputError>(&parsed)) {
      context_.log("web: refused a message from " + peer_ + ": " + refused->reason);
      return;
    }
    const PageInput& input = std::get<PageInput>(parsed);
    HWND window = context_.windows.WindowOf(input.window);
    if (window == nullptr || (input.kind == PageInput::Kind::kDrag && !context_.windows.WindowOf(input.target))) {
      const std::uint32_t unknown = window == nullptr ? input.window : input.target;
      context_.log("web: refused a message from " + peer_ + ": no window " + std::to_string(unknown));
      return;
    }
    context_.input.OnPageInput(window, input);
  }

  void WriteNext() {
    socket_.async_write(
        boost::asio::buffer(outbox_.front()),
        [self = this->shared_from_this()](boost::beast::error_code error, std::size_t) { self->OnWritten(error); });
  }

  void OnWritten(boost::beast::error_code error) {
    if (error) return;
    outbox_.pop_front();
    if (!outbox_.empty()) return WriteNext();
    if (closeAfterWrites_)
      socket_.async_close(boost::beast::websocket::close_code::policy_error,
                          [self = this->shared_from_this()](boost::beast::error_code) {});
  }

  boost::beast::websocket::stream<Stream> socket_;
  boost::beast::flat_buffer buffer_;
  ServerContext& context_;
  std::string token_;
  std::string peer_;
  std::deque<std::string> outbox_;
  bool closeAfterWrites_ = false;
};

}  // namespace nx::ui::web
