// Subscriptions over a host of a few tags, through the services as a client calls them:
// the revised intervals and counts, notifications through the items' filters and queues,
// Publish answered later at the publishing interval, keep-alives, acknowledgements and
// Republish, and the clean-up of subscriptions whose client is gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "plugins/uabridge/tests/ua_tag_tree_host.h"

namespace nx::ua {
namespace {

// The helpers send their requests with the fixture's current token, so a test that opens another
// session assigns the token first. Publish leaves a request waiting; Turn moves the manual clock,
// polls the services once and returns the answers that poll completed, so intervals pass without
// real waiting. Because a Turn is one poll, the tests that count intervals step by exactly one
// publishing interval at a time. Values then unpacks the changes of one answer.
class UaSubscriptionTest : public test::TagTreeFixture {
 public:
  // The zero defaults leave the keep-alive and lifetime counts to the bounds of the settings. A
  // fault is recorded as a failed expectation and does not stop the test, so a test that relies on
  // the revised values asserts them itself.
  CreateSubscriptionResponse Subscribe(double interval = 100, std::uint32_t keepAlive = 0, std::uint32_t lifetime = 0,
                                       std::uint32_t maxNotifications = 0) {
    CreateSubscriptionRequest request;
    request.requestHeader.authenticationToken = token;
    request.requestedPublishingInterval = interval;
    request.requestedMaxKeepAliveCount = keepAlive;
    request.requestedLifetimeCount = lifetime;
    request.maxNotificationsPerPublish = maxNotifications;
    request.publishingEnabled = true;
    CreateSubscriptionResponse response;
    EXPECT_TRUE(
        test::ResponseOf(Call(ids::kCreateSubscriptionRequest, request), ids::kCreateSubscriptionResponse, response));
    return response;
  }

  // The item asks for a sampling interval of 100 ms, and without a filter the request carries an
  // empty extension object. A refused item comes back as a bad status in the result, while a fault
  // of the call as a whole fails the expectation here.
  MonitoredItemCreateResult Monitor(std::uint32_t subscription, const char* tag, std::uint32_t queueSize = 10,
                                    bool discardOldest = true, const DataChangeFilter* filter = nullptr) {
    CreateMonitoredItemsRequest request;
    request.requestHeader.authenticationToken = token;
    request.subscriptionId = subscription;
    MonitoredItemCreateRequest item;
    item.itemToMonitor = {TagNodeId(tag), kAttributeValue, {}, {}};
    item.requestedParameters = {++handle, 100, {}, queueSize, discardOldest};
    if (filter != nullptr) {
      item.requestedParameters.filter.typeId = NodeId::Numeric(0, ids::kDataChangeFilter);
      item.requestedParameters.filter.body = ExtensionObject::Body::Binary;
      // The encoder writes straight into the filter's bytes, and the item is copied into the
      // request below, so the filter has to be encoded before that copy.
      Encoder e(item.requestedParameters.filter.bytes);
      Write(e, *filter);
    }
    request.itemsToCreate.push_back(item);
    CreateMonitoredItemsResponse response;
    EXPECT_TRUE(test::ResponseOf(Call(ids::kCreateMonitoredItemsRequest, request), ids::kCreateMonitoredItemsResponse,
                                 response));
    // Without this guard a fault or an empty result list would index past the end; the caller gets
    // a bad status to compare instead.
    if (response.results.empty()) return MonitoredItemCreateResult{status::kBadUnexpectedError, 0, 0, 0, {}};
    return response.results[0];
  }

  // Expects the request to be kept for later: an asynchronous status and an empty body. It
  // therefore needs a session that has a subscription, since otherwise the services answer at
  // once. Acknowledgements are handled on receipt, but their results travel in the later answer.
  void Publish(std::vector<SubscriptionAcknowledgement> acks = {}) {
    PublishRequest request;
    request.requestHeader.authenticationToken = token;
    request.subscriptionAcknowledgements = std::move(acks);
    EXPECT_TRUE(Call(ids::kPublishRequest, request, status::kGoodCompletesAsynchronously).empty());
  }

