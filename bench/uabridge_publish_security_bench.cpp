// CPU per notification of the OPC UA server's subscriptions, with the channel secured by
// Basic256Sha256 SignAndEncrypt against policy None: 1,000 monitored tags changing at each
// 100 ms publishing interval, each Publish request opened and each Publish response (all the
// changes) secured and sent by the connection as the event loop does. The client's side of
// the channel (securing its requests, checking the answers) is not counted.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "plugins/uabridge/channel/ua_connection.h"
#include "plugins/uabridge/tests/ua_secure_client.h"
#include "plugins/uabridge/tests/ua_tag_tree_host.h"

namespace nx::ua {
namespace {

constexpr int kTags = 1000;
// Used both as the publishing interval asked for and as the step of the manual clock in Serve; the
// two must agree for one Serve to span one interval.
constexpr std::uint64_t kIntervalMs = 100;

// The tag of that index, as the host names it below "Line.Pump".
std::u16string TagName(int index) {
  // Decimal digits are ASCII, so widening them one char at a time gives valid UTF-16: index 7
  // becomes "T7".
  const std::string digits = std::to_string(index);
  return u"T" + std::u16string(digits.begin(), digits.end());
}

// The key and certificate are made on the first call and then kept for the life of the program.
// Both benchmarks share them, and the pointers handed to the security context and the services
// stay valid.
const ServerIdentity& Identity() {
  static const ServerIdentity identity = [] {
    ServerIdentity made;
    crypto::Bytes der;
    crypto::MakeSelfSigned("bench", "urn:bench:server", "localhost", -1, 10, made.privateKey, der);
    made.certificate = *crypto::Certificate::FromDer(der);
    return made;
  }();
  return identity;
}

class PublishBench {
 public:
  // Brings a server and client in one process to the point where Publish requests can be served.
  // The steps depend on one another: Hello, secure channel, session, activation, subscription,
  // monitored items. The session gives the token that later requests carry, and the subscription
  // gives the id that the items are created under. A failed step throws, so no measurement runs on
  // a half-built connection.
  explicit PublishBench(MessageSecurityMode mode)
      : m_client(mode == MessageSecurityMode::None ? nullptr : PolicyNamed("Basic256Sha256"), mode,
                 test::MakeClientIdentity("urn:bench:client"), Identity().certificate) {
    for (int index = 0; index < kTags; ++index) {
      const std::u16string name = TagName(index);
      m_host.leaves[u"Line.Pump"].push_back(name);
      // The leaf list holds the short name and the tag map the full path, such as "Line.Pump.T7".
      // Change and the monitored node ids must spell the same path.
      m_host.tags[u"Line.Pump." + name] = {DATATYPE_FLOAT, true};
    }
    // The client's certificate in the trust folder of a temporary certificate folder.
    const crypto::Bytes& der = m_client.Identity().certificate.Der();
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the client opens its channel.
    std::ofstream(std::filesystem::path(m_trust.TrustedFolder()) / "client.der", std::ios::binary)
        .write(reinterpret_cast<const char*>(der.data()), static_cast<std::streamsize>(der.size()));
    m_context.identity = &Identity();
    m_context.trust = &m_trust;
    // Both policies are offered whichever mode is measured, so the two runs have the same server
    // configuration and differ in what the client chooses.
    m_context.offered = {{std::string(kSecurityPolicyNoneUri), MessageSecurityMode::None},
                         {std::string(PolicyNamed("Basic256Sha256")->uri), MessageSecurityMode::SignAndEncrypt}};
    m_config.endpoints.push_back({"opc.tcp://127.0.0.1:4840", m_context.offered});
    m_config.connection.maxMessageSize = 16 << 20;
    m_services = std::make_unique<UaServices>(m_config, m_clock, SessionHooks{}, UaServices::Random{}, &m_host);
    m_services->SetSecurity(&Identity(), nullptr, {});
    m_connection = std::make_unique<UaConnection>(1, m_config.connection, *m_services, m_clock, &m_context);
    Exchange(test::HelloChunk(test::DefaultHello()));
    std::vector<std::uint8_t> opened = Exchange(m_client.OpenChunk());
    if (!m_client.TakeOpenResponse(opened)) throw std::runtime_error("the channel did not open");
    CreateSessionResponse session;
    Call(ids::kCreateSessionRequest, m_client.MakeCreateSession(), ids::kCreateSessionResponse, session);
    m_token = session.authenticationToken;
    ActivateSessionResponse activated;
    Call(ids::kActivateSessionRequest, m_client.MakeAnonymousActivation(session), ids::kActivateSessionResponse,
         activated);
    CreateSubscriptionRequest subscribe;
    subscribe.requestHeader.authenticationToken = m_token;
    subscribe.requestedPublishingInterval = kIntervalMs;
    subscribe.requestedMaxKeepAliveCount = 100;
    // OPC UA wants the lifetime count to be at least three times the keep-alive count; 1000
    // against 100 meets that.
    subscribe.requestedLifetimeCount = 1000;
    subscribe.publishingEnabled = true;
    CreateSubscriptionResponse subscription;
    Call(ids::kCreateSubscriptionRequest, subscribe, ids::kCreateSubscriptionResponse, subscription);
    CreateMonitoredItemsRequest monitor;
    monitor.requestHeader.authenticationToken = m_token;
    monitor.subscriptionId = subscription.subscriptionId;
    for (int index = 0; index < kTags; ++index) {
      MonitoredItemCreateRequest item;
      item.itemToMonitor = {TagNodeId("Line.Pump.T" + std::to_string(index)), kAttributeValue, {}, {}};
      // The index serves as client handle, followed by a sampling interval of 100 ms, no filter, a
      // queue of one value and discard-oldest. With a queue of one, a tag adds at most one
      // notification per publish, which the expected count of 1,000 relies on.
      item.requestedParameters = {static_cast<std::uint32_t>(index), 100, {}, 1, true};
      monitor.itemsToCreate.push_back(item);
    }
    CreateMonitoredItemsResponse monitored;
    Call(ids::kCreateMonitoredItemsRequest, monitor, ids::kCreateMonitoredItemsResponse, monitored);
    // Items can fail one by one inside a response that is itself good, so the individual results
    // are checked as well as their number. One missing tag would leave every later answer short.
    for (const MonitoredItemCreateResult& result : monitored.results)
      if (IsBad(result.statusCode)) throw std::runtime_error("a tag was not monitored");
    if (monitored.results.size() != static_cast<std::size_t>(kTags)) throw std::runtime_error("no items");
  }

