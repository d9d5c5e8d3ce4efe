// The monitored-item services (CreateMonitoredItems, ModifyMonitoredItems,
// SetMonitoringMode, DeleteMonitoredItems), and the items' notifications handed to their
// queues through their filters.
#include <algorithm>
#include <cmath>
#include <utility>

#include "plugins/uabridge/server/ua_services.h"
#include "plugins/uabridge/server/ua_timestamps.h"

namespace nx::ua {
namespace {

// The upper bound for a queue size that a client may ask for, which caps the memory one item can
// hold.
constexpr std::uint32_t kLargestQueue = 10000;

// A scalar number's value; false for anything else.
bool NumberOf(const std::optional<Variant>& value, double& out) {
  // The size is checked because visiting front() of an empty list would be undefined.
  if (!value || value->isArray || value->values.size() != 1) return false;
  return std::visit(
      [&out](const auto& scalar) {
        using T = std::decay_t<decltype(scalar)>;
        // bool is arithmetic in C++, so it is excluded by name: a deadband has no meaning for it.
        if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
          out = static_cast<double>(scalar);
          return true;
        } else {
          return false;
        }
      },
      value->values.front());
}

// Two missing values are equal, and a missing one differs from any present one. The type counts
// too: an Int32 5 and a UInt32 5 are different.
bool SameValue(const std::optional<Variant>& a, const std::optional<Variant>& b) {
  if (a.has_value() != b.has_value()) return false;
  if (!a) return true;
  return a->type == b->type && a->isArray == b->isArray && a->dimensions == b->dimensions && a->values == b->values;
}

// Whether `next` passes the filter against the last value queued.
bool Passes(const DataChangeFilter& filter, const DataValue& last, const DataValue& next) {
  // A change of status passes under every trigger and deadband; a missing status is compared as
  // Good.
  if (last.status.value_or(status::kGood) != next.status.value_or(status::kGood)) return true;
  if (filter.trigger == DataChangeTrigger::Status) return false;
  // This comes before the deadband, so with this trigger a new source timestamp passes even when
  // the number has hardly moved.
  if (filter.trigger == DataChangeTrigger::StatusValueTimestamp && last.sourceTimestamp != next.sourceTimestamp)
    return true;
  // With a deadband of 0.5 and 10.0 queued last, 10.4 is held back and 10.6 passes; a difference
  // of exactly 0.5 does not. Values that are not scalar numbers fall through to the plain
  // comparison.
  if (filter.deadbandType == DeadbandType::Absolute) {
    double before = 0;
    double after = 0;
    if (NumberOf(last.value, before) && NumberOf(next.value, after))
      return std::fabs(after - before) > filter.deadbandValue;
  }
  return !SameValue(last.value, next.value);
}

}  // namespace

// Gives null with `error` set, or a subscription with at least one item to work on. An unknown
// subscription is reported ahead of an empty list.
UaServices::Subscription* UaServices::ItemsSubscription(const Session& session, std::uint32_t subscriptionId,
                                                        std::size_t itemCount, UaStatus& error) {
  Subscription* subscription = SubscriptionOf(session, subscriptionId);
  if (subscription == nullptr) {
    error = status::kBadSubscriptionIdInvalid;
  } else if (itemCount == 0) {
    error = status::kBadNothingToDo;
    subscription = nullptr;
  }
  return subscription;
}

std::vector<std::unique_ptr<UaServices::MonitoredItem>>::iterator UaServices::ItemWithId(Subscription& subscription,
                                                                                         std::uint32_t id) {
  return std::find_if(subscription.items.begin(), subscription.items.end(),
                      [id](const auto& monitored) { return monitored->id == id; });
}

