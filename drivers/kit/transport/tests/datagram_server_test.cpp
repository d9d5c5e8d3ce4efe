// The datagram server against senders on several loopback addresses: datagrams routed by
// sender, answers to the sender, the last sender remembered, oversized datagrams dropped whole,
// and binds that fail.
#include "drivers/kit/transport/datagram_server.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "platform/net/socket_errors.h"
#include "tests/sim/sockets.h"

namespace nx::kit {
namespace {

using namespace std::chrono_literals;

// Upper bound for both waits in this fixture: Ask's for an answer and the polling for a retried
// bind. A passing run ends either wait sooner.
constexpr net::Timeout kWait{3000};

// The view borrows the string's storage. In Answering the string is a temporary, which lives until
// the SendTo expression it is built in ends.
std::span<const std::uint8_t> BytesOf(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::string TextOf(std::span<const std::uint8_t> bytes) { return {bytes.begin(), bytes.end()}; }

class DatagramServerTest : public ::testing::Test {
 protected:
  // A sender bound to its own loopback address.
  static net::Socket Sender(std::uint32_t address) {
    // Port 0 lets the system pick a free port, so senders differ by address and a test that needs
    // the port reads it back with LocalEndpoint.
    net::Socket socket;
    EXPECT_EQ(net::Socket::Create(net::Protocol::Udp, socket), 0);
    EXPECT_EQ(socket.Bind({address, 0}), 0);
    return socket;
  }

  // Sends `text` to the server and gives the answer ("" when none comes).
  std::string Ask(net::Socket& sender, const std::string& text) {
    std::size_t sent = 0;
    // EXPECT rather than ASSERT, because gtest's fatal checks can only stand in functions
    // returning void.
    EXPECT_EQ(sender.SendTo({net::kLoopbackAddress, server.Port()}, text.data(), text.size(), sent), 0);
    char answer[64] = {};
    std::size_t received = 0;
    net::Endpoint from;
    if (sender.ReceiveFrom(answer, sizeof answer, received, from, kWait, nullptr) != 0) return "";
    // The answer has to leave from the port the question went to.
    EXPECT_EQ(from.port, server.Port());
    return {answer, received};
  }

  // A receiver that answers its name and what it got.
  DatagramServer::Receiver Answering(const std::string& name) {
    // The name is captured by value because the receiver outlives this call. The server is reached
    // through `this` only when a datagram comes, so the server's own initializer can use this too.
    return [this, name](std::span<const std::uint8_t> datagram, const net::Endpoint& sender) {
      server.SendTo(sender, BytesOf(name + ":" + TextOf(datagram)));
    };
  }

  DatagramServerSettings Settings() const {
    DatagramServerSettings settings;
    settings.listen.local = {net::kAnyAddress, 0};
    return settings;
  }

  // The receiver given here takes datagrams from senders that have none of their own; its answers
  // start with "other:".
  DatagramServer server{Answering("other")};
};

TEST_F(DatagramServerTest, RoutesEachDatagramToItsSendersReceiver) {
  constexpr std::uint32_t kA = 0x7F000A02, kB = 0x7F000A03, kStranger = 0x7F000A04;
  ASSERT_TRUE(server.Start(Settings()));
  server.SetReceiver(kA, Answering("a"));
  server.SetReceiver(kB, Answering("b"));
  net::Socket a = Sender(kA), b = Sender(kB), stranger = Sender(kStranger);
  EXPECT_EQ(Ask(a, "1"), "a:1");
  EXPECT_EQ(Ask(b, "2"), "b:2");
  EXPECT_EQ(Ask(stranger, "3"), "other:3");
  EXPECT_EQ(Ask(a, "4"), "a:4");

  server.RemoveReceiver(kA);
  // Without its own receiver the address falls back to the one given at construction, while b's
  // entry stays.
  EXPECT_EQ(Ask(a, "5"), "other:5");
  EXPECT_EQ(Ask(b, "6"), "b:6");
  net::Endpoint bEnd;
  ASSERT_EQ(b.LocalEndpoint(bEnd), 0);
  // b asked last. The comparison covers address and port, hence the endpoint read back from b's
  // socket.
  EXPECT_EQ(server.LastSender(), bEnd);
}

TEST_F(DatagramServerTest, AnOversizedDatagramIsDroppedWhole) {
  DatagramServerSettings settings = Settings();
  settings.maxDatagram = 16;
  ASSERT_TRUE(server.Start(settings));
  EXPECT_FALSE(server.LastSender().has_value());
  net::Socket small = Sender(0x7F000A05), large = Sender(0x7F000A06);
  // One byte over the limit of 16; the datagram asked next is exactly at the limit and has to
  // pass.
  const std::string tooLarge(17, 'L');
  std::size_t sent = 0;
  ASSERT_EQ(large.SendTo({net::kLoopbackAddress, server.Port()}, tooLarge.data(), tooLarge.size(), sent), 0);
  EXPECT_EQ(Ask(small, std::string(16, 'S')), "other:" + std::string(16, 'S'));
  EXPECT_EQ(server.LastSender()->address, 0x7F000A05u) << "the oversized datagram's sender is not taken";
}

// A receiver removed while it runs on another thread is not called again once removal returns.
TEST_F(DatagramServerTest, RemovingAReceiverWaitsForItsCallUnderWay) {
  constexpr std::uint32_t kA = 0x7F000A07;
  std::promise<void> entered, leave;
  std::atomic<int> calls{0};
  ASSERT_TRUE(server.Start(Settings()));
  // The lambda refers to locals of this test, while the server is a fixture member that outlives
  // them. The removal below ends that use.
  server.SetReceiver(kA, [&](std::span<const std::uint8_t>, const net::Endpoint&) {
    // Only the first call blocks: a promise can be set, and its future taken, just once.
    if (++calls == 1) {
      entered.set_value();
      leave.get_future().wait();
    }
  });
  net::Socket a = Sender(kA);
  std::size_t sent = 0;
  ASSERT_EQ(a.SendTo({net::kLoopbackAddress, server.Port()}, "x", 1, sent), 0);
  entered.get_future().wait();
  // Removal runs on a thread of its own since it has to block here: still waiting after 50 ms, it
  // may finish only once `leave` is set.
  auto removed = std::async(std::launch::async, [&] { server.RemoveReceiver(kA); });
  EXPECT_EQ(removed.wait_for(50ms), std::future_status::timeout);
  leave.set_value();
  removed.get();
  EXPECT_EQ(Ask(a, "y"), "other:y");
  EXPECT_EQ(calls, 1);
}

TEST_F(DatagramServerTest, AFailedBindIsReportedOnceAndRetried) {
  net::Socket holder;
  ASSERT_EQ(net::Socket::Create(net::Protocol::Udp, holder), 0);
  ASSERT_EQ(holder.Bind({net::kLoopbackAddress, 0}), 0);
  net::Endpoint held;
  ASSERT_EQ(holder.LocalEndpoint(held), 0);
  std::atomic<int> reports{0};
  DatagramServerSettings settings = Settings();
  settings.listen.local = held;
  settings.listen.bindRetry = 20ms;
  // The counter is atomic because a retry may fail on another thread than the test's.
  settings.listen.onBindFailed = [&](int error) {
    EXPECT_EQ(error, WSAEADDRINUSE);
    ++reports;
  };
  // Start gives false for the failed first bind, yet the server keeps running and trying.
  EXPECT_FALSE(server.Start(settings));
  EXPECT_TRUE(server.IsRunning());
  // Long enough for several retries at 20 ms while the port is still held; the single report at
  // the end shows that they stay quiet.
  std::this_thread::sleep_for(100ms);
  holder.Close();
  const auto end = std::chrono::steady_clock::now() + kWait;
  while (!server.IsListening() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(1ms);
  ASSERT_TRUE(server.IsListening());
  net::Socket sender = Sender(0x7F000A08);
  EXPECT_EQ(Ask(sender, "z"), "other:z");
  EXPECT_EQ(reports, 1);
}

TEST_F(DatagramServerTest, AReusedPortIsSharedOnlyWhenAsked) {
  net::Socket holder;
  ASSERT_EQ(net::Socket::Create(net::Protocol::Udp, holder), 0);
  // The holder allows sharing, so the first Start is refused just because the server did not ask
  // for it as well.
  ASSERT_EQ(holder.SetOption(net::SocketOption::ReuseAddress, 1), 0);
  ASSERT_EQ(holder.Bind({net::kLoopbackAddress, 0}), 0);
  net::Endpoint held;
  ASSERT_EQ(holder.LocalEndpoint(held), 0);
  DatagramServerSettings settings = Settings();
  settings.listen.local = held;
  EXPECT_FALSE(server.Start(settings));
  settings.listen.reuseAddress = true;
  settings.listen.broadcast = true;
  // The holder still has the port, and the second Start follows the refused one without a stop
  // between them.
  EXPECT_TRUE(server.Start(settings));
  EXPECT_EQ(server.Port(), held.port);
}

}  // namespace
}  // namespace nx::kit
