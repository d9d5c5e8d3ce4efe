// The subscription, monitored-item, Publish and Republish services of UaServices.
#include <algorithm>
#include <cmath>
#include <utility>

#include "plugins/uabridge/server/ua_services.h"

namespace nx::ua {
namespace {

// A client's keep-alive count of 0 asks for the server's choice.
constexpr std::uint32_t kDefaultKeepAliveCount = 10;
// Bounds what one monitored item can hold when a client asks for a huge queue; Parameterise cuts
// the request down to it and the client is told the revised size.
constexpr std::uint32_t kLargestQueue = 10000;

// Writes the encoding id ahead of the message, since the receiver needs it to know which structure
// follows. The id and the type of the message must therefore belong together; nothing here checks
// that they do.
template <typename T>
void Respond(Encoder& response, std::uint32_t encodingId, const T& message) {
  Write(response, NodeId::Numeric(0, encodingId));
  Write(response, message);
}

// Encodes the body right away into the object's bytes, so the result no longer depends on `body`.
// As in Respond, the id has to be the one that fits the type.
template <typename T>
ExtensionObject Wrap(std::uint32_t encodingId, const T& body) {
  ExtensionObject object;
  object.typeId = NodeId::Numeric(0, encodingId);
  object.body = ExtensionObject::Body::Binary;
  Encoder e(object.bytes);
  Write(e, body);
  return object;
}

// A scalar number's value; false for anything else.
bool NumberOf(const std::optional<Variant>& value, double& out) {
  // An array is refused even when it holds a single element, so a deadband applies to scalars
  // alone.
  if (!value || value->isArray || value->values.size() != 1) return false;
  return std::visit(
      [&out](const auto& scalar) {
        using T = std::decay_t<decltype(scalar)>;
        // bool counts as arithmetic in C++, so it is excluded by name; otherwise a deadband of 1
        // would swallow a change from false to true.
        if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
          out = static_cast<double>(scalar);
          return true;
        } else {
          return false;
        }
      },
      value->values.front());
}

// Two missing values are equal, and a missing one differs from a present one. The type is part of
// the comparison: the number 1 sent as an integer and then as a double is a change.
bool SameValue(const std::optional<Variant>& a, const std::optional<Variant>& b) {
  if (a.has_value() != b.has_value()) return false;
  if (!a) return true;
  return a->type == b->type && a->isArray == b->isArray && a->dimensions == b->dimensions && a->values == b->values;
}

// Whether `next` passes the filter against the last value queued.
bool Passes(const DataChangeFilter& filter, const DataValue& last, const DataValue& next) {
  // A missing status stands for good, so going from no status to an explicit kGood is no change. A
  // change of status passes under each trigger, which is why this test comes first and the
  // deadband cannot hold it back.
  if (last.status.value_or(status::kGood) != next.status.value_or(status::kGood)) return true;
  if (filter.trigger == DataChangeTrigger::Status) return false;
  if (filter.trigger == DataChangeTrigger::StatusValueTimestamp && last.sourceTimestamp != next.sourceTimestamp)
    return true;
  // With a deadband of 0.5 and 10.0 as the last value, 10.5 is held back, as the difference must
  // be greater, and 10.75 passes. When either side is not a scalar number, the plain comparison
  // below decides.
  if (filter.deadbandType == DeadbandType::Absolute) {
    double before = 0;
    double after = 0;
    if (NumberOf(last.value, before) && NumberOf(next.value, after))
      return std::fabs(after - before) > filter.deadbandValue;
  }
  return !SameValue(last.value, next.value);
}

// The value comes from the client and may be a number outside the enumeration. The range test
// relies on Source being the first enumerator and Neither the last.
bool ValidTimestamps(TimestampsToReturn timestamps) {
  return timestamps >= TimestampsToReturn::Source && timestamps <= TimestampsToReturn::Neither;
}

// Removes what the client did not ask for; a request for both timestamps matches neither condition
// and keeps them.
void StripTimestamps(DataValue& value, TimestampsToReturn timestamps) {
  if (timestamps == TimestampsToReturn::Server || timestamps == TimestampsToReturn::Neither)
    value.sourceTimestamp.reset();
  if (timestamps == TimestampsToReturn::Source || timestamps == TimestampsToReturn::Neither)
    value.serverTimestamp.reset();
}

}  // namespace

// Gives null when no session has this id, which callers must expect for a subscription whose
// session has gone. The pointer refers to an element of m_sessions and should not be held across a
// change of that list.
UaServices::Session* UaServices::SessionOf(const NodeId& sessionId) {
  const auto found =
      std::find_if(m_sessions.begin(), m_sessions.end(), [&](const Session& s) { return s.sessionId == sessionId; });
  return found != m_sessions.end() ? &*found : nullptr;
}

// Matching the owner as well as the id keeps one session from reaching another's subscriptions,
// and makes a foreign id look the same as one that does not exist.
UaServices::Subscription* UaServices::SubscriptionOf(const Session& session, std::uint32_t id) {
  for (const auto& subscription : m_subscriptions)
    if (subscription->id == id && subscription->sessionId == session.sessionId) return subscription.get();
  return nullptr;
}