  ~PublishBench() {
    // The error_code overload reports a failed removal here instead of throwing out of the
    // destructor.
    std::error_code error;
    std::filesystem::remove_all(m_pki, error);
  }

  // A Publish request as the client sends it.
  std::vector<std::uint8_t> PublishChunk() {
    PublishRequest publish;
    publish.requestHeader.authenticationToken = m_token;
    // Zero means that no answer has been read yet, so the first request acknowledges nothing.
    // Later ones acknowledge the last answer, which lets the server drop it instead of keeping it
    // for republishing.
    if (m_lastSequence != 0) publish.subscriptionAcknowledgements.push_back({1, m_lastSequence});
    return m_client.MessageChunk(++m_requestId, test::RequestBody(ids::kPublishRequest, publish));
  }
  // Every tag gets a new value, as the drivers' notifications bring them.
  void Change() {
    // Each tag moves up by one per call: T0 goes from 1 to 2 while T999 goes from 1000 to 1001. A
    // repeated value would not count as a data change. Floats hold whole numbers exactly up to
    // 16,777,216, so steps of one stay distinct below that.
    ++m_value;
    for (int index = 0; index < kTags; ++index)
      m_host.UpdateFloat(u"Line.Pump." + TagName(index), static_cast<float>(m_value + index));
  }
  // The server's turn: the request taken, the interval passed, the answer secured and sent.
  std::vector<std::uint8_t> Serve(const std::vector<std::uint8_t>& request) {
    // The request comes in first so that it is waiting when the interval ends. The manual clock
    // then jumps 100 ms without any real waiting, Poll lets the subscription publish, and the
    // deferred replies go out through the connection, where they are secured.
    m_connection->Receive(request);
    m_clock.ms += kIntervalMs;
    m_services->Poll();
    for (const DeferredReply& reply : m_services->TakeReplies())
      m_connection->SendResponse(reply.requestId, reply.body);
    // Takes the bytes and leaves the output empty, so the next call does not return this answer
    // again.
    return std::exchange(m_connection->Output(), {});
  }
  // The notifications in the answer (and the sequence number to acknowledge next).
  std::size_t Notifications(std::vector<std::uint8_t>& answer) {
    UaStatus error = status::kGood;
    std::size_t count = 0;
    for (const std::vector<std::uint8_t>& body : m_client.TakeMessages(answer, error)) {
      PublishResponse response;
      if (!test::ResponseOf(body, ids::kPublishResponse, response)) continue;
      m_lastSequence = response.notificationMessage.sequenceNumber;
      for (const ExtensionObject& data : response.notificationMessage.notificationData) {
        Decoder d(data.bytes, DecodeLimits{});
        DataChangeNotification changes;
        if (Read(d, changes)) count += changes.monitoredItems.size();
      }
    }
    return count;
  }

