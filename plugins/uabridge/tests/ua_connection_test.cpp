#include "plugins/uabridge/channel/ua_connection.h"

#include <gtest/gtest.h>

#include <functional>

#include "plugins/uabridge/tests/ua_test_support.h"

namespace nx::ua {
namespace {

using tcp::ChunkType;
using tcp::MessageType;
using test::Received;

// Answers every request with a response that echoes the request's body length, or with a
// body of `answerSize` bytes.
class EchoServices final : public ServiceDispatcher {
 public:
  UaStatus Dispatch(std::uint32_t, std::uint32_t, const NodeId& requestType, Decoder& body,
                    Encoder& response) override {
    types.push_back(requestType);
    sizes.push_back(body.Remaining());
    Write(response, NodeId::Numeric(0, 9999));
    response.Bytes().insert(response.Bytes().end(), answerSize, 0xAB);
    return status::kGood;
  }
  std::vector<NodeId> types;
  std::vector<std::size_t> sizes;
  std::size_t answerSize = 4;
};

class UaConnectionTest : public ::testing::Test {
 public:
  UaConnectionTest() {
    limits.receiveBufferSize = 8192;
    limits.sendBufferSize = 8192;
    limits.maxMessageSize = 20000;
  }
  UaConnection& Make() {
    connection = std::make_unique<UaConnection>(7, limits, services, clock);
    return *connection;
  }
  std::vector<Received> Feed(const std::vector<std::uint8_t>& bytes) {
    connection->Receive(bytes);
    return test::SplitChunks(connection->Output());
  }
  // Hello and OpenSecureChannel; the token id is 1.
  void Open() {
    Make();
    ASSERT_EQ(Feed(test::HelloChunk(test::DefaultHello())).at(0).header.type, MessageType::Acknowledge);
    const auto opened = Feed(test::OpenChunk(0, 1, 1, SecurityTokenRequestType::Issue));
    ASSERT_EQ(opened.size(), 1u);
    ASSERT_EQ(opened[0].header.type, MessageType::Open);
    ASSERT_TRUE(connection->IsChannelOpen());
  }
  std::vector<std::uint8_t> Msg(ChunkType chunk, std::uint32_t sequence, std::uint32_t requestId,
                                std::vector<std::uint8_t> body, std::uint32_t token = 1) {
    return test::SymmetricChunk(MessageType::Message, chunk, 7, token, sequence, requestId, body);
  }
  UaStatus RefusedWith(const std::vector<Received>& chunks) {
    EXPECT_TRUE(connection->IsClosed());
    return chunks.empty() ? status::kGood : test::ErrorOf(chunks.back());
  }

  ConnectionLimits limits;
  EchoServices services;
  test::ManualClock clock;
  std::unique_ptr<UaConnection> connection;
};

TEST_F(UaConnectionTest, HelloIsAnsweredWithTheNegotiatedSizes) {
  Make();
  tcp::Hello hello = test::DefaultHello();
  hello.receiveBufferSize = 16384;
  hello.sendBufferSize = 0xFFFFFFFF;
  auto chunks = Feed(test::HelloChunk(hello));
  ASSERT_EQ(chunks.size(), 1u);
  ASSERT_EQ(chunks[0].header.type, MessageType::Acknowledge);
  Decoder d(chunks[0].body, DecodeLimits{});
  tcp::Acknowledge ack;
  ASSERT_TRUE(Read(d, ack));
  EXPECT_EQ(ack.receiveBufferSize, 8192u);
  EXPECT_EQ(ack.sendBufferSize, 8192u);
  EXPECT_EQ(ack.maxMessageSize, 20000u);
  EXPECT_EQ(ack.maxChunkCount, 20000u / (8192 - 24) + 1);
}

TEST_F(UaConnectionTest, BadHellosAreRefusedAndClose) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    UaStatus want;
  };
  tcp::Hello tiny = test::DefaultHello();
  tiny.receiveBufferSize = 100;
  tcp::Hello zero = test::DefaultHello();
  zero.sendBufferSize = 0;
  tcp::Hello longUrl = test::DefaultHello();
  longUrl.endpointUrl = std::string(5000, 'u');
  std::vector<std::uint8_t> truncated = test::HelloChunk(test::DefaultHello());
  truncated.resize(truncated.size() - 3);
  tcp::FinishChunk(truncated, 0);
  std::vector<std::uint8_t> huge = test::HelloChunk(test::DefaultHello());
  huge[4] = huge[5] = huge[6] = huge[7] = 0xFF;
  const Case cases[] = {
      {"receive buffer of 100 bytes", test::HelloChunk(tiny), status::kBadTcpNotEnoughResources},
      {"send buffer of 0 bytes", test::HelloChunk(zero), status::kBadTcpNotEnoughResources},
      {"endpoint URL of 5000 bytes", test::HelloChunk(longUrl), status::kBadTcpEndpointUrlInvalid},
      {"truncated Hello", truncated, status::kBadDecodingError},
      {"message size of 4 GiB", huge, status::kBadTcpMessageTooLarge},
      {"a message before the Hello", test::OpenChunk(0, 1, 1, SecurityTokenRequestType::Issue),
       status::kBadTcpMessageTypeInvalid},
      {"unknown message type", test::Hex("58 59 5A 46 08 00 00 00"), status::kBadTcpMessageTypeInvalid},
  };
  for (const Case& c : cases) {
    Make();
    EXPECT_EQ(RefusedWith(Feed(c.bytes)), c.want) << c.name;
    // Nothing more is read once the connection refused.
    EXPECT_TRUE(Feed(test::HelloChunk(test::DefaultHello())).empty()) << c.name;
  }
}

