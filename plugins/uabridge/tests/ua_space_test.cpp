// The address space over a host of a few tags, through the services as a client calls them:
// browse with continuation points, translate, read (at once from a fresh value, later when a
// device must answer), write; and the type and quality mappings both ways.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>

#include "common/contract/plugin_host_callbacks.h"
#include "platform/text/utf.h"
#include "plugins/uabridge/server/ua_services.h"
#include "plugins/uabridge/space/value_mapping.h"
#include "plugins/uabridge/tests/ua_tag_tree_host.h"
#include "plugins/uabridge/tests/ua_test_support.h"

namespace nx::ua {
namespace {

using test::TagTreeHost;

// Each helper builds one request for the session in token. Browse, Next and WriteOne send it and
// decode the answer at once. ReadOf only builds, because a value read may be deferred: such a read
// is sent with Call, completed by Poll and collected with Completed. A test changes session by
// assigning token, or for one browse by passing another token as the last argument.
class UaSpaceTest : public test::TagTreeFixture {
 public:
  // A maxReferences of 0 sets no limit, so the whole list comes in one answer without a
  // continuation point. The reference filter is HierarchicalReferences with its subtypes, which is
  // why Organizes references pass it.
  BrowseResponse Browse(const NodeId& node, std::uint32_t maxReferences = 0, const NodeId* as = nullptr) {
    BrowseRequest request;
    request.requestHeader.authenticationToken = as != nullptr ? *as : token;
    request.requestedMaxReferencesPerNode = maxReferences;
    request.nodesToBrowse.push_back(
        {node, BrowseDirection::Forward, NodeId::Numeric(0, nodes::kHierarchicalReferences), true, 0, 63});
    BrowseResponse response;
    EXPECT_TRUE(test::ResponseOf(Call(ids::kBrowseRequest, request), ids::kBrowseResponse, response));
    return response;
  }

  // With release set the point is given up instead of continued: the result then carries a status
  // but no references.
  BrowseNextResponse Next(const UaByteString& point, bool release = false) {
    BrowseNextRequest request;
    request.requestHeader.authenticationToken = token;
    request.releaseContinuationPoints = release;
    request.continuationPoints = {point};
    BrowseNextResponse response;
    EXPECT_TRUE(test::ResponseOf(Call(ids::kBrowseNextRequest, request), ids::kBrowseNextResponse, response));
    return response;
  }

  // One attribute goes to every node; a test that needs a mix changes nodesToRead afterwards.
  // maxAge is in milliseconds, and its default of 0 accepts no value that was there before the
  // read, so a tag's value is then deferred until the device answers.
  ReadRequest ReadOf(std::vector<NodeId> ids, std::uint32_t attribute = kAttributeValue, double maxAge = 0) {
    ReadRequest request;
    request.requestHeader.authenticationToken = token;
    request.maxAge = maxAge;
    request.timestampsToReturn = TimestampsToReturn::Both;
    for (NodeId& id : ids) request.nodesToRead.push_back({std::move(id), attribute, {}, {}});
    return request;
  }

  // The answer to a read that was deferred, once Poll has completed it.
  ReadResponse Completed() {
    std::vector<DeferredReply> replies = services->TakeReplies();
    EXPECT_EQ(replies.size(), 1u);
    ReadResponse response;
    // EXPECT_EQ reports a wrong count but goes on, so this check keeps replies[0] from being read
    // out of an empty list.
    if (replies.size() == 1) {
      EXPECT_EQ(replies[0].channelId, 1u);
      EXPECT_EQ(replies[0].requestId, requestId);
      EXPECT_TRUE(test::ResponseOf(replies[0].body, ids::kReadResponse, response));
    }
    return response;
  }