// Joins the two lookups that most subscription requests start with. On null, `error` holds the
// status to answer with: the one Find set when the session was refused, or
// kBadSubscriptionIdInvalid when the session is fine but the id is not its own.
UaServices::Subscription* UaServices::SubscriptionFor(const RequestHeader& header, std::uint32_t channelId,
                                                      std::uint32_t id, UaStatus& error) {
  Session* session = Find(header, channelId, true, error);
  if (session == nullptr) return nullptr;
  Subscription* subscription = SubscriptionOf(*session, id);
  if (subscription == nullptr) error = status::kBadSubscriptionIdInvalid;
  return subscription;
}

// Gives the end of the list when the id is unknown. The iterator is good until an item is added or
// removed, so callers that delete turn it into an index first.
std::vector<std::unique_ptr<UaServices::MonitoredItem>>::iterator UaServices::ItemWithId(Subscription& subscription,
                                                                                         std::uint32_t id) {
  return std::find_if(subscription.items.begin(), subscription.items.end(),
                      [id](const auto& monitored) { return monitored->id == id; });
}

// Requests that wait on the closed channel are dropped without a reply, since the reply would have
// to go out on that very channel. The sessions and their subscriptions stay, and requests that
// came over other channels keep waiting.
void UaServices::ChannelClosed(std::uint32_t channelId) {
  m_channels.erase(channelId);
  for (Session& session : m_sessions)
    std::erase_if(session.publishes, [channelId](const PendingPublish& p) { return p.channelId == channelId; });
}

std::size_t UaServices::PendingPublishes() const {
  std::size_t count = 0;
  for (const Session& session : m_sessions) count += session.publishes.size();
  return count;
}

// Works in a fixed order: interval, keep-alive count, lifetime count. Each step uses the one
// before it, so a keep-alive of 5000 ms at least becomes 50 ticks at an interval of 100 ms but 5
// ticks at 1000 ms. Used for both creation and modification, and so it touches no running counter.
void UaServices::Revise(Subscription& subscription, double interval, std::uint32_t lifetime, std::uint32_t keepAlive,
                        std::uint32_t maxNotifications) const {
  // The floor of 1 ms holds even when the settings say 0. It keeps the division in `intervals`
  // away from zero, and makes nextTickMs move by at least a whole millisecond once the interval is
  // cut to an integer.
  const double shortest = std::max<double>(m_config.minPublishingIntervalMs, 1);
  const double longest = m_config.maxPublishingIntervalMs != 0
                             ? std::max<double>(m_config.maxPublishingIntervalMs, shortest)
                             : 3600.0 * 1000 * 24;
  if (!std::isfinite(interval)) interval = shortest;
  subscription.intervalMs = std::clamp(interval, shortest, longest);
  // At least the shortest keep-alive interval the settings allow.
  const auto intervals = [&subscription](double ms) {
    return static_cast<std::uint32_t>(std::min(std::ceil(ms / subscription.intervalMs), 4294967295.0));
  };
  if (keepAlive == 0) keepAlive = kDefaultKeepAliveCount;
  subscription.keepAliveCount = std::max(keepAlive, intervals(m_config.minKeepAliveIntervalMs));
  // The limits apply in rising priority: the client's wish, the minimum lifetime, the maximum
  // lifetime, and last the three keep-alive intervals. With a maximum worth 100 ticks and a
  // keep-alive count of 50, the result is 150, above the maximum. The 64-bit type keeps 3 times a
  // large count from wrapping before it is cut to 32 bits.
  std::uint64_t count = std::max<std::uint64_t>(lifetime, intervals(m_config.minSubscriptionLifetimeMs));
  if (m_config.maxSubscriptionLifetimeMs != 0)
    count = std::min<std::uint64_t>(count, std::max<std::uint32_t>(intervals(m_config.maxSubscriptionLifetimeMs), 1));
  // The lifetime is at least three keep-alive intervals.
  count = std::max<std::uint64_t>(count, 3ULL * subscription.keepAliveCount);
  subscription.lifetimeCount = static_cast<std::uint32_t>(std::min<std::uint64_t>(count, 4294967295ULL));
  subscription.maxNotifications = maxNotifications;
  // A client's 0 means no limit of its own, so the setting takes its place: with a setting of
  // 1000, both 0 and 5000 become 1000, while 200 stays. If the setting is 0 as well, the 0 remains
  // and SendPublish reads it as unlimited.
  if (m_config.maxNotificationsPerPublish != 0 &&
      (maxNotifications == 0 || maxNotifications > m_config.maxNotificationsPerPublish))
    subscription.maxNotifications = m_config.maxNotificationsPerPublish;
}

