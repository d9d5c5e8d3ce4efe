// The process's connected sockets: a new connection shows up, a shutdown wakes a thread
// blocked on it, a descriptor that names another socket by now is left alone, and a TCP
// connection's received bytes and peer are read.
#include "platform/net/process_sockets.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <future>

namespace nx::net {
namespace {

TEST(ProcessSocketsTest, ShutdownWakesABlockedReadOfTheSocketItNames) {
  const std::set<ProcessSocket> before = ConnectedSockets();
  int pair[2] = {-1, -1};
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  const std::set<ProcessSocket> after = ConnectedSockets();
  std::vector<ProcessSocket> added;
  for (const ProcessSocket& socket : after)
    if (!before.contains(socket)) added.push_back(socket);
  ASSERT_EQ(added.size(), 2u);
  const ProcessSocket ours = added[0].first == pair[0] ? added[0] : added[1];
  ASSERT_EQ(ours.first, pair[0]);

  auto read = std::async(std::launch::async, [&] {
    char byte = 0;
    return ::recv(pair[0], &byte, 1, 0);
  });
  EXPECT_EQ(read.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
  EXPECT_TRUE(ShutdownSocket(ours));
  ASSERT_EQ(read.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  EXPECT_EQ(read.get(), 0);

  // The descriptor closed and taken by another socket: not the one named any more.
  ::close(pair[0]);
  int other[2] = {-1, -1};
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, other), 0);
  ASSERT_EQ(other[0], pair[0]);
  EXPECT_FALSE(ShutdownSocket(ours));
  char byte = 'x';
  EXPECT_EQ(::send(other[1], &byte, 1, 0), 1);
  EXPECT_EQ(::recv(other[0], &byte, 1, 0), 1) << "the other socket still works";
  for (const int descriptor : {pair[1], other[0], other[1]}) ::close(descriptor);
}

// The bytes a TCP connection received are counted and its peer is known; a socket of another
// kind has neither.
TEST(ProcessSocketsTest, ReceivedBytesCountWhatATcpSocketReceived) {
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(listener, 1), 0);
  ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
  const int client = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_EQ(::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  const int server = ::accept(listener, nullptr, nullptr);
  ASSERT_GE(server, 0);
  const std::set<ProcessSocket> sockets = ConnectedSockets();
  const auto found =
      std::find_if(sockets.begin(), sockets.end(), [&](const ProcessSocket& s) { return s.first == client; });
  ASSERT_NE(found, sockets.end());
  EXPECT_EQ(ReceivedBytes(*found), 0u);
  ASSERT_EQ(::send(server, "hello", 5, 0), 5);
  char text[5];
  ASSERT_EQ(::recv(client, text, sizeof text, MSG_WAITALL), 5);
  EXPECT_EQ(ReceivedBytes(*found), 5u);
  const std::optional<SocketPeer> peer = PeerOf(*found);
  ASSERT_TRUE(peer.has_value());
  EXPECT_EQ(peer->ipv4, INADDR_LOOPBACK);
  EXPECT_EQ(peer->port, ntohs(address.sin_port));

  int pair[2] = {-1, -1};
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  const std::set<ProcessSocket> withPair = ConnectedSockets();
  const auto local =
      std::find_if(withPair.begin(), withPair.end(), [&](const ProcessSocket& s) { return s.first == pair[0]; });
  ASSERT_NE(local, withPair.end());
  EXPECT_EQ(ReceivedBytes(*local), std::nullopt);
  EXPECT_FALSE(PeerOf(*local).has_value());
  for (const int descriptor : {listener, client, server, pair[0], pair[1]}) ::close(descriptor);
}

}  // namespace
}  // namespace nx::net
