/*
 * Runs the web server on a free loopback port and speaks to it over HTTP and WebSocket as a
 * browser does. The fixture holds what the server works with: a page folder, settings, a clock set
 * by hand, a log and a sink for input. A test may change settings_ until it calls Start(), as the
 * server takes a copy of them. The server works on its own thread, so shared records are locked or
 * atomic and the tests wait for an effect instead of expecting it at once. The last two tests call
 * the settings check and the router directly, without a socket.
 */
#include "platform/ui_web/web_server.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <png.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/ui/bitmap_table.h"
#include "platform/ui_web/http_routes.h"
#include "platform/ui_web/login_check.h"
#include "platform/ui_web/page_input_sink.h"
#include "platform/ui_web/pictures.h"
#include "platform/ui_web/tests/page_client.h"
#include "platform/ui_web/window_ids.h"

namespace nx::ui::web {
namespace {

using namespace nx::ui::web::testing;
using ::testing::HasSubstr;

// Keeps the input handed on. The server's thread adds to it while the test's thread reads, so both
// sides take the lock.
class RecordingSink : public PageInputSink {
 public:
  void OnPageInput(HWND window, const PageInput& input) override {
    std::lock_guard lock(m_mutex);
    m_taken.emplace_back(window, input);
  }
  // Returns a copy, which the caller can look through after the lock is released; another call is
  // needed to see later input.
  std::vector<std::pair<HWND, PageInput>> Taken() {
    std::lock_guard lock(m_mutex);
    return m_taken;
  }

 private:
  std::mutex m_mutex;
  std::vector<std::pair<HWND, PageInput>> m_taken;
};

class FakeLogin : public LoginCheck {
 public:
  bool CheckLogin(std::string_view user, std::string_view password) override {
    return user == "admin" && password == "right";
  }
};

class WebServerTest : public ::testing::Test {
 protected:
  WebServerTest() {
    std::filesystem::create_directories(folder_);
    std::ofstream(folder_ / "index.html") << "<!doctype html><title>page</title>";
    // Port 0 lets the system pick a free port; server_->port() tells which one it was.
    settings_.port = 0;
    settings_.pageFolder = folder_;
    // The tests rely on this number: the cookie must say Max-Age=60, and moving the clock on by 61
    // seconds ends a session.
    settings_.sessionLifetime = std::chrono::seconds(60);
    settings_.maxMessageBytes = 1024;
  }
  ~WebServerTest() override {
    // The server goes first: its destructor joins its thread, so nothing serves from the folder
    // while it is removed.
    server_.reset();
    std::filesystem::remove_all(folder_);
  }

  // Returns void because ASSERT_EQ needs it. A failed assertion leaves this helper, not the test
  // that called it.
  void Start() {
    server_ = std::make_unique<WebServer>(
        settings_, windows_, sink_, nullptr,
        [this](std::string_view line) {
          std::lock_guard lock(logMutex_);
          log_.emplace_back(line);
        },
        [this] { return std::chrono::steady_clock::time_point(std::chrono::seconds(now_.load())); });
    ASSERT_EQ(server_->Start(), "");
  }

  // The namespace is named because this member hides the free function Get.
  http::response<http::string_body> Get(const std::string& target, const std::string& cookie = {}) {
    return testing::Get(server_->port(), target, cookie);
  }

  // The cookie a first visit to the page is given.
  std::string SessionCookie() { return CookieOf(Get("/")); }

