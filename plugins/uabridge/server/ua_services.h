// The services behind every secure channel: discovery (GetEndpoints, FindServers), sessions
// (CreateSession, ActivateSession with the anonymous identity or a user name and password,
// CloseSession; on a channel with security both sides sign the other's nonce), the view
// services (Browse, BrowseNext with continuation points held per session,
// TranslateBrowsePathsToNodeIds), Read and Write over the address space. It owns the
// sessions: they outlive the channel they were made on, until closed or timed out
// (ExpireSessions); the host hears of each one made and each one gone.
//
// A Read of tags that needs values the items do not hold yet (a MaxAge of 0, or older
// values than it allows, or tags read for the first time) is answered later: it waits,
// without holding up the loop, until every such item has had a notification since the
// request came, or until its wait is up, and its answer is then taken by the loop
// (TakeReplies) and sent on the request's channel.
//
// Subscriptions belong to their session and go with it. Their monitored items of tag values
// watch the tags' items: each notification's sample is kept by the item until the loop takes
// it, and the loop hands it to the monitored items' queues through their filters; at each
// publishing interval a subscription with notifications (or a keep-alive due) answers one of
// its session's waiting Publish requests, which are completed later like a waiting Read.
// A subscription that finds no Publish request for its lifetime count of intervals is
// deleted, releasing its items.
//
// Every service is one row of a table (ua_service_table.cpp): its request and response
// types, the session it needs and its handler. The table decodes the request, checks its
// session and writes the answer or the fault, so that a handler holds the service's own work
// alone; the handlers lie in a file per service set (ua_<set>_services.cpp).
//
// Single-threaded: the event loop calls every operation.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "plugins/uabridge/channel/ua_connection.h"
#include "plugins/uabridge/encoding/ua_subscription_structures.h"
#include "plugins/uabridge/server/server_config.h"
#include "plugins/uabridge/space/address_space.h"

namespace nx::ua {

// The server's users: who may log in with which password, and whether a session may write.
class UserDirectory {
 public:
  virtual ~UserDirectory() = default;
  // Whether the user may log in with the password; `mayWrite` tells the user's rights then.
  virtual bool Check(const std::string& user, const std::string& password, bool& mayWrite) = 0;
  // Whether a session without a user may write.
  virtual bool AnonymousMayWrite() = 0;
};

// What the services tell the host about sessions.
struct SessionHooks {
  std::function<void()> added;
  std::function<void()> removed;
};

// An answer completed after its request: the channel and request it belongs to, and the
// response (its encoding's NodeId, then its body).
struct DeferredReply {
  std::uint32_t channelId = 0;
  std::uint32_t requestId = 0;
  std::vector<std::uint8_t> body;
};

class UaServices final : public ServiceDispatcher {
 public:
  // Session ids, tokens, nonces and continuation points come from `random` (the system's
  // random device unless given: tests and fuzz targets pass numbers they can predict). The
  // tags come from `host`; without one the address space holds namespace 0 alone. `wake` is
  // called (on a driver's thread) when an item that a waiting read may need has a new value,
  // so that the loop polls again without waiting out its poll.
  using Random = std::function<std::uint32_t()>;
  UaServices(const ServerConfig& config, UaClock& clock, SessionHooks hooks, Random random = {},
             IUaHostCallback* host = nullptr, std::function<void()> wake = {});
  ~UaServices() override;

  UaStatus Dispatch(std::uint32_t channelId, std::uint32_t requestId, const NodeId& requestType, Decoder& body,
                    Encoder& response) override;
  void ChannelOpened(std::uint32_t channelId, const ChannelInfo& info) override;

  // The server's certificate and key (for the session signatures and the passwords
  // encrypted for it), its users (without them no user name is accepted) and the log of
  // refused activations; all outlive the services.
  using Log = std::function<void(const std::string& text)>;
  void SetSecurity(const ServerIdentity* identity, UserDirectory* users, Log log);