TEST_F(UaConnectionTest, AMessageArrivingInPiecesIsReassembled) {
  Open();
  const std::vector<std::uint8_t> body = test::RequestBody(ids::kReadRequest, ReadRequest{});
  std::vector<std::uint8_t> bytes = Msg(ChunkType::Final, 2, 5, body);
  // Byte by byte, as a slow network delivers it.
  for (std::uint8_t byte : bytes) connection->Receive(std::span<const std::uint8_t>(&byte, 1));
  auto chunks = test::SplitChunks(connection->Output());
  ASSERT_EQ(chunks.size(), 1u);
  EXPECT_EQ(chunks[0].sequence.requestId, 5u);
  ASSERT_EQ(services.types.size(), 1u);
  EXPECT_EQ(services.types[0], NodeId::Numeric(0, ids::kReadRequest));
}

TEST_F(UaConnectionTest, ChunksOfOneRequestMakeOneMessage) {
  Open();
  std::vector<std::uint8_t> part(6000, 0x11);
  std::vector<std::uint8_t> first = {0x01, 0x00, 0x77, 0x02};  // four-byte NodeId ns 0, id 631
  first.insert(first.end(), part.begin(), part.end());
  EXPECT_TRUE(Feed(Msg(ChunkType::Intermediate, 2, 9, first)).empty());
  EXPECT_TRUE(Feed(Msg(ChunkType::Intermediate, 3, 9, part)).empty());
  const auto answered = Feed(Msg(ChunkType::Final, 4, 9, part));
  ASSERT_EQ(answered.size(), 1u);
  ASSERT_EQ(services.sizes.size(), 1u);
  EXPECT_EQ(services.sizes[0], 18000u);
}

TEST_F(UaConnectionTest, ALargeResponseGoesOutInChunksOfTheSendBuffer) {
  Open();
  services.answerSize = 20000;
  const auto chunks = Feed(Msg(ChunkType::Final, 2, 3, test::RequestBody(ids::kReadRequest, ReadRequest{})));
  ASSERT_EQ(chunks.size(), 3u);
  for (const Received& chunk : chunks) EXPECT_LE(chunk.header.size, 8192u);
  EXPECT_EQ(chunks[0].header.chunk, ChunkType::Intermediate);
  EXPECT_EQ(chunks[2].header.chunk, ChunkType::Final);
  EXPECT_EQ(chunks[1].sequence.sequenceNumber, chunks[0].sequence.sequenceNumber + 1);
}

