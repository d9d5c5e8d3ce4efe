// The socket wrapper loaded and bound by name as the driver framework binds it, against
// loopback peers made with the platform's sockets.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "common/contract/winsock_api.h"
#include "platform/net/socket.h"
#include "platform/net/socket_errors.h"
#include "platform/resources/library.h"

namespace {

using namespace std::chrono_literals;
using namespace winsock;

struct Shim {
  WsaStartupFunction startup = nullptr;
  WsaCleanupFunction cleanup = nullptr;
  WsaGetLastErrorFunction lastError = nullptr;
  BindFunction bind = nullptr;
  CloseSocketFunction close = nullptr;
  ConnectFunction connect = nullptr;
  IoctlSocketFunction ioctl = nullptr;
  SetSockOptFunction setOption = nullptr;
  HtonlFunction htonl = nullptr;
  HtonsFunction htons = nullptr;
  RecvFunction recv = nullptr;
  SelectFunction select = nullptr;
  SendFunction send = nullptr;
  SocketFunction socket = nullptr;
  ListenFunction listen = nullptr;
  AcceptFunction accept = nullptr;
  RecvFromFunction recvFrom = nullptr;
  SendToFunction sendTo = nullptr;
  GetHostNameFunction hostName = nullptr;
  GetHostByNameFunction hostByName = nullptr;
};

template <typename Function>
bool Bind(HMODULE module, const char* name, Function& function) {
  function = reinterpret_cast<Function>(GetProcAddress(module, name));
  return function != nullptr;
}

class SocketShim : public ::testing::Test {
 protected:
  void SetUp() override {
    module_ = LoadLibrary(u"" NX_SOCKET_SHIM_MODULE);
    ASSERT_NE(module_, nullptr);
    ASSERT_TRUE(Bind(module_, "WSASTARTUP", s.startup) && Bind(module_, "WSACLEANUP", s.cleanup) &&
                Bind(module_, "WSAGETLASTERROR", s.lastError) && Bind(module_, "BIND", s.bind) &&
                Bind(module_, "CLOSESOCKET", s.close) && Bind(module_, "CONNECT", s.connect) &&
                Bind(module_, "IOCTLSOCKET", s.ioctl) && Bind(module_, "SETSOCKOPT", s.setOption) &&
                Bind(module_, "HTONL", s.htonl) && Bind(module_, "HTONS", s.htons) && Bind(module_, "RECV", s.recv) &&
                Bind(module_, "SELECT", s.select) && Bind(module_, "SEND", s.send) &&
                Bind(module_, "SOCKETVW", s.socket) && Bind(module_, "LISTEN", s.listen) &&
                Bind(module_, "ACCEPT", s.accept) && Bind(module_, "RECVFROM", s.recvFrom) &&
                Bind(module_, "SENDTO", s.sendTo) && Bind(module_, "GETHOSTNAME", s.hostName) &&
                Bind(module_, "GETHOSTBYNAME", s.hostByName));
    WSADATA data;
    ASSERT_EQ(s.startup(MAKEWORD(1, 1), &data), 0);
  }

  void TearDown() override {
    if (module_ == nullptr) return;
    if (s.cleanup != nullptr) s.cleanup();
    FreeLibrary(module_);
  }

  sockaddr_in Address(std::uint32_t hostAddress, std::uint16_t port) const {
    sockaddr_in address{};
    address.sin_family = kWsAfInet;
    address.sin_port = s.htons(port);
    address.sin_addr.s_addr = s.htonl(hostAddress);
    return address;
  }

  static const sockaddr* AsAddress(const sockaddr_in& address) { return reinterpret_cast<const sockaddr*>(&address); }

  bool SetNonBlocking(SOCKET socket) const {
    ULONG on = 1;
    return s.ioctl(socket, kWsFionbio, &on) == 0;
  }

  // Waits up to `ms` for the socket to be readable (or writable); true when it is.
  bool WaitFor(SOCKET socket, bool read, LONG ms) const {
    winsock::fd_set set{};
    FdSetAdd(set, socket);
    const winsock::timeval limit{ms / 1000, (ms % 1000) * 1000};
    return s.select(0, read ? &set : nullptr, read ? nullptr : &set, nullptr, &limit) == 1 && FdSetHas(set, socket);
  }