  // The Publish answers completed by the next turn `ms` later.
  std::vector<PublishResponse> Turn(std::uint64_t ms) {
    // Time moves before the poll, so a Turn of exactly the interval's remainder already publishes:
    // after Turn(50), a second Turn(50) completes an interval of 100 ms.
    clock.ms += ms;
    services->Poll();
    std::vector<PublishResponse> answers;
    for (const DeferredReply& reply : services->TakeReplies()) {
      PublishResponse response;
      EXPECT_TRUE(test::ResponseOf(reply.body, ids::kPublishResponse, response)) << test::FaultOf(reply.body);
      answers.push_back(std::move(response));
    }
    return answers;
  }

  // The values of the message's data changes, in order.
  static std::vector<float> Values(const PublishResponse& response) {
    std::vector<float> values;
    for (const ExtensionObject& data : response.notificationMessage.notificationData) {
      EXPECT_EQ(data.typeId, NodeId::Numeric(0, ids::kDataChangeNotification));
      Decoder d(data.bytes, DecodeLimits{});
      DataChangeNotification changes;
      EXPECT_TRUE(Read(d, changes));
      // A notification without a value is given as -1, so an update of -1 could not be told from
      // it. A value of another type than float would throw here, which limits this helper to
      // messages about the float tag.
      for (const MonitoredItemNotification& change : changes.monitoredItems)
        values.push_back(change.value.value ? std::get<float>(change.value.value->values[0]) : -1.0f);
    }
    return values;
  }

