// Secure channels, certificates and user identities against a client that speaks the
// protocol with its own certificate: every policy and mode, the certificate checks, the
// signatures of both sides, encrypted passwords, and a client that tampers with its chunks.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "plugins/uabridge/channel/ua_connection.h"
#include "plugins/uabridge/server/ua_services.h"
#include "plugins/uabridge/tests/ua_secure_client.h"
#include "plugins/uabridge/tests/ua_test_support.h"

namespace nx::ua {
namespace {

namespace fs = std::filesystem;
using test::ClientIdentity;
using test::SecureClient;

// A full policy URI is this prefix plus the short name that PolicyNamed takes, so the tests spell
// policies by their short names.
const std::string kPolicies = "http://opcfoundation.org/UA/SecurityPolicy#";

// Two users stand for the two cases of rights: anna may write, bob may read alone.
class FakeUsers final : public UserDirectory {
 public:
  struct User {
    std::string password;
    bool mayWrite;
  };
  std::map<std::string, User> users{{"anna", {"geheim", true}}, {"bob", {"lesen", false}}};
  // An unknown user and a wrong password both give false, so the caller cannot tell one from the
  // other. mayWrite is set on success alone; after false it holds whatever the caller put there.
  bool Check(const std::string& user, const std::string& password, bool& mayWrite) override {
    const auto found = users.find(user);
    if (found == users.end() || found->second.password != password) return false;
    mayWrite = found->second.mayWrite;
    return true;
  }
  bool AnonymousMayWrite() override { return false; }
};

// Client certificates are slow to make: each is made once.
const ClientIdentity& TrustedClient() {
  // Made on the first call and kept until the program ends, so the reference stays valid across
  // tests and can serve as the default argument of Connect.
  static const ClientIdentity identity = test::MakeClientIdentity("urn:test:client");
  return identity;
}

// Both ends of the protocol in memory: server connections and services on one side, SecureClient
// on the other, with no socket between. The server identity is made once for the suite, while
// trust list, context, configuration and services are new for each test. The pki folder on disk is
// shared, so certificates that one test leaves trusted or rejected are still there for the next.
class UaSecurityTest : public ::testing::Test {
 public:
  static void SetUpTestSuite() {
    // The process id keeps test runs at the same time apart; what an earlier process with the same
    // id left behind is removed first.
    folder = new fs::path(fs::path(::testing::TempDir()) / ("ua-security-" + std::to_string(::getpid())));
    fs::remove_all(*folder);
    std::string error;
    // The identity lies in the same pki folder that each fixture's TrustList works on.
    identity =
        new ServerIdentity(*LoadOrMakeIdentity((*folder / "pki").string(), "urn:test:server", "localhost", error));
  }
  // Runs after the last fixture is destroyed, so no services or connection still point to the
  // identity.
  static void TearDownTestSuite() {
    fs::remove_all(*folder);
    delete identity;
    delete folder;
  }

  // The trust list takes its path from the suite's folder, which gtest has set up before it
  // constructs the first fixture. Connections and services get pointers to members of the fixture,
  // so a test can change context or config later and the server sees it.
  UaSecurityTest() : trust((*folder / "pki").string(), [](const std::string&) {}) {
    Trust(TrustedClient());
    context.identity = identity;
    context.trust = &trust;
    context.anonymous = false;
    // Three policies in two modes give six pairs, the six endpoint descriptions that later tests
    // count.
    for (const char* policy : {"Basic256Sha256", "Aes128_Sha256_RsaOaep", "Aes256_Sha256_RsaPss"}) {
      for (MessageSecurityMode mode : {MessageSecurityMode::Sign, MessageSecurityMode::SignAndEncrypt})
        context.offered.push_back({kPolicies + policy, mode});
    }
    // The configuration gets its own copy of the offered pairs. Changing context.offered
    // afterwards changes which channels are accepted but not which endpoints are listed; a test
    // that wants both must assign both.
    config.endpoints.push_back({"opc.tcp://127.0.0.1:4840", context.offered});
    services = std::make_unique<UaServices>(config, clock, SessionHooks{});
    // The log callback writes to a member of the fixture; services is declared after log and so is
    // destroyed before it.
    services->SetSecurity(identity, &users, [this](const std::string& text) { log.push_back(text); });
  }