  HMODULE module_ = nullptr;
  Shim s;
};

// A listening loopback peer of the platform's own, on a port the system chose.
struct PlatformListener {
  PlatformListener() {
    EXPECT_EQ(nx::net::Socket::Create(nx::net::Protocol::Tcp, socket), 0);
    EXPECT_EQ(socket.Bind({nx::net::kLoopbackAddress, 0}), 0);
    EXPECT_EQ(socket.Listen(4), 0);
    nx::net::Endpoint local;
    EXPECT_EQ(socket.LocalEndpoint(local), 0);
    port = local.port;
  }
  nx::net::Socket Accept() {
    nx::net::Socket connection;
    EXPECT_EQ(socket.Accept(connection, nullptr, 5s, nullptr), 0);
    return connection;
  }
  nx::net::Socket socket;
  std::uint16_t port = 0;
};

TEST_F(SocketShim, StartUpNeedsVersionOnePointOneAndEveryOperationNeedsAStartUp) {
  WSADATA data;
  EXPECT_EQ(s.startup(MAKEWORD(1, 0), &data), WSAVERNOTSUPPORTED);
  ASSERT_EQ(s.startup(MAKEWORD(2, 2), &data), 0);
  EXPECT_EQ(data.wVersion, MAKEWORD(2, 2));
  EXPECT_EQ(s.cleanup(), 0);
  EXPECT_EQ(s.cleanup(), 0);  // the fixture's start-up

  EXPECT_EQ(s.socket(kWsAfInet, kWsSockStream, 0), kInvalidSocket);
  EXPECT_EQ(s.lastError(), WSANOTINITIALISED);
  EXPECT_EQ(s.cleanup(), kSocketError);
  EXPECT_EQ(s.lastError(), WSANOTINITIALISED);
  ASSERT_EQ(s.startup(MAKEWORD(1, 1), &data), 0);  // for TearDown
}

TEST_F(SocketShim, RefusesWhatWindowsSocketsRefuses) {
  const SOCKET tcp = s.socket(kWsAfInet, kWsSockStream, 0);
  ASSERT_NE(tcp, kInvalidSocket);
  const sockaddr_in any = Address(0, 9);
  ULONG value = 0;
  const auto failed = [](SOCKET socket) { return socket == kInvalidSocket ? kSocketError : 0; };
  struct Case {
    const char* what;
    std::function<int()> call;
    int error;
  };
  const Case cases[] = {
      {"family", [&] { return failed(s.socket(23, kWsSockStream, 0)); }, WSAEAFNOSUPPORT},
      {"type", [&] { return failed(s.socket(kWsAfInet, 3, 0)); }, WSAESOCKTNOSUPPORT},
      {"protocol", [&] { return failed(s.socket(kWsAfInet, kWsSockStream, kWsIpprotoUdp)); }, WSAEPROTONOSUPPORT},
      {"short address", [&] { return s.bind(tcp, AsAddress(any), sizeof(sockaddr_in) - 1); }, WSAEFAULT},
      {"connect to any", [&] { return s.connect(tcp, AsAddress(any), sizeof any); }, WSAEADDRNOTAVAIL},
      {"ioctl command", [&] { return s.ioctl(tcp, 0x1234, &value); }, WSAEINVAL},
      {"option", [&] { return s.setOption(tcp, kWsSolSocket, 0x7777, "\1\0\0\0", 4); }, WSAENOPROTOOPT},
      {"not a socket", [&] { return s.send(999999, "x", 1, 0); }, WSAENOTSOCK},
      {"out-of-band", [&] { return s.send(tcp, "x", 1, 1); }, WSAEOPNOTSUPP},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.call(), kSocketError) << c.what;
    EXPECT_EQ(s.lastError(), c.error) << c.what;
  }
  EXPECT_EQ(s.close(tcp), 0);
}