// Used for new and for changed items. All checks return before the first assignment to
// `monitored`, so a refused request leaves it as it was. `monitored.item` must be set beforehand,
// since the deadband check depends on it.
UaStatus UaServices::Parameterise(MonitoredItem& monitored, const MonitoringParameters& parameters,
                                  double publishingIntervalMs) const {
  DataChangeFilter filter;
  const ExtensionObject& object = parameters.filter;
  // Without a filter object the default DataChangeFilter stays in force.
  if (object.body != ExtensionObject::Body::None || !object.typeId.IsNull()) {
    if (object.typeId != NodeId::Numeric(0, ids::kDataChangeFilter) || object.body != ExtensionObject::Body::Binary)
      return status::kBadMonitoredItemFilterUnsupported;
    Decoder d(object.bytes, DecodeLimits{});
    // The enumerations come off the wire as numbers, so values outside their range have to be
    // refused here; Passes does not check them.
    if (!Read(d, filter) || filter.trigger < DataChangeTrigger::Status ||
        filter.trigger > DataChangeTrigger::StatusValueTimestamp)
      return status::kBadMonitoredItemFilterInvalid;
    if (filter.deadbandType > DeadbandType::Percent || !std::isfinite(filter.deadbandValue) || filter.deadbandValue < 0)
      return status::kBadDeadbandFilterInvalid;
    // A percent deadband needs an engineering range, which the tags do not give.
    if (filter.deadbandType == DeadbandType::Percent) return status::kBadMonitoredItemFilterUnsupported;
    // Only tag values may have a deadband; other attributes and the server's own nodes have no tag
    // item.
    if (filter.deadbandType != DeadbandType::None && monitored.item == nullptr) return status::kBadFilterNotAllowed;
  }
  monitored.filter = filter;
  monitored.clientHandle = parameters.clientHandle;
  // The device scans at the tag's own rate: a sample comes with each of its notifications.
  // A negative interval asks for the subscription's publishing interval.
  const double interval = parameters.samplingInterval;
  // Zero is kept as zero. With a publishing interval of 1000, a request for 250 stays 250, while
  // -1 or a value that is not finite becomes 1000.
  monitored.samplingIntervalMs = std::isfinite(interval) && interval >= 0 ? interval : publishingIntervalMs;
  // A request for 0 gives 1 and one for 50000 gives 10000. Enqueue relies on the minimum of 1: a
  // full queue then has an entry to remove.
  monitored.queueSize = std::clamp<std::uint32_t>(parameters.queueSize, 1, kLargestQueue);
  monitored.discardOldest = parameters.discardOldest;
  while (monitored.queue.size() > monitored.queueSize) monitored.queue.pop_front();
  return status::kGood;
}

// The single way into an item's queue, for first values and later changes alike. `value` is taken
// by copy because its timestamps may be stripped for this item.
void UaServices::Enqueue(MonitoredItem& monitored, DataValue value) {
  // Compared with the last value that passed, not the last one seen, so a slow drift adds up until
  // it crosses the deadband. Without a last value anything passes.
  if (monitored.last && !Passes(monitored.filter, *monitored.last, value)) return;
  // Kept before the timestamps are stripped; otherwise the timestamp trigger would have nothing to
  // compare for a client that wants no timestamps.
  monitored.last = value;
  if (monitored.mode == MonitoringMode::Disabled) return;
  StripTimestamps(value, monitored.timestamps);
  // With room for two and 1, 2 queued, a new 3 leaves 2, 3 when the oldest is discarded and 1, 3
  // otherwise. The new value itself is always queued.
  if (monitored.queue.size() >= monitored.queueSize) {
    if (monitored.discardOldest) {
      monitored.queue.pop_front();
    } else {
      monitored.queue.pop_back();
    }
  }
  monitored.queue.push_back(std::move(value));
}