 private:
  std::vector<std::uint8_t> Exchange(const std::vector<std::uint8_t>& bytes) {
    m_connection->Receive(bytes);
    return std::exchange(m_connection->Output(), {});
  }
  // Suits services answered within Receive itself, since it reads the output straight away and
  // insists on exactly one response of the expected type. Publish is answered later, through
  // TakeReplies, and goes through Serve instead.
  template <typename T, typename R>
  void Call(std::uint32_t encodingId, const T& request, std::uint32_t responseId, R& response) {
    std::vector<std::uint8_t> answer =
        Exchange(m_client.MessageChunk(++m_requestId, test::RequestBody(encodingId, request)));
    UaStatus error = status::kGood;
    const auto messages = m_client.TakeMessages(answer, error);
    if (messages.size() != 1 || !test::ResponseOf(messages[0], responseId, response))
      throw std::runtime_error("request " + std::to_string(encodingId) + " was not answered (" +
                               std::to_string(messages.size()) + " answers, error " + std::to_string(error) + ")");
  }

  // The process id keeps programs running at the same time apart. Benches within one process use
  // the same folder in turn, each removing it when destroyed. It is declared before the trust
  // list, which is constructed from it.
  const std::filesystem::path m_pki =
      std::filesystem::temp_directory_path() / ("uabridge-bench-pki-" + std::to_string(::getpid()));
  TrustList m_trust{m_pki.string(), {}};
  test::ManualClock m_clock;
  test::TagTreeHost m_host;
  ServerConfig m_config;
  SecurityContext m_context;
  // Members are destroyed in reverse order, so the connection goes before the services, and both
  // go before the clock, host, configuration and security context they were given.
  std::unique_ptr<UaServices> m_services;
  std::unique_ptr<UaConnection> m_connection;
  test::SecureClient m_client;
  NodeId m_token;
  std::uint32_t m_requestId = 0;
  std::uint32_t m_lastSequence = 0;
  int m_value = 0;
};

void PublishedNotifications(benchmark::State& state, MessageSecurityMode mode) {
  // Google Benchmark may call this function several times while it settles on an iteration count;
  // each call sets up a new server and session outside the timed loop.
  PublishBench bench(mode);
  // The first answer carries the first values; from then on every interval has a change.
  bench.Change();
  std::vector<std::uint8_t> first = bench.Serve(bench.PublishChunk());
  // Reads the sequence number, so that the first measured request already carries an
  // acknowledgement like the later ones.
  bench.Notifications(first);
  std::size_t notifications = 0;
  for (auto _ : state) {
    // Changing the tags and the client's securing and decoding run with the timer paused, which
    // leaves Serve as the measured work.
    state.PauseTiming();
    bench.Change();
    const std::vector<std::uint8_t> request = bench.PublishChunk();
    state.ResumeTiming();
    std::vector<std::uint8_t> answer = bench.Serve(request);
    state.PauseTiming();
    const std::size_t count = bench.Notifications(answer);
    // The cost is divided by the number of notifications, so a short answer is reported as an
    // error instead of distorting the result.
    if (count != static_cast<std::size_t>(kTags)) state.SkipWithError("a Publish answer lacks notifications");
    notifications += count;
    state.ResumeTiming();
  }
  // Seconds of CPU per notification (shown as its inverse rate).
  state.counters["cpu_per_notification"] =
      benchmark::Counter(static_cast<double>(notifications), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK_CAPTURE(PublishedNotifications, None, MessageSecurityMode::None)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PublishedNotifications, Basic256Sha256_SignAndEncrypt, MessageSecurityMode::SignAndEncrypt)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace nx::ua