  // Completes the reads whose items have answered or whose wait is up, and releases the
  // items no read has used for a while. Called on every turn of the loop.
  void Poll();
  // The answers completed since the last call.
  std::vector<DeferredReply> TakeReplies();
  std::size_t PendingReads() const { return m_pendingReads.size(); }
  AddressSpace& Space() { return m_space; }

  // The longest a Read waits for its tags' devices, and how long an item is kept unused.
  static constexpr std::uint64_t kLongestDeviceWaitMs = 3000;
  static constexpr std::uint64_t kItemIdleMs = 60000;
  static_assert(kItemIdleMs > kLongestDeviceWaitMs, "an item a read waits for is never idle");

  // The channel's connection is gone: the Publish requests that came on it wait no more,
  // and its security is forgotten.
  void ChannelClosed(std::uint32_t channelId);
  // Removes the sessions whose time-out has passed since their last request (a session whose
  // channel has closed included), and those not activated within kActivationTimeoutMs of
  // their creation. A session with a Publish request waiting on an open channel is in use: a
  // keep-alive interval may be longer than its time-out.
  void ExpireSessions();
  // Removes every session (the server stops).
  void CloseAllSessions();
  std::size_t SessionCount() const { return m_sessions.size(); }
  // Whether a session activated on that channel uses it (its client has logged in).
  bool HasActivatedSession(std::uint32_t channelId) const;
  std::size_t SubscriptionCount() const { return m_subscriptions.size(); }
  std::size_t PendingPublishes() const;
  // How long a created session may wait for its activation, and how many may wait at once
  // (one more removes the oldest). The limit of sessions counts activated sessions.
  static constexpr std::uint64_t kActivationTimeoutMs = 10000;
  static constexpr std::size_t kMaxUnactivatedSessions = 2000;
  // The most Publish requests a session may have waiting.
  static constexpr std::size_t kMaxPublishesPerSession = 100;
  // The endpoints as GetEndpoints and CreateSession describe them to a client on loopback, or
  // on another address (no policy None, no anonymous access there).
  std::vector<EndpointDescription> Endpoints(bool loopback = true) const;

 private:
  struct ContinuationPoint {
    UaByteString id;
    std::uint32_t maxReferences = 0;
    std::vector<ReferenceDescription> remaining;
  };

  // A Publish request waiting for a subscription to have something to send.
  struct PendingPublish {
    std::uint32_t channelId = 0;
    std::uint32_t requestId = 0;
    RequestHeader header;
    std::vector<UaStatus> ackResults;
    std::uint64_t deadlineMs = 0;  // 0: none
  };

  struct Session {
    NodeId sessionId;
    NodeId token;
    std::uint32_t channelId = 0;
    double timeoutMs = 0;
    std::uint64_t lastUsedMs = 0;
    bool activated = false;
    std::vector<ContinuationPoint> continuationPoints;
    std::deque<PendingPublish> publishes;
    // The nonce the client signs, and a password is encrypted with, at the next activation.
    UaByteString serverNonce;
    // The client's certificate on a channel with security (its signature is checked).
    std::optional<crypto::Certificate> clientCertificate;
    bool mayWrite = true;
    std::uint64_t createdMs = 0;
  };

  struct MonitoredItem {
    std::uint32_t id = 0;
    std::uint32_t clientHandle = 0;
    ReadValueId target;
    TagItem* item = nullptr;  // null: a node of namespace 0, reported once
    MonitoringMode mode = MonitoringMode::Reporting;
    TimestampsToReturn timestamps = TimestampsToReturn::Both;
    double samplingIntervalMs = 0;
    std::uint32_t queueSize = 1;
    bool discardOldest = true;
    DataChangeFilter filter;
    std::optional<DataValue> last;  // the last value queued
    std::deque<DataValue> queue;
  };

