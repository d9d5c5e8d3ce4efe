/*
 * Runs UaServer on real loopback sockets and compares the chunks a raw client gets back. A test
 * takes a free port, starts the server on it, connects, and sends bytes through Exchange, which
 * gathers the answers until enough have come or the server has closed. The protocol wants its
 * order: Hello, then the open request, then messages whose sequence numbers go on from there.
 * Parsing of URLs, the choice of loopback addresses and the clock are tested without a server.
 * What the server reports lands in the fixture's log.
 */
#include "plugins/uabridge/server/ua_server.h"

#include <gtest/gtest.h>

#include <chrono>

#include "platform/net/socket.h"
#include "platform/win/clock.h"
#include "plugins/uabridge/tests/ua_test_support.h"

namespace nx::ua {
namespace {

using namespace std::chrono_literals;

// Binding to port 0 lets the system choose a free port. The socket is gone when the function
// returns, so the server can bind the number itself.
std::uint16_t FreePort() {
  net::Socket socket;
  net::Socket::Create(net::Protocol::Tcp, socket);
  socket.Bind({net::kLoopbackAddress, 0});
  net::Endpoint local;
  socket.LocalEndpoint(local);
  return local.port;
}

class UaServerTest : public ::testing::Test {
 public:
  // Without a limit given, the default of ServerConfig applies, so the tests run with the server's
  // own value.
  void Start(std::uint16_t port, std::uint32_t maxConnections = ServerConfig{}.maxConnections) {
    ServerConfig config;
    config.maxConnections = maxConnections;
    config.endpoints.push_back({"opc.tcp://127.0.0.1:" + std::to_string(port),
                                {{std::string(kSecurityPolicyNoneUri), MessageSecurityMode::None}}});
    server = std::make_unique<UaServer>(config, SessionHooks{},
                                        [this](bool, const std::string& text) { log.push_back(text); });
    // The ASSERT leaves Start alone; the test that called it carries on.
    ASSERT_TRUE(server->Start());
  }
  // Connects and sends `bytes`; the chunks answered until `count` came or the server closed.
  std::vector<test::Received> Exchange(net::Socket& client, const std::vector<std::uint8_t>& bytes, std::size_t count,
                                       bool* closed = nullptr) {
    std::size_t sent = 0;
    // Empty bytes are allowed: nothing is sent, and the call just listens for answers or the
    // close.
    EXPECT_EQ(client.SendAll(bytes.data(), bytes.size(), sent, 2000ms, nullptr), 0);
    std::vector<std::uint8_t> in;
    std::vector<test::Received> chunks;
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    // Ends as soon as count chunks are there, before a close that may follow has been seen. To see
    // one, ask for one chunk more than you expect.
    while (chunks.size() < count && std::chrono::steady_clock::now() < deadline) {
      std::uint8_t buffer[65536];
      std::size_t received = 0;
      // A wait of 200 ms that brings nothing is an error with no bytes received; the loop then
      // tries again until the deadline of 5 s.
      const int error = client.Receive(buffer, sizeof buffer, received, 200ms, nullptr);
      // Success with zero bytes is how TCP reports that the other side has closed.
      if (error == 0 && received == 0) {
        if (closed != nullptr) *closed = true;
        break;
      }
      in.insert(in.end(), buffer, buffer + received);
      // A receive may end in the middle of a chunk. SplitChunks takes the complete ones out of the
      // buffer and leaves the rest for the next turn; chunks left in would be counted twice.
      for (test::Received& chunk : test::SplitChunks(in)) chunks.push_back(std::move(chunk));
    }
    return chunks;
  }
  net::Socket Connect(std::uint16_t port) {
    net::Socket client;
    net::Socket::Create(net::Protocol::Tcp, client);
    EXPECT_EQ(client.Connect({net::kLoopbackAddress, port}, 2000ms, nullptr), 0);
    return client;
  }