UaStatus UaServices::CreateSubscription(std::uint32_t channelId, Decoder& body, Encoder& response) {
  CreateSubscriptionRequest request;
  if (!Read(body, request)) return Undecoded(body, response, request.requestHeader);
  UaStatus error = status::kGood;
  Session* session = Find(request.requestHeader, channelId, true, error);
  if (session == nullptr) return Fault(response, request.requestHeader, error);
  auto subscription = std::make_unique<Subscription>();
  subscription->id = m_nextSubscriptionId++;
  subscription->sessionId = session->sessionId;
  subscription->enabled = request.publishingEnabled;
  Revise(*subscription, request.requestedPublishingInterval, request.requestedLifetimeCount,
         request.requestedMaxKeepAliveCount, request.maxNotificationsPerPublish);
  // The first tick comes one revised interval from now, so Revise must have run before this line.
  subscription->nextTickMs = m_clock.SteadyMs() + static_cast<std::uint64_t>(subscription->intervalMs);
  // Built while the pointer still owns the subscription; the push_back that follows leaves it
  // null.
  CreateSubscriptionResponse answer{Header(request.requestHeader), subscription->id, subscription->intervalMs,
                                    subscription->lifetimeCount, subscription->keepAliveCount};
  m_subscriptions.push_back(std::move(subscription));
  Respond(response, ids::kCreateSubscriptionResponse, answer);
  return status::kGood;
}

UaStatus UaServices::ModifySubscription(std::uint32_t channelId, Decoder& body, Encoder& response) {
  ModifySubscriptionRequest request;
  if (!Read(body, request)) return Undecoded(body, response, request.requestHeader);
  UaStatus error = status::kGood;
  Subscription* subscription = SubscriptionFor(request.requestHeader, channelId, request.subscriptionId, error);
  if (subscription == nullptr) return Fault(response, request.requestHeader, error);
  Revise(*subscription, request.requestedPublishingInterval, request.requestedLifetimeCount,
         request.requestedMaxKeepAliveCount, request.maxNotificationsPerPublish);
  // Only the lifetime starts again. The keep-alive counter and the planned tick go on as they
  // were, so a shorter interval takes effect after the tick that is already due.
  subscription->lifetimeCounter = 0;
  Respond(response, ids::kModifySubscriptionResponse,
          ModifySubscriptionResponse{Header(request.requestHeader), subscription->intervalMs,
                                     subscription->lifetimeCount, subscription->keepAliveCount});
  return status::kGood;
}

// The shared frame of the services that take a list of subscription ids. A bad session or an empty
// list fails the request as a whole; an unknown id fails just its own entry, and the rest are
// still handled. Results stand in the order of the ids, which is how the client matches them.
UaStatus UaServices::ForSubscriptions(std::uint32_t channelId, const RequestHeader& header,
                                      const std::vector<std::uint32_t>& subscriptionIds, std::uint32_t responseId,
                                      Encoder& response, const std::function<void(Subscription&)>& apply) {
  UaStatus error = status::kGood;
  Session* session = Find(header, channelId, true, error);
  if (session == nullptr) return Fault(response, header, error);
  if (subscriptionIds.empty()) return Fault(response, header, status::kBadNothingToDo);
  StatusResultsResponse answer{Header(header), {}, {}};
  for (const std::uint32_t id : subscriptionIds) {
    Subscription* subscription = SubscriptionOf(*session, id);
    if (subscription != nullptr) apply(*subscription);
    answer.results.push_back(subscription != nullptr ? status::kGood : status::kBadSubscriptionIdInvalid);
  }
  Respond(response, responseId, answer);
  return status::kGood;
}

// Works like ForSubscriptions, but within one subscription. `apply` gets an index and not a
// pointer, because DeleteMonitored needs the position to erase. The id is searched again on each
// round, as an earlier deletion may have shifted the items.
UaStatus UaServices::ForMonitoredItems(std::uint32_t channelId, const RequestHeader& header,
                                       std::uint32_t subscriptionId, const std::vector<std::uint32_t>& itemIds,
                                       std::uint32_t responseId, Encoder& response,
                                       const std::function<void(Subscription&, std::size_t)>& apply) {
  UaStatus error = status::kGood;
  Subscription* subscription = SubscriptionFor(header, channelId, subscriptionId, error);
  if (subscription == nullptr) return Fault(response, header, error);
  if (itemIds.empty()) return Fault(response, header, status::kBadNothingToDo);
  StatusResultsResponse answer{Header(header), {}, {}};
  for (const std::uint32_t id : itemIds) {
    const auto found = ItemWithId(*subscription, id);
    // Told before `apply`, which may delete the item (and move the end onto it).
    const bool exists = found != subscription->items.end();
    if (exists) apply(*subscription, static_cast<std::size_t>(found - subscription->items.begin()));
    answer.results.push_back(exists ? status::kGood : status::kBadMonitoredItemIdInvalid);
  }
  Respond(response, responseId, answer);
  return status::kGood;
}

UaStatus UaServices::SetPublishingMode(std::uint32_t channelId, Decoder& body, Encoder& response) {
  SetPublishingModeRequest request;
  if (!Read(body, request)) return Undecoded(body, response, request.requestHeader);
  return ForSubscriptions(channelId, request.requestHeader, request.subscriptionIds, ids::kSetPublishingModeResponse,
                          response, [&request](Subscription& s) { s.enabled = request.publishingEnabled; });
}