TEST_F(SocketShim, TcpClientExchangesBytesAndSeesTheOrderlyClose) {
  PlatformListener peer;
  const SOCKET client = s.socket(kWsAfInet, kWsSockStream, kWsIpprotoTcp);
  ASSERT_NE(client, kInvalidSocket);
  const char on[4] = {1, 0, 0, 0};
  EXPECT_EQ(s.setOption(client, kWsIpprotoTcp, kWsTcpNoDelay, on, sizeof on), 0);
  const sockaddr_in target = Address(nx::net::kLoopbackAddress, peer.port);
  ASSERT_EQ(s.connect(client, AsAddress(target), sizeof target), 0);  // blocking: done at once
  nx::net::Socket far = peer.Accept();

  ASSERT_EQ(s.send(client, "ping", 4, 0), 4);
  char got[8] = {};
  std::size_t received = 0;
  ASSERT_EQ(far.Receive(got, sizeof got, received, 5s, nullptr), 0);
  EXPECT_EQ(std::string(got, received), "ping");

  ASSERT_TRUE(SetNonBlocking(client));
  EXPECT_EQ(s.recv(client, got, sizeof got, 0), kSocketError);
  EXPECT_EQ(s.lastError(), WSAEWOULDBLOCK);
  std::size_t sent = 0;
  ASSERT_EQ(far.Send("pong", 4, sent), 0);
  ASSERT_TRUE(WaitFor(client, true, 5000));
  ULONG waiting = 0;
  EXPECT_EQ(s.ioctl(client, kWsFionread, &waiting), 0);
  EXPECT_EQ(waiting, 4u);
  EXPECT_EQ(s.recv(client, got, 1, kWsMsgPeek), 1);  // peeking leaves the bytes
  EXPECT_EQ(s.recv(client, got, sizeof got, 0), 4);
  EXPECT_EQ(std::string(got, 4), "pong");

  far.Close();
  ASSERT_TRUE(WaitFor(client, true, 5000));
  EXPECT_EQ(s.recv(client, got, sizeof got, 0), 0);
  EXPECT_EQ(s.close(client), 0);
}

TEST_F(SocketShim, NonBlockingConnectBecomesWritableAndSelectTimesOut) {
  PlatformListener peer;
  const SOCKET client = s.socket(kWsAfInet, kWsSockStream, 0);
  ASSERT_TRUE(SetNonBlocking(client));
  const sockaddr_in target = Address(nx::net::kLoopbackAddress, peer.port);
  const int started = s.connect(client, AsAddress(target), sizeof target);
  EXPECT_TRUE(started == 0 || s.lastError() == WSAEWOULDBLOCK);
  EXPECT_TRUE(WaitFor(client, false, 5000));

  const auto before = std::chrono::steady_clock::now();
  EXPECT_FALSE(WaitFor(client, true, 50));  // nothing to read
  EXPECT_GE(std::chrono::steady_clock::now() - before, 45ms);
  EXPECT_EQ(s.close(client), 0);
}

TEST_F(SocketShim, ListensAndAcceptsWithoutBlockingWhenAsked) {
  nx::net::Endpoint chosen;
  {  // a port the system hands out, free again at once
    nx::net::Socket probe;
    ASSERT_EQ(nx::net::Socket::Create(nx::net::Protocol::Tcp, probe), 0);
    ASSERT_EQ(probe.Bind({nx::net::kLoopbackAddress, 0}), 0);
    ASSERT_EQ(probe.LocalEndpoint(chosen), 0);
  }
  const SOCKET listener = s.socket(kWsAfInet, kWsSockStream, 0);
  const char on[4] = {1, 0, 0, 0};
  EXPECT_EQ(s.setOption(listener, kWsSolSocket, kWsSoReuseAddr, on, sizeof on), 0);
  const sockaddr_in local = Address(nx::net::kLoopbackAddress, chosen.port);
  ASSERT_EQ(s.bind(listener, AsAddress(local), sizeof local), 0);
  ASSERT_EQ(s.listen(listener, kWsSoMaxConn), 0);
  ASSERT_TRUE(SetNonBlocking(listener));
  EXPECT_EQ(s.accept(listener, nullptr, nullptr), kInvalidSocket);
  EXPECT_EQ(s.lastError(), WSAEWOULDBLOCK);

  nx::net::Socket far;
  ASSERT_EQ(nx::net::Socket::Create(nx::net::Protocol::Tcp, far), 0);
  ASSERT_EQ(far.Connect({nx::net::kLoopbackAddress, chosen.port}, 5s, nullptr), 0);
  ASSERT_TRUE(WaitFor(listener, true, 5000));
  sockaddr_in peer{};
  int length = sizeof peer;
  const SOCKET connection = s.accept(listener, reinterpret_cast<sockaddr*>(&peer), &length);
  ASSERT_NE(connection, kInvalidSocket);
  nx::net::Endpoint farLocal;
  ASSERT_EQ(far.LocalEndpoint(farLocal), 0);
  EXPECT_EQ(s.htons(farLocal.port), peer.sin_port);
  EXPECT_EQ(s.htonl(nx::net::kLoopbackAddress), peer.sin_addr.s_addr);
  EXPECT_EQ(length, static_cast<int>(sizeof peer));
  EXPECT_EQ(s.close(connection), 0);
  EXPECT_EQ(s.close(listener), 0);
}

