#include "platform/ui_web/web_server.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/ssl.hpp>
#include <optional>
#include <thread>

#include "platform/paths/paths.h"
#include "platform/text/utf.h"
#include "platform/ui_web/http_connection.h"

namespace nx::ui::web {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

class WebServer::Impl {
 public:
  Impl(WebSettings settings, WindowIds& windows, PageInputSink& input, LoginCheck* login, Log log,
       Sessions::Clock clock)
      : context_{settings, windows, input, login, std::move(log), Sessions(settings.sessionLifetime, std::move(clock)),
                 {},       {}} {}

  ~Impl() { Stop(); }

  void OnPageOpened(std::function<void()> opened) { context_.pageOpened = std::move(opened); }

  std::string Start() {
    if (context_.settings.pageFolder.empty())
      context_.settings.pageFolder = std::filesystem::path(nx::text::Utf16ToUtf8(nx::paths::ProgramFolder())) / "web";
    if (std::string problem = CheckWebSettings(context_.settings); !problem.empty()) return problem;
    if (UsesTls(context_.settings)) {
      tls_.emplace(asio::ssl::context::tls_server);
      tls_->set_options(asio::ssl::context::no_tlsv1 | asio::ssl::context::no_tlsv1_1 |
                        asio::ssl::context::default_workarounds);
      boost::system::error_code error;
      tls_->use_certificate_chain_file(context_.settings.certificateFile.string(), error);
      if (!error) tls_->use_private_key_file(context_.settings.keyFile.string(), asio::ssl::context::pem, error);
      if (error) return "The TLS certificate or key file cannot be used: " + error.message();
    }
    boost::system::error_code error;
    const tcp::endpoint endpoint(asio::ip::make_address(context_.settings.address), context_.settings.port);
    acceptor_.open(endpoint.protocol(), error);
    if (!error) acceptor_.set_option(asio::socket_base::reuse_address(true), error);
    if (!error) acceptor_.bind(endpoint, error);
    if (!error) acceptor_.listen(asio::socket_base::max_listen_connections, error);
    if (error) {
      acceptor_.close();
      return "Cannot listen on " + context_.settings.address + ":" + std::to_string(context_.settings.port) + ": " +
             error.message();
    }
    port_ = acceptor_.local_endpoint().port();
    Accept();
    thread_ = std::thread([this] { io_.run(); });
    return {};
  }

  void Stop() {
    if (!thread_.joinable()) return;
    io_.stop();
    thread_.join();
  }

  std::uint16_t port() const { return port_; }

  std::string Address() const {
    std::string host = context_.settings.address;
    if (host.find(':') != std::string::npos) host = "[" + host + "]";
    return std::string(tls_ ? "https://" : "http://") + host + ":" + std::to_string(port_) + "/";
  }

  void SendToPage(std::string message) {
    asio::post(io_, [this, message = std::move(message)]() mutable {
      if (auto editor = context_.editor.lock()) editor->Send(std::move(message));
    });
  }

 private:
  void Accept() {
    acceptor_.async_accept([this](boost::system::error_code error, tcp::socket socket) {
      if (error) {
        if (acceptor_.is_open()) Accept();
        return;
      }
      boost::system::error_code ignored;
      // The page's small messages go out at once, not held back for the previous one's
      // acknowledgement.
      socket.set_option(tcp::no_delay(true), ignored);
      const auto remote = socket.remote_endpoint(ignored);
      std::string peer = remote.address().to_string() + ":" + std::to_string(remote.port());
      if (tls_) {
        auto stream = std::make_shared<boost::beast::ssl_stream<boost::beast::tcp_stream>>(std::move(socket), *tls_);
        boost::beast::get_lowest_layer(*stream).expires_after(std::chrono::seconds(30));
        stream->async_handshake(asio::ssl::stream_base::server,
                                [this, stream, peer = std::move(peer)](boost::system::error_code failed) mutable {
                                  if (failed) return context_.log("web: TLS handshake failed with " + peer);
                                  std::make_shared<HttpConnection<boost::beast::ssl_stream<boost::beast::tcp_stream>>>(
                                      std::move(*stream), context_, std::move(peer))
                                      ->Start();
                                });
      } else {
        std::make_shared<HttpConnection<boost::beast::tcp_stream>>(boost::beast::tcp_stream(std::move(socket)),
                                                                   context_, std::move(peer))
            ->Start();
      }
      Accept();
    });
  }

  ServerContext context_;
  asio::io_context io_{1};
  std::optional<asio::ssl::context> tls_;
  tcp::acceptor acceptor_{io_};
  std::uint16_t port_ = 0;
  std::thread thread_;
};

WebServer::WebServer(WebSettings settings, WindowIds& windows, PageInputSink& input, LoginCheck* login, Log log,
                     Sessions::Clock clock)
    : impl_(std::make_unique<Impl>(std::move(settings), windows, input, login, std::move(log), std::move(clock))) {}

WebServer::~WebServer() = default;

void WebServer::OnPageOpened(std::function<void()> opened) { impl_->OnPageOpened(std::move(opened)); }
std::string WebServer::Start() { return impl_->Start(); }
void WebServer::Stop() { impl_->Stop(); }
std::uint16_t WebServer::port() const { return impl_->port(); }
std::string WebServer::Address() const { return impl_->Address(); }
void WebServer::SendToPage(std::string message) { impl_->SendToPage(std::move(message)); }

}  // namespace nx::ui::web