  UaStatus WriteOne(const NodeId& node, Variant value) {
    WriteRequest request;
    request.requestHeader.authenticationToken = token;
    WriteValue write;
    write.nodeId = node;
    write.attributeId = kAttributeValue;
    write.value.value = std::move(value);
    request.nodesToWrite.push_back(write);
    WriteResponse response;
    EXPECT_TRUE(test::ResponseOf(Call(ids::kWriteRequest, request), ids::kWriteResponse, response));
    // An answer without results comes back as a Bad status, so it cannot pass for a successful
    // write.
    return response.results.empty() ? status::kBadUnexpectedError : response.results[0];
  }
};

// Keeps the order of the references and turns a null name into an empty string, so comparing with
// a list checks names, order and count together.
std::vector<std::string> Names(const std::vector<ReferenceDescription>& references) {
  std::vector<std::string> names;
  for (const ReferenceDescription& reference : references) names.push_back(reference.browseName.name.value_or(""));
  return names;
}

TEST_F(UaSpaceTest, TheTreeHangsUnderObjectsAsFoldersAndVariables) {
  const BrowseResponse objects = Browse(NodeId::Numeric(0, nodes::kObjects));
  ASSERT_EQ(objects.results.size(), 1u);
  // The type definition is no hierarchical reference.
  EXPECT_EQ(Names(objects.results[0].references), (std::vector<std::string>{"Server", "Line", "_System"}));
  const ReferenceDescription& line = objects.results[0].references[1];
  EXPECT_EQ(line.nodeId.nodeId, TagNodeId("Line"));
  EXPECT_EQ(line.nodeClass, NodeClass::Object);
  EXPECT_EQ(line.browseName.ns, kTagNamespace);
  // The type definition is missing from the list of references but still comes back in this field
  // of the description.
  EXPECT_EQ(line.typeDefinition.nodeId, NodeId::Numeric(0, nodes::kFolderType));

  const BrowseResponse pump = Browse(TagNodeId("Line.Pump"));
  // The hint names no item and is left out.
  EXPECT_EQ(Names(pump.results[0].references), (std::vector<std::string>{"Speed", "Running", "Hours"}));
  EXPECT_EQ(pump.results[0].references[0].nodeId.nodeId, TagNodeId("Line.Pump.Speed"));
  EXPECT_EQ(pump.results[0].references[0].nodeClass, NodeClass::Variable);
  EXPECT_EQ(pump.results[0].references[0].referenceTypeId, NodeId::Numeric(0, nodes::kOrganizes));

  // Inverse: a tag's parent folder; a top folder's is Objects.
  BrowseRequest up;
  up.requestHeader.authenticationToken = token;
  // Seven descriptions travel in one request and are answered in the same order, each with its own
  // status, so an unknown node or an invalid direction does not fail its neighbours. An empty
  // reference type id means no filter by type. Id 12345 is no reference type and gives an error,
  // while 48 is one that Objects merely does not use.
  up.nodesToBrowse = {
      {TagNodeId("Line.Pump.Speed"), BrowseDirection::Inverse, {}, false, 0, 63},
      {TagNodeId("Line"), BrowseDirection::Inverse, {}, false, 0, 63},
      {TagNodeId("No.Such"), BrowseDirection::Forward, {}, false, 0, 63},
      {TagNodeId("Line"), BrowseDirection::Invalid, {}, false, 0, 63},
      {TagNodeId("Line"), BrowseDirection::Forward, NodeId::Numeric(0, 12345), false, 0, 63},
      {NodeId::Numeric(0, nodes::kObjects), BrowseDirection::Forward, NodeId::Numeric(0, 48), true, 0, 63},
      {NodeId::Numeric(0, nodes::kServer),
       BrowseDirection::Forward,
       {},
       false,
       static_cast<std::uint32_t>(NodeClass::Variable),
       63}};
  BrowseResponse inverse;
  ASSERT_TRUE(test::ResponseOf(Call(ids::kBrowseRequest, up), ids::kBrowseResponse, inverse));
  // ASSERT and not EXPECT, since the lines below index the results up to 6.
  ASSERT_EQ(inverse.results.size(), 7u);
  ASSERT_EQ(inverse.results[0].references.size(), 1u);
  EXPECT_EQ(inverse.results[0].references[0].nodeId.nodeId, TagNodeId("Line.Pump"));
  EXPECT_FALSE(inverse.results[0].references[0].isForward);
  ASSERT_EQ(inverse.results[1].references.size(), 1u);
  EXPECT_EQ(inverse.results[1].references[0].nodeId.nodeId, NodeId::Numeric(0, nodes::kObjects));
  EXPECT_EQ(inverse.results[2].statusCode, status::kBadNodeIdUnknown);
  EXPECT_EQ(inverse.results[3].statusCode, status::kBadBrowseDirectionInvalid);
  EXPECT_EQ(inverse.results[4].statusCode, status::kBadReferenceTypeIdInvalid);
  // A reference type the nodes do not use: none, and no fault.
  EXPECT_EQ(inverse.results[5].statusCode, status::kGood);
  EXPECT_TRUE(inverse.results[5].references.empty());
  // Only the variables of Server: ServerArray, NamespaceArray, ServerStatus, ServiceLevel.
  EXPECT_EQ(Names(inverse.results[6].references),
            (std::vector<std::string>{"ServerArray", "NamespaceArray", "ServerStatus", "ServiceLevel"}));
}

TEST_F(UaSpaceTest, ContinuationPointsPageABrowseAndAreBoundedPerSession) {
  // Pump has three references. A limit of 2 gives Speed and Running with a point, and following
  // the point gives Hours and no further point. The session therefore holds no point when the loop
  // below starts to count.
  const BrowseResponse first = Browse(TagNodeId("Line.Pump"), 2);
  EXPECT_EQ(Names(first.results[0].references), (std::vector<std::string>{"Speed", "Running"}));
  ASSERT_TRUE(first.results[0].continuationPoint.has_value());
  const BrowseNextResponse rest = Next(first.results[0].continuationPoint);
  EXPECT_EQ(Names(rest.results[0].references), (std::vector<std::string>{"Hours"}));
  EXPECT_FALSE(rest.results[0].continuationPoint.has_value());
  // A point is used once.
  EXPECT_EQ(Next(first.results[0].continuationPoint).results[0].statusCode, status::kBadContinuationPointInvalid);
  EXPECT_EQ(Next(UaByteString()).results[0].statusCode, status::kBadContinuationPointInvalid);

  std::vector<UaByteString> held;
  // A limit of 1 leaves two of the three references over, so each pass takes one more place until
  // the session's allowance is full.
  for (int index = 0; index < kMaxBrowseContinuationPoints; ++index) {
    const BrowseResponse page = Browse(TagNodeId("Line.Pump"), 1);
    EXPECT_EQ(page.results[0].statusCode, status::kGood);
    held.push_back(page.results[0].continuationPoint);
  }
  // The browse over the limit is refused; it does not push out an older point, and held[0] can
  // still be released below.
  EXPECT_EQ(Browse(TagNodeId("Line.Pump"), 1).results[0].statusCode, status::kBadNoContinuationPoints);
  // Another session has points of its own, and cannot use these.
  const NodeId other = Session();
  // The other session is named for this call alone. The fixture's token stays with the first
  // session, which owns held[0] and has to be the one to release it.
  EXPECT_EQ(Browse(TagNodeId("Line.Pump"), 1, &other).results[0].statusCode, status::kGood);
  // Released, a point frees its place.
  const BrowseNextResponse released = Next(held[0], true);
  EXPECT_EQ(released.results[0].statusCode, status::kGood);
  EXPECT_TRUE(released.results[0].references.empty());
  EXPECT_EQ(Browse(TagNodeId("Line.Pump"), 1).results[0].statusCode, status::kGood);
}

TEST_F(UaSpaceTest, BrowsePathsTranslateToTheTagsNodeIds) {
  TranslateBrowsePathsRequest request;
  request.requestHeader.authenticationToken = token;
  // Each step follows hierarchical references forward, subtypes included. The namespace is part of
  // the name to match: 1 for tags and 0 for the standard nodes.
  const auto element = [](std::uint16_t ns, const char* name) {
    return RelativePathElement{NodeId::Numeric(0, nodes::kHierarchicalReferences), false, true,
                               QualifiedName{ns, Str(name)}};
  };
  request.browsePaths = {
      {NodeId::Numeric(0, nodes::kObjects), {{element(1, "Line"), element(1, "Pump"), element(1, "Speed")}}},
      {NodeId::Numeric(0, nodes::kRoot), {{element(0, "Objects"), element(0, "Server")}}},
      {NodeId::Numeric(0, nodes::kObjects), {{element(1, "Line"), element(1, "Nothing")}}},
      {NodeId::Numeric(0, nodes::kObjects), {}},
      {TagNodeId("Gone"), {{element(1, "Line")}}},
  };
  TranslateBrowsePathsResponse response;
  ASSERT_TRUE(
      test::ResponseOf(Call(ids::kTranslateBrowsePathsRequest, request), ids::kTranslateBrowsePathsResponse, response));
  ASSERT_EQ(response.results.size(), 5u);
  ASSERT_EQ(response.results[0].targets.size(), 1u);
  EXPECT_EQ(response.results[0].targets[0].targetId.nodeId, TagNodeId("Line.Pump.Speed"));
  ASSERT_EQ(response.results[1].targets.size(), 1u);
  EXPECT_EQ(response.results[1].targets[0].targetId.nodeId, NodeId::Numeric(0, nodes::kServer));
  // Line is found but has no child called Nothing. A path that matches only in part gives no
  // match, not the node where it stopped.
  EXPECT_EQ(response.results[2].statusCode, status::kBadNoMatch);
  // An empty path is an error of its own and does not stand for the starting node.
  EXPECT_EQ(response.results[3].statusCode, status::kBadNothingToDo);
  EXPECT_EQ(response.results[4].statusCode, status::kBadNodeIdUnknown);
}

TEST_F(UaSpaceTest, AttributesOfTagsFoldersAndStandardNodes) {
  // The statuses keep two cases apart: the folder Line exists but has no DataType, while No.Such
  // and the unused standard id are unknown nodes.
  const ReadRequest types = ReadOf({TagNodeId("Line.Pump.Speed"), TagNodeId("Line.Pump.Hours"), TagNodeId("Line"),
                                    TagNodeId("No.Such"), NodeId::Numeric(0, 99999)},
                                   kAttributeDataType);
  ReadResponse response;
  ASSERT_TRUE(test::ResponseOf(Call(ids::kReadRequest, types), ids::kReadResponse, response));
  ASSERT_EQ(response.results.size(), 5u);
  EXPECT_EQ(std::get<NodeId>(response.results[0].value->values[0]), NodeId::Numeric(0, 10));  // Float
  EXPECT_EQ(std::get<NodeId>(response.results[1].value->values[0]), NodeId::Numeric(0, 7));   // LBCD: UInt32
  EXPECT_EQ(response.results[2].status, status::kBadAttributeIdInvalid);
  EXPECT_EQ(response.results[3].status, status::kBadNodeIdUnknown);
  EXPECT_EQ(response.results[4].status, status::kBadNodeIdUnknown);

  ASSERT_TRUE(test::ResponseOf(
      Call(ids::kReadRequest,
           ReadOf({TagNodeId("Line.Pump.Speed"), TagNodeId("Line.Pump.Running")}, kAttributeAccessLevel)),
      ids::kReadResponse, response));
  // The level is a set of bits, 1 for reading and 2 for writing: Speed has 1 | 2 = 3, and Running
  // is read-only with 1. The write test relies on the same difference.
  EXPECT_EQ(std::get<std::uint8_t>(response.results[0].value->values[0]), 3);
  EXPECT_EQ(std::get<std::uint8_t>(response.results[1].value->values[0]), 1);
  // UserAccessLevel is the session user's: one who may not write reads CurrentRead alone.
  struct ReadOnlyUsers final : UserDirectory {
    // No name and password is accepted and an anonymous user may not write, so a session made
    // under this directory can read but not write.
    bool Check(const std::string&, const std::string&, bool&) override { return false; }
    bool AnonymousMayWrite() override { return false; }
  } readOnly;
  // The pass with write access has to come first, because the directory set in the second pass
  // stays in force until it is taken back after the loop. The session is made after SetSecurity,
  // so that it gets its rights from the directory then in force.
  for (const bool mayWrite : {true, false}) {
    if (!mayWrite) services->SetSecurity(nullptr, &readOnly, {});
    const NodeId user = Session();
    ReadRequest levels = ReadOf({TagNodeId("Line.Pump.Speed"), TagNodeId("Line.Pump.Speed")}, kAttributeAccessLevel);
    levels.requestHeader.authenticationToken = user;
    // Both entries name the same tag, and the second now asks for the user's level. AccessLevel
    // describes the tag and stays 3 in both passes; only UserAccessLevel drops to 1.
    levels.nodesToRead[1].attributeId = kAttributeUserAccessLevel;
    ASSERT_TRUE(test::ResponseOf(Call(ids::kReadRequest, levels), ids::kReadResponse, response));
    EXPECT_EQ(std::get<std::uint8_t>(response.results[0].value->values[0]), 3);
    EXPECT_EQ(std::get<std::uint8_t>(response.results[1].value->values[0]), mayWrite ? 3 : 1);
  }
  // readOnly is local to this test while services belongs to the fixture, so the pointer is
  // withdrawn before the object goes out of scope.
  services->SetSecurity(nullptr, nullptr, {});

  ASSERT_TRUE(test::ResponseOf(
      Call(ids::kReadRequest, ReadOf({TagNodeId("Line"), NodeId::Numeric(0, nodes::kObjects),
                                      NodeId::Numeric(0, nodes::kOrganizes), TagNodeId("Line.Pump.Speed")},
                                     kAttributeNodeClass)),
      ids::kReadResponse, response));
  // Node classes are sent as Int32: 1 is Object, 2 is Variable and 32 is ReferenceType.
  EXPECT_EQ(std::get<std::int32_t>(response.results[0].value->values[0]), 1);
  EXPECT_EQ(std::get<std::int32_t>(response.results[1].value->values[0]), 1);
  EXPECT_EQ(std::get<std::int32_t>(response.results[2].value->values[0]), 32);
  EXPECT_EQ(std::get<std::int32_t>(response.results[3].value->values[0]), 2);

  // The operation limit a client plans its reads by: a read of that many tags decodes within
  // the decoding budget.
  ASSERT_TRUE(
      test::ResponseOf(Call(ids::kReadRequest, ReadOf({NodeId::Numeric(0, 11705)})), ids::kReadResponse, response));
  const std::uint32_t limit = std::get<std::uint32_t>(response.results[0].value->values[0]);
  EXPECT_EQ(limit, 10000u);
  // DataType needs no value from a device, so the 10000 entries are answered within the Call and
  // not deferred. What counts here is that the request decodes and gets one result per entry.
  const ReadRequest most =
      ReadOf(std::vector<NodeId>(limit, TagNodeId("Line.Pump.Name.Of.Thirty.Chars")), kAttributeDataType);
  ASSERT_TRUE(test::ResponseOf(Call(ids::kReadRequest, most), ids::kReadResponse, response));
  EXPECT_EQ(response.results.size(), limit);
}

TEST_F(UaSpaceTest, AValueReadWaitsForTheDeviceAndIsSharedBetweenSessions) {
  // The first read adds and activates the item and waits for its first value.
  EXPECT_TRUE(Call(ids::kReadRequest,
                   ReadOf({TagNodeId("Line.Pump.Speed"), NodeId::Numeric(0, 2259)}, kAttributeValue, 1000),
                   status::kGoodCompletesAsynchronously)
                  .empty());
  EXPECT_EQ(host.added, 1);
  EXPECT_EQ(host.activated, 1);
  // A Poll before the first value leaves the read pending. The second node's value needs no
  // device, yet nothing is sent, because a request gets one answer with all its results.
  services->Poll();
  EXPECT_TRUE(services->TakeReplies().empty());
  host.UpdateFloat(u"Line.Pump.Speed", 12.5f);
  services->Poll();
  ReadResponse response = Completed();
  ASSERT_EQ(response.results.size(), 2u);
  EXPECT_EQ(std::get<float>(response.results[0].value->values[0]), 12.5f);
  // An absent status stands for Good.
  EXPECT_FALSE(response.results[0].status.has_value());
  EXPECT_TRUE(response.results[0].sourceTimestamp.has_value());
  EXPECT_EQ(std::get<std::int32_t>(response.results[1].value->values[0]), 0);  // the server's own node at once

  // Fresh enough for MaxAge: answered at once, from the same item, for another session too.
  token = Session();
  // The value is now 500 ms old, within the MaxAge of 1000, so the Call returns the response
  // itself. The count of added items stays at 1 although another session is reading.
  clock.ms += 500;
  ASSERT_TRUE(test::ResponseOf(Call(ids::kReadRequest, ReadOf({TagNodeId("Line.Pump.Speed")}, kAttributeValue, 1000)),
                               ids::kReadResponse, response));
  EXPECT_EQ(std::get<float>(response.results[0].value->values[0]), 12.5f);
  EXPECT_EQ(host.added, 1);

  // MaxAge 0 asks the device again.
  Call(ids::kReadRequest, ReadOf({TagNodeId("Line.Pump.Speed")}), status::kGoodCompletesAsynchronously);
  host.UpdateFloat(u"Line.Pump.Speed", 13.0f);
  services->Poll();
  EXPECT_EQ(std::get<float>(Completed().results[0].value->values[0]), 13.0f);

  // A device that stops answering: Bad with its reason, never the last good value.
  Call(ids::kReadRequest, ReadOf({TagNodeId("Line.Pump.Speed")}), status::kGoodCompletesAsynchronously);
  // Quality 0x18 is the one the mapping table below turns into BadNoCommunication. The
  // invalidation completes the waiting read just as a value would, and the earlier 13.0 is not
  // sent with it.
  host.items.at(u"Line.Pump.Speed")->OnInvalidate(0x18, nullptr);
  services->Poll();
  response = Completed();
  EXPECT_EQ(response.results[0].status, status::kBadNoCommunication);
  EXPECT_FALSE(response.results[0].value.has_value());

  // Unused for long, the item goes back to the host.
  clock.ms += UaServices::kItemIdleMs + 1001;
  services->Poll();
  // The item is both deactivated and released: activated falls from 1 back to 0, and the address
  // space holds no item any more.
  EXPECT_EQ(host.released, 1);
  EXPECT_EQ(host.activated, 0);
  EXPECT_EQ(services->Space().ItemCount(), 0u);
}

TEST_F(UaSpaceTest, AValueNotifiedWhileAReadIsServedIsFreshForIt) {
  // This first read only prepares the case: it leaves Speed with an item and a value of 12.5, so
  // that the next read has just Running to add.
  Call(ids::kReadRequest, ReadOf({TagNodeId("Line.Pump.Speed")}), status::kGoodCompletesAsynchronously);
  host.UpdateFloat(u"Line.Pump.Speed", 12.5f);
  services->Poll();
  Completed();
  // The speed's device answers again while the next read is adding the other tag, a moment
  // after the read began: that value is fresh for the read, which waits for the new tag alone.
  host.onAdded = [this] {
    // The value is stamped 1 ms after the read began, so measured from that start its age is -1
    // ms. That has to count as fresh and not as very old.
    ++clock.ms;
    host.UpdateFloat(u"Line.Pump.Speed", 13.0f);
  };
  // Running stands first, so that adding it, and with it the hook, comes before Speed's value is
  // judged. The answer must then hold 13.0 and not 12.5.
  Call(ids::kReadRequest, ReadOf({TagNodeId("Line.Pump.Running"), TagNodeId("Line.Pump.Speed")}, kAttributeValue, 1000),
       status::kGoodCompletesAsynchronously);
  host.onAdded = nullptr;
  VARIANT running;
  VariantInit(&running);
  running.vt = VT_BOOL;
  running.boolVal = VARIANT_TRUE;
  // Only Running is notified here. If the read were also waiting for Speed, the Poll below would
  // not complete it.
  host.Update(u"Line.Pump.Running", running);
  services->Poll();
  const ReadResponse response = Completed();
  ASSERT_EQ(response.results.size(), 2u);
  EXPECT_TRUE(std::get<bool>(response.results[0].value->values[0]));
  EXPECT_EQ(std::get<float>(response.results[1].value->values[0]), 13.0f);
}

TEST_F(UaSpaceTest, AReadWhoseDeviceNeverAnswersIsAnsweredWhenItsWaitIsUp) {
  ReadRequest request = ReadOf({TagNodeId("Line.Pump.Speed"), TagNodeId("No.Such"), TagNodeId("Line")});
  // The wait is half of this hint, 1000 ms: after 999 ms there is no reply, and the next
  // millisecond brings it.
  request.requestHeader.timeoutHint = 2000;
  Call(ids::kReadRequest, request, status::kGoodCompletesAsynchronously);
  clock.ms += 999;
  services->Poll();
  EXPECT_TRUE(services->TakeReplies().empty());
  clock.ms += 1;  // half the client's time-out
  services->Poll();
  const ReadResponse response = Completed();
  ASSERT_EQ(response.results.size(), 3u);
  EXPECT_EQ(response.results[0].status, status::kBadWaitingForInitialData);
  // The errors of the two other nodes were held back with the pending read. They keep their own
  // statuses and places when the wait for Speed runs out.
  EXPECT_EQ(response.results[1].status, status::kBadNodeIdUnknown);
  EXPECT_EQ(response.results[2].status, status::kBadAttributeIdInvalid);
  EXPECT_EQ(services->PendingReads(), 0u);
}

TEST_F(UaSpaceTest, WritesGoToTheTagAsItsOwnType) {
  EXPECT_EQ(WriteOne(TagNodeId("Line.Pump.Speed"), Variant::Of(BuiltIn::Float, 3.5f)), status::kGood);
  ASSERT_EQ(host.writes.size(), 1u);
  EXPECT_EQ(host.writes[0].vt, VT_R4);
  EXPECT_EQ(host.writes[0].fltVal, 3.5f);
  // Hours is an LBCD tag. The client writes a plain UInt32 and the host gets the number 1234 as
  // VT_UI4, not packed digits.
  EXPECT_EQ(WriteOne(TagNodeId("Line.Pump.Hours"), Variant::Of(BuiltIn::UInt32, std::uint32_t{1234})), status::kGood);
  ASSERT_EQ(host.writes.size(), 2u);
  EXPECT_EQ(host.writes[1].vt, VT_UI4);
  EXPECT_EQ(host.writes[1].ulVal, 1234u);

  // 3.5 would fit a Float exactly, yet a Double is refused: the type has to match, and no
  // conversion is tried.
  EXPECT_EQ(WriteOne(TagNodeId("Line.Pump.Speed"), Variant::Of(BuiltIn::Double, 3.5)), status::kBadTypeMismatch);
  EXPECT_EQ(WriteOne(TagNodeId("Line.Pump.Speed"), Variant{BuiltIn::Float, true, {1.0f, 2.0f}, {}}),
            status::kBadTypeMismatch);
  // The type is right for the tag here, so the refusal comes from its access rights alone.
  EXPECT_EQ(WriteOne(TagNodeId("Line.Pump.Running"), Variant::Of(BuiltIn::Boolean, true)), status::kBadNotWritable);
  EXPECT_EQ(WriteOne(TagNodeId("No.Such"), Variant::Of(BuiltIn::Boolean, true)), status::kBadNodeIdUnknown);
  EXPECT_EQ(WriteOne(NodeId::Numeric(0, ids::kServerStatusState), Variant::Of(BuiltIn::Int32, 1)),
            status::kBadNotWritable);
  // Still the two writes from above: none of the refused ones reached the host.
  EXPECT_EQ(host.writes.size(), 2u);
}

TEST_F(UaSpaceTest, ANotificationWakesTheLoopWhileAReadWaits) {
  std::atomic<int> wakes{0};
  // The new services object replaces the fixture's own to get a wake callback. Sessions live in
  // the object that made them, so a new token is needed before the next call.
  services =
      std::make_unique<UaServices>(config, clock, SessionHooks{}, UaServices::Random{}, &host, [&wakes] { ++wakes; });
  token = Session();
  // Once the item is there with its first value, nothing waits: no wake.
  Call(ids::kReadRequest, ReadOf({TagNodeId("Line.Pump.Speed")}), status::kGoodCompletesAsynchronously);
  host.UpdateFloat(u"Line.Pump.Speed", 1.0f);
  // The wake comes from within the notification, before any Poll, because a read was waiting for
  // this value.
  EXPECT_EQ(wakes, 1);
  services->Poll();
  services->TakeReplies();
  // Poll has completed the read and nobody waits, so this value is stored without a wake. The
  // count grows again only after the next deferred read.
  host.UpdateFloat(u"Line.Pump.Speed", 2.0f);
  EXPECT_EQ(wakes, 1);
  Call(ids::kReadRequest, ReadOf({TagNodeId("Line.Pump.Speed")}), status::kGoodCompletesAsynchronously);
  host.UpdateFloat(u"Line.Pump.Speed", 3.0f);
  EXPECT_EQ(wakes, 2);
}

TEST_F(UaSpaceTest, ADriverThreadNotifiesWhileTheLoopReads) {
  Call(ids::kReadRequest, ReadOf({TagNodeId("Line.Pump.Speed")}), status::kGoodCompletesAsynchronously);
  // The pointer is used on the driver thread, so the item must stay with the services until the
  // join. The clock is not advanced here, so the item does not become idle and go back to the
  // host.
  CItem* item = host.items.at(u"Line.Pump.Speed");
  std::atomic<bool> stop{false};
  std::thread driver([&] {
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_R4;
    const WORD good = 0xC0;
    for (float number = 0; !stop; number += 1) {
      value.fltVal = number;
      item->OnUpdate(value, &good, nullptr);
    }
  });
  // Each answered read is followed at once by another, so notifications keep arriving while a read
  // is waiting, completing or starting. How many rounds bring a reply depends on the timing of the
  // threads, and no number is expected.
  for (int round = 0; round < 200; ++round) {
    services->Poll();
    for (const DeferredReply& reply : services->TakeReplies()) {
      ReadResponse response;
      ASSERT_TRUE(test::ResponseOf(reply.body, ids::kReadResponse, response));
      EXPECT_FALSE(response.results[0].status.has_value());
      Call(ids::kReadRequest, ReadOf({TagNodeId("Line.Pump.Speed")}), status::kGoodCompletesAsynchronously);
    }
  }
  // The flag has to be set before the join, since the driver loop ends on nothing else.
  stop = true;
  driver.join();
}

// The server's values and UA's, both ways.
TEST(UaValueMapping, TypesMapOntoBuiltInTypesAndBack) {
  struct Row {
    DATATYPE type;
    VARTYPE vt;
    BuiltIn builtIn;
    std::uint32_t dataType;
    Scalar value;
  };
  // BCD and LBCD share VARIANT and UA types with WORD and DWORD, so the way back needs no
  // knowledge of the tag. UA dates count 100 ns steps from 1601: 2000-01-01 is 145731 days later,
  // times 864000000000 steps a day, which is the value in the last row.
  const Row rows[] = {
      {DATATYPE_BOOLEAN, VT_BOOL, BuiltIn::Boolean, 1, true},
      {DATATYPE_CHAR, VT_I1, BuiltIn::SByte, 2, std::int8_t{-5}},
      {DATATYPE_BYTE, VT_UI1, BuiltIn::Byte, 3, std::uint8_t{200}},
      {DATATYPE_SHORT, VT_I2, BuiltIn::Int16, 4, std::int16_t{-1234}},
      {DATATYPE_WORD, VT_UI2, BuiltIn::UInt16, 5, std::uint16_t{65000}},
      {DATATYPE_BCD, VT_UI2, BuiltIn::UInt16, 5, std::uint16_t{9999}},
      {DATATYPE_LONG, VT_I4, BuiltIn::Int32, 6, std::int32_t{-70000}},
      {DATATYPE_DWORD, VT_UI4, BuiltIn::UInt32, 7, std::uint32_t{4000000000u}},
      {DATATYPE_LBCD, VT_UI4, BuiltIn::UInt32, 7, std::uint32_t{99999999u}},
      {DATATYPE_FLOAT, VT_R4, BuiltIn::Float, 10, 1.5f},
      {DATATYPE_DOUBLE, VT_R8, BuiltIn::Double, 11, -2.25},
      {DATATYPE_STRING, VT_BSTR, BuiltIn::String, 12, Str("Grüße")},
      // 2000-01-01 00:00 UTC: OLE date 36526.
      {DATATYPE_DATE, VT_DATE, BuiltIn::DateTime, 13, std::int64_t{125911584000000000}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.type));
    const std::optional<UaTypeOfTag> scalar = UaTypeOf(row.type);
    ASSERT_TRUE(scalar.has_value());
    EXPECT_EQ(scalar->type, row.builtIn);
    EXPECT_EQ(scalar->dataTypeId, row.dataType);
    EXPECT_FALSE(scalar->isArray);
    // An array tag's type is the scalar type plus a fixed offset, and it maps to the same built-in
    // type with isArray set.
    const std::optional<UaTypeOfTag> array = UaTypeOf(static_cast<DATATYPE>(row.type + kArrayDataTypeOffset));
    ASSERT_TRUE(array.has_value());
    EXPECT_EQ(array->type, row.builtIn);
    EXPECT_TRUE(array->isArray);

    // UA to the tag's VARIANT and back to the same UA value.
    const Variant ua = Variant::Of(row.builtIn, row.value);
    VARIANT value;
    VariantInit(&value);
    ASSERT_EQ(UaToVariant(ua, row.type, value), status::kGood);
    EXPECT_EQ(value.vt, row.vt);
    Variant back;
    ASSERT_TRUE(VariantToUa(value, back));
    EXPECT_EQ(back.type, row.builtIn);
    EXPECT_FALSE(back.isArray);
    EXPECT_TRUE(back.values == ua.values);
    // Frees what the conversion allocated, such as the string of a VT_BSTR, and empties the
    // variable before it is filled again with the matrix.
    VariantClear(&value);

    // The same as a matrix of 2 by 3, dimensions and order kept.
    const Variant matrix{row.builtIn, true, std::vector<Scalar>(6, row.value), {2, 3}};
    ASSERT_EQ(UaToVariant(matrix, static_cast<DATATYPE>(row.type + kArrayDataTypeOffset), value), status::kGood);
    EXPECT_EQ(value.vt, row.vt | VT_ARRAY);
    ASSERT_TRUE(VariantToUa(value, back));
    EXPECT_TRUE(back.isArray);
    EXPECT_EQ(back.dimensions, matrix.dimensions);
    EXPECT_TRUE(back.values == matrix.values);
    VariantClear(&value);

    // Another type, or a scalar for an array tag, is refused.
    const BuiltIn other = row.builtIn == BuiltIn::Double ? BuiltIn::Float : BuiltIn::Double;
    // Rows are offered a Double, and the Double row a Float. Even a widening without loss, from
    // Float to Double, is refused.
    EXPECT_EQ(UaToVariant(Variant::Of(other, 1.0), row.type, value), status::kBadTypeMismatch);
    EXPECT_EQ(UaToVariant(ua, static_cast<DATATYPE>(row.type + kArrayDataTypeOffset), value), status::kBadTypeMismatch);
  }
  EXPECT_FALSE(UaTypeOf(DATATYPE_DEFAULT).has_value());
  EXPECT_FALSE(UaTypeOf(static_cast<DATATYPE>(19)).has_value());
  // The widest integers a driver may hand over.
  VARIANT wide;
  VariantInit(&wide);
  // No tag type in the table uses VT_I8, so just the direction from the driver to UA is checked,
  // and it gives Int64.
  wide.vt = VT_I8;
  wide.llVal = -(std::int64_t{1} << 40);
  Variant out;
  ASSERT_TRUE(VariantToUa(wide, out));
  EXPECT_EQ(out.type, BuiltIn::Int64);
  // A kind of VARIANT without a UA type is reported as false. No VariantClear may follow: the
  // union still holds the integer from above, which would be taken for an interface pointer and
  // released.
  wide.vt = VT_UNKNOWN;
  EXPECT_FALSE(VariantToUa(wide, out));
}

TEST(UaValueMapping, QualitiesMapOntoStatusCodesAndBack) {
  // bothWays is false where several qualities share one status, so that the way back gives another
  // of them: 0x14 becomes BadOutOfService, which returns as 0x1C.
  struct Row {
    WORD quality;
    UaStatus status;
    bool bothWays;
  };
  // The two high bits of a quality are its severity, the next four the sub-status and the two low
  // bits the limit, which moves to bits 8 and 9 of the status. So 0x56 is 0x54 with limit 2 and
  // gives UncertainEngineeringUnitsExceeded | 0x200.
  const Row rows[] = {
      {0xC0, status::kGood, true},
      {0xD8, status::kGoodLocalOverride, true},
      {0x40, status::kUncertain, true},
      {0x44, status::kUncertainLastUsableValue, true},
      {0x50, status::kUncertainSensorNotAccurate, true},
      {0x54, status::kUncertainEngineeringUnitsExceeded, true},
      {0x58, status::kUncertainSubNormal, true},
      {0x00, status::kBad, true},
      {0x04, status::kBadConfigurationError, true},
      {0x08, status::kBadNotConnected, true},
      {0x0C, status::kBadDeviceFailure, true},
      {0x10, status::kBadSensorFailure, true},
      {0x18, status::kBadNoCommunication, true},
      {0x1C, status::kBadOutOfService, true},
      {0x20, status::kBadWaitingForInitialData, true},
      // Last known value: no UA code of its own; out of service comes back as itself.
      {0x14, status::kBadOutOfService, false},
      // Limits: low, high, constant.
      {0xC1, status::kGood | 0x100, true},
      {0x56, status::kUncertainEngineeringUnitsExceeded | 0x200, true},
      {0x0B, status::kBadNotConnected | 0x300, true},
      // A sub-status without a UA code of its own keeps its severity.
      {0xC4, status::kGood, false},
      {0x48, status::kUncertain, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.quality);
    EXPECT_EQ(StatusOfQuality(row.quality), row.status);
    if (row.bothWays) {
      EXPECT_EQ(QualityOfStatus(row.status), row.quality);
    }
  }
  // Without a quality of its own a status falls back to its severity: any such Bad code gives
  // 0x00.
  EXPECT_EQ(QualityOfStatus(status::kBadNodeIdUnknown), 0x00);
  // The top two bits of this status are 01, which means Uncertain, so it gives the plain uncertain
  // quality.
  EXPECT_EQ(QualityOfStatus(0x40B00000), 0x40);
}

}  // namespace
}  // namespace nx::ua