  // Incremented for each item that Monitor creates, so the items of one test have different client
  // handles, starting at 1.
  std::uint32_t handle = 0;
};

// The settings change after the fixture has built the services, so the expected values hold only
// if the bounds are read when a subscription is created. The bounds are in milliseconds and the
// counts in publishing intervals, so a count has to be worked out from the interval already
// revised.
TEST_F(UaSubscriptionTest, TheRequestIsRevisedToTheSettingsBounds) {
  config.minPublishingIntervalMs = 50;
  config.maxPublishingIntervalMs = 1000;
  config.minKeepAliveIntervalMs = 5000;
  config.minSubscriptionLifetimeMs = 10000;
  config.maxSubscriptionLifetimeMs = 60000;
  config.maxNotificationsPerPublish = 100;
  struct Row {
    double interval;
    std::uint32_t keepAlive, lifetime;
    double revisedInterval;
    std::uint32_t revisedKeepAlive, revisedLifetime;
  };
  // The third row, traced: 5000 ms is cut to 1000; a keep-alive of at least 5000 ms is then 5
  // intervals; three keep-alives make 15, which also covers the shortest lifetime of 10 intervals.
  // In the fourth, 60000 ms over 100 ms caps the lifetime at 600. The last row shows that NaN,
  // which compares false with every bound, still ends at the shortest interval.
  const Row rows[] = {
      {1, 0, 0, 50, 100, 300},          // the shortest interval; keep-alive 5 s; three keep-alives
      {100, 100, 500, 100, 100, 500},   // as asked
      {5000, 1, 1, 1000, 5, 15},        // the longest interval
      {100, 50, 100000, 100, 50, 600},  // the longest lifetime, 60 s
      {std::numeric_limits<double>::quiet_NaN(), 0, 0, 50, 100, 300},
  };
  for (const Row& row : rows) {
    const CreateSubscriptionResponse created = Subscribe(row.interval, row.keepAlive, row.lifetime);
    EXPECT_EQ(created.revisedPublishingInterval, row.revisedInterval) << row.interval;
    EXPECT_EQ(created.revisedMaxKeepAliveCount, row.revisedKeepAlive) << row.interval;
    EXPECT_EQ(created.revisedLifetimeCount, row.revisedLifetime) << row.interval;
  }
}

// Both negative requests take the subscription's 250 ms. Zero is not treated as negative and stays
// 0, and 500 is kept although it is longer than the publishing interval.
TEST_F(UaSubscriptionTest, ANegativeSamplingIntervalIsThePublishingInterval) {
  const std::uint32_t id = Subscribe(250).subscriptionId;
  CreateMonitoredItemsRequest request;
  request.requestHeader.authenticationToken = token;
  request.subscriptionId = id;
  for (const double sampling : {-1.0, -5.0, 0.0, 500.0}) {
    MonitoredItemCreateRequest item;
    item.itemToMonitor = {TagNodeId("Line.Pump.Speed"), kAttributeValue, {}, {}};
    item.requestedParameters = {1, sampling, {}, 1, true};
    request.itemsToCreate.push_back(item);
  }
  CreateMonitoredItemsResponse response;
  ASSERT_TRUE(
      test::ResponseOf(Call(ids::kCreateMonitoredItemsRequest, request), ids::kCreateMonitoredItemsResponse, response));
  ASSERT_EQ(response.results.size(), 4u);
  const double revised[] = {250, 250, 0, 500};
  // The results are matched to the requests by position, so the order of the sampling values above
  // and of the revised ones has to agree.
  for (std::size_t index = 0; index < 4; ++index)
    EXPECT_EQ(response.results[index].revisedSamplingInterval, revised[index]) << index;
}

// Follows one subscription from its first message to its deletion. An answer uses up one waiting
// Publish, so the two queued at the start serve the first two messages, and the third message goes
// out with the Publish that carries the acknowledgements.
TEST_F(UaSubscriptionTest, ChangesArePublishedInOrderAtTheIntervalAndAcknowledged) {
  const std::uint32_t id = Subscribe(100).subscriptionId;
  const MonitoredItemCreateResult item = Monitor(id, "Line.Pump.Speed");
  ASSERT_EQ(item.statusCode, status::kGood);
  EXPECT_EQ(host.activated, 1);  // the device scans the tag
  Publish();
  Publish();
  EXPECT_EQ(services->PendingPublishes(), 2u);
  // The item's first value, and every change since, in order; nothing before the interval.
  for (float value : {1.0f, 2.0f, 3.0f}) host.UpdateFloat(u"Line.Pump.Speed", value);
  EXPECT_TRUE(Turn(50).empty());
  std::vector<PublishResponse> answers = Turn(50);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].subscriptionId, id);
  EXPECT_EQ(answers[0].notificationMessage.sequenceNumber, 1u);
  EXPECT_EQ(Values(answers[0]), (std::vector<float>{1, 2, 3}));
  EXPECT_EQ(answers[0].availableSequenceNumbers, std::vector<std::uint32_t>{1});

  host.UpdateFloat(u"Line.Pump.Speed", 4.0f);
  host.UpdateFloat(u"Line.Pump.Speed", 4.0f);  // no change
  answers = Turn(100);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].notificationMessage.sequenceNumber, 2u);
  EXPECT_EQ(Values(answers[0]), std::vector<float>{4});

  // Republish gives a message until it is acknowledged.
  RepublishRequest republish;
  republish.requestHeader.authenticationToken = token;
  republish.subscriptionId = id;
  republish.retransmitSequenceNumber = 1;
  RepublishResponse again;
  ASSERT_TRUE(test::ResponseOf(Call(ids::kRepublishRequest, republish), ids::kRepublishResponse, again));
  EXPECT_EQ(again.notificationMessage.sequenceNumber, 1u);
  // One acknowledgement that succeeds, one for a number never sent and one for a subscription that
  // does not exist. The Republish below runs before the next Turn, so it shows that message 1 is
  // dropped when the Publish arrives and not when it is answered.
  Publish({{id, 1}, {id, 7}, {id + 1, 2}});
  EXPECT_EQ(test::FaultOf(Call(ids::kRepublishRequest, republish)), status::kBadMessageNotAvailable);
  host.UpdateFloat(u"Line.Pump.Speed", 5.0f);
  answers = Turn(100);
  ASSERT_EQ(answers.size(), 1u);
  // The results follow the order of the acknowledgements, and a bad one does not spoil the others.
  EXPECT_EQ(answers[0].results, (std::vector<UaStatus>{status::kGood, status::kBadSequenceNumberUnknown,
                                                       status::kBadSubscriptionIdInvalid}));
  // Message 2 is still kept because its number was acknowledged only under the other
  // subscription's id; message 3 is the one this answer carries.
  EXPECT_EQ(answers[0].availableSequenceNumbers, (std::vector<std::uint32_t>{2, 3}));

  // Deleting the subscription stops the device's scanning of the tag at once.
  DeleteSubscriptionsRequest remove;
  remove.requestHeader.authenticationToken = token;
  remove.subscriptionIds = {id, id + 1};
  StatusResultsResponse removed;
  ASSERT_TRUE(
      test::ResponseOf(Call(ids::kDeleteSubscriptionsRequest, remove), ids::kDeleteSubscriptionsResponse, removed));
  EXPECT_EQ(removed.results, (std::vector<UaStatus>{status::kGood, status::kBadSubscriptionIdInvalid}));
  // The host adds one on activation and takes one off on deactivation, so zero means that the
  // calls balance. The count of releases shows separately that the item itself was given back.
  EXPECT_EQ(host.activated, 0);
  EXPECT_EQ(host.released, 1);
  EXPECT_EQ(services->Space().ItemCount(), 0u);
}

