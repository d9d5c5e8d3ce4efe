// The subscription services (CreateSubscription, ModifySubscription, SetPublishingMode,
// DeleteSubscriptions, TransferSubscriptions), Publish and Republish, and the publishing
// cycle that answers the waiting Publish requests.
#include <algorithm>
#include <cmath>
#include <utility>

#include "plugins/uabridge/server/ua_services.h"

namespace nx::ua {
namespace {

// A client's keep-alive count of 0 asks for the server's choice.
constexpr std::uint32_t kDefaultKeepAliveCount = 10;

}  // namespace

// Searches by the session's own id, not by its authentication token, and gives null once the
// session is gone. The pointer leads into m_sessions itself, where elements lie side by side, so
// adding or removing a session can invalidate it. Look it up again rather than keep it.
UaServices::Session* UaServices::SessionOf(const NodeId& sessionId) {
  const auto found =
      std::find_if(m_sessions.begin(), m_sessions.end(), [&](const Session& s) { return s.sessionId == sessionId; });
  return found != m_sessions.end() ? &*found : nullptr;
}

// Both the id and the owner must match, so an id that belongs to another session gives null just
// like an unknown one, and callers answer the same status for both. The object stays owned by
// m_subscriptions; the pointer ends with the subscription's deletion.
UaServices::Subscription* UaServices::SubscriptionOf(const Session& session, std::uint32_t id) {
  for (const auto& subscription : m_subscriptions)
    if (subscription->id == id && subscription->sessionId == session.sessionId) return subscription.get();
  return nullptr;
}

// Fits the client's wishes into the settings. The interval has to be settled first, because the
// counts below are numbers of intervals and are worked out by dividing by it. The running counters
// and nextTickMs are left alone; callers take care of those.
void UaServices::Revise(Subscription& subscription, double interval, std::uint32_t lifetime, std::uint32_t keepAlive,
                        std::uint32_t maxNotifications) const {
  const double shortest = std::max<double>(m_config.minPublishingIntervalMs, 1);
  const double longest = m_config.maxPublishingIntervalMs != 0
                             ? std::max<double>(m_config.maxPublishingIntervalMs, shortest)
                             : 3600.0 * 1000 * 24;
  // std::clamp hands a NaN back unchanged, as comparisons with it are false, so a NaN or an
  // infinity is replaced beforehand.
  if (!std::isfinite(interval)) interval = shortest;
  subscription.intervalMs = std::clamp(interval, shortest, longest);
  // At least the shortest keep-alive interval the settings allow.
  const auto intervals = [&subscription](double ms) {
    // Rounds up so that the span is covered in full: 1000 ms at an interval of 300 ms gives 4
    // ticks, not 3. The cap comes before the cast because converting a double too large for the
    // target type is undefined.
    return static_cast<std::uint32_t>(std::min(std::ceil(ms / subscription.intervalMs), 4294967295.0));
  };
  if (keepAlive == 0) keepAlive = kDefaultKeepAliveCount;
  subscription.keepAliveCount = std::max(keepAlive, intervals(m_config.minKeepAliveIntervalMs));
  // Example with an interval of 100 ms, a wish of 20, a minimum lifetime of 10000 ms and a
  // keep-alive count of 50: 20 rises to 100, then to 150 for three keep-alives. That last floor
  // comes after the configured maximum and so wins over it. The sum is kept in 64 bits so that
  // tripling cannot wrap.
  std::uint64_t count = std::max<std::uint64_t>(lifetime, intervals(m_config.minSubscriptionLifetimeMs));
  if (m_config.maxSubscriptionLifetimeMs != 0)
    count = std::min<std::uint64_t>(count, std::max<std::uint32_t>(intervals(m_config.maxSubscriptionLifetimeMs), 1));
  // The lifetime is at least three keep-alive intervals.
  count = std::max<std::uint64_t>(count, 3ULL * subscription.keepAliveCount);
  subscription.lifetimeCount = static_cast<std::uint32_t>(std::min<std::uint64_t>(count, 4294967295ULL));
  subscription.maxNotifications = maxNotifications;
  if (m_config.maxNotificationsPerPublish != 0 &&
      (maxNotifications == 0 || maxNotifications > m_config.maxNotificationsPerPublish))
    subscription.maxNotifications = m_config.maxNotificationsPerPublish;
}

UaStatus UaServices::CreateSubscription(const ServiceCall& call, CreateSubscriptionRequest& request,
                                        CreateSubscriptionResponse& answer) {
  auto subscription = std::make_unique<Subscription>();
  subscription->id = m_nextSubscriptionId++;
  subscription->sessionId = call.session->sessionId;
  subscription->enabled = request.publishingEnabled;
  Revise(*subscription, request.requestedPublishingInterval, request.requestedLifetimeCount,
         request.requestedMaxKeepAliveCount, request.maxNotificationsPerPublish);
  subscription->nextTickMs = m_clock.SteadyMs() + static_cast<std::uint64_t>(subscription->intervalMs);
  // The answer is filled in before the push_back below, which moves the pointer away and leaves it
  // null.
  answer.subscriptionId = subscription->id;
  answer.revisedPublishingInterval = subscription->intervalMs;
  answer.revisedLifetimeCount = subscription->lifetimeCount;
  answer.revisedMaxKeepAliveCount = subscription->keepAliveCount;
  m_subscriptions.push_back(std::move(subscription));
  return status::kGood;
}

UaStatus UaServices::ModifySubscription(const ServiceCall& call, ModifySubscriptionRequest& request,
                                        ModifySubscriptionResponse& answer) {
  Subscription* subscription = SubscriptionOf(*call.session, request.subscriptionId);
  if (subscription == nullptr) return status::kBadSubscriptionIdInvalid;
  Revise(*subscription, request.requestedPublishingInterval, request.requestedLifetimeCount,
         request.requestedMaxKeepAliveCount, request.maxNotificationsPerPublish);
  // The client has shown that it is alive, so the lifetime starts afresh. The next tick is not
  // moved: it comes at the time already planned, and the new interval counts from there.
  subscription->lifetimeCounter = 0;
  answer.revisedPublishingInterval = subscription->intervalMs;
  answer.revisedLifetimeCount = subscription->lifetimeCount;
  answer.revisedMaxKeepAliveCount = subscription->keepAliveCount;
  return status::kGood;
}

UaStatus UaServices::ForSubscriptions(const Session& session, const std::vector<std::uint32_t>& subscriptionIds,
                                      std::vector<UaStatus>& results, const std::function<void(Subscription&)>& apply) {
  if (subscriptionIds.empty()) return status::kBadNothingToDo;
  for (const std::uint32_t id : subscriptionIds) {
    Subscription* subscription = SubscriptionOf(session, id);
    if (subscription != nullptr) apply(*subscription);
    // The result rests on whether the lookup succeeded and does not read the subscription, which
    // `apply` may just have deleted. Each id is looked up anew, so deleting {7, 7} gives kGood for
    // the first and kBadSubscriptionIdInvalid for the second.
    results.push_back(subscription != nullptr ? status::kGood : status::kBadSubscriptionIdInvalid);
  }
  return status::kGood;
}

UaStatus UaServices::SetPublishingMode(const ServiceCall& call, SetPublishingModeRequest& request,
                                       StatusResultsResponse& answer) {
  return ForSubscriptions(*call.session, request.subscriptionIds, answer.results,
                          [&request](Subscription& s) { s.enabled = request.publishingEnabled; });
}

UaStatus UaServices::DeleteSubscriptions(const ServiceCall& call, DeleteSubscriptionsRequest& request,
                                         StatusResultsResponse& answer) {
  return ForSubscriptions(*call.session, request.subscriptionIds, answer.results, [this](Subscription& subscription) {
    const auto found = std::find_if(m_subscriptions.begin(), m_subscriptions.end(),
                                    [&subscription](const auto& s) { return s.get() == &subscription; });
    // Erasing here does not disturb the caller's loop, which runs over the requested ids and not
    // over m_subscriptions.
    DeleteSubscription(static_cast<std::size_t>(found - m_subscriptions.begin()));
  });
}

UaStatus UaServices::TransferSubscriptions(const ServiceCall& /*call*/, TransferSubscriptionsRequest& request,
                                           TransferSubscriptionsResponse& answer) {
  if (request.subscriptionIds.empty()) return status::kBadNothingToDo;
  // Subscriptions stay with the session they were made in.
  answer.results.assign(request.subscriptionIds.size(), TransferResult{status::kBadNotSupported, {}});
  return status::kGood;
}

void UaServices::DeleteSubscription(std::size_t index) {
  Subscription& subscription = *m_subscriptions[index];
  while (!subscription.items.empty()) DeleteMonitored(subscription, subscription.items.size() - 1);
  // Copied because the erase below destroys the subscription, and the session is still to be found
  // afterwards.
  const NodeId sessionId = subscription.sessionId;
  m_subscriptions.erase(m_subscriptions.begin() + static_cast<std::ptrdiff_t>(index));
  // A session left without subscriptions has its waiting Publish requests answered.
  Session* session = SessionOf(sessionId);
  if (session == nullptr) return;
  const bool any = std::any_of(m_subscriptions.begin(), m_subscriptions.end(),
                               [&sessionId](const auto& s) { return s->sessionId == sessionId; });
  if (any) return;
  for (PendingPublish& publish : session->publishes) {
    DeferredReply reply{publish.channelId, publish.requestId, {}};
    Encoder e(reply.body);
    Fault(e, publish.header, status::kBadNoSubscription);
    m_replies.push_back(std::move(reply));
  }
  session->publishes.clear();
}

// Settles the acknowledgements at once but parks the request itself in the session's queue. The
// results travel with it until SendPublish uses it for an answer, which then goes out through
// m_replies.
UaStatus UaServices::PublishService(const ServiceCall& call, PublishRequest& request, PublishResponse& answer) {
  Session* session = call.session;
  PendingPublish publish;
  for (const SubscriptionAcknowledgement& ack : request.subscriptionAcknowledgements) {
    Subscription* subscription = SubscriptionOf(*session, ack.subscriptionId);
    UaStatus result = status::kBadSubscriptionIdInvalid;
    if (subscription != nullptr) {
      const auto found =
          std::find_if(subscription->sent.begin(), subscription->sent.end(),
                       [&ack](const NotificationMessage& m) { return m.sequenceNumber == ack.sequenceNumber; });
      // A message acknowledged twice is gone the second time and gives kBadSequenceNumberUnknown.
      result = found != subscription->sent.end() ? status::kGood : status::kBadSequenceNumberUnknown;
      if (found != subscription->sent.end()) subscription->sent.erase(found);
    }
    publish.ackResults.push_back(result);
  }
  bool any = false;
  for (const auto& subscription : m_subscriptions) {
    if (subscription->sessionId != session->sessionId) continue;
    any = true;
    subscription->lifetimeCounter = 0;
  }
  if (!any) {
    // The failure goes into the response header while the method returns kGood, so that the
    // acknowledgement results still reach the client in an ordinary response.
    answer.responseHeader.serviceResult = status::kBadNoSubscription;
    answer.results = std::move(publish.ackResults);
    return status::kGood;
  }
  if (session->publishes.size() >= kMaxPublishesPerSession) return status::kBadTooManyPublishRequests;
  publish.channelId = call.channelId;
  publish.requestId = call.requestId;
  publish.header = request.requestHeader;
  if (request.requestHeader.timeoutHint != 0)
    publish.deadlineMs = m_clock.SteadyMs() + request.requestHeader.timeoutHint;
  session->publishes.push_back(std::move(publish));
  // A subscription that had something to send and no request sends it now.
  for (const auto& subscription : m_subscriptions) {
    if (session->publishes.empty()) break;
    if (subscription->late && subscription->sessionId == session->sessionId)
      subscription->late = !SendPublish(*subscription, *session, false);
  }
  return status::kGoodCompletesAsynchronously;
}

UaStatus UaServices::RepublishService(const ServiceCall& call, RepublishRequest& request, RepublishResponse& answer) {
  Subscription* subscription = SubscriptionOf(*call.session, request.subscriptionId);
  if (subscription == nullptr) return status::kBadSubscriptionIdInvalid;
  const auto found = std::find_if(
      subscription->sent.begin(), subscription->sent.end(),
      [&request](const NotificationMessage& m) { return m.sequenceNumber == request.retransmitSequenceNumber; });
  if (found == subscription->sent.end()) return status::kBadMessageNotAvailable;
  answer.notificationMessage = *found;
  return status::kGood;
}

// Spends the oldest waiting request on one message, or returns false and changes nothing when none
// waits. Callers keep that outcome in `late`, which lets the next Publish request trigger the
// sending without waiting for a tick.
bool UaServices::SendPublish(Subscription& subscription, Session& session, bool keepAlive) {
  if (session.publishes.empty()) return false;
  PendingPublish publish = std::move(session.publishes.front());
  session.publishes.pop_front();
  PublishResponse answer;
  answer.responseHeader = Header(publish.header);
  answer.subscriptionId = subscription.id;
  answer.results = std::move(publish.ackResults);
  NotificationMessage& message = answer.notificationMessage;
  message.publishTime = m_clock.Now();
  if (keepAlive) {
    // A keep-alive carries the sequence number the next message will have.
    message.sequenceNumber = subscription.nextSequence;
  } else {
    DataChangeNotification changes;
    const std::size_t limit = subscription.maxNotifications != 0 ? subscription.maxNotifications : SIZE_MAX;
    for (const auto& monitored : subscription.items) {
      while (!monitored->queue.empty() && changes.monitoredItems.size() < limit) {
        changes.monitoredItems.push_back({monitored->clientHandle, std::move(monitored->queue.front())});
        monitored->queue.pop_front();
      }
      if (!monitored->queue.empty()) answer.moreNotifications = true;
    }
    message.sequenceNumber = subscription.nextSequence++;
    // Sequence numbers skip 0 when they wrap round.
    if (subscription.nextSequence == 0) subscription.nextSequence = 1;
    message.notificationData.push_back(Wrap(ids::kDataChangeNotification, changes));
    // The message is kept for Republish until it is acknowledged or pushed out by newer ones; a
    // size of 0 keeps none.
    if (m_config.maxRetransmissionQueueSize != 0) {
      if (subscription.sent.size() >= m_config.maxRetransmissionQueueSize) subscription.sent.pop_front();
      subscription.sent.push_back(message);
    }
  }
  for (const NotificationMessage& kept : subscription.sent)
    answer.availableSequenceNumbers.push_back(kept.sequenceNumber);
  subscription.keepAliveCounter = 0;
  subscription.lifetimeCounter = 0;
  subscription.messageSent = true;
  DeferredReply reply{publish.channelId, publish.requestId, {}};
  Encoder e(reply.body);
  Respond(e, ids::kPublishResponse, answer);
  m_replies.push_back(std::move(reply));
  return true;
}

// Answers expired requests first, so that one found at the front of a queue is not spent on a
// notification, then runs the subscriptions that are due.
void UaServices::TickSubscriptions(std::uint64_t now) {
  for (Session& session : m_sessions) {
    while (!session.publishes.empty() && session.publishes.front().deadlineMs != 0 &&
           now >= session.publishes.front().deadlineMs) {
      DeferredReply reply{session.publishes.front().channelId, session.publishes.front().requestId, {}};
      Encoder e(reply.body);
      Fault(e, session.publishes.front().header, status::kBadTimeout);
      m_replies.push_back(std::move(reply));
      session.publishes.pop_front();
    }
  }
  for (std::size_t index = 0; index < m_subscriptions.size();) {
    Subscription& subscription = *m_subscriptions[index];
    if (now < subscription.nextTickMs) {
      ++index;
      continue;
    }
    // Steps on from the planned time, so small delays do not add up: planned 1000, interval 100,
    // now 1030 gives 1100. After a long stall, now 1250, it gives 1251 instead of catching up on
    // each missed tick.
    subscription.nextTickMs =
        std::max(subscription.nextTickMs + static_cast<std::uint64_t>(subscription.intervalMs), now + 1);
    Session* session = SessionOf(subscription.sessionId);
    const bool ready =
        subscription.enabled && std::any_of(subscription.items.begin(), subscription.items.end(), [](const auto& m) {
          return m->mode == MonitoringMode::Reporting && !m->queue.empty();
        });
    bool sent = false;
    if (session != nullptr && ready) {
      sent = SendPublish(subscription, *session, false);
      subscription.late = !sent;
    } else if (session != nullptr &&
               (!subscription.messageSent || ++subscription.keepAliveCounter >= subscription.keepAliveCount)) {
      sent = SendPublish(subscription, *session, true);
      subscription.late = !sent;
    }
    // Ticks that send nothing use up the lifetime; a sent message or a Publish request resets it.
    // After a deletion the index stays, as the next subscription has moved into this place.
    if (!sent && ++subscription.lifetimeCounter >= subscription.lifetimeCount) {
      DeleteSubscription(index);
      continue;
    }
    ++index;
  }
}

}  // namespace nx::ua