TEST_F(SocketShim, DatagramsNameTheirSenderAndOversizedOnesAreCut) {
  nx::net::Socket far;
  ASSERT_EQ(nx::net::Socket::Create(nx::net::Protocol::Udp, far), 0);
  ASSERT_EQ(far.Bind({nx::net::kLoopbackAddress, 0}), 0);
  nx::net::Endpoint farLocal;
  ASSERT_EQ(far.LocalEndpoint(farLocal), 0);

  const SOCKET udp = s.socket(kWsAfInet, kWsSockDgram, 0);
  ASSERT_NE(udp, kInvalidSocket);
  const sockaddr_in local = Address(nx::net::kLoopbackAddress, 0);
  ASSERT_EQ(s.bind(udp, AsAddress(local), sizeof local), 0);
  const sockaddr_in to = Address(nx::net::kLoopbackAddress, farLocal.port);
  ASSERT_EQ(s.sendTo(udp, "hello", 5, 0, AsAddress(to), sizeof to), 5);

  char got[16] = {};
  std::size_t received = 0;
  nx::net::Endpoint sender;
  ASSERT_EQ(far.ReceiveFrom(got, sizeof got, received, sender, 5s, nullptr), 0);
  EXPECT_EQ(std::string(got, received), "hello");
  std::size_t sent = 0;
  ASSERT_EQ(far.SendTo(sender, "0123456789", 10, sent), 0);

  ASSERT_TRUE(WaitFor(udp, true, 5000));
  sockaddr_in from{};
  int fromLength = sizeof from;
  EXPECT_EQ(s.recvFrom(udp, got, 4, 0, reinterpret_cast<sockaddr*>(&from), &fromLength), kSocketError);
  EXPECT_EQ(s.lastError(), WSAEMSGSIZE);
  EXPECT_EQ(std::string(got, 4), "0123");
  EXPECT_EQ(from.sin_port, s.htons(farLocal.port));
  EXPECT_EQ(s.close(udp), 0);
}

TEST_F(SocketShim, LooksUpHostNames) {
  char own[260] = {};
  ASSERT_EQ(s.hostName(own, sizeof own), 0);
  EXPECT_GT(std::strlen(own), 0u);
  EXPECT_EQ(s.hostName(own, 1), kSocketError);
  EXPECT_EQ(s.lastError(), WSAEFAULT);

  const hostent* host = s.hostByName("127.0.0.1");
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(host->h_addrtype, kWsAfInet);
  EXPECT_EQ(host->h_length, 4);
  ASSERT_NE(host->h_addr_list[0], nullptr);
  ULONG first = 0;
  std::memcpy(&first, host->h_addr_list[0], sizeof first);
  EXPECT_EQ(first, s.htonl(nx::net::kLoopbackAddress));
  EXPECT_EQ(host->h_addr_list[1], nullptr);

  EXPECT_EQ(s.hostByName("no-such-host.invalid"), nullptr);
  EXPECT_NE(s.lastError(), 0);
}

}  // namespace