  struct Subscription {
    std::uint32_t id = 0;
    NodeId sessionId;
    double intervalMs = 0;
    std::uint32_t lifetimeCount = 0;
    std::uint32_t keepAliveCount = 0;
    std::uint32_t maxNotifications = 0;  // 0: no limit
    bool enabled = true;
    std::vector<std::unique_ptr<MonitoredItem>> items;
    std::uint32_t nextSequence = 1;
    std::deque<NotificationMessage> sent;  // kept for Republish until acknowledged
    std::uint32_t keepAliveCounter = 0;
    std::uint32_t lifetimeCounter = 0;
    std::uint64_t nextTickMs = 0;
    bool messageSent = false;  // the first message is sent at once, a keep-alive if need be
    bool late = false;         // has something to send and found no Publish request
  };

  // A Read that waits for items: the results it has, and the items it waits for with the
  // notification count each had when the request came.
  struct PendingRead {
    struct Wait {
      std::size_t index = 0;
      TagItem* item = nullptr;
      std::uint64_t updatesBefore = 0;
    };
    std::uint32_t channelId = 0;
    std::uint32_t requestId = 0;
    RequestHeader header;
    TimestampsToReturn timestamps = TimestampsToReturn::Both;
    std::vector<DataValue> results;
    std::vector<Wait> waits;
    std::uint64_t deadlineMs = 0;
  };

  // The identity token policies the endpoints offer, and the policy a password is encrypted
  // with on a channel without security.
  static constexpr const char* kAnonymousPolicyId = "anonymous";
  static constexpr const char* kUserNamePolicyId = "username";
  static constexpr std::string_view kPasswordPolicyName = "Basic256Sha256";

  // What a service's handler is given besides its request: the request's channel and id,
  // and its session where the service needs one.
  struct ServiceCall {
    std::uint32_t channelId = 0;
    std::uint32_t requestId = 0;
    Session* session = nullptr;
  };
  // Which session a service needs: none, one created (activated or not) or one activated on
  // the request's channel.
  enum class SessionNeed : std::uint8_t { None, Created, Activated };
  // One service of the table: the encodings of its request and response, what session it
  // needs, whether a channel for discovery alone serves it, and its handler. `serve` decodes
  // the request, finds its session and calls the handler; the handler fills the response
  // (whose header is made already) and returns Good to have it sent, a bad status to have a
  // ServiceFault of it sent instead, or GoodCompletesAsynchronously when the answer comes
  // later (TakeReplies).
  struct ServiceRow {
    std::uint32_t requestType = 0;
    std::uint32_t responseType = 0;
    SessionNeed session = SessionNeed::Activated;
    bool discovery = false;
    UaStatus (UaServices::*serve)(const ServiceRow& row, ServiceCall& call, Decoder& body, Encoder& response) = nullptr;
  };
  // The row of a numeric request encoding; null for a service this server does not offer.
  static const ServiceRow* FindService(std::uint32_t requestType);
  template <auto Handler>
  UaStatus Serve(const ServiceRow& row, ServiceCall& call, Decoder& body, Encoder& response);
  template <typename T>
  static void Respond(Encoder& response, std::uint32_t encodingId, const T& message) {
    Write(response, NodeId::Numeric(0, encodingId));
    Write(response, message);
  }

  ApplicationDescription Description() const;
  ResponseHeader Header(const RequestHeader& request, UaStatus result = status::kGood) const;
  // The session of a request's token, checked for this channel and activation; null with
  // `error` set otherwise. Counts as use of the session.
  Session* Find(const RequestHeader& request, std::uint32_t channelId, bool mustBeActive, UaStatus& error);
  void Remove(std::size_t index);
  NodeId RandomNodeId();
  UaByteString RandomBytes(std::size_t count);
  const ChannelInfo& ChannelOf(std::uint32_t channelId) const;
  // What the Server object's values are made of now, for the session reading them.
  ServerObject ServerNow(const Session& session) const;