// The monitored tag has had no value yet, so the item has nothing to report and the first message
// is empty.
TEST_F(UaSubscriptionTest, KeepAlivesComeWhenNothingChanges) {
  const CreateSubscriptionResponse created = Subscribe(100, 50);
  ASSERT_EQ(created.revisedMaxKeepAliveCount, 50u);
  Monitor(created.subscriptionId, "Line.Pump.Speed");
  // The first message is sent at the first interval, a keep-alive when there is nothing.
  Publish();
  std::vector<PublishResponse> answers = Turn(100);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_TRUE(answers[0].notificationMessage.notificationData.empty());
  EXPECT_EQ(answers[0].notificationMessage.sequenceNumber, 1u);  // the next message's
  Publish();
  // The first keep-alive restarts the count: 49 further intervals stay silent and the 50th
  // answers, 5 s after the last message. The Publish sent above waits through all of them.
  for (int interval = 1; interval < 50; ++interval) ASSERT_TRUE(Turn(100).empty()) << interval;
  answers = Turn(100);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_TRUE(answers[0].notificationMessage.notificationData.empty());
  host.UpdateFloat(u"Line.Pump.Speed", 1.0f);
  Publish();
  answers = Turn(100);
  ASSERT_EQ(answers.size(), 1u);
  // Still 1 after two keep-alives, because a keep-alive names the next number without using it up.
  // A client would otherwise take the gap for a lost message.
  EXPECT_EQ(answers[0].notificationMessage.sequenceNumber, 1u);
  EXPECT_EQ(Values(answers[0]), std::vector<float>{1});
}