TEST_F(UaConnectionTest, LimitsAndOrderViolationsAreRefusedAndClose) {
  struct Case {
    const char* name;
    std::function<std::vector<Received>(UaConnectionTest&)> send;
    UaStatus want;
  };
  const std::vector<std::uint8_t> part(8000, 0x22);
  const Case cases[] = {
      {"a message over MaxMessageSize",
       [&](UaConnectionTest& t) {
         t.Feed(t.Msg(ChunkType::Intermediate, 2, 4, part));
         t.Feed(t.Msg(ChunkType::Intermediate, 3, 4, part));
         return t.Feed(t.Msg(ChunkType::Final, 4, 4, part));
       },
       status::kBadTcpMessageTooLarge},
      {"more chunks than the chunk limit",
       [&](UaConnectionTest& t) {
         std::vector<Received> last;
         for (std::uint32_t i = 0; i < 5 && !t.connection->IsClosed(); ++i)
           last = t.Feed(t.Msg(ChunkType::Intermediate, 2 + i, 4, std::vector<std::uint8_t>(10, 1)));
         return last;
       },
       status::kBadTcpMessageTooLarge},
      {"a chunk larger than the receive buffer",
       [&](UaConnectionTest& t) { return t.Feed(t.Msg(ChunkType::Final, 2, 4, std::vector<std::uint8_t>(9000, 1))); },
       status::kBadTcpMessageTooLarge},
      {"a truncated chunk",
       [&](UaConnectionTest& t) {
         std::vector<std::uint8_t> bytes = t.Msg(ChunkType::Final, 2, 4, {});
         bytes.resize(14);
         tcp::FinishChunk(bytes, 0);
         return t.Feed(bytes);
       },
       status::kBadDecodingError},
      {"a sequence number skipped",
       [&](UaConnectionTest& t) {
         return t.Feed(t.Msg(ChunkType::Final, 5, 4, {0x00, 0x01}));
       },
       status::kBadSequenceNumberInvalid},
      {"an unknown token",
       [&](UaConnectionTest& t) {
         return t.Feed(t.Msg(ChunkType::Final, 2, 4, {0x00, 0x01}, 9));
       },
       status::kBadSecureChannelTokenUnknown},
      {"another channel's id",
       [&](UaConnectionTest& t) {
         return t.Feed(test::SymmetricChunk(MessageType::Message, ChunkType::Final, 8, 1, 2, 4, {0x00, 0x01}));
       },
       status::kBadTcpSecureChannelUnknown},
      {"a second Issue",
       [&](UaConnectionTest& t) { return t.Feed(test::OpenChunk(0, 2, 2, SecurityTokenRequestType::Issue)); },
       status::kBadTcpSecureChannelUnknown},
  };
  limits.maxChunkCount = 3;
  for (const Case& c : cases) {
    Open();
    EXPECT_EQ(RefusedWith(c.send(*this)), c.want) << c.name;
    EXPECT_TRUE(services.sizes.empty()) << c.name;
  }
}

TEST_F(UaConnectionTest, AResponseLargerThanTheClientAcceptsBecomesAFaultOrAnError) {
  struct Case {
    const char* name;
    std::uint32_t maxMessageSize;
    std::uint32_t maxChunkCount;
    bool fault;
  };
  const Case cases[] = {
      {"too many chunks", 0, 2, true}, {"too many bytes", 15000, 0, true}, {"not even a fault fits", 10, 0, false}};
  for (const Case& c : cases) {
    Make();
    tcp::Hello hello = test::DefaultHello();
    hello.maxMessageSize = c.maxMessageSize;
    hello.maxChunkCount = c.maxChunkCount;
    Feed(test::HelloChunk(hello));
    Feed(test::OpenChunk(0, 1, 1, SecurityTokenRequestType::Issue));
    services.answerSize = 20000;
    const auto chunks = Feed(Msg(ChunkType::Final, 2, 3, {0x00, 0x01}));
    ASSERT_EQ(chunks.size(), 1u) << c.name;
    if (c.fault) {
      EXPECT_EQ(test::FaultOf(chunks[0].body), status::kBadResponseTooLarge) << c.name;
      EXPECT_FALSE(connection->IsClosed()) << c.name;
    } else {
      EXPECT_EQ(RefusedWith(chunks), status::kBadResponseTooLarge) << c.name;
    }
  }
}

TEST_F(UaConnectionTest, ARequestWhoseTypeDoesNotDecodeIsRefusedAndCloses) {
  Open();
  EXPECT_EQ(RefusedWith(Feed(Msg(ChunkType::Final, 2, 3, {0x09}))), status::kBadDecodingError);
  EXPECT_TRUE(services.types.empty());
}

TEST_F(UaConnectionTest, OnlyPolicyNoneIsOffered) {
  Make();
  Feed(test::HelloChunk(test::DefaultHello()));
  const auto refused = Feed(test::OpenChunk(0, 1, 1, SecurityTokenRequestType::Issue, 60000,
                                            "http://opcfoundation.org/UA/SecurityPolicy#Basic256Sha256"));
  EXPECT_EQ(RefusedWith(refused), status::kBadSecurityPolicyRejected);
}