  // Discovery.
  UaStatus GetEndpoints(const ServiceCall& call, GetEndpointsRequest& request, GetEndpointsResponse& answer);
  UaStatus FindServers(const ServiceCall& call, FindServersRequest& request, FindServersResponse& answer);

  // Sessions.
  UaStatus CreateSession(const ServiceCall& call, CreateSessionRequest& request, CreateSessionResponse& answer);
  UaStatus ActivateSession(const ServiceCall& call, ActivateSessionRequest& request, ActivateSessionResponse& answer);
  UaStatus CloseSession(const ServiceCall& call, CloseSessionRequest& request, CloseSessionResponse& answer);
  // Checks the identity of an activation: Good with `mayWrite` set, or why it is refused.
  UaStatus CheckIdentity(const ExtensionObject& identity, const ChannelInfo& channel, const Session& session,
                         bool& mayWrite, std::string& who);
  void LogRefused(const ChannelInfo& channel, const std::string& what);

  // View.
  UaStatus BrowseService(const ServiceCall& call, BrowseRequest& request, BrowseResponse& answer);
  UaStatus BrowseNextService(const ServiceCall& call, BrowseNextRequest& request, BrowseNextResponse& answer);
  UaStatus TranslateService(const ServiceCall& call, TranslateBrowsePathsRequest& request,
                            TranslateBrowsePathsResponse& answer);
  UaStatus RegisterNodes(const ServiceCall& call, RegisterNodesRequest& request, RegisterNodesResponse& answer);
  UaStatus UnregisterNodes(const ServiceCall& call, UnregisterNodesRequest& request, UnregisterNodesResponse& answer);
  // Gives a browse result the first `maxReferences` of `references` (0: all), and the rest
  // to a new continuation point of the session.
  void Page(Session& session, std::vector<ReferenceDescription> references, std::uint32_t maxReferences,
            BrowseResult& result);

  // Attributes.
  UaStatus ReadService(const ServiceCall& call, ReadRequest& request, ReadResponse& answer);
  UaStatus WriteService(const ServiceCall& call, WriteRequest& request, WriteResponse& answer);
  // Completes the waiting reads whose items have answered or whose wait is up.
  void CompleteReads(std::uint64_t now);
  bool ReadWaitsFor(const TagItem* item) const;

  // Subscriptions.
  UaStatus CreateSubscription(const ServiceCall& call, CreateSubscriptionRequest& request,
                              CreateSubscriptionResponse& answer);
  UaStatus ModifySubscription(const ServiceCall& call, ModifySubscriptionRequest& request,
                              ModifySubscriptionResponse& answer);
  UaStatus SetPublishingMode(const ServiceCall& call, SetPublishingModeRequest& request, StatusResultsResponse& answer);
  UaStatus DeleteSubscriptions(const ServiceCall& call, DeleteSubscriptionsRequest& request,
                               StatusResultsResponse& answer);
  UaStatus TransferSubscriptions(const ServiceCall& call, TransferSubscriptionsRequest& request,
                                 TransferSubscriptionsResponse& answer);
  UaStatus PublishService(const ServiceCall& call, PublishRequest& request, PublishResponse& answer);
  UaStatus RepublishService(const ServiceCall& call, RepublishRequest& request, RepublishResponse& answer);
  // The subscription of that id in the session; null when there is none.
  Subscription* SubscriptionOf(const Session& session, std::uint32_t id);
  // Answers a request naming subscriptions with a status for each: `apply` is called for
  // each one the session has.
  UaStatus ForSubscriptions(const Session& session, const std::vector<std::uint32_t>& subscriptionIds,
                            std::vector<UaStatus>& results, const std::function<void(Subscription&)>& apply);
  // Revises the requested interval and counts to the settings' bounds.
  void Revise(Subscription& subscription, double interval, std::uint32_t lifetime, std::uint32_t keepAlive,
              std::uint32_t maxNotifications) const;
  void DeleteSubscription(std::size_t index);
  void TickSubscriptions(std::uint64_t now);
  // Answers the session's oldest waiting Publish from the subscription; false when none waits.
  bool SendPublish(Subscription& subscription, Session& session, bool keepAlive);
  Session* SessionOf(const NodeId& sessionId);