// Each row runs on a subscription of its own, feeds the updates before the first interval ends and
// compares the single message that results.
TEST_F(UaSubscriptionTest, FiltersAndQueuesDecideWhatIsReported) {
  struct Row {
    const char* name;
    DataChangeFilter filter;
    std::uint32_t queueSize;
    bool discardOldest;
    std::vector<float> updates;
    std::vector<float> reported;
  };
  // The deadband compares with the last reported value and must be exceeded: after 10, the updates
  // 10.5 and 11 differ by 0.5 and 1.0 and are dropped, 11.5 differs by 1.5 and passes, and 9 is
  // 2.5 away from 11.5. With a queue of two, discarding the oldest turns 1, 2, 3 into 2, 3;
  // discarding the newest replaces the last entry, giving 1, 3. "Status only" still reports the
  // first value, as there is no earlier status to compare with.
  const Row rows[] = {
      {"value changes", {DataChangeTrigger::StatusValue, DeadbandType::None, 0}, 10, true, {1, 1, 2, 2, 1}, {1, 2, 1}},
      {"absolute deadband",
       {DataChangeTrigger::StatusValue, DeadbandType::Absolute, 1.0},
       10,
       true,
       {10, 10.5f, 11, 11.5f, 9},
       {10, 11.5f, 9}},
      {"status only", {DataChangeTrigger::Status, DeadbandType::None, 0}, 10, true, {1, 2, 3}, {1}},
      {"timestamps too", {DataChangeTrigger::StatusValueTimestamp, DeadbandType::None, 0}, 10, true, {1, 1}, {1, 1}},
      {"oldest discarded", {DataChangeTrigger::StatusValue, DeadbandType::None, 0}, 2, true, {1, 2, 3}, {2, 3}},
      {"newest discarded", {DataChangeTrigger::StatusValue, DeadbandType::None, 0}, 2, false, {1, 2, 3}, {1, 3}},
  };
  for (const Row& row : rows) {
    const std::uint32_t id = Subscribe(100).subscriptionId;
    ASSERT_EQ(Monitor(id, "Line.Pump.Speed", row.queueSize, row.discardOldest, &row.filter).statusCode, status::kGood)
        << row.name;
    for (float value : row.updates) {
      // Each notification has its own time, as a device's scans do.
      clock.ms += 1;
      host.UpdateFloat(u"Line.Pump.Speed", value);
    }
    Publish();
    std::vector<PublishResponse> answers = Turn(100);
    ASSERT_EQ(answers.size(), 1u) << row.name;
    EXPECT_EQ(Values(answers[0]), row.reported) << row.name;
    // A subscription left over from an earlier row would monitor the same tag and could take the
    // one Publish of the next row.
    DeleteSubscriptionsRequest remove;
    remove.requestHeader.authenticationToken = token;
    remove.subscriptionIds = {id};
    Call(ids::kDeleteSubscriptionsRequest, remove);
  }
  // A percent deadband needs an engineering range the tags do not have; an unknown filter type.
  const std::uint32_t id = Subscribe(100).subscriptionId;
  const DataChangeFilter percent{DataChangeTrigger::StatusValue, DeadbandType::Percent, 5};
  EXPECT_EQ(Monitor(id, "Line.Pump.Speed", 1, true, &percent).statusCode, status::kBadMonitoredItemFilterUnsupported);
  // A negative width is refused with a status of its own, different from that of an unsupported
  // deadband type. These refusals arrive as item results in a normal response, which Monitor
  // expects.
  const DataChangeFilter negative{DataChangeTrigger::StatusValue, DeadbandType::Absolute, -1};
  EXPECT_EQ(Monitor(id, "Line.Pump.Speed", 1, true, &negative).statusCode, status::kBadDeadbandFilterInvalid);
  EXPECT_EQ(Monitor(id, "No.Such.Tag").statusCode, status::kBadNodeIdUnknown);
}

TEST_F(UaSubscriptionTest, ADeletedMonitoredItemIsReportedDeletedThoughItWasTheSubscriptionsLast) {
  const std::uint32_t id = Subscribe().subscriptionId;
  const MonitoredItemCreateResult item = Monitor(id, "Line.Pump.Speed");
  DeleteMonitoredItemsRequest request;
  request.requestHeader.authenticationToken = token;
  request.subscriptionId = id;
  // The same id twice: the first entry deletes the item, so the second no longer finds it. With
  // its last item gone the subscription still answers item by item and not with a fault.
  request.monitoredItemIds = {item.monitoredItemId, item.monitoredItemId};
  StatusResultsResponse response;
  ASSERT_TRUE(
      test::ResponseOf(Call(ids::kDeleteMonitoredItemsRequest, request), ids::kDeleteMonitoredItemsResponse, response));
  EXPECT_EQ(response.results, (std::vector<UaStatus>{status::kGood, status::kBadMonitoredItemIdInvalid}));
  EXPECT_EQ(host.activated, 0);
}

