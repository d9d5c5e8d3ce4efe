// A page's whole session without a browser: the page opens and gets the window tree, its click
// runs on the user-interface thread, and the change it makes comes back as one message.
#include <gtest/gtest.h>

#include <atomic>
#include <boost/json/parse.hpp>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/ui/message_pump.h"
#include "platform/ui/tests/test_windows.h"
#include "platform/ui/ui_thread.h"
#include "platform/ui_web/page_renderer.h"
#include "platform/ui_web/tests/page_client.h"
#include "platform/ui_web/ui_thread_input.h"
#include "platform/ui_web/web_server.h"
#include "platform/ui_web/window_ids.h"

namespace nx::ui::web {
namespace {

using namespace nx::ui::web::testing;
namespace json = boost::json;

TEST(PageSessionTest, TheTreeGoesToThePageAndItsInputComesBackAsTheUsersActions) {
  ASSERT_TRUE(RegisterUiThread());
  {
    nx::ui::testing::RecordingWindow dialog;
    HWND check = dialog.Add(WC_BUTTON, BS_AUTOCHECKBOX | WS_TABSTOP, 2, u"Use UDP");
    WindowIds ids;
    UiThreadInput input(ids);
    WebSettings settings;
    settings.port = 0;
    settings.pageFolder = std::filesystem::temp_directory_path() / ("nx_page_session_" + std::to_string(::getpid()));
    std::filesystem::create_directories(settings.pageFolder);
    std::ofstream(settings.pageFolder / "index.html") << "<!doctype html>";
    WebServer server(settings, ids, input, nullptr, [](std::string_view) {});
    PageRenderer renderer(ids, [&server](std::string message) { server.SendToPage(std::move(message)); });
    HWND shown = dialog;
    server.OnPageOpened([&renderer, shown] { PostToUiThread([&renderer, shown] { renderer.SendWindows({shown}); }); });
    FlushWindowChanges();
    ASSERT_EQ(server.Start(), "");

    // The page's session: a first request for any file gives the cookie.
    asio::io_context io;
    beast::tcp_stream stream(io);
    stream.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), server.port()));
    http::request<http::empty_body> request{http::verb::get, "/index.html", 11};
    http::write(stream, request);
    beast::flat_buffer buffer;
    http::response<http::string_body> response;
    http::read(stream, buffer, response);
    const std::string cookie(response[http::field::set_cookie]);

    websocket::stream<tcp::socket> socket(io);
    socket.next_layer().connect(stream.socket().remote_endpoint());
    socket.set_option(websocket::stream_base::decorator([&](websocket::request_type& upgrade) {
      upgrade.set(http::field::cookie, cookie.substr(0, cookie.find(';')));
    }));
    socket.handshake("127.0.0.1", "/ws");
    // Reads the next message while the user-interface thread serves posted work.
    const auto receive = [&] {
      std::string text;
      std::atomic<bool> received{false};
      std::thread reader([&] {
        beast::flat_buffer in;
        socket.read(in);
        text = beast::buffers_to_string(in.data());
        received = true;
      });
      for (int i = 0; i < 300 && !received; ++i) {
        PumpMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      reader.join();
      return json::parse(text);
    };
    EXPECT_EQ(receive().at("type"), "hello");
    const json::value tree = receive();
    ASSERT_EQ(tree.at("changes").as_array().size(), 2u);
    EXPECT_EQ(tree.at("changes").at(1).at("text"), "Use UDP");

    socket.write(asio::buffer(R"({"type":"click","window":)" + std::to_string(ids.IdOf(check)) + "}"));
    const json::value change = receive();
    EXPECT_EQ(IsDlgButtonChecked(dialog, 2), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(change.at("changes").at(0).at("id").to_number<std::uint32_t>(), ids.IdOf(check));
    EXPECT_EQ(change.at("changes").at(0).at("check"), 1);
    server.Stop();
    std::filesystem::remove_all(settings.pageFolder);
  }
  UnregisterUiThread();
}

}  // namespace
}  // namespace nx::ui::web