  // Connects and does the WebSocket handshake in blocking calls. A refused handshake throws
  // boost::system::system_error, which the refusal tests expect. An empty cookie or origin sends
  // no such header at all.
  std::unique_ptr<websocket::stream<tcp::socket>> OpenSocket(const std::string& cookie,
                                                             const std::string& origin = {}) {
    auto socket = std::make_unique<websocket::stream<tcp::socket>>(io_);
    socket->next_layer().connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), server_->port()));
    // The decorator adds headers to the upgrade request, so it has to be set before the handshake
    // sends that request.
    socket->set_option(websocket::stream_base::decorator([&](websocket::request_type& request) {
      if (!cookie.empty()) request.set(http::field::cookie, cookie);
      if (!origin.empty()) request.set(http::field::origin, origin);
    }));
    const std::string host = "127.0.0.1:" + std::to_string(server_->port());
    socket->handshake(host, "/ws");
    return socket;
  }

  // Blocks until one whole message has come; throws when the connection is closed instead.
  static std::string Receive(websocket::stream<tcp::socket>& socket) {
    beast::flat_buffer buffer;
    socket.read(buffer);
    return beast::buffers_to_string(buffer.data());
  }

  // Waits until a line of the log has the text.
  bool Logged(const std::string& text) {
    // Tries 500 times, 10 ms apart, so gives up after about 5 seconds. It searches the whole log
    // from the start: a text logged earlier in the test is found at once.
    for (int i = 0; i < 500; ++i) {
      {
        // The inner block frees the lock before the sleep; otherwise the server could hardly add
        // the line waited for.
        std::lock_guard lock(logMutex_);
        for (const auto& line : log_)
          if (line.find(text) != std::string::npos) return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  // Sends a valid click after the refusals: the server and the connection go on.
  void ExpectClickTaken(websocket::stream<tcp::socket>& socket, HWND window) {
    // The count taken before the write tells the new click from earlier ones: with 1 input
    // recorded, the wait ends when the count changes and exactly 2 must be there.
    const std::size_t before = sink_.Taken().size();
    socket.write(asio::buffer(R"({"type":"click","window":)" + std::to_string(windows_.IdOf(window)) + "}"));
    for (int i = 0; i < 500 && sink_.Taken().size() == before; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(sink_.Taken().size(), before + 1);
    EXPECT_EQ(sink_.Taken().back().first, window);
  }

  // The process id keeps test programs that run at the same time out of each other's folder.
  std::filesystem::path folder_ =
      std::filesystem::temp_directory_path() / ("nx_ui_web_test_" + std::to_string(::getpid()));
  WebSettings settings_;
  WindowIds windows_;
  RecordingSink sink_;
  // The server's clock in seconds, atomic because the test moves it while the server's thread may
  // read it.
  std::atomic<long> now_{1000};
  std::mutex logMutex_;
  std::vector<std::string> log_;
  std::unique_ptr<WebServer> server_;
  // Never run: the test's sockets use blocking calls only, which need no running context.
  asio::io_context io_;
  // No real window, just a handle value for windows_ to give an id to.
  HWND window_ = reinterpret_cast<HWND>(0x1000);
};

TEST_F(WebServerTest, ServesThePageWithAnHttpOnlyExpiringSessionCookie) {
  Start();
  EXPECT_EQ(server_->Address(), "http://127.0.0.1:" + std::to_string(server_->port()) + "/");
  const auto page = Get("/");
  EXPECT_EQ(page.result(), http::status::ok);
  EXPECT_THAT(page.body(), HasSubstr("<title>page</title>"));
  const std::string cookie(page[http::field::set_cookie]);
  EXPECT_THAT(cookie, HasSubstr("nx_session="));
  EXPECT_THAT(cookie, HasSubstr("; HttpOnly"));
  EXPECT_THAT(cookie, HasSubstr("; SameSite=Strict"));
  EXPECT_THAT(cookie, HasSubstr("; Max-Age=60"));

  // Only the name=value part before the first semicolon is sent back, as a browser does; the
  // attributes are for the browser itself.
  const std::string session = cookie.substr(0, cookie.find(';'));
  EXPECT_EQ(Get("/", session)[http::field::set_cookie], "");  // a live session keeps its cookie
  EXPECT_EQ(Get("/missing.js").result(), http::status::not_found);
  EXPECT_EQ(Get("/../index.html").result(), http::status::not_found);
}

// Two bitmaps of the program: one drawn (two images of 2 by 2 pixels: red and green on the
// button face, and blue), one not.
constexpr std::string_view kRedGreen[] = {"R.", ".N"};
constexpr std::string_view kBlue[] = {"BB", "BB"};
constexpr nx::ui::PictureRows kImages[] = {kRedGreen, kBlue};
constexpr UINT kDrawnBitmap = 7001;
constexpr UINT kUndrawnBitmap = 7002;
// Both bitmaps are 4 by 2 pixels, the first being its two 2 by 2 images side by side. The second
// names no images, which makes it the undrawn one.
constexpr nx::ui::BitmapDeclaration kBitmaps[] = {{kDrawnBitmap, {4, 2}, kImages}, {kUndrawnBitmap, {4, 2}}};
const nx::ui::BitmapTableRegistrar kBitmapTable{kBitmaps};

// A PNG file as libpng reads it: RGBA bytes row by row; empty when libpng refuses the file.
struct ReadPicture {
  unsigned width = 0;
  unsigned height = 0;
  std::vector<std::uint8_t> rgba;
};

// Uses libpng's simplified reading: the version must be set before the read begins, and the format
// before the buffer is sized, since PNG_IMAGE_SIZE depends on it. A 4 by 2 picture takes 4 * 2 * 4
// = 32 bytes.
ReadPicture ReadPng(const std::string& file) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return {};
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) return {};
  return {image.width, image.height, std::move(rgba)};
}

TEST_F(WebServerTest, ServesThePicturesThePageWasGivenAsPngFilesAndNothingElse) {
  Start();
  // The colour given with the bitmap is the one to leave out: its pixels become transparent in the
  // PNG.
  const Picture drawn{{nullptr, kDrawnBitmap, {4, 2}}, RGB(192, 192, 192)};
  const std::string address = PictureAddress(drawn);
  ASSERT_THAT(address, ::testing::MatchesRegex("/pictures/[1-9][0-9]*\\.png"));
  EXPECT_EQ(PictureAddress(drawn), address) << "a picture keeps its number";
  const std::string opaque = PictureAddress({drawn.bitmap, std::nullopt});
  EXPECT_NE(opaque, address) << "the same bitmap with nothing left out is another picture";
  EXPECT_EQ(PictureAddress({{nullptr, kUndrawnBitmap, {4, 2}}, std::nullopt}), "") << "a bitmap not drawn has none";

  const auto response = Get(address);
  ASSERT_EQ(response.result(), http::status::ok);
  EXPECT_EQ(response[http::field::content_type], "image/png");
  const ReadPicture picture = ReadPng(response.body());
  ASSERT_EQ(picture.width, 4u);
  ASSERT_EQ(picture.height, 2u);
  // A left out pixel keeps its colour and has alpha 0.
  const std::vector<std::uint8_t> red = {255, 0, 0, 255}, green = {0, 255, 0, 255}, blue = {0, 0, 255, 255},
                                  face = {192, 192, 192, 0};
  std::vector<std::uint8_t> expected;
  // The images' rows are joined: the top row is "R." then "BB", the bottom row ".N" then "BB".
  for (const auto* pixel : {&red, &face, &blue, &blue, &face, &green, &blue, &blue})
    expected.insert(expected.end(), pixel->begin(), pixel->end());
  EXPECT_EQ(picture.rgba, expected);
  const ReadPicture solid = ReadPng(Get(opaque).body());
  ASSERT_EQ(solid.rgba.size(), expected.size());
  // Byte 7 is the alpha of the second pixel (1 * 4 + 3), a face pixel in the top row.
  EXPECT_EQ(solid.rgba[7], 255) << "the face stays where nothing is left out";

  // Numbers never given out, other spellings of a number (a leading zero, a sign, none at all),
  // another extension, extra path parts, and a number too large for 32 bits.
  for (const char* target :
       {"/pictures/0.png", "/pictures/999999.png", "/pictures/01.png", "/pictures/1.bmp", "/pictures/-1.png",
        "/pictures/.png", "/pictures/1.png/x", "/pictures/../index.html", "/pictures/99999999999.png"})
    EXPECT_EQ(Get(target).result(), http::status::not_found) << target;
}

TEST_F(WebServerTest, RefusesAWebSocketWithoutALiveSessionOrFromAForeignPage) {
  Start();
  EXPECT_THROW(OpenSocket(""), boost::system::system_error);
  EXPECT_TRUE(Logged("refused a WebSocket without a live session"));
  EXPECT_THROW(OpenSocket("nx_session=0123456789abcdef"), boost::system::system_error);
  const std::string cookie = SessionCookie();
  // The session is live here, so the origin alone is the reason for the refusal.
  EXPECT_THROW(OpenSocket(cookie, "http://attacker.example"), boost::system::system_error);
  EXPECT_TRUE(Logged("refused a WebSocket from the foreign page http://attacker.example"));
  auto socket = OpenSocket(cookie, "http://127.0.0.1:" + std::to_string(server_->port()));
  EXPECT_EQ(Receive(*socket), R"({"type":"hello"})");
}

TEST_F(WebServerTest, HandsOnValidInputAndRefusesForgedOrMalformedMessages) {
  Start();
  auto socket = OpenSocket(SessionCookie());
  // Takes the greeting off the connection, so that a later read would get the reply and not the
  // hello.
  Receive(*socket);
  ExpectClickTaken(*socket, window_);
  EXPECT_EQ(sink_.Taken().back().second.kind, PageInput::Kind::kClick);

  // An id 1000 past the window's own, which windows_ has not given out.
  const std::uint32_t forged = windows_.IdOf(window_) + 1000;
  socket->write(asio::buffer(R"({"type":"click","window":)" + std::to_string(forged) + "}"));
  EXPECT_TRUE(Logged("no window " + std::to_string(forged)));
  windows_.Forget(window_);
  // The std::string matters: asio::buffer on a bare literal would send its closing null character
  // too.
  socket->write(asio::buffer(std::string(R"({"type":"click","window":1})")));
  EXPECT_TRUE(Logged("no window 1"));
  socket->write(asio::buffer(std::string("{\"type\":\"click\"")));
  EXPECT_TRUE(Logged("not a JSON message"));

  ExpectClickTaken(*socket, reinterpret_cast<HWND>(0x2000));
  // The two valid clicks only; none of the three refused messages reached the sink.
  EXPECT_EQ(sink_.Taken().size(), 2u);
}

TEST_F(WebServerTest, ClosesTheConnectionOfAnOversizedMessageAndGoesOn) {
  Start();
  const std::string cookie = SessionCookie();
  auto socket = OpenSocket(cookie);
  Receive(*socket);
  // 1025 bytes, one more than the limit.
  socket->write(asio::buffer(std::string(settings_.maxMessageBytes + 1, ' ')));
  EXPECT_THROW(Receive(*socket), boost::system::system_error);  // closed: message too big
  EXPECT_TRUE(Logged("refused a message of more than 1024 bytes"));

  // The session outlives its closed connection: the same cookie opens another one.
  auto again = OpenSocket(cookie);
  EXPECT_EQ(Receive(*again), R"({"type":"hello"})");
  ExpectClickTaken(*again, window_);
}

TEST_F(WebServerTest, RefusesTheMessagesOfAnExpiredSession) {
  Start();
  auto socket = OpenSocket(SessionCookie());
  Receive(*socket);
  // From 1000 to 1061, one second past the 60-second lifetime, without any real waiting.
  now_ += 61;
  socket->write(asio::buffer(R"({"type":"click","window":)" + std::to_string(windows_.IdOf(window_)) + "}"));
  EXPECT_THAT(Receive(*socket), HasSubstr(R"("type":"expired")"));
  EXPECT_TRUE(Logged("refused a message from an expired session"));
  // Means something only after the reply and the log line: by then the server has dealt with the
  // message.
  EXPECT_TRUE(sink_.Taken().empty());

  auto fresh = OpenSocket(SessionCookie());
  Receive(*fresh);
  ExpectClickTaken(*fresh, window_);
}

TEST_F(WebServerTest, TellsASecondBrowserThatAnotherOneIsEditing) {
  Start();
  // Each SessionCookie() visits without a cookie and so gets a session of its own, as two browsers
  // would. The first to connect becomes the editor.
  auto editor = OpenSocket(SessionCookie());
  Receive(*editor);
  auto watcher = OpenSocket(SessionCookie());
  EXPECT_THAT(Receive(*watcher), HasSubstr("Another browser is editing the configuration."));
  ExpectClickTaken(*editor, window_);

  server_->SendToPage(R"({"type":"test"})");
  EXPECT_EQ(Receive(*editor), R"({"type":"test"})");
}

TEST_F(WebServerTest, DoesNotStartWithoutItsTlsFilesOrOnAPortInUse) {
  settings_.certificateFile = folder_ / "missing.pem";
  settings_.keyFile = folder_ / "missing.key";
  // Holds its own copy of the settings, so clearing the file names below does not affect it.
  WebServer tls(settings_, windows_, sink_, nullptr, [](std::string_view) {});
  EXPECT_THAT(tls.Start(), HasSubstr("The TLS certificate or key file cannot be used"));

  settings_.certificateFile.clear();
  settings_.keyFile.clear();
  Start();
  WebSettings taken;
  // The first server is still listening on this port, so the second one's bind or listen must
  // fail.
  taken.port = server_->port();
  WebServer second(taken, windows_, sink_, nullptr, [](std::string_view) {});
  EXPECT_THAT(second.Start(), HasSubstr("Cannot listen on 127.0.0.1:" + std::to_string(server_->port())));
  EXPECT_EQ(Get("/").result(), http::status::ok);
}

TEST(WebSettingsTest, OtherAddressesThanLoopbackNeedTls) {
  WebSettings settings;
  EXPECT_EQ(CheckWebSettings(settings), "");
  EXPECT_FALSE(NeedsLogin(settings));
  settings.address = "0.0.0.0";
  EXPECT_TRUE(NeedsLogin(settings));
  EXPECT_THAT(CheckWebSettings(settings), HasSubstr("needs TLS"));
  settings.certificateFile = "server.pem";
  EXPECT_THAT(CheckWebSettings(settings), HasSubstr("both a certificate file and a key file"));
  settings.keyFile = "server.key";
  // The test makes no such files: this check passes on their names, and loading them is left to
  // Start().
  EXPECT_EQ(CheckWebSettings(settings), "");
  settings.address = "localhost:80";
  EXPECT_THAT(CheckWebSettings(settings), HasSubstr("not an IP address"));
}

TEST(WebLoginTest, RefusesAWrongLoginAndLogsIt) {
  WindowIds windows;
  RecordingSink sink;
  FakeLogin login;
  std::vector<std::string> log;
  WebSettings settings;
  settings.address = "0.0.0.0";
  settings.certificateFile = "server.pem";
  settings.keyFile = "server.key";
  // Filled by position, so the values must follow the order of the context's members. No server
  // thread exists here, hence a log without a lock.
  ServerContext context{settings,
                        windows,
                        sink,
                        &login,
                        [&](std::string_view line) { log.emplace_back(line); },
                        Sessions(std::chrono::seconds(60)),
                        {},
                        {}};
  // The last argument is the peer's address as text, which the log line must repeat. 11 stands for
  // HTTP/1.1.
  const auto post = [&](const std::string& body) {
    HttpRequest request{http::verb::post, "/login", 11};
    request.body() = body;
    return Route(request, context, "192.0.2.7:5000");
  };

  const auto wrong = post(R"({"user":"admin","password":"wrong"})");
  EXPECT_EQ(wrong.result(), http::status::forbidden);
  EXPECT_EQ(wrong[http::field::set_cookie], "");
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], "web: refused the login of user \"admin\" from 192.0.2.7:5000");
  // The right name and password, but as a form instead of JSON: a bad request, not a login.
  EXPECT_EQ(post("user=admin&password=right").result(), http::status::bad_request);

  const auto right = post(R"({"user":"admin","password":"right"})");
  EXPECT_EQ(right.result(), http::status::no_content);
  const std::string cookie(right[http::field::set_cookie]);
  EXPECT_THAT(cookie, HasSubstr("; HttpOnly"));
  // These settings use TLS, so the cookie is also marked for https only.
  EXPECT_THAT(cookie, HasSubstr("; Secure"));
}

}  // namespace
}  // namespace nx::ui::web