  void Trust(const ClientIdentity& client) {
    // The file name is the application URI without its leading "urn:", so "urn:test:client" gives
    // "test:client.der". A URI shorter than four characters would make substr throw.
    const fs::path path = fs::path(trust.TrustedFolder()) / (client.applicationUri.substr(4) + ".der");
    // The stream is a temporary and closes at the end of the statement, so the whole certificate
    // is on disk before the next channel opens. It creates no directories: the trusted folder must
    // exist already.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(client.certificate.Der().data()),
               static_cast<std::streamsize>(client.certificate.Der().size()));
  }

  // The server's connection and the client that talks to it. The client holds the keys and
  // sequence of this one channel, so the two belong together.
  struct Channel {
    std::unique_ptr<UaConnection> connection;
    SecureClient client;
    std::vector<std::uint8_t> Exchange(const std::vector<std::uint8_t>& bytes) {
      connection->Receive(bytes);
      // Takes the output and leaves it empty, so that the next Exchange returns new answers and
      // not the old ones again.
      return std::exchange(connection->Output(), {});
    }
  };

  // A connection with a client of that policy and mode, past its Hello.
  Channel Connect(const char* policy, MessageSecurityMode mode, const ClientIdentity& client = TrustedClient()) {
    // Each connection gets its own channel id, which the test with another channel's chunk depends
    // on. A null policy stands for None, and the client then has no policy object.
    Channel channel{
        std::make_unique<UaConnection>(nextChannel++, config.connection, *services, clock, &context),
        SecureClient(policy != nullptr ? PolicyNamed(policy) : nullptr, mode, client, identity->certificate)};
    // The refusals in the log are expected to name this address.
    channel.connection->SetPeer("127.0.0.1:50001");
    // The answer to the Hello is dropped; a Hello that was refused shows up when the channel is
    // opened.
    channel.Exchange(test::HelloChunk(test::DefaultHello()));
    return channel;
  }
  // Opens the channel: Good, or the status of the Error that refused it.
  UaStatus Open(Channel& channel) {
    std::vector<std::uint8_t> answer = channel.Exchange(channel.client.OpenChunk());
    UaStatus error = status::kGood;
    if (channel.client.TakeOpenResponse(answer)) return status::kGood;
    // The client could not take the answer as an open response, so it should be a single chunk
    // with the Error.
    std::vector<test::Received> chunks = test::SplitChunks(answer);
    if (chunks.size() == 1) error = test::ErrorOf(chunks[0]);
    // A failed open is never reported as Good: without a readable Error it becomes
    // BadUnexpectedError, which no test expects.
    return error != status::kGood ? error : status::kBadUnexpectedError;
  }

  // One request on the channel: its response body, or nothing with the Error in `error`.
  template <typename T>
  std::vector<std::uint8_t> Call(Channel& channel, std::uint32_t encodingId, const T& request, UaStatus& error) {
    // Request ids are counted over all channels of the fixture and start at 1, because the counter
    // is raised before use.
    std::vector<std::uint8_t> answer =
        channel.Exchange(channel.client.MessageChunk(++requestId, test::RequestBody(encodingId, request)));
    std::vector<std::vector<std::uint8_t>> messages = channel.client.TakeMessages(answer, error);
    // No message and more than one both give an empty body, so a request answered twice fails like
    // one not answered.
    return messages.size() == 1 ? messages[0] : std::vector<std::uint8_t>{};
  }
  template <typename T, typename R>
  bool Call(Channel& channel, std::uint32_t encodingId, const T& request, std::uint32_t responseId, R& response) {
    UaStatus error = status::kGood;
    // The order matters: Call runs first and fills error, and && reads it afterwards.
    return test::ResponseOf(Call(channel, encodingId, request, error), responseId, response) && error == status::kGood;
  }

