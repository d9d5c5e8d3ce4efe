/*
 * Runs the slave server on loopback and talks to it through plain sockets with hand-written MBAP
 * frames. The tests check framing, connection limits, closing and restart, while the handler
 * passes each PDU to HandleRequest on the fixture's data. A test sets up its mailbox devices
 * before it starts the server, and clients connect only after the start because the port is chosen
 * then. Replies are compared byte by byte, so an unexpected earlier answer in the stream would
 * show up as a mismatch.
 */
#include "drivers/modbus/drv_modbus_tcp/slave/slave_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "drivers/modbus/drv_modbus_tcp/slave/tests/slave_test_support.h"
#include "drivers/protocols/modbus/tests/modbus_test_support.h"
#include "platform/win/clock.h"

namespace nx::modbus_slave {
namespace {

using modbus::testing::Bytes;
using modbus::testing::Hex;
using modbus::testing::ToHex;
using testing::kLoopback;

// The longest wait for one socket operation or one condition, in milliseconds. A working server
// answers far sooner; the limit keeps a failed test from hanging.
constexpr net::Timeout kWait{3000};

class SlaveServerTest : public ::testing::Test, protected testing::SlaveFixture {
 protected:
  // Stops the server while the data its handler uses still exists, even when a test ended early on
  // a failed assertion.
  void TearDown() override { server.Stop(); }

  void StartServer(net::Protocol protocol) { ASSERT_TRUE(server.Start(protocol, 0)); }

  std::unique_ptr<net::Socket> Connect() {
    auto socket = std::make_unique<net::Socket>();
    EXPECT_EQ(net::Socket::Create(net::Protocol::Tcp, *socket), 0);
    EXPECT_EQ(socket->Connect({kLoopback, server.Port()}, kWait, nullptr), 0);
    return socket;
  }

  static void Send(net::Socket& socket, const std::string& hex) {
    const Bytes bytes = Hex(hex);
    std::size_t sent = 0;
    ASSERT_EQ(socket.SendAll(bytes.data(), bytes.size(), sent, kWait, nullptr), 0);
  }

  // Up to `count` bytes, fewer when the server closes the connection first.
  static std::string Receive(net::Socket& socket, std::size_t count) {
    Bytes bytes(count);
    std::size_t have = 0;
    // TCP may deliver a reply in pieces, so reading goes on until the count is reached. An error,
    // a timeout or a close ends it, and the shorter text then fails the comparison.
    while (have < count) {
      std::size_t received = 0;
      if (socket.Receive(bytes.data() + have, count - have, received, kWait, nullptr) != 0 || received == 0) break;
      have += received;
    }
    bytes.resize(have);
    return ToHex(bytes);
  }

  static bool ClosedByServer(net::Socket& socket) {
    std::uint8_t byte = 0;
    std::size_t received = 0;
    // An orderly close shows as a successful receive of 0 bytes. A timeout or a socket error gives
    // false.
    return socket.Receive(&byte, 1, received, kWait, nullptr) == 0 && received == 0;
  }

  // Waits for a condition the server's threads bring about.
  template <class Condition>
  static bool Eventually(Condition condition) {
    // Polls until the condition holds or kWait has passed, yielding so that the server's threads
    // can run.
    const auto end = std::chrono::steady_clock::now() + kWait;
    while (!condition()) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::yield();
    }
    return true;
  }