// Errors of the subscription or the timestamps refuse the whole request; after that each item
// succeeds or fails alone, with results in the order of the request.
UaStatus UaServices::CreateMonitoredItems(const ServiceCall& call, CreateMonitoredItemsRequest& request,
                                          CreateMonitoredItemsResponse& answer) {
  UaStatus error = status::kGood;
  Subscription* subscription =
      ItemsSubscription(*call.session, request.subscriptionId, request.itemsToCreate.size(), error);
  if (subscription == nullptr) return error;
  const auto timestamps = request.timestampsToReturn;
  if (!ValidTimestamps(timestamps)) return status::kBadTimestampsToReturnInvalid;
  const ServerObject server = ServerNow(*call.session);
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
      // ValueItem shares its error variable with the result, so a found item sets it to Good
      // whatever was left there.
      if (monitored->item != nullptr) result.statusCode = status::kGood;
    } else {
      initial = m_space.Read(create.itemToMonitor, server);
      // A bad status that comes with a value does not refuse the item; the value is then queued
      // with that status.
      if (initial.status && IsBad(*initial.status) && !initial.value) result.statusCode = *initial.status;
    }
    // Skipped after an earlier error, so that the first reason is the one the client gets.
    if (!IsBad(result.statusCode))
      result.statusCode = Parameterise(*monitored, create.requestedParameters, subscription->intervalMs);
    if (IsBad(result.statusCode)) {
      // An item added for this request alone goes again when nothing else uses it.
      answer.results.push_back(result);
      continue;
    }
    // Numbers are drawn only for accepted items; a refused one uses none up.
    monitored->id = m_nextMonitoredId++;
    result.monitoredItemId = monitored->id;
    result.revisedSamplingInterval = monitored->samplingIntervalMs;
    result.revisedQueueSize = monitored->queueSize;
    if (monitored->item != nullptr) {
      m_space.Monitor(*monitored->item);
      // The watcher list holds a bare pointer. It stays valid when the unique_ptr moves into the
      // subscription below, because the item itself does not move; DeleteMonitored has to remove
      // it before the item is destroyed.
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
  return status::kGood;
}

UaStatus UaServices::ModifyMonitoredItems(const ServiceCall& call, ModifyMonitoredItemsRequest& request,
                                          ModifyMonitoredItemsResponse& answer) {
  UaStatus error = status::kGood;
  Subscription* subscription =
      ItemsSubscription(*call.session, request.subscriptionId, request.itemsToModify.size(), error);
  if (subscription == nullptr) return error;
  const auto timestamps = request.timestampsToReturn;
  if (!ValidTimestamps(timestamps)) return status::kBadTimestampsToReturnInvalid;
  for (const MonitoredItemModifyRequest& modify : request.itemsToModify) {
    MonitoredItemModifyResult result;
    const auto found = ItemWithId(*subscription, modify.monitoredItemId);
    if (found == subscription->items.end()) {
      result.statusCode = status::kBadMonitoredItemIdInvalid;
    } else {
      // Parameters are applied to a copy, which is moved back into the same object only on
      // success. The address must not change, since m_watchers points to it; id, queue and last
      // value come along with the copy.
      MonitoredItem changed = **found;
      result.statusCode = Parameterise(changed, modify.requestedParameters, subscription->intervalMs);
      if (!IsBad(result.statusCode)) {
        changed.timestamps = timestamps;
        **found = std::move(changed);
      }
      // Read from the stored item, so after a refused change the client sees the settings still in
      // force.
      result.revisedSamplingInterval = (*found)->samplingIntervalMs;
      result.revisedQueueSize = (*found)->queueSize;
    }
    answer.results.push_back(result);
  }
  return status::kGood;
}

// Shared by SetMonitoringMode and DeleteMonitoredItems: it resolves the ids one by one and hands
// `apply` a position. An id listed twice for deletion gives Good the first time and
// BadMonitoredItemIdInvalid the second.
UaStatus UaServices::ForMonitoredItems(const Session& session, std::uint32_t subscriptionId,
                                       const std::vector<std::uint32_t>& itemIds, std::vector<UaStatus>& results,
                                       const std::function<void(Subscription&, std::size_t)>& apply) {
  UaStatus error = status::kGood;
  Subscription* subscription = ItemsSubscription(session, subscriptionId, itemIds.size(), error);
  if (subscription == nullptr) return error;
  for (const std::uint32_t id : itemIds) {
    // Searched anew for each id, because a deletion by the previous `apply` invalidates iterators
    // and shifts positions.
    const auto found = ItemWithId(*subscription, id);
    // Told before `apply`, which may delete the item (and move the end onto it).
    const bool exists = found != subscription->items.end();
    if (exists) apply(*subscription, static_cast<std::size_t>(found - subscription->items.begin()));
    results.push_back(exists ? status::kGood : status::kBadMonitoredItemIdInvalid);
  }
  return status::kGood;
}

