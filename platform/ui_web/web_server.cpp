/*
 * Listens on one address and serves the page over HTTP or TLS from a single background thread.
 * Start() checks the settings, loads the TLS files, binds the port and queues the first accept
 * before the thread runs the io_context. Each accepted socket becomes an HttpConnection, after a
 * handshake when TLS is on, and all connections share m_context. Other threads reach a connection
 * by posting to the io_context, as SendToPage() does. OnPageOpened() writes the shared context
 * without a lock, so it belongs before Start().
 */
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
  // The settings are passed on without a move because a later initializer still reads
  // sessionLifetime from them.
  Impl(WebSettings settings, WindowIds& windows, PageInputSink& input, LoginCheck* login, Log log,
       Sessions::Clock clock)
      : m_context{settings, windows, input, login, std::move(log), Sessions(settings.sessionLifetime, std::move(clock)),
                  {},       {}} {}

  // Joins the thread before the members it uses go; destroying a joinable std::thread would end
  // the program.
  ~Impl() { Stop(); }

  void OnPageOpened(std::function<void()> opened) { m_context.pageOpened = std::move(opened); }

  // Returns an empty string once the server listens, otherwise the problem as text.
  std::string Start() {
    if (m_context.settings.pageFolder.empty())
      m_context.settings.pageFolder = std::filesystem::path(nx::text::Utf16ToUtf8(nx::paths::ProgramFolder())) / "web";
    if (std::string problem = CheckWebSettings(m_context.settings); !problem.empty()) return problem;
    if (UsesTls(m_context.settings)) {
      m_tls.emplace(asio::ssl::context::tls_server);
      // Leaves TLS 1.2 and newer.
      m_tls->set_options(asio::ssl::context::no_tlsv1 | asio::ssl::context::no_tlsv1_1 |
                         asio::ssl::context::default_workarounds);
      boost::system::error_code error;
      m_tls->use_certificate_chain_file(m_context.settings.certificateFile.string(), error);
      if (!error) m_tls->use_private_key_file(m_context.settings.keyFile.string(), asio::ssl::context::pem, error);
      if (error) return "The TLS certificate or key file cannot be used: " + error.message();
    }
    boost::system::error_code error;
    // make_address throws on text that is no IP address; CheckWebSettings has refused such text by
    // now.
    const tcp::endpoint endpoint(asio::ip::make_address(m_context.settings.address), m_context.settings.port);
    // Each step runs only if the one before succeeded, so `error` keeps the first failure.
    m_acceptor.open(endpoint.protocol(), error);
    if (!error) m_acceptor.set_option(asio::socket_base::reuse_address(true), error);
    if (!error) m_acceptor.bind(endpoint, error);
    if (!error) m_acceptor.listen(asio::socket_base::max_listen_connections, error);
    if (error) {
      // An acceptor left open would make a later Start() fail at open().
      m_acceptor.close();
      return "Cannot listen on " + m_context.settings.address + ":" + std::to_string(m_context.settings.port) + ": " +
             error.message();
    }
    // With port 0 in the settings, this is the port the system chose.
    m_port = m_acceptor.local_endpoint().port();
    // Must come before run(), which returns at once when no work is queued.
    Accept();
    m_thread = std::thread([this] { m_io.run(); });
    return {};
  }

  // Does nothing when not started or already stopped. It must not be called on the server's own
  // thread, which cannot join itself.
  void Stop() {
    if (!m_thread.joinable()) return;
    m_io.stop();
    m_thread.join();
  }

  std::uint16_t port() const { return m_port; }

  std::string Address() const {
    std::string host = m_context.settings.address;
    // An IPv6 address needs brackets before the port: "::1" becomes "[::1]".
    if (host.find(':') != std::string::npos) host = "[" + host + "]";
    return std::string(m_tls ? "https://" : "http://") + host + ":" + std::to_string(m_port) + "/";
  }

  void SendToPage(std::string message) {
    // The editor is used on the server's thread only. With no editor connected, the message is
    // dropped.
    asio::post(m_io, [this, message = std::move(message)]() mutable {
      if (auto editor = m_context.editor.lock()) editor->Send(std::move(message));
    });
  }

 private:
  void Accept() {
    m_acceptor.async_accept([this](boost::system::error_code error, tcp::socket socket) {
      if (error) {
        if (m_acceptor.is_open()) Accept();
        return;
      }
      boost::system::error_code ignored;
      // The page's small messages go out at once, not held back for the previous one's
      // acknowledgement.
      socket.set_option(tcp::no_delay(true), ignored);
      // If the peer has already gone, this yields an empty endpoint instead of throwing.
      const auto remote = socket.remote_endpoint(ignored);
      std::string peer = remote.address().to_string() + ":" + std::to_string(remote.port());
      if (m_tls) {
        auto stream = std::make_shared<boost::beast::ssl_stream<boost::beast::tcp_stream>>(std::move(socket), *m_tls);
        // Ends a handshake that stalls, so a silent client does not hold its socket forever.
        boost::beast::get_lowest_layer(*stream).expires_after(std::chrono::seconds(30));
        stream->async_handshake(asio::ssl::stream_base::server,
                                [this, stream, peer = std::move(peer)](boost::system::error_code failed) mutable {
                                  if (failed) return m_context.log("web: TLS handshake failed with " + peer);
                                  std::make_shared<HttpConnection<boost::beast::ssl_stream<boost::beast::tcp_stream>>>(
                                      std::move(*stream), m_context, std::move(peer))
                                      ->Start();
                                });
      } else {
        std::make_shared<HttpConnection<boost::beast::tcp_stream>>(boost::beast::tcp_stream(std::move(socket)),
                                                                   m_context, std::move(peer))
            ->Start();
      }
      // Waits for the next client without waiting for this one's handshake.
      Accept();
    });
  }

  // Declared before m_io so that it is destroyed after it, along with handlers that refer to it.
  ServerContext m_context;
  asio::io_context m_io{1};
  std::optional<asio::ssl::context> m_tls;
  tcp::acceptor m_acceptor{m_io};
  std::uint16_t m_port = 0;
  std::thread m_thread;
};

WebServer::WebServer(WebSettings settings, WindowIds& windows, PageInputSink& input, LoginCheck* login, Log log,
                     Sessions::Clock clock)
    : m_impl(std::make_unique<Impl>(std::move(settings), windows, input, login, std::move(log), std::move(clock))) {}

// Defined here, where Impl is complete, as unique_ptr needs to delete it.
WebServer::~WebServer() = default;

void WebServer::OnPageOpened(std::function<void()> opened) { m_impl->OnPageOpened(std::move(opened)); }
std::string WebServer::Start() { return m_impl->Start(); }
void WebServer::Stop() { m_impl->Stop(); }
std::uint16_t WebServer::port() const { return m_impl->port(); }
std::string WebServer::Address() const { return m_impl->Address(); }
void WebServer::SendToPage(std::string message) { m_impl->SendToPage(std::move(message)); }

}  // namespace nx::ui::web