  // Methods.
  UaStatus CallService(const ServiceCall& call, CallRequest& request, CallResponse& answer);
  CallMethodResult CallMethod(const Session& session, const CallMethodRequest& method);
  // The Server object's GetMonitoredItems: the server's and the client's handles of the
  // items of one of the session's subscriptions.
  CallMethodResult GetMonitoredItems(const Session& session, const std::vector<Variant>& arguments);

  // Monitored items.
  UaStatus CreateMonitoredItems(const ServiceCall& call, CreateMonitoredItemsRequest& request,
                                CreateMonitoredItemsResponse& answer);
  UaStatus ModifyMonitoredItems(const ServiceCall& call, ModifyMonitoredItemsRequest& request,
                                ModifyMonitoredItemsResponse& answer);
  UaStatus SetMonitoringMode(const ServiceCall& call, SetMonitoringModeRequest& request, StatusResultsResponse& answer);
  UaStatus DeleteMonitoredItems(const ServiceCall& call, DeleteMonitoredItemsRequest& request,
                                StatusResultsResponse& answer);
  // Answers a request naming monitored items of one subscription with a status for each:
  // `apply` is called for each one the subscription has.
  UaStatus ForMonitoredItems(const Session& session, std::uint32_t subscriptionId,
                             const std::vector<std::uint32_t>& itemIds, std::vector<UaStatus>& results,
                             const std::function<void(Subscription&, std::size_t)>& apply);
  // The subscription a monitored-item request names, or null with `error` set: a bad
  // subscription id, or no items named.
  Subscription* ItemsSubscription(const Session& session, std::uint32_t subscriptionId, std::size_t itemCount,
                                  UaStatus& error);
  static std::vector<std::unique_ptr<MonitoredItem>>::iterator ItemWithId(Subscription& subscription, std::uint32_t id);
  // Applies requested parameters (a negative sampling interval is the subscription's
  // publishing interval); the status of the filter.
  UaStatus Parameterise(MonitoredItem& monitored, const MonitoringParameters& parameters,
                        double publishingIntervalMs) const;
  void Enqueue(MonitoredItem& monitored, DataValue value);
  void DeleteMonitored(Subscription& subscription, std::size_t index);
  void DeliverChanges();

  // A request that did not decode: one of too many operations is answered with a ServiceFault
  // (its header came first) and the connection stays; anything else is not answered and its
  // status closes the connection.
  UaStatus Undecoded(Decoder& body, Encoder& response, const RequestHeader& header) const;
  // Answers with a ServiceFault; returns Good (the request was answered).
  UaStatus Fault(Encoder& response, const RequestHeader& request, UaStatus result) const;

  const ServerConfig& m_config;
  UaClock& m_clock;
  const ServerIdentity* m_identity = nullptr;
  UserDirectory* m_users = nullptr;
  Log m_log;
  std::unordered_map<std::uint32_t, ChannelInfo> m_channels;
  SessionHooks m_hooks;
  Random m_random;
  DateTime m_startTime;
  std::vector<Session> m_sessions;
  const std::function<void()> m_wake;
  // Whether a read waits, for the items' notifications on the drivers' threads.
  std::atomic<bool> m_readsWait{false};
  AddressSpace m_space;
  std::vector<PendingRead> m_pendingReads;
  std::vector<DeferredReply> m_replies;
  std::uint64_t m_lastIdleCheckMs = 0;
  std::vector<std::unique_ptr<Subscription>> m_subscriptions;
  std::unordered_map<const TagItem*, std::vector<MonitoredItem*>> m_watchers;
  std::uint32_t m_nextSubscriptionId = 1;
  std::uint32_t m_nextMonitoredId = 1;
};

}  // namespace nx::ua