TEST_F(UaSubscriptionTest, MonitoredItemCallsAreBoundedAsServerCapabilitiesAnnounces) {
  // Asks the server anew at every call, since the announced number follows the decoding budget
  // that is changed further down. A missing value is recorded and returned as 0, so that reading
  // the variant cannot throw.
  const auto announced = [this] {
    ReadRequest read;
    read.requestHeader.authenticationToken = token;
    read.nodesToRead.push_back({NodeId::Numeric(0, 11714), kAttributeValue, {}, {}});  // MaxMonitoredItemsPerCall
    ReadResponse response;
    EXPECT_TRUE(test::ResponseOf(Call(ids::kReadRequest, read), ids::kReadResponse, response));
    const bool served = response.results.size() == 1 && response.results[0].value.has_value();
    EXPECT_TRUE(served) << "ServerCapabilities holds MaxMonitoredItemsPerCall";
    return served ? std::get<std::uint32_t>(response.results[0].value->values[0]) : 0u;
  };
  const std::uint32_t id = Subscribe().subscriptionId;
  // Builds the request without sending it, so the same items serve for the accepted call and for
  // the one that is too large.
  const auto create = [this, id](std::size_t count) {
    CreateMonitoredItemsRequest request;
    request.requestHeader.authenticationToken = token;
    request.subscriptionId = id;
    MonitoredItemCreateRequest item;
    item.itemToMonitor = {TagNodeId("Line.Pump.Speed"), kAttributeValue, {}, {}};
    item.requestedParameters = {1, 100, {}, 1, true};
    request.itemsToCreate.assign(count, item);
    return request;
  };
  // As many items as announced decode within the decoding budget and are all monitored.
  const std::uint32_t bound = announced();
  EXPECT_EQ(bound, 10000u);
  CreateMonitoredItemsResponse created;
  ASSERT_TRUE(test::ResponseOf(Call(ids::kCreateMonitoredItemsRequest, create(bound)),
                               ids::kCreateMonitoredItemsResponse, created));
  ASSERT_EQ(created.results.size(), bound);
  EXPECT_TRUE(std::all_of(created.results.begin(), created.results.end(),
                          [](const MonitoredItemCreateResult& result) { return result.statusCode == status::kGood; }));

  // A smaller budget announces and takes fewer items, and a call of more items is refused
  // whole, whichever monitored-item service it is.
  config.connection.decode.maxAlloc = limits.maxAlloc = 200000;
  // A budget of 200000 gives 2000 items, or 100 bytes an item. The settings and the fixture's
  // limits are changed together because Call decodes with the latter, and the two should describe
  // the same connection.
  EXPECT_EQ(announced(), 2000u);
  // One more than the bound just announced, so the refusals below also show where the limit lies.
  const std::size_t over = 2001;
  EXPECT_EQ(test::FaultOf(Call(ids::kCreateMonitoredItemsRequest, create(over))), status::kBadTooManyOperations);
  ModifyMonitoredItemsRequest modify;
  modify.requestHeader.authenticationToken = token;
  modify.subscriptionId = id;
  // The same item is named 2001 times. The expected fault depends on the count alone, so the
  // entries need not be different items.
  modify.itemsToModify.assign(over,
                              MonitoredItemModifyRequest{created.results[0].monitoredItemId, {1, 200, {}, 1, true}});
  EXPECT_EQ(test::FaultOf(Call(ids::kModifyMonitoredItemsRequest, modify)), status::kBadTooManyOperations);
  const std::vector<std::uint32_t> many(over, created.results[0].monitoredItemId);
  SetMonitoringModeRequest mode;
  mode.requestHeader.authenticationToken = token;
  mode.subscriptionId = id;
  mode.monitoringMode = MonitoringMode::Disabled;
  mode.monitoredItemIds = many;
  EXPECT_EQ(test::FaultOf(Call(ids::kSetMonitoringModeRequest, mode)), status::kBadTooManyOperations);
  DeleteMonitoredItemsRequest remove;
  remove.requestHeader.authenticationToken = token;
  remove.subscriptionId = id;
  remove.monitoredItemIds = many;
  EXPECT_EQ(test::FaultOf(Call(ids::kDeleteMonitoredItemsRequest, remove)), status::kBadTooManyOperations);

  // The refused calls changed nothing: the items are there and go with one call.
  config.connection.decode.maxAlloc = limits.maxAlloc = DecodeLimits{}.maxAlloc;
  // With the budget restored, the bound is 10000 again; under the smaller one this call would
  // itself be refused.
  remove.monitoredItemIds.clear();
  for (const MonitoredItemCreateResult& result : created.results)
    remove.monitoredItemIds.push_back(result.monitoredItemId);
  StatusResultsResponse removed;
  ASSERT_TRUE(
      test::ResponseOf(Call(ids::kDeleteMonitoredItemsRequest, remove), ids::kDeleteMonitoredItemsResponse, removed));
  // Every id must still be known, so an item lost to one of the refused calls would lower this
  // count below the bound.
  EXPECT_EQ(static_cast<std::size_t>(std::count(removed.results.begin(), removed.results.end(), status::kGood)), bound);
  EXPECT_EQ(host.activated, 0);
}

