// The stream server against clients on loopback: an echoing routine that records how each
// connection ended; slots, replacement of the oldest, slot generations, idle close, binds that
// fail and are retried, restarts and bounded stops.
#include "drivers/kit/transport/stream_server.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/net/socket_errors.h"
#include "tests/sim/sockets.h"

namespace nx::kit {
namespace {

using namespace std::chrono_literals;

// Caps each connect, send, receive and Eventually poll on its own, so a failing test with several
// steps can take several times this long. A passing run does not wait it out.
constexpr net::Timeout kWait{3000};

template <class Condition>
bool Eventually(Condition condition) {
  // The deadline is looked at only after the condition has failed, so the condition runs at least
  // once. It is called with no lock held and has to take its own, as EndOf does.
  const auto end = std::chrono::steady_clock::now() + kWait;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

class StreamServerTest : public ::testing::Test {
 protected:
  // Runs even when an ASSERT ended the test early, so a routine parked on `held` is let go before
  // the fixture's members are destroyed.
  void TearDown() override { Release(); }

  void Release() {
    // A second set_value on a promise throws. The exchange lets only the first caller through,
    // since a test may call Release itself before TearDown does.
    if (!released.exchange(true)) release.set_value();
  }

  StreamServerSettings Settings(std::size_t slots) {
    StreamServerSettings settings;
    // Port 0 lets the system pick a free port; Connect reads the chosen one back through
    // server.Port().
    settings.listen.local = {address, 0};
    settings.slots = slots;
    return settings;
  }

  std::unique_ptr<net::Socket> Connect(std::uint16_t port = 0) {
    auto socket = std::make_unique<net::Socket>();
    EXPECT_EQ(net::Socket::Create(net::Protocol::Tcp, *socket), 0);
    // With no port given, the server's port is read at the time of the call, so a Connect after a
    // restart goes to the new port.
    EXPECT_EQ(socket->Connect({address, port != 0 ? port : server.Port()}, kWait, nullptr), 0);
    return socket;
  }

  // Sends one byte and waits for its echo: true once the server serves the connection.
  static bool Echoes(net::Socket& socket, std::uint8_t byte) {
    std::size_t done = 0;
    if (socket.SendAll(&byte, 1, done, kWait, nullptr) != 0) return false;
    std::uint8_t got = 0;
    // `done == 1` tells an echo from an orderly close, which comes back with no error and no
    // bytes. Waiting for the echo before the next Connect also fixes the order in which
    // connections get their generations.
    return socket.Receive(&got, 1, done, kWait, nullptr) == 0 && done == 1 && got == byte;
  }

  // A socket listening on a port of the test's address, so that no server can bind it.
  net::Socket Holder() {
    net::Socket holder;
    EXPECT_EQ(net::Socket::Create(net::Protocol::Tcp, holder), 0);
    EXPECT_EQ(holder.Bind({address, 0}), 0);
    EXPECT_EQ(holder.Listen(1), 0);
    return holder;
  }

  static bool ClosedByServer(net::Socket& socket) {
    std::uint8_t byte = 0;
    std::size_t received = 0;
    const int error = socket.Receive(&byte, 1, received, kWait, nullptr);
    // Zero bytes without an error is an orderly close, and a reset counts as closed too. A byte
    // received or a wait that runs out gives false.
    return (error == 0 && received == 0) || error == WSAECONNRESET;
  }

  ConnectionEnd EndOf(std::uint64_t generation) {
    std::lock_guard lock(mutex);
    const auto found = ends.find(generation);
    // None means that the routine of this generation has not recorded an end yet, so it also
    // stands for a connection still being served.
    return found == ends.end() ? ConnectionEnd::None : found->second;
  }

  // Echoes every byte; the first byte 'H' holds the routine, once its connection has ended,
  // until `release` is set.
  void Echo(StreamConnection& connection) {
    std::uint8_t byte = 0;
    bool hold = false;
    while (connection.ReadExactly(std::span(&byte, 1))) {
      hold = hold || byte == 'H';
      if (!connection.SendAll(std::span(&byte, 1), kWait)) break;
    }
    // Waits before taking the mutex, so a parked routine does not block EndOf. Its end is recorded
    // only after Release, and until then EndOf gives None.
    if (hold) held.wait();
    std::lock_guard lock(mutex);
    ends[connection.Generation()] = connection.End();
  }

  const std::uint32_t address = sim::TestLoopbackAddress();
  std::mutex mutex;
  std::map<std::uint64_t, ConnectionEnd> ends;
  std::promise<void> release;
  // Shared, because several routines may wait on it while a promise hands out its future only
  // once. `release` must stay declared above it, as this initializer uses it.
  std::shared_future<void> held = release.get_future().share();
  std::atomic<bool> released{false};
  // Declared last and so destroyed first: the mutex, the map and the future that Echo uses outlive
  // the server.
  StreamServer server{[this](StreamConnection& connection) { Echo(connection); }};
};

TEST_F(StreamServerTest, AConnectionBeyondTheSlotsReplacesTheOldest) {
  ASSERT_TRUE(server.Start(Settings(2)));
  auto first = Connect();
  ASSERT_TRUE(Echoes(*first, 1));
  auto second = Connect();
  ASSERT_TRUE(Echoes(*second, 2));
  auto third = Connect();
  ASSERT_TRUE(Echoes(*third, 3));
  EXPECT_TRUE(ClosedByServer(*first));
  // Polled, because the client can see the close before the routine has written its end to the
  // map.
  EXPECT_TRUE(Eventually([&] { return EndOf(1) == ConnectionEnd::Replaced; }));
  EXPECT_TRUE(Echoes(*second, 4)) << "the second connection stays";
  EXPECT_EQ(server.LiveConnections(), 2u);
}

// The replaced connection's routine ends after its successor took the slot: the slot stays
// taken, so the next connection replaces the oldest rather than finding it free.
TEST_F(StreamServerTest, AReplacedConnectionNeverFreesItsSuccessorsSlot) {
  ASSERT_TRUE(server.Start(Settings(2)));
  auto first = Connect();
  ASSERT_TRUE(Echoes(*first, 'H'));
  auto second = Connect();
  ASSERT_TRUE(Echoes(*second, 2));
  auto third = Connect();  // takes the first one's slot
  ASSERT_TRUE(Echoes(*third, 3));
  // Only now may the first routine finish: the third connection has echoed and so already holds
  // the slot.
  Release();
  ASSERT_TRUE(ClosedByServer(*first));
  ASSERT_TRUE(Eventually([&] { return EndOf(1) == ConnectionEnd::Replaced; }));
  // The second and third connections. Had the late end of generation 1 freed the slot, this would
  // be 1 and the fourth connection would not displace the second.
  EXPECT_EQ(server.LiveConnections(), 2u);

  auto fourth = Connect();
  ASSERT_TRUE(Echoes(*fourth, 4));
  EXPECT_TRUE(ClosedByServer(*second)) << "the oldest one left is replaced";
  EXPECT_TRUE(Echoes(*third, 5));
  EXPECT_EQ(server.LiveConnections(), 2u);
}

TEST_F(StreamServerTest, AnIdleConnectionIsClosedAndABusyOneIsNot) {
  StreamServerSettings settings = Settings(2);
  settings.idleClose = 300ms;
  ASSERT_TRUE(server.Start(settings));
  auto idle = Connect();
  ASSERT_TRUE(Echoes(*idle, 1));
  auto busy = Connect();
  const auto start = std::chrono::steady_clock::now();
  // Twenty passes of at least 30 ms make 600 ms, twice the idle bound, while each pause is only a
  // tenth of it. The connection therefore lives by its traffic and not by being young.
  for (std::uint8_t i = 0; i < 20; ++i) {
    ASSERT_TRUE(Echoes(*busy, i)) << "pass " << int{i};
    std::this_thread::sleep_for(30ms);
  }
  EXPECT_GT(std::chrono::steady_clock::now() - start, 600ms);
  EXPECT_TRUE(ClosedByServer(*idle));
  EXPECT_TRUE(Eventually([&] { return EndOf(1) == ConnectionEnd::Idle; }));
  EXPECT_EQ(EndOf(2), ConnectionEnd::None);
  EXPECT_EQ(server.LiveConnections(), 1u);
}

TEST_F(StreamServerTest, AFailedBindIsReportedOnceAndRetriedUntilThePortIsFree) {
  net::Socket holder = Holder();
  net::Endpoint held;
  ASSERT_EQ(holder.LocalEndpoint(held), 0);

  std::atomic<int> reports{0};
  std::atomic<int> reported{0};
  StreamServerSettings settings = Settings(1);
  settings.listen.local.port = held.port;
  settings.listen.bindRetry = 20ms;
  settings.listen.onBindFailed = [&](int error) {
    // The code is stored before the count goes up, so a reader that sees the new count also sees
    // its code.
    reported = error;
    ++reports;
  };
  // With a retry set, false means only that the port is not bound yet: the server runs on and
  // keeps trying.
  EXPECT_FALSE(server.Start(settings));
  EXPECT_TRUE(server.IsRunning());
  EXPECT_FALSE(server.IsListening());
  // At 20 ms a try this leaves room for about seven failures, of which one may be reported.
  std::this_thread::sleep_for(150ms);  // several tries
  EXPECT_EQ(reports, 1);
  EXPECT_EQ(reported, WSAEADDRINUSE);

  holder.Close();
  ASSERT_TRUE(Eventually([&] { return server.IsListening(); }));
  EXPECT_EQ(server.Port(), held.port);
  auto client = Connect(held.port);
  EXPECT_TRUE(Echoes(*client, 7));
  EXPECT_EQ(reports, 1);
}

TEST_F(StreamServerTest, WithoutARetryAFailedBindFailsTheStart) {
  net::Socket holder = Holder();
  net::Endpoint held;
  ASSERT_EQ(holder.LocalEndpoint(held), 0);
  int reports = 0;
  StreamServerSettings settings = Settings(1);
  settings.listen.local.port = held.port;
  settings.listen.onBindFailed = [&](int) { ++reports; };
  EXPECT_FALSE(server.Start(settings));
  EXPECT_FALSE(server.Start(settings));
  EXPECT_FALSE(server.IsRunning());
  EXPECT_EQ(reports, 1) << "reported again only after a bind succeeded";
  settings.listen.local.port = 0;
  // A bind that succeeds arms the report again: two failed starts leave the count at 1, and the
  // failure after this start makes it 2.
  ASSERT_TRUE(server.Start(settings));
  settings.listen.local.port = held.port;
  EXPECT_FALSE(server.Start(settings));
  EXPECT_EQ(reports, 2);
}

TEST_F(StreamServerTest, ARestartOnAnotherPortClosesEveryConnection) {
  ASSERT_TRUE(server.Start(Settings(4)));
  const std::uint16_t before = server.Port();
  auto first = Connect();
  ASSERT_TRUE(Echoes(*first, 1));
  auto second = Connect();
  ASSERT_TRUE(Echoes(*second, 2));
  StreamServerSettings settings = Settings(4);
  settings.listen.local.port = sim::FreePort(net::Protocol::Tcp, address);
  ASSERT_TRUE(server.Start(settings));
  EXPECT_NE(server.Port(), before);
  EXPECT_TRUE(ClosedByServer(*first));
  EXPECT_TRUE(ClosedByServer(*second));
  // Read without polling: Start on a running server has to have ended the old routines, and so
  // recorded their ends, before it returns.
  EXPECT_EQ(EndOf(1), ConnectionEnd::Stopped);
  EXPECT_EQ(EndOf(2), ConnectionEnd::Stopped);
  auto again = Connect();
  EXPECT_TRUE(Echoes(*again, 3));
  EXPECT_EQ(server.LiveConnections(), 1u);
}

// A routine that waits on something the server cannot end holds Stop only for its bound.
TEST_F(StreamServerTest, StopIsBoundedByARoutineThatDoesNotEnd) {
  ASSERT_TRUE(server.Start(Settings(1)));
  auto client = Connect();
  ASSERT_TRUE(Echoes(*client, 'H'));
  const auto start = std::chrono::steady_clock::now();
  // The 'H' routine is parked on `held`, which closing its connection does not wake, so Stop uses
  // up its bound and returns false. The client still sees the close, and a second Stop succeeds
  // once Release has let the routine end.
  EXPECT_FALSE(server.Stop(100ms));
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_GE(took, 100ms);
  EXPECT_LT(took, 2s);
  EXPECT_TRUE(ClosedByServer(*client));
  Release();
  EXPECT_TRUE(server.Stop());
  EXPECT_EQ(EndOf(1), ConnectionEnd::Stopped);
}

}  // namespace
}  // namespace nx::kit
