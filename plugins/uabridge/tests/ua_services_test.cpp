/*
 * Calls UaServices directly, with no socket and no secure channel: a request is encoded,
 * dispatched under a channel number and its encoded answer is compared. Sessions follow the order
 * the server demands, create, activate, use, close, and the later steps carry the token from the
 * first. Time is a manual clock that moves only when a test moves it, so time-outs are checked to
 * the millisecond. Two hooks keep a count of the clients, which shows when a session begins and
 * ends for the outside.
 */
#include "plugins/uabridge/server/ua_services.h"

#include <gtest/gtest.h>

#include "plugins/uabridge/tests/ua_test_support.h"

namespace nx::ua {
namespace {

class UaServicesTest : public ::testing::Test {
 public:
  // The limits are small so that tests reach them: two activated sessions, and time-outs held
  // between 5 and 60 seconds.
  UaServicesTest() {
    config.maxSessionCount = 2;
    config.minSessionTimeoutMs = 5000;
    config.maxSessionTimeoutMs = 60000;
    config.endpoints.push_back(
        {"opc.tcp://127.0.0.1:4840", {{std::string(kSecurityPolicyNoneUri), MessageSecurityMode::None}}});
    // One hook counts up and the other down, so clients must be back at 0 when all sessions are
    // gone.
    services = std::make_unique<UaServices>(config, clock, SessionHooks{[this] { ++clients; }, [this] { --clients; }});
  }

  template <typename T>
  std::vector<std::uint8_t> Call(std::uint32_t encodingId, const T& request, std::uint32_t channel = 1) {
    std::vector<std::uint8_t> body = test::RequestBody(encodingId, request);
    Decoder d(body, DecodeLimits{});
    NodeId type;
    // Dispatch gets the type separately and expects the decoder behind it, so the type is read off
    // first.
    Read(d, type);
    std::vector<std::uint8_t> out;
    Encoder e(out);
    // Good means that there is an answer to send, and a service fault is one too. A request
    // refused by a fault passes here, and the caller finds the fault in the returned body.
    EXPECT_EQ(services->Dispatch(channel, 1, type, d, e), status::kGood);
    return out;
  }

  CreateSessionResponse Create(double timeoutMs, std::uint32_t channel = 1) {
    CreateSessionRequest request;
    request.requestedSessionTimeout = timeoutMs;
    CreateSessionResponse response;
    EXPECT_TRUE(
        test::ResponseOf(Call(ids::kCreateSessionRequest, request, channel), ids::kCreateSessionResponse, response));
    return response;
  }

  // Returns the encoded body and does not judge it, as some tests expect a response here and
  // others a fault.
  std::vector<std::uint8_t> Activate(const NodeId& token, ExtensionObject identity, std::uint32_t channel = 1) {
    ActivateSessionRequest request;
    request.requestHeader.authenticationToken = token;
    request.userIdentityToken = std::move(identity);
    return Call(ids::kActivateSessionRequest, request, channel);
  }

  std::vector<std::uint8_t> ReadStatus(const NodeId& token, std::uint32_t channel = 1) {
    ReadRequest request;
    request.requestHeader.authenticationToken = token;
    request.timestampsToReturn = TimestampsToReturn::Both;
    // Four reads in one request: two nodes that exist, a node that does not, and an attribute that
    // does not. The results come in the same order.
    request.nodesToRead = {{NodeId::Numeric(0, ids::kServerStatus), 13, {}, {}},
                           {NodeId::Numeric(0, ids::kServerStatusState), 13, {}, {}},
                           {NodeId::Numeric(0, 99999), 13, {}, {}},
                           {NodeId::Numeric(0, ids::kServerStatus), 99, {}, {}}};
    return Call(ids::kReadRequest, request, channel);
  }