// Two limits on a neglectful client are checked in turn: how many unacknowledged messages are kept
// for it, and how long a subscription lives without Publish requests.
TEST_F(UaSubscriptionTest, AClientThatStopsPublishingOrAcknowledgingIsCleanedUp) {
  config.maxRetransmissionQueueSize = 3;
  const CreateSubscriptionResponse created = Subscribe(100, 5, 30);
  // Keep-alive 5 s at least: 50 intervals; lifetime three of them.
  ASSERT_EQ(created.revisedLifetimeCount, 150u);
  Monitor(created.subscriptionId, "Line.Pump.Speed");
  Monitor(created.subscriptionId, "Line.Pump.Hours");
  // Publishing without acknowledging keeps no more messages than the settings allow.
  for (int message = 0; message < 10; ++message) {
    host.UpdateFloat(u"Line.Pump.Speed", static_cast<float>(message));
    Publish();
    ASSERT_EQ(Turn(100).size(), 1u);
  }
  Publish();
  host.UpdateFloat(u"Line.Pump.Speed", 99);
  const std::vector<PublishResponse> answers = Turn(100);
  ASSERT_EQ(answers.size(), 1u);
  // Eleven messages were sent and none acknowledged; with room for three, 1 to 8 have been
  // dropped, oldest first.
  EXPECT_EQ(answers[0].availableSequenceNumbers, (std::vector<std::uint32_t>{9, 10, 11}));
  // No more Publish requests: the subscription lives its lifetime count, then goes with its items.
  host.UpdateFloat(u"Line.Pump.Speed", 100);
  // The update above stays unsent, as no Publish is waiting. After 149 intervals the subscription
  // must still exist, and the 150th, 15 s after the last answer, removes it; the two checks pin
  // the exact interval.
  for (std::uint32_t interval = 1; interval < created.revisedLifetimeCount; ++interval) Turn(100);
  EXPECT_EQ(services->SubscriptionCount(), 1u);
  Turn(100);
  EXPECT_EQ(services->SubscriptionCount(), 0u);
  EXPECT_EQ(host.activated, 0);
  EXPECT_EQ(services->Space().ItemCount(), 0u);
}

TEST_F(UaSubscriptionTest, AClosedSessionTakesItsSubscriptionsAndWaitingPublishesWithIt) {
  const std::uint32_t id = Subscribe(100).subscriptionId;
  for (const char* tag : {"Line.Pump.Speed", "Line.Pump.Hours", "Line.Pump.Running"}) Monitor(id, tag);
  Publish();
  EXPECT_EQ(host.activated, 3);
  CloseSessionRequest close;
  close.requestHeader.authenticationToken = token;
  close.deleteSubscriptions = true;
  Call(ids::kCloseSessionRequest, close);
  // Closing with deleteSubscriptions set takes effect within the call, so the checks need no Turn.
  EXPECT_EQ(services->SubscriptionCount(), 0u);
  EXPECT_EQ(services->PendingPublishes(), 0u);
  EXPECT_EQ(host.activated, 0);
  EXPECT_EQ(host.released, 3);
  // A Publish of a session without subscriptions is answered at once.
  token = Session();
  // Built by hand because the Publish helper expects a request that is left waiting. Here the body
  // comes back at once, as a PublishResponse whose header holds the bad status and not as a
  // ServiceFault.
  PublishRequest request;
  request.requestHeader.authenticationToken = token;
  PublishResponse response;
  ASSERT_TRUE(test::ResponseOf(Call(ids::kPublishRequest, request), ids::kPublishResponse, response));
  EXPECT_EQ(response.responseHeader.serviceResult, status::kBadNoSubscription);
}

