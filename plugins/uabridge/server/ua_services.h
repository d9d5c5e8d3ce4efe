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

  ApplicationDescription Description() const;
  ResponseHeader Header(const RequestHeader& request, UaStatus result = status::kGood) const;
  // The session of a request's token, checked for this channel and activation; null with
  // `error` set otherwise. Counts as use of the session.
  Session* Find(const RequestHeader& request, std::uint32_t channelId, bool mustBeActive, UaStatus& error);
  void Remove(std::size_t index);
  NodeId RandomNodeId();
  UaByteString RandomBytes(std::size_t count);

  UaStatus GetEndpoints(std::uint32_t channelId, Decoder& body, Encoder& response);
  UaStatus FindServers(Decoder& body, Encoder& response);
  UaStatus CreateSession(std::uint32_t channelId, Decoder& body, Encoder& response);
  UaStatus ActivateSession(std::uint32_t channelId, Decoder& body, Encoder& response);
  // Checks the identity of an activation: Good with `mayWrite` set, or why it is refused.
  UaStatus CheckIdentity(const ExtensionObject& identity, const ChannelInfo& channel, const Session& session,
                         bool& mayWrite, std::string& who);
  const ChannelInfo& ChannelOf(std::uint32_t channelId) const;
  void LogRefused(const ChannelInfo& channel, const std::string& what);
  UaStatus CloseSession(std::uint32_t channelId, Decoder& body, Encoder& response);
  UaStatus ReadService(std::uint32_t channelId, std::uint32_t requestId, Decoder& body, Encoder& response);
  UaStatus WriteService(std::uint32_t channelId, Decoder& body, Encoder& response);
  UaStatus BrowseService(std::uint32_t channelId, Decoder& body, Encoder& response);
  UaStatus BrowseNextService(std::uint32_t channelId, Decoder& body, Encoder& response);
  UaStatus TranslateService(std::uint32_t channelId, Decoder& body, Encoder& response);
  // Gives a browse result the first `maxReferences` of `references` (0: all), and the rest
  // to a new continuation point of the session.
  void Page(Session& session, std::vector<ReferenceDescription> references, std::uint32_t maxReferences,
            BrowseResult& result);
  void RespondToRead(Encoder& response, const RequestHeader& header, TimestampsToReturn timestamps,
                     std::vector<DataValue> results) const;
  UaStatus CreateSubscription(std::uint32_t channelId, Decoder& body, Encoder& response);
  UaStatus ModifySubscription(std::uint32_t channelId, Decoder& body, Encoder& response);
  UaStatus SetPublishingMode(std::uint32_t channelId, Decoder& body, Encoder& response);
  UaStatus DeleteSubscriptions(std::uint32_t channelId, Decoder& body, Encoder& response);
  UaStatus TransferSubscriptions(std::uint32_t channelId, Decoder& body, Encoder& response);
  UaStatus CreateMonitoredItems(std::uint32_t channelId, Decoder& body, Encoder& response);
  UaStatus ModifyMonitoredItems(std::uint32_t channelId, Decoder& body, Encoder& response);
  UaStatus SetMonitoringMode(std::uint32_t channelId, Decoder& body, Encoder& response);
  UaStatus DeleteMonitoredItems(std::uint32_t channelId, Decoder& body, Encoder& response);
  UaStatus PublishService(std::uint32_t channelId, std::uint32_t requestId, Decoder& body, Encoder& response);
  UaStatus RepublishService(std::uint32_t channelId, Decoder& body, Encoder& response);
  // The subscription of that id in the session; null when there is none.
  Subscription* SubscriptionOf(const Session& session, std::uint32_t id);
  // Answers a request naming subscriptions (or monitored items of one) with a status for
  // each: `apply` is called for each one the session has.
  UaStatus ForSubscriptions(std::uint32_t channelId, const RequestHeader& header,
                            const std::vector<std::uint32_t>& subscriptionIds, std::uint32_t responseId,
                            Encoder& response, const std::function<void(Subscription&)>& apply);
  UaStatus ForMonitoredItems(std::uint32_t channelId, const RequestHeader& header, std::uint32_t subscriptionId,
                             const std::vector<std::uint32_t>& itemIds, std::uint32_t responseId, Encoder& response,
                             const std::function<void(Subscription&, std::size_t)>& apply);
  // The subscription of a request: null with `error` set for a bad session or id.
  Subscription* SubscriptionFor(const RequestHeader& header, std::uint32_t channelId, std::uint32_t id,
                                UaStatus& error);
  static std::vector<std::unique_ptr<MonitoredItem>>::iterator ItemWithId(Subscription& subscription, std::uint32_t id);
  // Revises the requested interval and counts to the settings' bounds.
  void Revise(Subscription& subscription, double interval, std::uint32_t lifetime, std::uint32_t keepAlive,
              std::uint32_t maxNotifications) const;
  // Applies requested parameters (a negative sampling interval is the subscription's
  // publishing interval); the status of the filter.
  UaStatus Parameterise(MonitoredItem& monitored, const MonitoringParameters& parameters,
                        double publishingIntervalMs) const;
  void Enqueue(MonitoredItem& monitored, DataValue value);
  void DeleteSubscription(std::size_t index);
  void DeleteMonitored(Subscription& subscription, std::size_t index);
  void DeliverChanges();
  void TickSubscriptions(std::uint64_t now);
  // Answers the session's oldest waiting Publish from the subscription; false when none waits.
  bool SendPublish(Subscription& subscription, Session& session, bool keepAlive);
  Session* SessionOf(const NodeId& sessionId);
  bool ReadWaitsFor(const TagItem* item) const;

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