UaStatus UaServices::DeleteSubscriptions(std::uint32_t channelId, Decoder& body, Encoder& response) {
  DeleteSubscriptionsRequest request;
  if (!Read(body, request)) return Undecoded(body, response, request.requestHeader);
  return ForSubscriptions(channelId, request.requestHeader, request.subscriptionIds, ids::kDeleteSubscriptionsResponse,
                          response, [this](Subscription& subscription) {
                            const auto found =
                                std::find_if(m_subscriptions.begin(), m_subscriptions.end(),
                                             [&subscription](const auto& s) { return s.get() == &subscription; });
                            // The subscription was found in this list a moment ago, so the search
                            // cannot miss. The reference passed in is dead after this call;
                            // ForSubscriptions does not read it again.
                            DeleteSubscription(static_cast<std::size_t>(found - m_subscriptions.begin()));
                          });
}

UaStatus UaServices::TransferSubscriptions(std::uint32_t channelId, Decoder& body, Encoder& response) {
  TransferSubscriptionsRequest request;
  if (!Read(body, request)) return Undecoded(body, response, request.requestHeader);
  UaStatus error = status::kGood;
  if (Find(request.requestHeader, channelId, true, error) == nullptr)
    return Fault(response, request.requestHeader, error);
  if (request.subscriptionIds.empty()) return Fault(response, request.requestHeader, status::kBadNothingToDo);
  // Subscriptions stay with the session they were made in.
  TransferSubscriptionsResponse answer{Header(request.requestHeader), {}, {}};
  // The request succeeds as a whole, and the refusal is told once for each id.
  for (std::size_t index = 0; index < request.subscriptionIds.size(); ++index)
    answer.results.push_back(TransferResult{status::kBadNotSupported, {}});
  Respond(response, ids::kTransferSubscriptionsResponse, answer);
  return status::kGood;
}

// Checks the whole filter before it writes the first field, so a failure leaves the item as it
// was. The item's tag must be set before the call, since the deadband check looks at it. Without a
// filter, the default-built DataChangeFilter applies, which also replaces an earlier filter on
// modification.
UaStatus UaServices::Parameterise(MonitoredItem& monitored, const MonitoringParameters& parameters,
                                  double publishingIntervalMs) const {
  DataChangeFilter filter;
  const ExtensionObject& object = parameters.filter;
  if (object.body != ExtensionObject::Body::None || !object.typeId.IsNull()) {
    if (object.typeId != NodeId::Numeric(0, ids::kDataChangeFilter) || object.body != ExtensionObject::Body::Binary)
      return status::kBadMonitoredItemFilterUnsupported;
    Decoder d(object.bytes, DecodeLimits{});
    if (!Read(d, filter) || filter.trigger < DataChangeTrigger::Status ||
        filter.trigger > DataChangeTrigger::StatusValueTimestamp)
      return status::kBadMonitoredItemFilterInvalid;
    // Tested ahead of the percent case, so a negative or non-finite value is reported as an
    // invalid deadband whatever its type.
    if (filter.deadbandType > DeadbandType::Percent || !std::isfinite(filter.deadbandValue) || filter.deadbandValue < 0)
      return status::kBadDeadbandFilterInvalid;
    // A percent deadband needs an engineering range, which the tags do not give.
    if (filter.deadbandType == DeadbandType::Percent) return status::kBadMonitoredItemFilterUnsupported;
    if (filter.deadbandType != DeadbandType::None && monitored.item == nullptr) return status::kBadFilterNotAllowed;
  }
  monitored.filter = filter;
  monitored.clientHandle = parameters.clientHandle;
  // The device scans at the tag's own rate: a sample comes with each of its notifications.
  // A negative interval asks for the subscription's publishing interval.
  const double interval = parameters.samplingInterval;
  // At a publishing interval of 500 ms, a request of -1 or NaN gives 500, while 0 stays 0. The
  // number is reported back to the client; it does not change how often samples arrive.
  monitored.samplingIntervalMs = std::isfinite(interval) && interval >= 0 ? interval : publishingIntervalMs;
  // A request of 0 becomes 1 and 50000 becomes 10000. At least one place is needed, because
  // Enqueue removes an entry from a full queue before it adds the new one. When the queue shrinks,
  // the oldest entries go, whatever discardOldest says.
  monitored.queueSize = std::clamp<std::uint32_t>(parameters.queueSize, 1, kLargestQueue);
  monitored.discardOldest = parameters.discardOldest;
  while (monitored.queue.size() > monitored.queueSize) monitored.queue.pop_front();
  return status::kGood;
}