  SlaveServer server{
      [this](std::span<const std::uint8_t> request, std::uint32_t peer, std::uint8_t unit, modbus::ReplyPdu& reply) {
        return HandleRequest(data, request, peer, unit, GetTickCount(), reply);
      }};
};

TEST_F(SlaveServerTest, AnswersWithTheRequestsTransactionAndUnit) {
  StartServer(net::Protocol::Tcp);
  auto client = Connect();
  // The length field counts the unit byte and the PDU: 1 + 5 = 6. The exception reply below has
  // length 1 + 2 = 3, which with the 6 bytes before it makes 9.
  Send(*client, "1234 0000 0006 07 06 0000 1234");
  EXPECT_EQ(Receive(*client, 12), "12 34 00 00 00 06 07 06 00 00 12 34");
  Send(*client, "0002 0000 0006 07 03 0000 007E");
  EXPECT_EQ(Receive(*client, 9), "00 02 00 00 00 03 07 83 02") << "an exception reply is 9 bytes";
}

// Diagnostics replies have no length of their own (third-party masters cannot size them).
TEST_F(SlaveServerTest, DiagnosticsEchoesReturnQueryData) {
  StartServer(net::Protocol::Tcp);
  auto client = Connect();
  Send(*client, "0001 0000 0006 01 08 0000 A537");
  EXPECT_EQ(Receive(*client, 12), "00 01 00 00 00 06 01 08 00 00 A5 37");
  Send(*client, "0002 0000 0006 01 08 0001 0000");
  EXPECT_EQ(Receive(*client, 9), "00 02 00 00 00 03 01 88 01");
}

TEST_F(SlaveServerTest, SkipsForeignProtocolsAndOversizedRequests) {
  StartServer(net::Protocol::Tcp);
  auto client = Connect();
  Send(*client, "0001 0001 0006 01 03 0000 0001");  // protocol 1: its 5 PDU bytes are skipped
  // 0x0201 is 513, the unit byte and 512 more. The server has to consume them all, or the next
  // header would be read from the middle of this request.
  std::string oversized = "0002 0000 0201 01";      // a PDU of 512 bytes
  for (int i = 0; i < 512; ++i) oversized += " 03";
  Send(*client, oversized);
  Send(*client, "0003 0000 0006 01 03 0000 0001");
  // The first bytes received carry transaction 3, so neither of the skipped requests was answered.
  EXPECT_EQ(Receive(*client, 11), "00 03 00 00 00 05 01 03 02 00 00");
}

TEST_F(SlaveServerTest, LengthFieldZeroEndsTheConnection) {
  StartServer(net::Protocol::Tcp);
  auto client = Connect();
  // A valid length is at least 1, for the unit byte. With 0 the start of the next frame cannot be
  // relied on, and the server closes.
  Send(*client, "0001 0000 0000 01");
  EXPECT_TRUE(ClosedByServer(*client));
}

TEST_F(SlaveServerTest, TheThirtyThirdClientReplacesTheEarliest) {
  StartServer(net::Protocol::Tcp);
  std::vector<std::unique_ptr<net::Socket>> clients;
  // The loop includes kMaxConnections itself and so opens one client more than the server keeps.
  // Waiting for each answer fixes the order in which clients were accepted, and with it which one
  // is the earliest.
  for (std::size_t i = 0; i <= kMaxConnections; ++i) {
    clients.push_back(Connect());
    Send(*clients.back(), "0001 0000 0006 01 03 0000 0001");  // answered: the server has accepted it
    ASSERT_EQ(Receive(*clients.back(), 11), "00 01 00 00 00 05 01 03 02 00 00") << "client " << i;
  }
  EXPECT_TRUE(ClosedByServer(*clients.front()));
  Send(*clients[1], "0002 0000 0006 01 03 0000 0001");
  EXPECT_EQ(Receive(*clients[1], 11), "00 02 00 00 00 05 01 03 02 00 00") << "the second client stays";
  // The count is polled because the server's threads change it on their own time.
  EXPECT_TRUE(Eventually([this] { return server.LiveConnections() == kMaxConnections; }));
}

TEST_F(SlaveServerTest, MailboxModeClosesTheConnectionOfAnUnknownMaster) {
  data.AddMailboxDevice(u"127.0.0.1.3");
  StartServer(net::Protocol::Tcp);
  auto stranger = Connect();
  Send(*stranger, "0001 0000 0006 09 03 0000 0001");
  // The exception reply arrives before the connection is closed, so the master still learns why.
  EXPECT_EQ(Receive(*stranger, 9), "00 01 00 00 00 03 09 83 04");
  EXPECT_TRUE(ClosedByServer(*stranger));
  EXPECT_EQ(reports.Lines(), std::vector<std::string>{"undefined 2130706433.9"});
  auto known = Connect();
  Send(*known, "0002 0000 0006 03 06 0001 BEEF");
  EXPECT_EQ(Receive(*known, 12), "00 02 00 00 00 06 03 06 00 01 BE EF");
}

TEST_F(SlaveServerTest, UdpAnswersEachDatagramToItsSender) {
  data.AddMailboxDevice(u"127.0.0.1.3");
  StartServer(net::Protocol::Udp);
  net::Socket client;
  ASSERT_EQ(net::Socket::Create(net::Protocol::Udp, client), 0);
  const auto exchange = [&](const std::string& hex) {
    const Bytes bytes = Hex(hex);
    std::size_t sent = 0;
    EXPECT_EQ(client.SendTo({kLoopback, server.Port()}, bytes.data(), bytes.size(), sent), 0);
    // Larger than the biggest MBAP frame of 260 bytes, so no answer is cut short.
    Bytes answer(300);
    std::size_t received = 0;
    net::Endpoint from;
    EXPECT_EQ(client.ReceiveFrom(answer.data(), answer.size(), received, from, kWait, nullptr), 0);
    answer.resize(received);
    return ToHex(answer);
  };
  // Over TCP this request would cost the master its connection. A datagram has none to close, so
  // the same socket goes on to the next exchange.
  EXPECT_EQ(exchange("0001 0000 0006 09 03 0000 0001"), "00 01 00 00 00 03 09 83 04");
  EXPECT_EQ(exchange("0002 0000 0006 03 06 0000 0042"), "00 02 00 00 00 06 03 06 00 00 00 42")
      << "the server goes on after an unknown master";
}

TEST_F(SlaveServerTest, StopEndsLiveConnectionsAndStartsAgain) {
  StartServer(net::Protocol::Tcp);
  auto client = Connect();
  Send(*client, "0001 0000 0006 01 03 0000 0001");
  // As text, 11 bytes are 11 pairs of digits with 10 spaces between them: 32 characters.
  ASSERT_EQ(Receive(*client, 11).size(), 11u * 3 - 1);
  server.Stop();
  EXPECT_TRUE(ClosedByServer(*client));
  EXPECT_FALSE(server.IsListening());
  StartServer(net::Protocol::Tcp);
  // The restart may have picked another port; Connect asks the server for it again.
  auto again = Connect();
  Send(*again, "0001 0000 0006 01 03 0000 0001");
  EXPECT_EQ(Receive(*again, 11), "00 01 00 00 00 05 01 03 02 00 00");
}

}  // namespace
}  // namespace nx::modbus_slave