  // EXPECT and not ASSERT, because an ASSERT cannot return from a function with a result. After a
  // failure the test goes on with whatever the response holds.
  CreateSessionResponse CreateSession(Channel& channel) {
    CreateSessionResponse session;
    EXPECT_TRUE(Call(channel, ids::kCreateSessionRequest, channel.client.MakeCreateSession(),
                     ids::kCreateSessionResponse, session));
    return session;
  }
  // The service result of an activation.
  UaStatus Activate(Channel& channel, const ActivateSessionRequest& request) {
    // A refusal can come in two ways, as an Error that ends the connection or as a service fault
    // on a channel that stays open. The Error goes first, as there is no body to read a fault from
    // then; either way the caller gets one status to compare.
    UaStatus error = status::kGood;
    const std::vector<std::uint8_t> body = Call(channel, ids::kActivateSessionRequest, request, error);
    ActivateSessionResponse answer;
    if (test::ResponseOf(body, ids::kActivateSessionResponse, answer)) return status::kGood;
    return error != status::kGood ? error : test::FaultOf(body);
  }

  // Pointers, because they are filled in SetUpTestSuite and freed in TearDownTestSuite and not at
  // program start and end.
  static fs::path* folder;
  static ServerIdentity* identity;
  test::ManualClock clock;
  TrustList trust;
  SecurityContext context;
  ServerConfig config;
  FakeUsers users;
  std::vector<std::string> log;
  std::unique_ptr<UaServices> services;
  std::uint32_t nextChannel = 1;
  std::uint32_t requestId = 0;
};

fs::path* UaSecurityTest::folder = nullptr;
ServerIdentity* UaSecurityTest::identity = nullptr;

// Goes through the six offered pairs with a whole session each: open, create, activate, renew,
// read. The session made under the first token must still serve under the second.
TEST_F(UaSecurityTest, EveryPolicyAndModeOpensRenewsAndServesASignedSession) {
  for (const char* policy : {"Basic256Sha256", "Aes128_Sha256_RsaOaep", "Aes256_Sha256_RsaPss"}) {
    for (MessageSecurityMode mode : {MessageSecurityMode::Sign, MessageSecurityMode::SignAndEncrypt}) {
      SCOPED_TRACE(std::string(policy) + " mode " + std::to_string(static_cast<int>(mode)));
      Channel channel = Connect(policy, mode);
      ASSERT_EQ(Open(channel), status::kGood);
      const CreateSessionResponse session = CreateSession(channel);
      EXPECT_EQ(session.serverCertificate, identity->certificate.Der());
      // The server has to prove that it holds the key of the certificate it sent; comparing the
      // certificate alone would not show that.
      EXPECT_TRUE(channel.client.CheckServerSignature(session));
      EXPECT_EQ(Activate(channel, channel.client.MakeActivateSession(session, "anna", "geheim")), status::kGood);
      // A renewed token: the next request comes with it, and is answered.
      std::vector<std::uint8_t> renewed = channel.Exchange(channel.client.OpenChunk(SecurityTokenRequestType::Renew));
      ASSERT_TRUE(channel.client.TakeOpenResponse(renewed));
      // Every turn of the loop expects 2 here although all channels share one server, so tokens
      // are counted per channel.
      EXPECT_EQ(channel.client.TokenId(), 2u);
      ReadRequest read;
      read.requestHeader.authenticationToken = session.authenticationToken;
      read.nodesToRead = {{NodeId::Numeric(0, ids::kServerStatusState), 13, {}, {}}};
      ReadResponse values;
      ASSERT_TRUE(Call(channel, ids::kReadRequest, read, ids::kReadResponse, values));
      ASSERT_EQ(values.results.size(), 1u);
      // A status left out of a data value means Good, hence value_or.
      EXPECT_EQ(values.results[0].status.value_or(status::kGood), status::kGood);
      EXPECT_TRUE(values.results[0].value.has_value());
      EXPECT_FALSE(channel.connection->IsClosed());
    }
  }
}

// Each case spoils one thing in an otherwise valid chunk, so that the status tells which check
// caught it.
TEST_F(UaSecurityTest, ATamperedChunkIsRefusedAndTheChannelClosed) {
  enum class Tamper { Signature, EncryptedByte, Replay, ForeignKeys, ForeignChannel };
  struct Case {
    const char* name;
    MessageSecurityMode mode;
    Tamper tamper;
    UaStatus expected;
  };
  const Case cases[] = {
      {"broken signature", MessageSecurityMode::Sign, Tamper::Signature, status::kBadSecurityChecksFailed},
      {"changed cipher text", MessageSecurityMode::SignAndEncrypt, Tamper::EncryptedByte,
       status::kBadSecurityChecksFailed},
      {"replayed sequence number", MessageSecurityMode::SignAndEncrypt, Tamper::Replay,
       status::kBadSequenceNumberInvalid},
      {"secured with another channel's token", MessageSecurityMode::SignAndEncrypt, Tamper::ForeignKeys,
       status::kBadSecurityChecksFailed},
      {"another channel's id and token", MessageSecurityMode::Sign, Tamper::ForeignChannel,
       status::kBadTcpSecureChannelUnknown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Channel channel = Connect("Basic256Sha256", c.mode);
    // A second channel with the same policy and mode. Two cases borrow its keys or its chunk; in
    // all of them it must still be open at the end, since a refusal may close no connection but
    // its own.
    Channel other = Connect("Basic256Sha256", c.mode);
    ASSERT_EQ(Open(channel), status::kGood);
    ASSERT_EQ(Open(other), status::kGood);
    const std::vector<std::uint8_t> request = test::RequestBody(ids::kGetEndpointsRequest, GetEndpointsRequest{});
    std::vector<std::uint8_t> chunk = channel.client.MessageChunk(1, request);
    // In mode Sign the signature ends the chunk, so the last byte is part of it.
    if (c.tamper == Tamper::Signature) chunk.back() ^= 0x01;
    // The first 16 bytes, message header, channel id and token id, are not encrypted; byte 30 lies
    // behind them in the cipher text.
    if (c.tamper == Tamper::EncryptedByte) chunk[30] ^= 0x80;
    if (c.tamper == Tamper::Replay) {
      // The chunk is sent once as it should be and must be accepted. Sent again below, its
      // signature and encryption are still right, so the sequence number alone can give it away.
      channel.Exchange(chunk);
      ASSERT_FALSE(channel.connection->IsClosed());
    }
    if (c.tamper == Tamper::ForeignKeys) {
      // The client still writes for its own channel but with the other one's keys. The chunk has
      // to be made again, because the first was secured before the change.
      channel.client.UseKeysOf(other.client);
      chunk = channel.client.MessageChunk(1, request);
    }
    // This chunk is valid in itself and would be taken on the other connection; here its channel
    // id belongs to nobody.
    if (c.tamper == Tamper::ForeignChannel) chunk = other.client.MessageChunk(1, request);
    std::vector<std::uint8_t> answer = channel.Exchange(chunk);
    // Starts as Good, so a chunk taken without complaint fails the comparison below.
    UaStatus error = status::kGood;
    EXPECT_TRUE(channel.client.TakeMessages(answer, error).empty());
    EXPECT_EQ(error, c.expected);
    EXPECT_TRUE(channel.connection->IsClosed());
    EXPECT_FALSE(other.connection->IsClosed());
  }
}

TEST_F(UaSecurityTest, ClientCertificatesAreCheckedAgainstTheTrustList) {
  // An untrusted certificate is refused without saying why, and kept among the rejected
  // ones; moved into the trusted folder, it is taken.
  const ClientIdentity stranger = test::MakeClientIdentity("urn:test:stranger");
  Channel refused = Connect("Aes256_Sha256_RsaPss", MessageSecurityMode::SignAndEncrypt, stranger);
  EXPECT_EQ(Open(refused), status::kBadSecurityChecksFailed);
  EXPECT_TRUE(refused.connection->IsClosed());
  std::vector<fs::path> rejected;
  // The count of one holds because the other tests of the suite connect with trusted certificates
  // and leave nothing in the shared folder.
  for (const auto& entry : fs::directory_iterator(trust.RejectedFolder())) rejected.push_back(entry.path());
  ASSERT_EQ(rejected.size(), 1u);
  // The same TrustList stays in use, so the open below passes only if the list notices a file that
  // was moved in while it was running.
  fs::rename(rejected[0], fs::path(trust.TrustedFolder()) / rejected[0].filename());
  Channel taken = Connect("Aes256_Sha256_RsaPss", MessageSecurityMode::SignAndEncrypt, stranger);
  EXPECT_EQ(Open(taken), status::kGood);

  // A trusted certificate out of its validity, a policy and a mode the endpoint does not offer.
  const ClientIdentity expired = test::MakeClientIdentity("urn:test:expired", -30, 10);
  // Trusted first, so that the validity is all that can fail. The client then learns the precise
  // reason, unlike the stranger above, who gets the general status.
  Trust(expired);
  Channel old = Connect("Basic256Sha256", MessageSecurityMode::Sign, expired);
  EXPECT_EQ(Open(old), status::kBadCertificateTimeInvalid);
  // One pair stays offered. The next two channels each differ from it in one respect, first the
  // policy and then the mode, and each gets its own status.
  context.offered = {{kPolicies + "Basic256Sha256", MessageSecurityMode::SignAndEncrypt}};
  Channel policy = Connect("Aes128_Sha256_RsaOaep", MessageSecurityMode::SignAndEncrypt);
  EXPECT_EQ(Open(policy), status::kBadSecurityPolicyRejected);
  Channel mode = Connect("Basic256Sha256", MessageSecurityMode::Sign);
  EXPECT_EQ(Open(mode), status::kBadSecurityModeRejected);
  // Without security such an endpoint serves discovery alone: the endpoints, not a session.
  Channel none = Connect(nullptr, MessageSecurityMode::None);
  ASSERT_EQ(Open(none), status::kGood);
  GetEndpointsResponse endpoints;
  ASSERT_TRUE(Call(none, ids::kGetEndpointsRequest, GetEndpointsRequest{}, ids::kGetEndpointsResponse, endpoints));
  // Still six, because the list comes from the configuration, which kept its copy.
  EXPECT_EQ(endpoints.endpoints.size(), 6u);
  UaStatus error = status::kGood;
  // The refusal is a service fault: the channel itself was opened and stays usable for discovery.
  EXPECT_EQ(test::FaultOf(Call(none, ids::kCreateSessionRequest, none.client.MakeCreateSession(), error)),
            status::kBadSecurityPolicyRejected);
}

// All requests for refusal are built from one session and one server nonce before the first is
// sent. A refused activation must therefore leave the nonce in use; otherwise the later cases
// would fail on their signature and not for the reason they name.
TEST_F(UaSecurityTest, UsersLogInWithTheirPasswordAndWriteByTheirRights) {
  Channel channel = Connect("Basic256Sha256", MessageSecurityMode::SignAndEncrypt);
  ASSERT_EQ(Open(channel), status::kGood);
  const CreateSessionResponse session = CreateSession(channel);
  struct Case {
    const char* name;
    ActivateSessionRequest request;
    UaStatus expected;
  };
  SecureClient& client = channel.client;
  ActivateSessionRequest unsigned_ = client.MakeActivateSession(session, "anna", "geheim");
  // One bit of the signature is changed while user and password stay right, so the signature check
  // alone can refuse it.
  unsigned_.clientSignature.signature->front() ^= 1;
  ActivateSessionRequest plain = client.MakeActivateSession(session, "anna", "geheim");
  // The token is written anew with a readable password and an empty last field, which names no
  // encryption algorithm. The client signature covers the server's certificate and nonce but not
  // the token, so it stays valid and the token itself is what is refused.
  plain.userIdentityToken.bytes = {};
  Encoder e(plain.userIdentityToken.bytes);
  Write(e, UserNameIdentityToken{Str("username"), Str("anna"), crypto::Bytes{'g', 'e', 'h', 'e', 'i', 'm'}, {}});
  const Case cases[] = {
      {"wrong password", client.MakeActivateSession(session, "anna", "falsch"), status::kBadUserAccessDenied},
      {"unknown user", client.MakeActivateSession(session, "carl", "geheim"), status::kBadUserAccessDenied},
      {"anonymous where only users are", client.MakeAnonymousActivation(session), status::kBadIdentityTokenRejected},
      {"a broken client signature", unsigned_, status::kBadApplicationSignatureInvalid},
      {"a password sent as plain text", plain, status::kBadIdentityTokenInvalid},
  };
  for (const Case& c : cases) EXPECT_EQ(Activate(channel, c.request), c.expected) << c.name;
  // Each refusal is logged with the client's address, never with the password.
  ASSERT_EQ(log.size(), std::size(cases));
  // Both the wrong password and the right one were sent in these attempts, so both are looked for.
  for (const std::string& line : log) {
    EXPECT_NE(line.find("127.0.0.1:50001"), std::string::npos) << line;
    EXPECT_EQ(line.find("falsch"), std::string::npos) << line;
    EXPECT_EQ(line.find("geheim"), std::string::npos) << line;
  }
  // A user without the right to change the project reads but writes nothing; the activation
  // sent again (its nonce now used) is refused.
  const CreateSessionResponse reader = CreateSession(channel);
  const ActivateSessionRequest bob = client.MakeActivateSession(reader, "bob", "lesen");
  ASSERT_EQ(Activate(channel, bob), status::kGood);
  // The same request byte for byte: the accepted activation brought a new server nonce, and the
  // old signature no longer fits it.
  EXPECT_EQ(Activate(channel, bob), status::kBadApplicationSignatureInvalid);
  WriteRequest write;
  write.requestHeader.authenticationToken = reader.authenticationToken;
  write.nodesToWrite = {{NodeId::Numeric(0, ids::kServerStatusState), 13, {}, {}}};
  WriteResponse written;
  ASSERT_TRUE(Call(channel, ids::kWriteRequest, write, ids::kWriteResponse, written));
  // The service answers normally and the refusal stands in the result of the node, not in a fault
  // for the whole request.
  EXPECT_EQ(written.results, std::vector<UaStatus>{status::kBadUserAccessDenied});
}

TEST_F(UaSecurityTest, WithoutSecurityAPasswordStillTravelsEncryptedAndOnlyLoopbackHasNone) {
  // The pair goes into the context, which decides on channels, and below into the configuration,
  // which decides on the list. Added last, it is also listed last.
  context.offered.push_back({std::string(kSecurityPolicyNoneUri), MessageSecurityMode::None});
  context.anonymous = true;
  config.endpoints[0].security = context.offered;
  Channel channel = Connect(nullptr, MessageSecurityMode::None);
  ASSERT_EQ(Open(channel), status::kGood);
  GetEndpointsResponse endpoints;
  ASSERT_TRUE(Call(channel, ids::kGetEndpointsRequest, GetEndpointsRequest{}, ids::kGetEndpointsResponse, endpoints));
  // The six secured pairs and None.
  ASSERT_EQ(endpoints.endpoints.size(), 7u);
  // Refers into endpoints, which a later call fills again, so it is good only until then.
  const EndpointDescription& none = endpoints.endpoints.back();
  ASSERT_EQ(none.userIdentityTokens.size(), 2u);
  EXPECT_EQ(none.userIdentityTokens[0].tokenType, UserTokenType::Anonymous);
  // The channel encrypts nothing, so the user token names a policy of its own under which the
  // password is encrypted.
  EXPECT_EQ(none.userIdentityTokens[1].securityPolicyUri,
            Str("http://opcfoundation.org/UA/SecurityPolicy#Basic256Sha256"));
  const CreateSessionResponse session = CreateSession(channel);
  EXPECT_EQ(
      Activate(channel, channel.client.MakeActivateSession(session, "anna", "geheim", PolicyNamed("Basic256Sha256"))),
      status::kGood);
  // A second session on the same channel, as the first one now belongs to anna.
  const CreateSessionResponse anonymous = CreateSession(channel);
  EXPECT_EQ(Activate(channel, channel.client.MakeAnonymousActivation(anonymous)), status::kGood);

  // On any address other than loopback: neither None nor anonymous access.
  context.loopback = false;
  Channel remote = Connect("Basic256Sha256", MessageSecurityMode::Sign);
  ASSERT_EQ(Open(remote), status::kGood);
  ASSERT_TRUE(Call(remote, ids::kGetEndpointsRequest, GetEndpointsRequest{}, ids::kGetEndpointsResponse, endpoints));
  ASSERT_EQ(endpoints.endpoints.size(), 6u);
  for (const EndpointDescription& endpoint : endpoints.endpoints) {
    EXPECT_NE(endpoint.securityMode, MessageSecurityMode::None);
    for (const UserTokenPolicy& token : endpoint.userIdentityTokens)
      EXPECT_NE(token.tokenType, UserTokenType::Anonymous);
  }
  const CreateSessionResponse remoteSession = CreateSession(remote);
  // A client that ignores the list and tries anonymously all the same is refused too.
  EXPECT_EQ(Activate(remote, remote.client.MakeAnonymousActivation(remoteSession)), status::kBadIdentityTokenRejected);
}

// Works on a folder of its own, because it replaces the identity in it and would pull the suite's
// one away.
TEST(UaServerIdentity, IsMadeOnceForItsApplicationAndItsKeyIsTheServersAlone) {
  const fs::path pki = fs::path(::testing::TempDir()) / ("ua-identity-" + std::to_string(::getpid()));
  fs::remove_all(pki);
  std::string error;
  const std::optional<ServerIdentity> made = LoadOrMakeIdentity(pki.string(), "urn:host:nexhost", "host", error);
  ASSERT_TRUE(made) << error;
  EXPECT_EQ(made->certificate.ApplicationUri(), "urn:host:nexhost");
  EXPECT_TRUE(made->certificate.IsTimeValid());
  const fs::path key = pki / "own" / "private" / "uabridge.pem";
  // Not one permission bit for group or others may be set, on the key file and on its folder
  // alike.
  EXPECT_EQ(fs::status(key).permissions() & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
  EXPECT_EQ(fs::status(key.parent_path()).permissions() & (fs::perms::group_all | fs::perms::others_all),
            fs::perms::none);
  // Kept while the application is the same; made again for another one.
  const std::optional<ServerIdentity> again = LoadOrMakeIdentity(pki.string(), "urn:host:nexhost", "host", error);
  ASSERT_TRUE(again);
  // Equal bytes mean the certificate was read back from disk: one made anew would have another
  // key.
  EXPECT_EQ(again->certificate.Der(), made->certificate.Der());
  const std::optional<ServerIdentity> renamed = LoadOrMakeIdentity(pki.string(), "urn:other:nexhost", "other", error);
  ASSERT_TRUE(renamed);
  EXPECT_EQ(renamed->certificate.ApplicationUri(), "urn:other:nexhost");
  fs::remove_all(pki);
}

}  // namespace
}  // namespace nx::ua