// The single way into an item's queue, for first values and device changes alike. The filter
// compares with the last value that passed, not the last one seen, so a slow drift adds up: with a
// deadband of 0.5, 10.0 then 10.25 then 10.75 reports the third.
void UaServices::Enqueue(MonitoredItem& monitored, DataValue value) {
  if (monitored.last && !Passes(monitored.filter, *monitored.last, value)) return;
  // Stored before the timestamps are stripped, because a filter that triggers on the source
  // timestamp needs it even when the client does not want it sent.
  monitored.last = value;
  if (monitored.mode == MonitoringMode::Disabled) return;
  StripTimestamps(value, monitored.timestamps);
  // With room for three and 1, 2, 3 waiting, a new 4 leaves 2, 3, 4 when the oldest is discarded
  // and 1, 2, 4 otherwise. The newest value gets in either way.
  if (monitored.queue.size() >= monitored.queueSize) {
    if (monitored.discardOldest) {
      monitored.queue.pop_front();
    } else {
      monitored.queue.pop_back();
    }
  }
  monitored.queue.push_back(std::move(value));
}

// Errors that concern the request as a whole are answered before the first item is made, so none
// is left behind by a refused request. After that each entry stands for itself and gets its own
// result.
UaStatus UaServices::CreateMonitoredItems(std::uint32_t channelId, Decoder& body, Encoder& response) {
  CreateMonitoredItemsRequest request;
  if (!Read(body, request)) return Undecoded(body, response, request.requestHeader);
  UaStatus error = status::kGood;
  Subscription* subscription = SubscriptionFor(request.requestHeader, channelId, request.subscriptionId, error);
  if (subscription == nullptr) return Fault(response, request.requestHeader, error);
  const auto timestamps = request.timestampsToReturn;
  if (!ValidTimestamps(timestamps))
    return Fault(response, request.requestHeader, status::kBadTimestampsToReturnInvalid);
  if (request.itemsToCreate.empty()) return Fault(response, request.requestHeader, status::kBadNothingToDo);
  const Session* owner = SessionOf(subscription->sessionId);
  const ServerObject server{m_config, m_startTime, m_clock.Now(), owner == nullptr || owner->mayWrite};
  CreateMonitoredItemsResponse answer;
  answer.responseHeader = Header(request.requestHeader);
  for (const MonitoredItemCreateRequest& create : request.itemsToCreate) {
    MonitoredItemCreateResult result;
    auto monitored = std::make_unique<MonitoredItem>();
    monitored->target = create.itemToMonitor;
    monitored->timestamps = timestamps;
    monitored->mode = create.monitoringMode;
    DataValue initial;
    if (create.monitoringMode < MonitoringMode::Disabled || create.monitoringMode > MonitoringMode::Reporting) {
      result.statusCode = status::kBadMonitoringModeInvalid;
    } else if (AddressSpace::IsTagValue(create.itemToMonitor)) {
      monitored->item = m_space.ValueItem(create.itemToMonitor.nodeId, result.statusCode);
      if (monitored->item != nullptr) result.statusCode = status::kGood;
    } else {
      // Anything that is not a tag's value is read once, here, and gets no entry in m_watchers, so
      // device changes do not reach it. A bad status refuses the item only when no value came with
      // it.
      initial = m_space.Read(create.itemToMonitor, server);
      if (initial.status && IsBad(*initial.status) && !initial.value) result.statusCode = *initial.status;
    }
    if (!IsBad(result.statusCode))
      result.statusCode = Parameterise(*monitored, create.requestedParameters, subscription->intervalMs);
    if (IsBad(result.statusCode)) {
      // An item added for this request alone goes again when nothing else uses it.
      answer.results.push_back(result);
      continue;
    }
    // Given out after the last check, so a refused entry uses up no id.
    monitored->id = m_nextMonitoredId++;
    result.monitoredItemId = monitored->id;
    result.revisedSamplingInterval = monitored->samplingIntervalMs;
    result.revisedQueueSize = monitored->queueSize;
    if (monitored->item != nullptr) {
      // Paired with the Unmonitor in DeleteMonitored; an item must not leave the list by another
      // path, or the tag would stay monitored.
      m_space.Monitor(*monitored->item);
      // A plain pointer to an object that the subscription is about to own. It survives the move
      // into `items` and later shifts of that list, as these move the unique_ptr and not the item.
      // DeleteMonitored has to take it out before the item is destroyed.
      m_watchers[monitored->item].push_back(monitored.get());
      const TagItem::Sample sample = monitored->item->Read();
      // The value the item holds already is the first notification; otherwise the first
      // notification of the device is.
      if (sample.updates != 0) Enqueue(*monitored, AddressSpace::ValueOf(sample));
    } else {
      Enqueue(*monitored, std::move(initial));
    }
    subscription->items.push_back(std::move(monitored));
    answer.results.push_back(result);
  }
  Respond(response, ids::kCreateMonitoredItemsResponse, answer);
  return status::kGood;
}