TEST_F(UaSubscriptionTest, AWaitingPublishKeepsItsSessionUntilItsChannelCloses) {
  // Keep-alives every 5 s at the least, as long as the shortest session time-out.
  const std::uint32_t id = Subscribe(100).subscriptionId;
  Monitor(id, "Line.Pump.Speed");
  Publish();
  EXPECT_EQ(Turn(100).size(), 1u);  // the first keep-alive
  Publish();
  // Twenty seconds pass with no request from the client and no poll that could answer the waiting
  // Publish, so that Publish is what keeps the session from expiring.
  for (int second = 0; second < 20; ++second) {
    clock.ms += 1000;
    services->ExpireSessions();
  }
  EXPECT_EQ(services->SessionCount(), 1u);
  // 1 is the channel that the fixture's Call dispatches on. Closing it drops the waiting Publish,
  // and with it the session's protection, but the session goes only at a later expiry check.
  services->ChannelClosed(1);
  EXPECT_EQ(services->PendingPublishes(), 0u);
  clock.ms += config.minSessionTimeoutMs + 1;
  services->ExpireSessions();
  EXPECT_EQ(services->SessionCount(), 0u);
  EXPECT_EQ(services->SubscriptionCount(), 0u);
  EXPECT_EQ(host.activated, 0);
}

// Checks that changes arriving from another thread are neither lost, repeated nor reordered. The
// queue of 10000 exceeds the 2000 updates, and successive values differ, so neither discarding nor
// the change filter may remove one.
TEST_F(UaSubscriptionTest, ADriverThreadNotifiesWhileTheLoopPublishes) {
  const std::uint32_t id = Subscribe(100).subscriptionId;
  Monitor(id, "Line.Pump.Speed", 10000);
  constexpr int kUpdates = 2000;
  std::atomic<bool> done{false};
  // The driver keeps within the item's buffer of changes not yet taken, however the threads run.
  std::atomic<int> taken{0};
  std::thread driver([this, &done, &taken] {
    for (int update = 1; update <= kUpdates; ++update) {
      while (update - taken.load() > static_cast<int>(TagItem::kMaxChanges) / 2) std::this_thread::yield();
      host.UpdateFloat(u"Line.Pump.Speed", static_cast<float>(update));
      std::this_thread::yield();
    }
    done = true;
  });
  std::vector<float> received;
  // The driver sets done after its last update, but a Turn that was already under way may have
  // polled before that update. The loop therefore makes one more Turn after it first sees done,
  // and that one collects the rest.
  for (int last = 0; last < 2; last += done ? 1 : 0) {
    if (services->PendingPublishes() < 2) Publish();
    for (const PublishResponse& answer : Turn(100)) {
      const std::vector<float> values = Values(answer);
      received.insert(received.end(), values.begin(), values.end());
    }
    // Lets the driver go on: it waits while its next update would be more than half the item's
    // buffer ahead of what was received.
    taken = static_cast<int>(received.size());
    std::this_thread::yield();
  }
  // Joined before the assertions, because a failed ASSERT returns from the test and destroying a
  // thread that is still joinable ends the process.
  driver.join();
  ASSERT_EQ(received.size(), static_cast<std::size_t>(kUpdates));
  for (int index = 0; index < kUpdates; ++index) ASSERT_EQ(received[index], static_cast<float>(index + 1));
}

}  // namespace
}  // namespace nx::ua