  // The services read this object when they need it, so a test may change a limit after the
  // constructor.
  ServerConfig config;
  test::ManualClock clock;
  int clients = 0;
  std::unique_ptr<UaServices> services;
};

TEST_F(UaServicesTest, DiscoveryAnswersFromTheConfiguredEndpoints) {
  GetEndpointsResponse endpoints;
  ASSERT_TRUE(
      test::ResponseOf(Call(ids::kGetEndpointsRequest, GetEndpointsRequest{}), ids::kGetEndpointsResponse, endpoints));
  ASSERT_EQ(endpoints.endpoints.size(), 1u);
  EXPECT_EQ(endpoints.endpoints[0].endpointUrl, Str("opc.tcp://127.0.0.1:4840"));
  EXPECT_EQ(endpoints.endpoints[0].securityPolicyUri, Str("http://opcfoundation.org/UA/SecurityPolicy#None"));
  EXPECT_EQ(endpoints.endpoints[0].securityMode, MessageSecurityMode::None);
  // No user directory has been set on these services, so anonymous is the one way to log in.
  ASSERT_EQ(endpoints.endpoints[0].userIdentityTokens.size(), 1u);
  EXPECT_EQ(endpoints.endpoints[0].userIdentityTokens[0].tokenType, UserTokenType::Anonymous);

  GetEndpointsRequest https;
  // The filter names a transport that is not served here. The answer is an empty list, not a
  // fault.
  https.profileUris = {Str("http://opcfoundation.org/UA-Profile/Transport/https-uabinary")};
  ASSERT_TRUE(test::ResponseOf(Call(ids::kGetEndpointsRequest, https), ids::kGetEndpointsResponse, endpoints));
  EXPECT_TRUE(endpoints.endpoints.empty());

  FindServersResponse servers;
  ASSERT_TRUE(
      test::ResponseOf(Call(ids::kFindServersRequest, FindServersRequest{}), ids::kFindServersResponse, servers));
  ASSERT_EQ(servers.servers.size(), 1u);
  EXPECT_EQ(servers.servers[0].discoveryUrls, std::vector<UaString>{Str("opc.tcp://127.0.0.1:4840")});
}

TEST_F(UaServicesTest, ASessionIsCreatedActivatedReadAndClosed) {
  const CreateSessionResponse created = Create(1000);
  EXPECT_EQ(created.revisedSessionTimeout, 5000.0);  // raised to the minimum
  EXPECT_EQ(created.serverEndpoints.size(), 1u);
  // The session counts as a client from its creation, before anyone has activated it.
  EXPECT_EQ(clients, 1);
  // Before activation the session serves nothing.
  EXPECT_EQ(test::FaultOf(ReadStatus(created.authenticationToken)), status::kBadSessionNotActivated);
  ActivateSessionResponse activated;
  ASSERT_TRUE(test::ResponseOf(Activate(created.authenticationToken,
                                        Wrap(ids::kAnonymousIdentityToken, AnonymousIdentityToken{Str("anonymous")})),
                               ids::kActivateSessionResponse, activated));
  ReadResponse read;
  ASSERT_TRUE(test::ResponseOf(ReadStatus(created.authenticationToken), ids::kReadResponse, read));
  ASSERT_EQ(read.results.size(), 4u);
  ASSERT_TRUE(read.results[0].value.has_value());
  // The whole status comes as an encoded structure inside the value, so it needs a decoder of its
  // own.
  const auto& object = std::get<ExtensionObject>(read.results[0].value->values.at(0));
  EXPECT_EQ(object.typeId, NodeId::Numeric(0, ids::kServerStatusDataType));
  Decoder d(object.bytes, DecodeLimits{});
  ServerStatusDataType status;
  ASSERT_TRUE(Read(d, status));
  EXPECT_EQ(status.state, ServerState::Running);
  // Equal to the millisecond because the manual clock has not moved since the read.
  EXPECT_EQ(status.currentTime, clock.Now());
  // The state read by itself comes as a plain number; 0 is the same Running as in the structure
  // above.
  EXPECT_EQ(std::get<std::int32_t>(read.results[1].value->values.at(0)), 0);
  // A bad node or attribute spoils its own result alone; the reads before it keep their values.
  EXPECT_EQ(read.results[2].status, status::kBadNodeIdUnknown);
  EXPECT_EQ(read.results[3].status, status::kBadAttributeIdInvalid);
  // Another channel may not use the session.
  EXPECT_EQ(test::FaultOf(ReadStatus(created.authenticationToken, 2)), status::kBadSecureChannelIdInvalid);

  CloseSessionRequest close;
  close.requestHeader.authenticationToken = created.authenticationToken;
  CloseSessionResponse closed;
  ASSERT_TRUE(test::ResponseOf(Call(ids::kCloseSessionRequest, close), ids::kCloseSessionResponse, closed));
  EXPECT_EQ(clients, 0);
  // A closed session is forgotten, so its token is now as unknown as an invented one, and no
  // longer merely not activated.
  EXPECT_EQ(test::FaultOf(ReadStatus(created.authenticationToken)), status::kBadSessionIdInvalid);
}

TEST_F(UaServicesTest, OnlyTheAnonymousIdentityIsAccepted) {
  const CreateSessionResponse created = Create(10000);
  // A token with just two fields, enough to have an identity of another type than the anonymous
  // one.
  struct UserName {
    UaString policyId;
    UaString user;
    UA_FIELDS(policyId, user)
  };
  EXPECT_EQ(test::FaultOf(Activate(created.authenticationToken, Wrap(324, UserName{Str("u"), Str("x")}))),
            status::kBadIdentityTokenInvalid);
  // The type is right, but the policy id is not the "anonymous" that the server offers.
  EXPECT_EQ(test::FaultOf(Activate(created.authenticationToken,
                                   Wrap(ids::kAnonymousIdentityToken, AnonymousIdentityToken{Str("other")}))),
            status::kBadIdentityTokenInvalid);
  // The token belongs to no session, and this is reported before the identity matters.
  EXPECT_EQ(test::FaultOf(Activate(NodeId::Numeric(1, 5), ExtensionObject{})), status::kBadSessionIdInvalid);
  ActivateSessionResponse activated;
  // No identity at all counts as anonymous. The refusals above have not used up the session.
  EXPECT_TRUE(test::ResponseOf(Activate(created.authenticationToken, ExtensionObject{}), ids::kActivateSessionResponse,
                               activated));
}

TEST_F(UaServicesTest, SessionsAreCountedLimitedAndTimedOut) {
  const CreateSessionResponse first = Create(120000);
  EXPECT_EQ(first.revisedSessionTimeout, 60000.0);  // cut to the maximum
  const CreateSessionResponse second = Create(8000);
  EXPECT_EQ(clients, 2);
  // An activation for the first session alone; the second keeps its own time-out of 8000 ms.
  Activate(first.authenticationToken, ExtensionObject{});
  clock.ms += 8000;
  services->ExpireSessions();
  EXPECT_EQ(clients, 2);  // exactly at its time-out the second one still lives
  clock.ms += 1;
  services->ExpireSessions();
  EXPECT_EQ(clients, 1);
  EXPECT_EQ(services->SessionCount(), 1u);
  // A request keeps a session alive.
  clock.ms += 50000;
  ReadStatus(first.authenticationToken);
  clock.ms += 50000;
  services->ExpireSessions();
  EXPECT_EQ(clients, 1);
  services->CloseAllSessions();
  EXPECT_EQ(clients, 0);
}

TEST_F(UaServicesTest, TheLimitCountsActivatedSessionsAndUnactivatedOnesGoSoon) {
  // Sessions never activated lock nobody out: they are not counted, and they go at the
  // activation time-out whatever their own time-out.
  std::vector<CreateSessionResponse> idle;
  // Five here and three below make eight sessions under a limit of two, and all are created.
  for (int index = 0; index < 5; ++index) idle.push_back(Create(60000));
  const CreateSessionResponse first = Create(60000);
  const CreateSessionResponse second = Create(60000);
  const CreateSessionResponse third = Create(60000);
  ActivateSessionResponse activated;
  EXPECT_TRUE(test::ResponseOf(Activate(first.authenticationToken, ExtensionObject{}), ids::kActivateSessionResponse,
                               activated));
  EXPECT_TRUE(test::ResponseOf(Activate(second.authenticationToken, ExtensionObject{}), ids::kActivateSessionResponse,
                               activated));
  // The limit strikes at activation, and the session refused by it remains until its time is up.
  EXPECT_EQ(test::FaultOf(Activate(third.authenticationToken, ExtensionObject{})), status::kBadTooManySessions);
  // A session already activated activates again (on a new channel, say) at the limit.
  EXPECT_TRUE(test::ResponseOf(Activate(second.authenticationToken, ExtensionObject{}), ids::kActivateSessionResponse,
                               activated));
  clock.ms += UaServices::kActivationTimeoutMs;
  services->ExpireSessions();
  // Exactly at the activation time-out all eight are still there; one millisecond later the six
  // never activated go, although each had been granted 60 seconds.
  EXPECT_EQ(services->SessionCount(), 8u);
  clock.ms += 1;
  services->ExpireSessions();
  EXPECT_EQ(services->SessionCount(), 2u);
  EXPECT_EQ(test::FaultOf(ReadStatus(idle[0].authenticationToken)), status::kBadSessionIdInvalid);
}

TEST_F(UaServicesTest, ASessionTimeOutIsAnHourAtMostByDefaultAlsoWithoutItsChannel) {
  // 0 stands for no maximum configured, and one hour applies instead. The change takes effect
  // although the services already exist.
  config.maxSessionTimeoutMs = 0;
  const CreateSessionResponse created = Create(4294967295.0);
  EXPECT_EQ(created.revisedSessionTimeout, 3600000.0);
  Activate(created.authenticationToken, ExtensionObject{});
  // Closing the channel does not end the session. It waits out its time-out, so that the client
  // can come back to it on another channel.
  services->ChannelClosed(1);
  clock.ms += 3600000;
  services->ExpireSessions();
  EXPECT_EQ(services->SessionCount(), 1u);
  clock.ms += 1;
  services->ExpireSessions();
  EXPECT_EQ(services->SessionCount(), 0u);
}

TEST_F(UaServicesTest, MalformedRequestsAreNotAnsweredAndUnknownOnesGetAServiceFault) {
  std::vector<std::uint8_t> body = test::RequestBody(ids::kCreateSessionRequest, CreateSessionRequest{});
  // Three bytes are missing at the end, so the last field cannot be read in full.
  body.resize(body.size() - 3);
  Decoder d(body, DecodeLimits{});
  NodeId type;
  Read(d, type);
  std::vector<std::uint8_t> out;
  Encoder e(out);
  // Not answered: the connection closes with the decoding status.
  EXPECT_EQ(services->Dispatch(1, 1, type, d, e), status::kBadDecodingError);
  EXPECT_TRUE(out.empty());
  // A request that breaks off halfway must leave no session behind.
  EXPECT_EQ(clients, 0);
  // AddNodes: the address space is the project's, not the clients'.
  EXPECT_EQ(test::FaultOf(Call(488, RequestHeader{})), status::kBadServiceUnsupported);
}

}  // namespace
}  // namespace nx::ua