UaStatus UaServices::ModifyMonitoredItems(std::uint32_t channelId, Decoder& body, Encoder& response) {
  ModifyMonitoredItemsRequest request;
  if (!Read(body, request)) return Undecoded(body, response, request.requestHeader);
  UaStatus error = status::kGood;
  Subscription* subscription = SubscriptionFor(request.requestHeader, channelId, request.subscriptionId, error);
  if (subscription == nullptr) return Fault(response, request.requestHeader, error);
  const auto timestamps = request.timestampsToReturn;
  if (!ValidTimestamps(timestamps))
    return Fault(response, request.requestHeader, status::kBadTimestampsToReturnInvalid);
  if (request.itemsToModify.empty()) return Fault(response, request.requestHeader, status::kBadNothingToDo);
  ModifyMonitoredItemsResponse answer;
  answer.responseHeader = Header(request.requestHeader);
  for (const MonitoredItemModifyRequest& modify : request.itemsToModify) {
    MonitoredItemModifyResult result;
    const auto found = ItemWithId(*subscription, modify.monitoredItemId);
    if (found == subscription->items.end()) {
      result.statusCode = status::kBadMonitoredItemIdInvalid;
    } else {
      // The parameters are tried on a copy, so a refused change leaves the item and its timestamps
      // setting untouched. On success the copy is assigned into the existing object instead of
      // replacing the pointer, which keeps the pointer in m_watchers valid.
      MonitoredItem changed = **found;
      result.statusCode = Parameterise(changed, modify.requestedParameters, subscription->intervalMs);
      if (!IsBad(result.statusCode)) {
        changed.timestamps = timestamps;
        **found = std::move(changed);
      }
      // Read from the stored item, so a refused change reports the values that are still in force.
      result.revisedSamplingInterval = (*found)->samplingIntervalMs;
      result.revisedQueueSize = (*found)->queueSize;
    }
    answer.results.push_back(result);
  }
  Respond(response, ids::kModifyMonitoredItemsResponse, answer);
  return status::kGood;
}

// The mode is checked once for the whole request, before an item is touched.
UaStatus UaServices::SetMonitoringMode(std::uint32_t channelId, Decoder& body, Encoder& response) {
  SetMonitoringModeRequest request;
  if (!Read(body, request)) return Undecoded(body, response, request.requestHeader);
  const MonitoringMode mode = request.monitoringMode;
  if (mode < MonitoringMode::Disabled || mode > MonitoringMode::Reporting)
    return Fault(response, request.requestHeader, status::kBadMonitoringModeInvalid);
  return ForMonitoredItems(channelId, request.requestHeader, request.subscriptionId, request.monitoredItemIds,
                           ids::kSetMonitoringModeResponse, response,
                           [this, mode](Subscription& subscription, std::size_t index) {
                             MonitoredItem& monitored = *subscription.items[index];
                             // Values still waiting are dropped and will not be sent when the item
                             // is enabled again.
                             if (mode == MonitoringMode::Disabled) monitored.queue.clear();
                             // Enabled again: the value it holds now is reported anew.
                             if (monitored.mode == MonitoringMode::Disabled && mode != MonitoringMode::Disabled)
                               monitored.last.reset();
                             // Must come after the comparison with the old mode above and before
                             // the Enqueue below, which queues nothing for an item that is still
                             // marked as disabled.
                             monitored.mode = mode;
                             if (monitored.item != nullptr && !monitored.last && mode != MonitoringMode::Disabled) {
                               const TagItem::Sample sample = monitored.item->Read();
                               if (sample.updates != 0) Enqueue(monitored, AddressSpace::ValueOf(sample));
                             }
                           });
}

UaStatus UaServices::DeleteMonitoredItems(std::uint32_t channelId, Decoder& body, Encoder& response) {
  DeleteMonitoredItemsRequest request;
  if (!Read(body, request)) return Undecoded(body, response, request.requestHeader);
  return ForMonitoredItems(
      channelId, request.requestHeader, request.subscriptionId, request.monitoredItemIds,
      ids::kDeleteMonitoredItemsResponse, response,
      [this](Subscription& subscription, std::size_t index) { DeleteMonitored(subscription, index); });
}

// Tells DeleteMonitored whether a Read request that is still pending waits for this tag, so that
// Unmonitor learns that the tag has another user even though the monitored item goes.
bool UaServices::ReadWaitsFor(const TagItem* item) const {
  return std::any_of(m_pendingReads.begin(), m_pendingReads.end(), [item](const PendingRead& read) {
    return std::any_of(read.waits.begin(), read.waits.end(),
                       [item](const PendingRead::Wait& wait) { return wait.item == item; });
  });
}

// Undoes what CreateMonitoredItems set up, in reverse: the watcher entry, the monitoring of the
// tag, then the item itself. Later items move down by one, so indexes held by the caller are stale
// afterwards.
void UaServices::DeleteMonitored(Subscription& subscription, std::size_t index) {
  MonitoredItem* monitored = subscription.items[index].get();
  if (TagItem* item = monitored->item; item != nullptr) {
    auto watchers = m_watchers.find(item);
    if (watchers != m_watchers.end()) {
      // Has to happen while the item still exists; DeliverChanges follows the pointers in this
      // list without a check.
      std::erase(watchers->second, monitored);
      if (watchers->second.empty()) m_watchers.erase(watchers);
    }
    m_space.Unmonitor(*item, ReadWaitsFor(item));
  }
  subscription.items.erase(subscription.items.begin() + static_cast<std::ptrdiff_t>(index));
}