TEST_F(UaConnectionTest, ARenewedTokenReplacesTheOldOneAndAnUnrenewedOneCloses) {
  Open();
  const auto renewed = Feed(test::OpenChunk(7, 2, 2, SecurityTokenRequestType::Renew, 60000));
  ASSERT_EQ(renewed.size(), 1u);
  Decoder d(renewed[0].body, DecodeLimits{});
  NodeId type;
  OpenSecureChannelResponse response;
  ASSERT_TRUE(Read(d, type) && Read(d, response));
  EXPECT_EQ(response.securityToken.channelId, 7u);
  EXPECT_EQ(response.securityToken.tokenId, 2u);
  EXPECT_EQ(response.securityToken.revisedLifetime, 60000u);
  // The old token still serves until the new one is used; then it is gone.
  EXPECT_EQ(Feed(Msg(ChunkType::Final, 3, 3, {0x00, 0x01}, 1)).size(), 1u);
  EXPECT_EQ(Feed(Msg(ChunkType::Final, 4, 4, {0x00, 0x01}, 2)).size(), 1u);
  EXPECT_EQ(RefusedWith(Feed(Msg(ChunkType::Final, 5, 5, {0x00, 0x01}, 1))), status::kBadSecureChannelTokenUnknown);

  Open();
  clock.ms += 60000 * 5 / 4;
  connection->Tick();
  EXPECT_FALSE(connection->IsClosed());
  clock.ms += 1;
  connection->Tick();
  EXPECT_TRUE(connection->IsClosed());
}

TEST_F(UaConnectionTest, AConnectionWithoutAChannelClosesAtItsHelloOrIdleTimeOut) {
  // No Hello at all, or only a part of one: closed with Bad_Timeout at the Hello time-out.
  for (const std::size_t partial : {std::size_t{0}, std::size_t{10}}) {
    Make();
    std::vector<std::uint8_t> part = test::HelloChunk(test::DefaultHello());
    part.resize(partial);
    Feed(part);
    clock.ms += limits.helloTimeoutMs;
    connection->Tick();
    EXPECT_FALSE(connection->IsClosed());
    clock.ms += 1;
    connection->Tick();
    const auto chunks = test::SplitChunks(connection->Output());
    ASSERT_EQ(chunks.size(), 1u);
    EXPECT_EQ(RefusedWith(chunks), status::kBadTimeout);
  }
  // A Hello and then silence: closed at the idle time-out after the last bytes.
  Make();
  clock.ms += 100;
  Feed(test::HelloChunk(test::DefaultHello()));
  clock.ms += limits.idleTimeoutMs;
  connection->Tick();
  EXPECT_FALSE(connection->IsClosed());
  clock.ms += 1;
  connection->Tick();
  EXPECT_EQ(RefusedWith(test::SplitChunks(connection->Output())), status::kBadTimeout);
  // An open channel is not idle, however long it waits within its token's lifetime.
  Open();
  clock.ms += limits.idleTimeoutMs * 2;
  connection->Tick();
  EXPECT_FALSE(connection->IsClosed());
}

TEST_F(UaConnectionTest, CloseSecureChannelClosesWithoutAnAnswer) {
  Open();
  const auto answer =
      Feed(test::SymmetricChunk(MessageType::Close, ChunkType::Final, 7, 1, 2, 2,
                                test::RequestBody(ids::kCloseSecureChannelRequest, CloseSecureChannelRequest{})));
  EXPECT_TRUE(answer.empty());
  EXPECT_TRUE(connection->IsClosed());
  EXPECT_EQ(connection->CloseReason(), status::kGood);
}

TEST_F(UaConnectionTest, AnAbortedMessageIsDropped) {
  Open();
  Feed(Msg(ChunkType::Intermediate, 2, 4, {0x00, 0x01, 0x02}));
  Feed(Msg(ChunkType::Abort, 3, 4, test::Hex("00 00 00 80 FF FF FF FF")));
  EXPECT_EQ(Feed(Msg(ChunkType::Final, 4, 5, {0x00, 0x01})).size(), 1u);
  ASSERT_EQ(services.sizes.size(), 1u);
  EXPECT_EQ(services.sizes[0], 0u);
}

}  // namespace
}  // namespace nx::ua
