/*
 * Checks the socket class over real loopback connections: connecting, accepting, sending,
 * receiving, time limits, wake events, options and errors. The helpers build on each other: an
 * open socket becomes a listener on a port the system picks, and a listener and a client become a
 * connected pair. Calls return 0 or a Winsock code and give counts and endpoints through reference
 * arguments. Tests that block for good run the call on a second thread and end it from the first.
 */
#include "platform/net/socket.h"

#include <gtest/gtest.h>

#include <csignal>
#include <future>
#include <numeric>
#include <vector>

#include "platform/net/socket_errors.h"

namespace nx::net {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Port 0 lets the system pick a free port, so tests do not collide; the real port is read back
// with LocalEndpoint.
constexpr Endpoint kLoopbackAnyPort{kLoopbackAddress, 0};

Socket Open(Protocol protocol) {
  Socket s;
  // ASSERT macros return without a value and so cannot be used in a function that returns one. The
  // helpers use EXPECT and carry on.
  EXPECT_EQ(Socket::Create(protocol, s), 0);
  return s;
}

struct Listener {
  Socket socket;
  Endpoint endpoint;
};

Listener ListenOnLoopback(int backlog = 8) {
  Listener l{Open(Protocol::Tcp), {}};
  EXPECT_EQ(l.socket.Bind(kLoopbackAnyPort), 0);
  EXPECT_EQ(l.socket.Listen(backlog), 0);
  // Read after Bind, since only then has port 0 become a real port that clients can connect to.
  EXPECT_EQ(l.socket.LocalEndpoint(l.endpoint), 0);
  return l;
}

// A connected client and the server side of its connection.
struct Connection {
  Listener listener;
  Socket client;
  Socket server;
};

// Works on one thread because the system completes the handshake and queues the connection, so
// Connect returns before Accept is called.
Connection ConnectOnLoopback() {
  Connection c{ListenOnLoopback(), Open(Protocol::Tcp), {}};
  EXPECT_EQ(c.client.Connect(c.listener.endpoint, 2s, nullptr), 0);
  EXPECT_EQ(c.listener.socket.Accept(c.server, nullptr, 2s, nullptr), 0);
  return c;
}

// Counts 0, 1, 2 and so on, and wraps to 0 after 255, so lost or reordered bytes change the
// content.
std::vector<std::uint8_t> Bytes(std::size_t count) {
  std::vector<std::uint8_t> data(count);
  std::iota(data.begin(), data.end(), std::uint8_t{0});
  return data;
}

// Receives exactly size bytes, or fails the test.
std::vector<std::uint8_t> ReceiveExactly(Socket& s, std::size_t size) {
  std::vector<std::uint8_t> got(size);
  std::size_t have = 0;
  while (have < size) {
    std::size_t received = 0;
    const int rc = s.Receive(got.data() + have, size - have, received, 2s, nullptr);
    EXPECT_EQ(rc, 0);
    // A count of 0 means that the peer has closed; without the break the loop would never end. The
    // result is then shorter than asked for.
    if (rc != 0 || received == 0) break;
    // TCP keeps no message boundaries, so the data may arrive in several pieces.
    have += received;
  }
  got.resize(have);
  return got;
}

TEST(Socket, TcpRoundTripOnLoopback) {
  Connection c = ConnectOnLoopback();
  Endpoint clientLocal, clientPeer, serverPeer;
  ASSERT_EQ(c.client.LocalEndpoint(clientLocal), 0);
  ASSERT_EQ(c.client.PeerEndpoint(clientPeer), 0);
  ASSERT_EQ(c.server.PeerEndpoint(serverPeer), 0);
  EXPECT_EQ(clientPeer, c.listener.endpoint);
  // Each side's peer has to be the other side's local endpoint.
  EXPECT_EQ(serverPeer, clientLocal);
  EXPECT_EQ(clientLocal.address, kLoopbackAddress);

  const auto data = Bytes(256);
  std::size_t sent = 0;
  // Nobody reads yet, so the data has to fit into the socket buffers, which 256 bytes easily do.
  ASSERT_EQ(c.client.SendAll(data.data(), data.size(), sent, 2s, nullptr), 0);
  EXPECT_EQ(sent, data.size());
  EXPECT_EQ(ReceiveExactly(c.server, data.size()), data);
}

TEST(Socket, AcceptReportsThePeer) {
  Listener listener = ListenOnLoopback();
  Socket client = Open(Protocol::Tcp);
  ASSERT_EQ(client.Connect(listener.endpoint, 2s, nullptr), 0);
  Socket server;
  Endpoint peer, clientLocal;
  ASSERT_EQ(listener.socket.Accept(server, &peer, 2s, nullptr), 0);
  ASSERT_EQ(client.LocalEndpoint(clientLocal), 0);
  EXPECT_EQ(peer, clientLocal);
}

TEST(Socket, PeekLeavesDataAndBytesAvailableCountsIt) {
  Connection c = ConnectOnLoopback();
  std::size_t sent = 0;
  ASSERT_EQ(c.client.SendAll("abc", 3, sent, 2s, nullptr), 0);
  char first = 0;
  std::size_t received = 0;
  ASSERT_EQ(c.server.Receive(&first, 0, received, 2s, nullptr), 0);  // waits until data is there
  ASSERT_EQ(c.server.Receive(&first, 1, received, ReceiveMode::Peek), 0);
  EXPECT_EQ(first, 'a');
  std::size_t available = 0;
  ASSERT_EQ(c.server.BytesAvailable(available), 0);
  // Still 3 after the peek; a normal receive of one byte would have left 2.
  EXPECT_EQ(available, 3u);
  char all[3] = {};
  ASSERT_EQ(c.server.Receive(all, sizeof all, received), 0);
  EXPECT_EQ(std::string(all, received), "abc");
}

TEST(Socket, OrderlyCloseReceivesNothingWithoutError) {
  Connection c = ConnectOnLoopback();
  ASSERT_EQ(c.client.Shutdown(ShutdownHow::Send), 0);
  char buffer[8];
  // Starts at 1, so the 0 expected below must have been written by the call.
  std::size_t received = 1;
  EXPECT_EQ(c.server.Receive(buffer, sizeof buffer, received, 2s, nullptr), 0);
  EXPECT_EQ(received, 0u);
}

TEST(Socket, ConnectToAClosedPortIsRefused) {
  // Takes the port of a socket that is closed again before the connect, so most likely nothing
  // listens there.
  Endpoint unused;
  {
    Socket probe = Open(Protocol::Tcp);
    ASSERT_EQ(probe.Bind(kLoopbackAnyPort), 0);
    ASSERT_EQ(probe.LocalEndpoint(unused), 0);
  }  // bound but never listening, and now closed
  Socket client = Open(Protocol::Tcp);
  EXPECT_EQ(client.Connect(unused, 2s, nullptr), WSAECONNREFUSED);
}

TEST(Socket, ConnectTimesOutWhenThePeerNeverAnswers) {
  // A listener that never accepts drops new connection requests once its queue is full.
  Listener listener = ListenOnLoopback(0);
  // Keeps the connected clients open while further attempts fill the queue.
  std::vector<Socket> queued;
  for (int attempt = 0; attempt < 32; ++attempt) {
    Socket client = Open(Protocol::Tcp);
    const auto start = Clock::now();
    const int rc = client.Connect(listener.endpoint, 150ms, nullptr);
    if (rc == WSAETIMEDOUT) {
      // The time-out must come from the limit having passed, not from an early failure.
      EXPECT_GE(Clock::now() - start, 150ms);
      return;
    }
    ASSERT_EQ(rc, 0);
    queued.push_back(std::move(client));
  }
  GTEST_SKIP() << "the system kept answering connection requests to a full listener; "
                  "the connect time-out path could not be reached on loopback";
}

TEST(Socket, NonBlockingConnectInTwoSteps) {
  Listener listener = ListenOnLoopback();
  Socket client = Open(Protocol::Tcp);
  ASSERT_EQ(client.SetNonBlocking(true), 0);
  const int started = client.StartConnect(listener.endpoint);
  // Either outcome is right: a loopback connect may complete at once or still be under way.
  ASSERT_TRUE(started == 0 || started == WSAEWOULDBLOCK) << started;
  EXPECT_EQ(client.FinishConnect(2s, nullptr), 0);

  Socket idle = Open(Protocol::Tcp);
  EXPECT_EQ(idle.FinishConnect(1s, nullptr), WSAENOTCONN) << "a socket that never connected";
}

TEST(Socket, WaitsEndWithTimedOut) {
  Connection c = ConnectOnLoopback();
  char buffer[4];
  std::size_t received = 0;
  auto start = Clock::now();
  // The client sends nothing, so only the time limit can end this receive.
  EXPECT_EQ(c.server.Receive(buffer, sizeof buffer, received, 40ms, nullptr), WSAETIMEDOUT);
  EXPECT_GE(Clock::now() - start, 40ms);

  Socket next;
  start = Clock::now();
  EXPECT_EQ(c.listener.socket.Accept(next, nullptr, 40ms, nullptr), WSAETIMEDOUT);
  EXPECT_GE(Clock::now() - start, 40ms);
  // A failed accept must not leave an open socket behind.
  EXPECT_FALSE(next.IsOpen());
}

TEST(Socket, WakeEndsABlockedReceiveAtOnce) {
  Connection c = ConnectOnLoopback();
  WakeEvent wake;
  auto reader = std::async(std::launch::async, [&] {
    char buffer[4];
    std::size_t received = 0;
    return c.server.Receive(buffer, sizeof buffer, received, kNoTimeLimit, &wake);
  });
  // Still waiting after 20 ms shows that the receive really blocks, so its end below comes from
  // the wake event.
  EXPECT_EQ(reader.wait_for(20ms), std::future_status::timeout);
  wake.Set();
  ASSERT_EQ(reader.wait_for(5s), std::future_status::ready);
  EXPECT_EQ(reader.get(), WSAEINTR);

  Socket next;
  // There is no time limit and no client here, so this call returns only because the event is
  // still set.
  EXPECT_EQ(c.listener.socket.Accept(next, nullptr, kNoTimeLimit, &wake), WSAEINTR) << "the wake stays set";
}

// On a blocking socket: a receive waits no longer than its time-out, a shutdown ends it at once,
// and the NoWait calls never wait.
TEST(Socket, BlockingReceiveEndsAtItsTimeOutOrAShutdownAndNoWaitCallsNeverWait) {
  Connection c = ConnectOnLoopback();
  ASSERT_EQ(c.server.SetOption(SocketOption::ReceiveTimeout, 40), 0);
  char buffer[4];
  std::size_t received = 0;
  auto start = Clock::now();
  // A time-out set as a socket option ends with WSAEWOULDBLOCK, while a limit passed as an
  // argument ends with WSAETIMEDOUT.
  EXPECT_EQ(c.server.Receive(buffer, sizeof buffer, received), WSAEWOULDBLOCK);
  EXPECT_GE(Clock::now() - start, 40ms);

  ASSERT_EQ(c.server.SetOption(SocketOption::ReceiveTimeout, 0), 0);  // no limit
  auto reader = std::async(std::launch::async, [&] {
    char into[4];
    std::size_t got = 1;
    const int rc = c.server.Receive(into, sizeof into, got);
    // Folds both results into one number: a byte count, 0 for an orderly end, or a negative
    // Winsock code. As got starts at 1, a 0 means the call set it.
    return rc == 0 ? static_cast<int>(got) : -rc;
  });
  EXPECT_EQ(reader.wait_for(20ms), std::future_status::timeout);
  ASSERT_EQ(c.server.Shutdown(ShutdownHow::Receive), 0);
  ASSERT_EQ(reader.wait_for(5s), std::future_status::ready);
  EXPECT_EQ(reader.get(), 0) << "a shut-down socket receives nothing";

  // A peer that reads nothing: sends that never wait fill the buffers and then refuse.
  Connection d = ConnectOnLoopback();
  // Nothing has been sent on this connection, so a call that waited would hang here.
  EXPECT_EQ(d.client.Receive(buffer, sizeof buffer, received, ReceiveMode::NoWait), WSAEWOULDBLOCK);
  const auto data = Bytes(65536);
  int rc = 0;
  // The bound only keeps a failing test finite: 10000 rounds offer up to 655,360,000 bytes, far
  // more than the buffers should hold.
  for (int i = 0; i < 10000 && rc == 0; ++i) {
    std::size_t sent = 0;
    rc = d.client.Send(data.data(), data.size(), sent, SendMode::NoWait);
  }
  EXPECT_EQ(rc, WSAEWOULDBLOCK);
}

// Sends until the connection reports an error, for at most a few seconds.
int SendUntilError(Socket& s) {
  const auto data = Bytes(1024);
  const auto end = Clock::now() + 5s;
  // The first sends after the peer closes can still succeed, because its reset arrives only in
  // answer to them. One send would not be enough to see the error.
  while (Clock::now() < end) {
    std::size_t sent = 0;
    const int rc = s.SendAll(data.data(), data.size(), sent, 1s, nullptr);
    if (rc != 0) return rc;
  }
  // No error within the time gives 0, which the callers' checks reject.
  return 0;
}

TEST(Socket, SendToAClosedPeerFailsWithoutSigpipe) {
  // A signal would end the test program: the sends must report the broken connection.
  const auto previous = std::signal(SIGPIPE, SIG_DFL);
  {
    Connection reset = ConnectOnLoopback();
    // With a linger time of 0, closing sends a reset instead of an orderly end, so the client gets
    // WSAECONNRESET.
    ASSERT_EQ(reset.server.SetOption(SocketOption::Linger, 0), 0);
    reset.server.Close();  // resets the connection
    EXPECT_EQ(SendUntilError(reset.client), WSAECONNRESET);
  }
  {
    Connection closed = ConnectOnLoopback();
    closed.server.Close();
    const int rc = SendUntilError(closed.client);
    // Depends on timing: a send that meets the reset gives WSAECONNRESET, one after the connection
    // has broken gives EPIPE and so WSAECONNABORTED.
    EXPECT_TRUE(rc == WSAECONNRESET || rc == WSAECONNABORTED) << rc;
  }
  std::signal(SIGPIPE, previous);
}

TEST(Socket, UdpDatagramsCarryTheirSender) {
  Socket a = Open(Protocol::Udp);
  Socket b = Open(Protocol::Udp);
  ASSERT_EQ(a.Bind(kLoopbackAnyPort), 0);
  ASSERT_EQ(b.Bind(kLoopbackAnyPort), 0);
  Endpoint aAt, bAt;
  ASSERT_EQ(a.LocalEndpoint(aAt), 0);
  ASSERT_EQ(b.LocalEndpoint(bAt), 0);

  const auto data = Bytes(100);
  std::size_t sent = 0;
  ASSERT_EQ(a.SendTo(bAt, data.data(), data.size(), sent), 0);
  EXPECT_EQ(sent, data.size());
  // Larger than the datagram, so the received count shows the datagram's own size, 100.
  std::vector<std::uint8_t> got(1024);
  std::size_t received = 0;
  Endpoint from;
  ASSERT_EQ(b.ReceiveFrom(got.data(), got.size(), received, from, 2s, nullptr), 0);
  got.resize(received);
  EXPECT_EQ(got, data);
  EXPECT_EQ(from, aAt);

  // A datagram larger than the buffer fills it and is reported as too large.
  ASSERT_EQ(a.SendTo(bAt, data.data(), data.size(), sent), 0);
  std::uint8_t small[10];
  EXPECT_EQ(b.ReceiveFrom(small, sizeof small, received, from, 2s, nullptr), WSAEMSGSIZE);
  // The count is set even though the call reports an error: the first 10 of the 100 bytes are
  // delivered.
  EXPECT_EQ(received, sizeof small);
  EXPECT_EQ(std::vector<std::uint8_t>(small, small + sizeof small), Bytes(10));
  // UDP drops what did not fit, so a second receive finds nothing and runs into its limit.
  EXPECT_EQ(b.ReceiveFrom(small, sizeof small, received, from, 20ms, nullptr), WSAETIMEDOUT)
      << "the rest of the datagram is gone";
}

TEST(Socket, OptionsApplyToTheirSocketKinds) {
  Socket tcp = Open(Protocol::Tcp);
  Socket udp = Open(Protocol::Udp);
  struct Case {
    Socket* socket;
    SocketOption option;
    int value;
  };
  // Each option goes to a kind of socket that supports it, and some appear with several values.
  // The check covers only that the call succeeds, not the effect.
  const Case cases[] = {
      {&tcp, SocketOption::ReuseAddress, 1},
      {&tcp, SocketOption::NoDelay, 1},
      {&tcp, SocketOption::KeepAlive, 1},
      {&tcp, SocketOption::ReceiveBufferSize, 65536},
      {&tcp, SocketOption::SendBufferSize, 65536},
      {&tcp, SocketOption::Linger, 5},
      {&tcp, SocketOption::Linger, -1},
      {&tcp, SocketOption::ReceiveTimeout, 1500},
      {&tcp, SocketOption::ReceiveTimeout, 0},
      {&udp, SocketOption::Broadcast, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(c.socket->SetOption(c.option, c.value), 0) << static_cast<int>(c.option);
  EXPECT_NE(udp.SetOption(SocketOption::NoDelay, 1), 0) << "no Nagle switch on a datagram socket";
}

// A default-constructed socket holds no descriptor, and its calls must say so with WSAENOTSOCK
// instead of waiting or passing a bad descriptor on.
TEST(Socket, SocketThatIsNotOpenRefusesEverything) {
  Socket none;
  char buffer[4];
  std::size_t count = 0;
  Endpoint endpoint;
  Socket accepted;
  EXPECT_EQ(none.Bind(kLoopbackAnyPort), WSAENOTSOCK);
  EXPECT_EQ(none.Listen(1), WSAENOTSOCK);
  EXPECT_EQ(none.Connect(kLoopbackAnyPort, 10ms, nullptr), WSAENOTSOCK);
  EXPECT_EQ(none.Accept(accepted, nullptr, 10ms, nullptr), WSAENOTSOCK);
  EXPECT_EQ(none.Send(buffer, sizeof buffer, count), WSAENOTSOCK);
  EXPECT_EQ(none.Receive(buffer, sizeof buffer, count), WSAENOTSOCK);
  EXPECT_EQ(none.ReceiveFrom(buffer, sizeof buffer, count, endpoint), WSAENOTSOCK);
  EXPECT_EQ(none.SetOption(SocketOption::NoDelay, 1), WSAENOTSOCK);
  EXPECT_EQ(none.PeerEndpoint(endpoint), WSAENOTSOCK);
  // Closing is the exception: with nothing to close it still succeeds.
  EXPECT_EQ(none.Close(), 0);
}

TEST(Socket, BindingAPortInUseFails) {
  // Stays in scope until the end of the test, so the port is still held when the second socket
  // asks for it.
  Listener first = ListenOnLoopback();
  Socket second = Open(Protocol::Tcp);
  EXPECT_EQ(second.Bind(first.endpoint), WSAEADDRINUSE);
}

}  // namespace
}  // namespace nx::net