// Releases the items one by one through DeleteMonitored, from the back so that nothing has to
// shift, because merely dropping the subscription would leave their pointers in m_watchers.
void UaServices::DeleteSubscription(std::size_t index) {
  Subscription& subscription = *m_subscriptions[index];
  while (!subscription.items.empty()) DeleteMonitored(subscription, subscription.items.size() - 1);
  // A copy is needed, as `subscription` refers to an object that the next line destroys.
  const NodeId sessionId = subscription.sessionId;
  m_subscriptions.erase(m_subscriptions.begin() + static_cast<std::ptrdiff_t>(index));
  // A session left without subscriptions has its waiting Publish requests answered.
  Session* session = SessionOf(sessionId);
  if (session == nullptr) return;
  const bool any = std::any_of(m_subscriptions.begin(), m_subscriptions.end(),
                               [&sessionId](const auto& s) { return s->sessionId == sessionId; });
  // While the session has another subscription, its waiting requests can still serve that one and
  // stay queued.
  if (any) return;
  for (PendingPublish& publish : session->publishes) {
    DeferredReply reply{publish.channelId, publish.requestId, {}};
    Encoder e(reply.body);
    Fault(e, publish.header, status::kBadNoSubscription);
    m_replies.push_back(std::move(reply));
  }
  session->publishes.clear();
}

// A Publish request is normally not answered here: it joins the session's queue and is used up
// later by SendPublish, by a time-out or by the deletion of the last subscription.
// Acknowledgements take effect at once, and their results wait in the queued entry.
UaStatus UaServices::PublishService(std::uint32_t channelId, std::uint32_t requestId, Decoder& body,
                                    Encoder& response) {
  PublishRequest request;
  if (!Read(body, request)) return Undecoded(body, response, request.requestHeader);
  UaStatus error = status::kGood;
  Session* session = Find(request.requestHeader, channelId, true, error);
  if (session == nullptr) return Fault(response, request.requestHeader, error);
  PendingPublish publish;
  for (const SubscriptionAcknowledgement& ack : request.subscriptionAcknowledgements) {
    Subscription* subscription = SubscriptionOf(*session, ack.subscriptionId);
    UaStatus result = status::kBadSubscriptionIdInvalid;
    if (subscription != nullptr) {
      const auto found =
          std::find_if(subscription->sent.begin(), subscription->sent.end(),
                       [&ack](const NotificationMessage& m) { return m.sequenceNumber == ack.sequenceNumber; });
      // The acknowledged message leaves the retransmission list, so from now on Republish cannot
      // give it. An unknown number is reported and changes nothing.
      result = found != subscription->sent.end() ? status::kGood : status::kBadSequenceNumberUnknown;
      if (found != subscription->sent.end()) subscription->sent.erase(found);
    }
    publish.ackResults.push_back(result);
  }
  bool any = false;
  for (const auto& subscription : m_subscriptions) {
    if (subscription->sessionId != session->sessionId) continue;
    any = true;
    // One request keeps the session's subscriptions alive together, as it names none of them.
    subscription->lifetimeCounter = 0;
  }
  if (!any) {
    PublishResponse answer;
    answer.responseHeader = Header(request.requestHeader, status::kBadNoSubscription);
    answer.results = std::move(publish.ackResults);
    // Sent as a full response with a bad service result, not as a Fault, so that the
    // acknowledgement results are not lost.
    Respond(response, ids::kPublishResponse, answer);
    return status::kGood;
  }
  if (session->publishes.size() >= kMaxPublishesPerSession)
    return Fault(response, request.requestHeader, status::kBadTooManyPublishRequests);
  publish.channelId = channelId;
  publish.requestId = requestId;
  publish.header = request.requestHeader;
  // The hint is a span in milliseconds and becomes a point on the steady clock, the value that
  // TickSubscriptions compares with its `now`. A hint of 0 sets no deadline.
  if (request.requestHeader.timeoutHint != 0)
    publish.deadlineMs = m_clock.SteadyMs() + request.requestHeader.timeoutHint;
  session->publishes.push_back(std::move(publish));
  // A subscription that had something to send and no request sends it now.
  for (const auto& subscription : m_subscriptions) {
    // Each late subscription takes one request, so the requests may run out before the
    // subscriptions do; those left over stay late for the next Publish.
    if (session->publishes.empty()) break;
    if (subscription->late && subscription->sessionId == session->sessionId)
      subscription->late = !SendPublish(*subscription, *session, false);
  }
  // Tells the caller that `response` holds no answer yet; it follows through m_replies under the
  // stored channel and request ids.
  return status::kGoodCompletesAsynchronously;
}

// Looks in the messages SendPublish has kept. The message is copied and stays in the list, so the
// client can ask again until it acknowledges it or newer messages push it out.
UaStatus UaServices::RepublishService(std::uint32_t channelId, Decoder& body, Encoder& response) {
  RepublishRequest request;
  if (!Read(body, request)) return Undecoded(body, response, request.requestHeader);
  UaStatus error = status::kGood;
  Subscription* subscription = SubscriptionFor(request.requestHeader, channelId, request.subscriptionId, error);
  if (subscription == nullptr) return Fault(response, request.requestHeader, error);
  const auto found = std::find_if(
      subscription->sent.begin(), subscription->sent.end(),
      [&request](const NotificationMessage& m) { return m.sequenceNumber == request.retransmitSequenceNumber; });
  if (found == subscription->sent.end()) return Fault(response, request.requestHeader, status::kBadMessageNotAvailable);
  Respond(response, ids::kRepublishResponse, RepublishResponse{Header(request.requestHeader), *found});
  return status::kGood;
}