UaStatus UaServices::SetMonitoringMode(const ServiceCall& call, SetMonitoringModeRequest& request,
                                       StatusResultsResponse& answer) {
  const MonitoringMode mode = request.monitoringMode;
  // Checked before the subscription is looked up, so a bad mode changes no item.
  if (mode < MonitoringMode::Disabled || mode > MonitoringMode::Reporting) return status::kBadMonitoringModeInvalid;
  return ForMonitoredItems(*call.session, request.subscriptionId, request.monitoredItemIds, answer.results,
                           [this, mode](Subscription& subscription, std::size_t index) {
                             MonitoredItem& monitored = *subscription.items[index];
                             // Values queued but not yet sent are dropped. A change between
                             // Sampling and Reporting keeps the queue.
                             if (mode == MonitoringMode::Disabled) monitored.queue.clear();
                             // Enabled again: the value it holds now is reported anew.
                             if (monitored.mode == MonitoringMode::Disabled && mode != MonitoringMode::Disabled)
                               monitored.last.reset();
                             // Set before the Enqueue below, which would queue nothing while the
                             // mode is still Disabled.
                             monitored.mode = mode;
                             // `last` is empty here after a time as Disabled, or when no value has
                             // come yet; in the second case `updates` is 0 and the device's first
                             // notification will be queued instead.
                             if (monitored.item != nullptr && !monitored.last && mode != MonitoringMode::Disabled) {
                               const TagItem::Sample sample = monitored.item->Read();
                               if (sample.updates != 0) Enqueue(monitored, AddressSpace::ValueOf(sample));
                             }
                           });
}

UaStatus UaServices::DeleteMonitoredItems(const ServiceCall& call, DeleteMonitoredItemsRequest& request,
                                          StatusResultsResponse& answer) {
  return ForMonitoredItems(
      *call.session, request.subscriptionId, request.monitoredItemIds, answer.results,
      [this](Subscription& subscription, std::size_t index) { DeleteMonitored(subscription, index); });
}

// The order matters: first the bare pointer leaves the watcher list, then the tag item is
// released, and last the erase destroys the monitored item.
void UaServices::DeleteMonitored(Subscription& subscription, std::size_t index) {
  MonitoredItem* monitored = subscription.items[index].get();
  if (TagItem* item = monitored->item; item != nullptr) {
    auto watchers = m_watchers.find(item);
    if (watchers != m_watchers.end()) {
      std::erase(watchers->second, monitored);
      // No empty list is left behind, so an entry in m_watchers means that somebody watches the
      // tag.
      if (watchers->second.empty()) m_watchers.erase(watchers);
    }
    // The flag tells whether a pending read still holds a pointer to this tag item, which
    // CompleteReads will use later.
    m_space.Unmonitor(*item, ReadWaitsFor(item));
  }
  subscription.items.erase(subscription.items.begin() + static_cast<std::ptrdiff_t>(index));
}

// Hands the samples of changed tags to all their watchers, in the order they were taken. Enqueue
// does not touch m_watchers, so the iterator stays valid throughout.
void UaServices::DeliverChanges() {
  for (TagItem* item : m_space.TakeChanged()) {
    // Taken before the watchers are looked up, so changes of a tag that nobody watches are
    // collected and dropped.
    const std::vector<TagItem::Sample> samples = item->TakeChanges();
    const auto watchers = m_watchers.find(item);
    if (watchers == m_watchers.end()) continue;
    for (const TagItem::Sample& sample : samples) {
      const DataValue value = AddressSpace::ValueOf(sample);
      // Each watcher gets its own copy and applies its own filter, so one sample may be queued for
      // one client and held back for another.
      for (MonitoredItem* monitored : watchers->second) Enqueue(*monitored, value);
    }
  }
}

}  // namespace nx::ua