  std::unique_ptr<UaServer> server;
  std::vector<std::string> log;
};

// The scheme is matched without regard to case, the host is kept as written, and a path is
// ignored. A port is required, in digits alone, from 1 to 65535: 0, 70000 and 48a0 all fail.
TEST(UaEndpointUrl, HostAndPortAreTakenFromTheUrl) {
  struct Case {
    const char* url;
    bool ok;
    const char* host;
    std::uint16_t port;
  };
  const Case cases[] = {
      {"opc.tcp://HOST:4840", true, "HOST", 4840},
      {"OPC.TCP://127.0.0.1:48010/path", true, "127.0.0.1", 48010},
      {"opc.tcp://host", false, "", 0},
      {"opc.tcp://host:0", false, "", 0},
      {"opc.tcp://host:70000", false, "", 0},
      {"http://host:80", false, "", 0},
      {"opc.tcp://:4840", false, "", 0},
      {"opc.tcp://host:48a0", false, "", 0},
  };
  for (const Case& c : cases) {
    EndpointAddress address;
    EXPECT_EQ(ParseEndpointUrl(c.url, address), c.ok) << c.url;
    if (c.ok) {
      EXPECT_EQ(address.host, c.host) << c.url;
      EXPECT_EQ(address.port, c.port) << c.url;
    }
  }
}

// Arguments are the host of the URL, the machine's name and the machine's addresses. Its own name,
// in any case, gives the loopback addresses among those, or the standard one if there are none;
// "localhost" needs no address at all. Another name or a LAN address gives an empty list, even
// when the machine has that address.
TEST(UaEndpointUrl, WithoutSecurityOnlyLoopbackIsListenedOn) {
  const std::uint32_t lan = 0xC0A80105;  // 192.168.1.5
  EXPECT_EQ(LoopbackAddressesOf("box", "box", {lan, 0x7F000101}), std::vector<std::uint32_t>{0x7F000101});
  EXPECT_EQ(LoopbackAddressesOf("BOX", "box", {lan}), std::vector<std::uint32_t>{net::kLoopbackAddress});
  EXPECT_EQ(LoopbackAddressesOf("localhost", "box", {}), std::vector<std::uint32_t>{net::kLoopbackAddress});
  EXPECT_TRUE(LoopbackAddressesOf("other", "box", {lan}).empty());
  EXPECT_TRUE(LoopbackAddressesOf("192.168.1.5", "box", {lan}).empty());
}

TEST_F(UaServerTest, AnEndpointOfAnotherMachineIsNotOffered) {
  ServerConfig config;
  config.endpoints.push_back(
      {"opc.tcp://192.0.2.1:4840", {{std::string(kSecurityPolicyNoneUri), MessageSecurityMode::None}}});
  config.endpoints.push_back({"opc.tcp://127.0.0.1:4841", {}});
  UaServer refused(config, SessionHooks{}, [this](bool, const std::string& text) { log.push_back(text); });
  EXPECT_FALSE(refused.Start());
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(UaServerTest, SaysWhereEachEndpointListensAndWhyAPortTakenIsNot) {
  const std::uint16_t free = FreePort();
  net::Socket taken;
  ASSERT_EQ(net::Socket::Create(net::Protocol::Tcp, taken), 0);
  ASSERT_EQ(taken.Bind({net::kLoopbackAddress, 0}), 0);
  // This socket holds its port for the whole test, so the server's attempt on it must fail.
  ASSERT_EQ(taken.Listen(1), 0);
  net::Endpoint busy;
  ASSERT_EQ(taken.LocalEndpoint(busy), 0);
  const std::vector<EndpointSecurity> none{{std::string(kSecurityPolicyNoneUri), MessageSecurityMode::None}};
  const std::string served = "opc.tcp://localhost:" + std::to_string(free);
  const std::string refused = "opc.tcp://localhost:" + std::to_string(busy.port);
  ServerConfig config;
  config.endpoints = {{served, none}, {refused, none}};
  UaServer server(config, SessionHooks{}, [this](bool, const std::string& text) { log.push_back(text); });
  // One endpoint that can be served is enough for a start; the other becomes a problem to report.
  ASSERT_TRUE(server.Start());

  // Asked by the URL as configured, answered with the address in use: "localhost" has become
  // 127.0.0.1.
  EXPECT_EQ(server.ListenedOn(served), std::vector<std::string>{"127.0.0.1:" + std::to_string(free)});
  EXPECT_TRUE(server.ListenedOn(refused).empty());
  ASSERT_EQ(server.OfferedEndpoints().size(), 1u);
  // The end of the text is the system's own message for a port in use, so the comparison depends
  // on the platform's wording.
  const std::string problem =
      "cannot listen on 127.0.0.1:" + std::to_string(busy.port) + " for " + refused + ": Address already in use";
  EXPECT_EQ(server.StartProblems(), std::vector<std::string>{problem});
  // The endpoint that works adds no line to the log.
  EXPECT_EQ(log, std::vector<std::string>{problem});
}

// Hello and open request go out in one piece without waiting for the Acknowledge, so the server
// has to find two messages in what it receives and answer both in order.
TEST_F(UaServerTest, AClientOpensAChannelAndGetsTheEndpoints) {
  const std::uint16_t port = FreePort();
  Start(port);
  EXPECT_EQ(server->ListeningPorts(), std::vector<std::uint16_t>{port});
  net::Socket client = Connect(port);
  std::vector<std::uint8_t> bytes = test::HelloChunk(test::DefaultHello());
  // Channel id 0, as the server has not assigned one yet; its answer brings the id that the
  // message below must carry.
  const std::vector<std::uint8_t> open = test::OpenChunk(0, 1, 1, SecurityTokenRequestType::Issue);
  bytes.insert(bytes.end(), open.begin(), open.end());
  auto chunks = Exchange(client, bytes, 2);
  ASSERT_EQ(chunks.size(), 2u);
  ASSERT_EQ(chunks[1].header.type, tcp::MessageType::Open);
  chunks = Exchange(client,
                    test::SymmetricChunk(tcp::MessageType::Message, tcp::ChunkType::Final, chunks[1].channelId, 1, 2, 2,
                                         test::RequestBody(ids::kGetEndpointsRequest, GetEndpointsRequest{})),
                    1);
  ASSERT_EQ(chunks.size(), 1u);
  GetEndpointsResponse endpoints;
  ASSERT_TRUE(test::ResponseOf(chunks[0].body, ids::kGetEndpointsResponse, endpoints));
  ASSERT_EQ(endpoints.endpoints.size(), 1u);
  EXPECT_EQ(endpoints.endpoints[0].endpointUrl, UaString("opc.tcp://127.0.0.1:" + std::to_string(port)));
}

TEST_F(UaServerTest, AHelloWithAbsurdSizesIsRefusedAndTheConnectionClosed) {
  const std::uint16_t port = FreePort();
  Start(port);
  net::Socket client = Connect(port);
  tcp::Hello hello = test::DefaultHello();
  // A buffer of one byte could not even hold a message header.
  hello.receiveBufferSize = 1;
  bool closed = false;
  // One Error is expected but two chunks are asked for, so that Exchange reads on and notices the
  // close.
  const auto chunks = Exchange(client, test::HelloChunk(hello), 2, &closed);
  ASSERT_EQ(chunks.size(), 1u);
  EXPECT_EQ(test::ErrorOf(chunks[0]), status::kBadTcpNotEnoughResources);
  EXPECT_TRUE(closed);
}

TEST_F(UaServerTest, AReadOfTooManyNodesGetsBadTooManyOperationsAndTheConnectionStays) {
  const std::uint16_t port = FreePort();
  Start(port);
  net::Socket client = Connect(port);
  std::vector<std::uint8_t> bytes = test::HelloChunk(test::DefaultHello());
  const std::vector<std::uint8_t> open = test::OpenChunk(0, 1, 1, SecurityTokenRequestType::Issue);
  bytes.insert(bytes.end(), open.begin(), open.end());
  auto chunks = Exchange(client, bytes, 2);
  ASSERT_EQ(chunks.size(), 2u);
  const std::uint32_t channel = chunks[1].channelId;
  std::uint32_t sequence = 2;
  // Reads of one more node than announced, of 20,000 and of 70,000 (beyond MaxArrayLength):
  // the count is all there is of the nodes, and it alone is refused.
  for (const std::int32_t count : {10001, 20000, 70000}) {
    std::vector<std::uint8_t> body = test::RequestBody(ids::kReadRequest, ReadRequest{});
    // The nodes are the last field, and an empty array is just its count of four bytes. Cutting
    // those off and writing another count gives a request that announces thousands of nodes and
    // carries none. If the server decoded the array before checking the count, it would run out of
    // bytes and report a decoding error.
    body.resize(body.size() - 4);
    Encoder e(body);
    e.Int32(count);
    bool closed = false;
    chunks = Exchange(
        client,
        test::SymmetricChunk(tcp::MessageType::Message, tcp::ChunkType::Final, channel, 1, sequence, sequence, body), 1,
        &closed);
    // Every chunk needs the next sequence number: 2, 3 and 4 in the loop, then 5 for the request
    // after it.
    ++sequence;
    ASSERT_EQ(chunks.size(), 1u) << count;
    EXPECT_EQ(test::FaultOf(chunks[0].body), status::kBadTooManyOperations) << count;
    EXPECT_FALSE(closed);
  }
  chunks = Exchange(client,
                    test::SymmetricChunk(tcp::MessageType::Message, tcp::ChunkType::Final, channel, 1, sequence,
                                         sequence, test::RequestBody(ids::kGetEndpointsRequest, GetEndpointsRequest{})),
                    1);
  GetEndpointsResponse endpoints;
  ASSERT_EQ(chunks.size(), 1u);
  EXPECT_TRUE(test::ResponseOf(chunks[0].body, ids::kGetEndpointsResponse, endpoints));
}

// With a limit of three, the fourth client is let in at the cost of the first. The second must not
// suffer: it opens a channel afterwards as if nothing had happened.
TEST_F(UaServerTest, OneConnectionOverTheLimitDropsTheOldestIdleOne) {
  const std::uint16_t port = FreePort();
  Start(port, 3);
  std::vector<net::Socket> idle;
  for (int index = 0; index < 3; ++index) idle.push_back(Connect(port));
  // A Hello on each, so that all three are served before the fourth comes.
  for (net::Socket& client : idle) ASSERT_EQ(Exchange(client, test::HelloChunk(test::DefaultHello()), 1).size(), 1u);
  net::Socket fourth = Connect(port);
  ASSERT_EQ(Exchange(fourth, test::HelloChunk(test::DefaultHello()), 1).at(0).header.type,
            tcp::MessageType::Acknowledge);
  bool closed = false;
  // Sends nothing and waits for the close.
  Exchange(idle[0], {}, 1, &closed);
  EXPECT_TRUE(closed) << "the oldest connection is dropped";
  closed = false;
  const auto open = Exchange(idle[1], test::OpenChunk(0, 1, 1, SecurityTokenRequestType::Issue), 1, &closed);
  EXPECT_FALSE(closed);
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(open[0].header.type, tcp::MessageType::Open);
}

TEST_F(UaServerTest, StopEndsWithinItsBoundWhileClientsHangOn) {
  const std::uint16_t port = FreePort();
  // Twenty rounds on one port, so each start also shows that the stop before it gave the port
  // back.
  for (int round = 0; round < 20; ++round) {
    Start(port);
    net::Socket idle = Connect(port);
    net::Socket halfway = Connect(port);
    std::vector<std::uint8_t> part = test::HelloChunk(test::DefaultHello());
    // Ten bytes are the message header of eight and the beginning of the body: the server is left
    // waiting for the rest of this Hello when it is told to stop, while the other client has sent
    // nothing at all.
    part.resize(10);
    std::size_t sent = 0;
    halfway.SendAll(part.data(), part.size(), sent, 1000ms, nullptr);
    const auto before = std::chrono::steady_clock::now();
    server->Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - before, 1s);
    // The server goes first and the clients at the end of the round, so it is the server that has
    // to drop them.
    server.reset();
  }
}

// The server's time-outs (sessions, subscriptions, closing connections) follow the tick, so
// that they run on a test's simulated tick, and its count goes on past the tick's wrap.
TEST(UaSystemClockTest, CountsTheTickAcrossItsWrapAndNeverBackwards) {
  // Sixteen ticks before a 32-bit count wraps.
  nx::win::SimulatedTick tick(0xFFFFFFF0);
  // Replaces the tick for as long as the scope lives; the clock must be made after it, so that its
  // first reading is already the simulated one.
  const nx::win::ScopedTickSource scope(tick);
  SystemClock clock;
  const std::uint64_t start = clock.SteadyMs();
  EXPECT_NE(start, 0u) << "0 means a time not set";
  // 0xFFFFFFF0 plus 0x30 wraps to 0x20. Only a difference taken in 32 bits still gives 0x30.
  tick.Advance(0x30);  // past the wrap
  EXPECT_EQ(clock.SteadyMs() - start, 0x30u);
  // 0x10 is behind the last reading of 0x20. Taken as another wrap, it would throw the clock ahead
  // by almost 2^32 ms, some 49 days; it must stand still instead.
  tick.Set(0x10);  // a reading older than the last, as another thread may see it
  EXPECT_EQ(clock.SteadyMs() - start, 0x30u);
  // Five past 0x20, the highest reading so far, hence 0x30 + 5 = 0x35. Had the older reading been
  // remembered, the step from 0x10 would be 0x15 and the result 0x45.
  tick.Set(0x25);
  EXPECT_EQ(clock.SteadyMs() - start, 0x35u);
}

}  // namespace
}  // namespace nx::ua