// Builds one Publish response and queues it in m_replies. A false result means that no request was
// waiting; nothing is taken from the items then, so no notification is lost.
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
    // The limit counts over all items together. With a limit of 3 and queues of 2 and 4 entries,
    // the first item gives 2 and the second 1; the other 3 stay queued and moreNotifications is
    // set.
    const std::size_t limit = subscription.maxNotifications != 0 ? subscription.maxNotifications : SIZE_MAX;
    for (const auto& monitored : subscription.items) {
      while (!monitored->queue.empty() && changes.monitoredItems.size() < limit) {
        changes.monitoredItems.push_back({monitored->clientHandle, std::move(monitored->queue.front())});
        monitored->queue.pop_front();
      }
      if (!monitored->queue.empty()) answer.moreNotifications = true;
    }
    // Taken here and not in the keep-alive branch, so keep-alives use up no number and a gap tells
    // the client that a message is missing.
    message.sequenceNumber = subscription.nextSequence++;
    // After the largest number the counter wraps to 0, which is passed over in favour of 1.
    if (subscription.nextSequence == 0) subscription.nextSequence = 1;
    message.notificationData.push_back(Wrap(ids::kDataChangeNotification, changes));
    if (m_config.maxRetransmissionQueueSize != 0) {
      // Makes room by giving up the oldest message, acknowledged or not; asking for it later gives
      // kBadMessageNotAvailable.
      if (subscription.sent.size() >= m_config.maxRetransmissionQueueSize) subscription.sent.pop_front();
      subscription.sent.push_back(message);
    }
  }
  // Listed after the new message was stored, so its own number is among those offered for
  // Republish.
  for (const NotificationMessage& kept : subscription.sent)
    answer.availableSequenceNumbers.push_back(kept.sequenceNumber);
  // A message of either kind starts both counts again, and messageSent ends the special case of
  // the first tick in TickSubscriptions.
  subscription.keepAliveCounter = 0;
  subscription.lifetimeCounter = 0;
  subscription.messageSent = true;
  DeferredReply reply{publish.channelId, publish.requestId, {}};
  Encoder e(reply.body);
  Respond(e, ids::kPublishResponse, answer);
  m_replies.push_back(std::move(reply));
  return true;
}

// Carries device changes into the queues of the monitored items. Nothing is sent from here: the
// next due tick finds the queues filled and calls SendPublish.
void UaServices::DeliverChanges() {
  for (TagItem* item : m_space.TakeChanged()) {
    // Taken before the watchers are looked up, so that the samples of a tag nobody watches are
    // cleared as well and do not pile up.
    const std::vector<TagItem::Sample> samples = item->TakeChanges();
    const auto watchers = m_watchers.find(item);
    if (watchers == m_watchers.end()) continue;
    for (const TagItem::Sample& sample : samples) {
      const DataValue value = AddressSpace::ValueOf(sample);
      // Each watcher gets its own copy, since its filter, timestamps and queue size differ from
      // those of the others. Samples go in one after another, so each queue keeps their order.
      for (MonitoredItem* monitored : watchers->second) Enqueue(*monitored, value);
    }
  }
}

// Drives the publishing cycle; `now` must come from the same steady clock as the deadlines and
// tick times. Expired requests are dealt with first, so that one at the front of a queue is not
// used up by a subscription.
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
    // Counting from the planned time keeps the rhythm when a call comes a little late. If the next
    // time has already passed too, the `now + 1` gives one tick soon instead of a burst for those
    // missed.
    subscription.nextTickMs =
        std::max(subscription.nextTickMs + static_cast<std::uint64_t>(subscription.intervalMs), now + 1);
    Session* session = SessionOf(subscription.sessionId);
    // With publishing disabled the subscription is never ready, yet it still sends keep-alives
    // through the branch below, so the client knows that it exists.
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
      // A new subscription sends its first message at the first tick, even without data. Later it
      // takes keepAliveCount quiet ticks; if no request waits then, the counter stays at or above
      // the limit and each following quiet tick tries again.
      sent = SendPublish(subscription, *session, true);
      subscription.late = !sent;
    }
    // With a keep-alive count of 10 and a lifetime of 30, a quiet client that leaves requests
    // waiting gets a keep-alive on the tenth tick, long before the end. One that stops sending
    // requests loses the subscription on the thirtieth tick without a message. A subscription
    // whose session is gone runs out in the same way.
    if (!sent && ++subscription.lifetimeCounter >= subscription.lifetimeCount) {
      // Destroys what `subscription` refers to, so the loop goes on at once, with the same index,
      // where the next subscription now stands.
      DeleteSubscription(index);
      continue;
    }
    ++index;
  }
}

}  // namespace nx::ua
