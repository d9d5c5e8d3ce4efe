// The structures of the subscription and monitored-item services, Publish and Republish,
// and the notifications they carry.
#pragma once

#include <cstdint>
#include <vector>

#include "plugins/uabridge/encoding/ua_structures.h"

namespace nx::ua {

// Sampling keeps filling the item's queue without reporting it, whereas Disabled stops the
// sampling too. The numbers are wire values and must stay.
enum class MonitoringMode : std::int32_t { Disabled = 0, Sampling = 1, Reporting = 2 };
enum class DataChangeTrigger : std::int32_t { Status = 0, StatusValue = 1, StatusValueTimestamp = 2 };
// Unsigned, unlike the other enumerations, because the protocol declares deadbandType as a plain
// UInt32 and not as an enumeration.
enum class DeadbandType : std::uint32_t { None = 0, Absolute = 1, Percent = 2 };

namespace ids {
// Ids of the binary encodings in namespace 0, as sent ahead of a message body, not the ids of the
// data types themselves. In each pair the response is the request plus 3, as 751 and 754. They
// decide which structure a body is decoded as, so a wrong one makes the bytes be read with another
// layout.
inline constexpr std::uint32_t kCreateMonitoredItemsRequest = 751;
inline constexpr std::uint32_t kCreateMonitoredItemsResponse = 754;
inline constexpr std::uint32_t kModifyMonitoredItemsRequest = 763;
inline constexpr std::uint32_t kModifyMonitoredItemsResponse = 766;
inline constexpr std::uint32_t kSetMonitoringModeRequest = 769;
inline constexpr std::uint32_t kSetMonitoringModeResponse = 772;
inline constexpr std::uint32_t kDeleteMonitoredItemsRequest = 781;
inline constexpr std::uint32_t kDeleteMonitoredItemsResponse = 784;
inline constexpr std::uint32_t kCreateSubscriptionRequest = 787;
inline constexpr std::uint32_t kCreateSubscriptionResponse = 790;
inline constexpr std::uint32_t kModifySubscriptionRequest = 793;
inline constexpr std::uint32_t kModifySubscriptionResponse = 796;
inline constexpr std::uint32_t kSetPublishingModeRequest = 799;
inline constexpr std::uint32_t kSetPublishingModeResponse = 802;
inline constexpr std::uint32_t kPublishRequest = 826;
inline constexpr std::uint32_t kPublishResponse = 829;
inline constexpr std::uint32_t kRepublishRequest = 832;
inline constexpr std::uint32_t kRepublishResponse = 835;
inline constexpr std::uint32_t kTransferSubscriptionsRequest = 841;
inline constexpr std::uint32_t kTransferSubscriptionsResponse = 844;
inline constexpr std::uint32_t kDeleteSubscriptionsRequest = 847;
inline constexpr std::uint32_t kDeleteSubscriptionsResponse = 850;
// This and the two below name bodies inside an ExtensionObject, the filter of MonitoringParameters
// or an entry of notificationData, and not whole messages; so they have no response counterpart.
inline constexpr std::uint32_t kDataChangeFilter = 724;
inline constexpr std::uint32_t kDataChangeNotification = 811;
inline constexpr std::uint32_t kStatusChangeNotification = 820;
}  // namespace ids

namespace status {
// The top two bits of a status give its severity, binary 10 being Bad, which is why each of these
// starts with 0x80. The code proper is in the upper 16 bits; the lower 16 are left for flags, zero
// here.
inline constexpr UaStatus kBadSubscriptionIdInvalid = 0x80280000;
inline constexpr UaStatus kBadMonitoringModeInvalid = 0x80410000;
inline constexpr UaStatus kBadMonitoredItemIdInvalid = 0x80420000;
inline constexpr UaStatus kBadMonitoredItemFilterInvalid = 0x80430000;
inline constexpr UaStatus kBadMonitoredItemFilterUnsupported = 0x80440000;
inline constexpr UaStatus kBadFilterNotAllowed = 0x80450000;
inline constexpr UaStatus kBadTooManySubscriptions = 0x80770000;
inline constexpr UaStatus kBadTooManyPublishRequests = 0x80780000;
inline constexpr UaStatus kBadNoSubscription = 0x80790000;
inline constexpr UaStatus kBadSequenceNumberUnknown = 0x807A0000;
inline constexpr UaStatus kBadMessageNotAvailable = 0x807B0000;
inline constexpr UaStatus kBadDeadbandFilterInvalid = 0x808E0000;
}  // namespace status

struct CreateSubscriptionRequest {
  RequestHeader requestHeader;
  // Milliseconds. The two counts below are multiples of it: at 500 ms, a keep-alive count of 10
  // means a message at least each 5 s, and a lifetime count of 30 means expiry after 15 s without
  // a Publish request from the client. The lifetime has to be at least three times the keep-alive
  // count.
  double requestedPublishingInterval = 0;
  std::uint32_t requestedLifetimeCount = 0;
  std::uint32_t requestedMaxKeepAliveCount = 0;
  // Limits the notifications in one Publish response; 0 means no limit. What does not fit follows
  // in further responses, announced by moreNotifications.
  std::uint32_t maxNotificationsPerPublish = 0;
  bool publishingEnabled = false;
  std::uint8_t priority = 0;
  UA_FIELDS(requestHeader, requestedPublishingInterval, requestedLifetimeCount, requestedMaxKeepAliveCount,
            maxNotificationsPerPublish, publishingEnabled, priority)
};

// Returns the values in force, which may differ from the requested ones. The client has to time
// its Publish requests by these, or the subscription can expire earlier than it expects.
struct CreateSubscriptionResponse {
  ResponseHeader responseHeader;
  std::uint32_t subscriptionId = 0;
  double revisedPublishingInterval = 0;
  std::uint32_t revisedLifetimeCount = 0;
  std::uint32_t revisedMaxKeepAliveCount = 0;
  UA_FIELDS(responseHeader, subscriptionId, revisedPublishingInterval, revisedLifetimeCount, revisedMaxKeepAliveCount)
};

// Has no publishingEnabled, unlike the create request: that state is changed through
// SetPublishingModeRequest. The other settings are replaced together, so a client repeats those it
// wants to keep.
struct ModifySubscriptionRequest {
  RequestHeader requestHeader;
  std::uint32_t subscriptionId = 0;
  double requestedPublishingInterval = 0;
  std::uint32_t requestedLifetimeCount = 0;
  std::uint32_t requestedMaxKeepAliveCount = 0;
  std::uint32_t maxNotificationsPerPublish = 0;
  std::uint8_t priority = 0;
  UA_FIELDS(requestHeader, subscriptionId, requestedPublishingInterval, requestedLifetimeCount,
            requestedMaxKeepAliveCount, maxNotificationsPerPublish, priority)
};

struct ModifySubscriptionResponse {
  ResponseHeader responseHeader;
  double revisedPublishingInterval = 0;
  std::uint32_t revisedLifetimeCount = 0;
  std::uint32_t revisedMaxKeepAliveCount = 0;
  UA_FIELDS(responseHeader, revisedPublishingInterval, revisedLifetimeCount, revisedMaxKeepAliveCount)
};

struct SetPublishingModeRequest {
  RequestHeader requestHeader;
  bool publishingEnabled = false;
  std::vector<std::uint32_t> subscriptionIds;
  UA_FIELDS(requestHeader, publishingEnabled, subscriptionIds)
};

// The answer of the services that give one status per operation.
struct StatusResultsResponse {
  // SetPublishingMode, DeleteSubscriptions, SetMonitoringMode and DeleteMonitoredItems have
  // answers of this one layout, and no structure of their own here. The type id must therefore
  // come from the service answered: 802, 850, 772 or 784.
  ResponseHeader responseHeader;
  std::vector<UaStatus> results;
  std::vector<DiagnosticInfo> diagnosticInfos;
  UA_FIELDS(responseHeader, results, diagnosticInfos)
};

struct DeleteSubscriptionsRequest {
  RequestHeader requestHeader;
  std::vector<std::uint32_t> subscriptionIds;
  UA_FIELDS(requestHeader, subscriptionIds)
};

struct TransferSubscriptionsRequest {
  RequestHeader requestHeader;
  std::vector<std::uint32_t> subscriptionIds;
  // True asks for the current value of each monitored item in the first Publish response after the
  // transfer; false sends just what has changed since the last one.
  bool sendInitialValues = false;
  UA_FIELDS(requestHeader, subscriptionIds, sendInitialValues)
};

struct TransferResult {
  UaStatus statusCode = status::kGood;
  // Messages sent but not yet acknowledged, which the new session can still fetch with Republish.
  std::vector<std::uint32_t> availableSequenceNumbers;
  UA_FIELDS(statusCode, availableSequenceNumbers)
};

struct TransferSubscriptionsResponse {
  ResponseHeader responseHeader;
  std::vector<TransferResult> results;
  std::vector<DiagnosticInfo> diagnosticInfos;
  UA_FIELDS(responseHeader, results, diagnosticInfos)
};

// Decides which samples become notifications. With Absolute and 0.5, after a reported 10.0 a
// sample of 10.5 is dropped and 10.6 is reported, as the change must exceed the deadband. Percent
// is taken of the item's engineering range: 2 on a range of 0 to 200 gives a deadband of 4.
// Deadbands suit numeric values.
struct DataChangeFilter {
  DataChangeTrigger trigger = DataChangeTrigger::StatusValue;
  DeadbandType deadbandType = DeadbandType::None;
  double deadbandValue = 0;
  UA_FIELDS(trigger, deadbandType, deadbandValue)
};

struct MonitoringParameters {
  // The client's own number for the item, which comes back in MonitoredItemNotification. It is
  // distinct from monitoredItemId, which the server assigns and later requests use.
  std::uint32_t clientHandle = 0;
  // Milliseconds; 0 asks for the fastest practical rate, and a negative value for the publishing
  // interval of the subscription.
  double samplingInterval = 0;
  ExtensionObject filter;
  std::uint32_t queueSize = 0;
  // Matters when the queue is full. With room for 3 and the samples 1, 2, 3, 4, true keeps 2, 3,
  // 4, while false replaces the newest entry and keeps 1, 2, 4.
  bool discardOldest = true;
  UA_FIELDS(clientHandle, samplingInterval, filter, queueSize, discardOldest)
};

struct MonitoredItemCreateRequest {
  ReadValueId itemToMonitor;
  MonitoringMode monitoringMode = MonitoringMode::Reporting;
  MonitoringParameters requestedParameters;
  UA_FIELDS(itemToMonitor, monitoringMode, requestedParameters)
};

// Each item succeeds or fails on its own, so monitoredItemId and the revised values mean something
// only when statusCode is not Bad. An item's result stands at the same index as its request.
struct MonitoredItemCreateResult {
  UaStatus statusCode = status::kGood;
  std::uint32_t monitoredItemId = 0;
  double revisedSamplingInterval = 0;
  std::uint32_t revisedQueueSize = 0;
  ExtensionObject filterResult;
  UA_FIELDS(statusCode, monitoredItemId, revisedSamplingInterval, revisedQueueSize, filterResult)
};

struct CreateMonitoredItemsRequest {
  RequestHeader requestHeader;
  std::uint32_t subscriptionId = 0;
  TimestampsToReturn timestampsToReturn = TimestampsToReturn::Both;
  Operations<MonitoredItemCreateRequest, kMaxMonitoredItemsPerCall> itemsToCreate;
  UA_FIELDS(requestHeader, subscriptionId, timestampsToReturn, itemsToCreate)
};

struct CreateMonitoredItemsResponse {
  ResponseHeader responseHeader;
  std::vector<MonitoredItemCreateResult> results;
  std::vector<DiagnosticInfo> diagnosticInfos;
  UA_FIELDS(responseHeader, results, diagnosticInfos)
};

// Names an existing item by the id from its creation. The node, the attribute and the monitoring
// mode are absent because this service cannot change them; the mode has SetMonitoringModeRequest.
struct MonitoredItemModifyRequest {
  std::uint32_t monitoredItemId = 0;
  MonitoringParameters requestedParameters;
  UA_FIELDS(monitoredItemId, requestedParameters)
};

struct MonitoredItemModifyResult {
  UaStatus statusCode = status::kGood;
  double revisedSamplingInterval = 0;
  std::uint32_t revisedQueueSize = 0;
  ExtensionObject filterResult;
  UA_FIELDS(statusCode, revisedSamplingInterval, revisedQueueSize, filterResult)
};

struct ModifyMonitoredItemsRequest {
  RequestHeader requestHeader;
  std::uint32_t subscriptionId = 0;
  TimestampsToReturn timestampsToReturn = TimestampsToReturn::Both;
  Operations<MonitoredItemModifyRequest, kMaxMonitoredItemsPerCall> itemsToModify;
  UA_FIELDS(requestHeader, subscriptionId, timestampsToReturn, itemsToModify)
};

struct ModifyMonitoredItemsResponse {
  ResponseHeader responseHeader;
  std::vector<MonitoredItemModifyResult> results;
  std::vector<DiagnosticInfo> diagnosticInfos;
  UA_FIELDS(responseHeader, results, diagnosticInfos)
};

struct SetMonitoringModeRequest {
  RequestHeader requestHeader;
  std::uint32_t subscriptionId = 0;
  MonitoringMode monitoringMode = MonitoringMode::Reporting;
  // Ids are bounded like the items of a create call, so one call can address as many items as one
  // call can create.
  Operations<std::uint32_t, kMaxMonitoredItemsPerCall> monitoredItemIds;
  UA_FIELDS(requestHeader, subscriptionId, monitoringMode, monitoredItemIds)
};

struct DeleteMonitoredItemsRequest {
  RequestHeader requestHeader;
  std::uint32_t subscriptionId = 0;
  Operations<std::uint32_t, kMaxMonitoredItemsPerCall> monitoredItemIds;
  UA_FIELDS(requestHeader, subscriptionId, monitoredItemIds)
};

// Tells the server that a message has arrived and need not be kept for Republish. Sequence numbers
// are counted per subscription, so the pair is needed to identify a message.
struct SubscriptionAcknowledgement {
  std::uint32_t subscriptionId = 0;
  std::uint32_t sequenceNumber = 0;
  UA_FIELDS(subscriptionId, sequenceNumber)
};

// Names no subscription to be served: the request waits in the session, and whichever subscription
// has something to send answers it. The acknowledgements may concern other subscriptions than the
// one that answers.
struct PublishRequest {
  RequestHeader requestHeader;
  std::vector<SubscriptionAcknowledgement> subscriptionAcknowledgements;
  UA_FIELDS(requestHeader, subscriptionAcknowledgements)
};

struct NotificationMessage {
  // Starts at 1 and, after 4294967295, goes on with 1, never 0. A keep-alive carries the number
  // that the next real message will have and does not use it up.
  std::uint32_t sequenceNumber = 0;
  DateTime publishTime = 0;
  // Entries are DataChangeNotification or StatusChangeNotification bodies, each under its own type
  // id. An empty list makes the message a keep-alive.
  std::vector<ExtensionObject> notificationData;
  UA_FIELDS(sequenceNumber, publishTime, notificationData)
};

struct PublishResponse {
  ResponseHeader responseHeader;
  std::uint32_t subscriptionId = 0;
  std::vector<std::uint32_t> availableSequenceNumbers;
  bool moreNotifications = false;
  NotificationMessage notificationMessage;
  // One status for each acknowledgement in the PublishRequest, in its order. They say nothing
  // about the notifications in this response.
  std::vector<UaStatus> results;
  std::vector<DiagnosticInfo> diagnosticInfos;
  UA_FIELDS(responseHeader, subscriptionId, availableSequenceNumbers, moreNotifications, notificationMessage, results,
            diagnosticInfos)
};

struct RepublishRequest {
  RequestHeader requestHeader;
  std::uint32_t subscriptionId = 0;
  // Has to be a message still held for retransmission; once acknowledged, it can no longer be
  // asked for.
  std::uint32_t retransmitSequenceNumber = 0;
  UA_FIELDS(requestHeader, subscriptionId, retransmitSequenceNumber)
};

struct RepublishResponse {
  ResponseHeader responseHeader;
  NotificationMessage notificationMessage;
  UA_FIELDS(responseHeader, notificationMessage)
};

struct MonitoredItemNotification {
  std::uint32_t clientHandle = 0;
  DataValue value;
  UA_FIELDS(clientHandle, value)
};

struct DataChangeNotification {
  std::vector<MonitoredItemNotification> monitoredItems;
  std::vector<DiagnosticInfo> diagnosticInfos;
  UA_FIELDS(monitoredItems, diagnosticInfos)
};

struct StatusChangeNotification {
  // The member has the name of the namespace. The initializer still compiles, because a name
  // followed by :: is looked up among namespaces and types, so the member is passed over there.
  UaStatus status = status::kGood;
  DiagnosticInfo diagnosticInfo;
  UA_FIELDS(status, diagnosticInfo)
};

}  // namespace nx::ua
