/*
 * Answers reads of a fixed set of namespace 0 variables from a table that is built once and holds
 * no server state. Each row pairs a node's fixed attributes with a function that makes its value
 * from the ServerObject passed in, so configuration and time are looked up at every read.
 * ReadServerNode finds the row first and then picks the attribute; only the Value attribute runs
 * the row's function. The structured values and the rows for their single fields are filled
 * separately, so a change to one has to be made in the other too.
 */
#include "plugins/uabridge/server/server_object.h"

#include <functional>

namespace nx::ua {
namespace {

// Given for every row of the table, so a node of another class cannot be added as a row without a
// class field of its own.
constexpr std::uint32_t kNodeClassVariable = 2;
// DataType NodeIds of namespace 0.
constexpr std::uint32_t kTypeString = 12;
constexpr std::uint32_t kTypeDateTime = 13;
constexpr std::uint32_t kTypeUInt32 = 7;
constexpr std::uint32_t kTypeLocalizedText = 21;
constexpr std::uint32_t kTypeServerState = 852;
constexpr std::uint32_t kTypeBuildInfo = 338;
constexpr std::uint32_t kTypeServerStatus = 862;
// A value rank of -1 means a scalar and 1 an array of one dimension; a row's rank has to agree
// with the Variant that its function builds.
constexpr std::int32_t kScalarRank = -1;
constexpr std::int32_t kArrayRank = 1;

// The arguments are positional. The configured software version serves as both software version
// and build number, and the start time as build date, just as in the rows for the single fields
// below.
BuildInfo MakeBuildInfo(const ServerObject& server) {
  return BuildInfo{Str(server.config.productUri.c_str()),      Str(""),
                   Str(server.config.applicationName.c_str()), Str(server.config.softwareVersion.c_str()),
                   Str(server.config.softwareVersion.c_str()), server.startTime};
}

Variant Text(const std::string& text) { return Variant::Of(BuiltIn::String, UaString(text)); }
Variant Time(DateTime time) { return Variant::Of(BuiltIn::DateTime, time); }

// The name is a bare pointer, which is enough because the rows use string literals that live as
// long as the program.
struct Node {
  std::uint32_t id;
  const char* browseName;
  std::uint32_t dataType;
  std::int32_t valueRank;
  std::function<Variant(const ServerObject&)> value;
};

// The static table is built on the first call, and the language makes that initialisation happen
// once even when several threads arrive together.
const std::vector<Node>& Nodes() {
  static const std::vector<Node> nodes = {
      {ids::kServerServerArray, "ServerArray", kTypeString, kArrayRank,
       [](const ServerObject& s) {
         // An array even though it has a single entry, as the row's rank promises.
         return Variant{BuiltIn::String, true, {UaString(s.config.applicationUri)}, {}};
       }},
      {ids::kServerNamespaceArray, "NamespaceArray", kTypeString, kArrayRank,
       [](const ServerObject& s) {
         return Variant{
             BuiltIn::String, true, {Str("http://opcfoundation.org/UA/"), UaString(s.config.applicationUri)}, {}};
       }},
      {ids::kServerStatus, "ServerStatus", kTypeServerStatus, kScalarRank,
       [](const ServerObject& s) {
         // The 0 and the empty text at the end are the same values that SecondsTillShutdown and
         // ShutdownReason give on their own.
         const ServerStatusDataType status{s.startTime, s.now, ServerState::Running, MakeBuildInfo(s), 0, {}};
         return Variant::Of(BuiltIn::ExtensionObject, Wrap(ids::kServerStatusDataType, status));
       }},
      {ids::kServerStatusStartTime, "StartTime", kTypeDateTime, kScalarRank,
       [](const ServerObject& s) { return Time(s.startTime); }},
      {ids::kServerStatusCurrentTime, "CurrentTime", kTypeDateTime, kScalarRank,
       [](const ServerObject& s) { return Time(s.now); }},
      {ids::kServerStatusState, "State", kTypeServerState, kScalarRank,
       [](const ServerObject&) {
         return Variant::Of(BuiltIn::Int32, static_cast<std::int32_t>(ServerState::Running));
       }},
      {ids::kServerStatusBuildInfo, "BuildInfo", kTypeBuildInfo, kScalarRank,
       [](const ServerObject& s) {
         return Variant::Of(BuiltIn::ExtensionObject, Wrap(ids::kBuildInfo, MakeBuildInfo(s)));
       }},
      {ids::kBuildInfoProductName, "ProductName", kTypeString, kScalarRank,
       [](const ServerObject& s) { return Text(s.config.applicationName); }},
      {ids::kBuildInfoProductUri, "ProductUri", kTypeString, kScalarRank,
       [](const ServerObject& s) { return Text(s.config.productUri); }},
      {ids::kBuildInfoManufacturerName, "ManufacturerName", kTypeString, kScalarRank,
       [](const ServerObject&) { return Text(""); }},
      {ids::kBuildInfoSoftwareVersion, "SoftwareVersion", kTypeString, kScalarRank,
       [](const ServerObject& s) { return Text(s.config.softwareVersion); }},
      {ids::kBuildInfoBuildNumber, "BuildNumber", kTypeString, kScalarRank,
       [](const ServerObject& s) { return Text(s.config.softwareVersion); }},
      {ids::kBuildInfoBuildDate, "BuildDate", kTypeDateTime, kScalarRank,
       [](const ServerObject& s) { return Time(s.startTime); }},
      {ids::kServerStatusSecondsTillShutdown, "SecondsTillShutdown", kTypeUInt32, kScalarRank,
       [](const ServerObject&) { return Variant::Of(BuiltIn::UInt32, std::uint32_t{0}); }},
      {ids::kServerStatusShutdownReason, "ShutdownReason", kTypeLocalizedText, kScalarRank,
       [](const ServerObject&) { return Variant::Of(BuiltIn::LocalizedText, LocalizedText{}); }},
  };
  return nodes;
}

// Only the status is set; value and timestamps stay empty.
DataValue Bad(UaStatus code) {
  DataValue value;
  value.status = code;
  return value;
}

}  // namespace

DataValue ReadServerNode(const ServerObject& server, const ReadValueId& item) {
  const Node* node = nullptr;
  // A string identifier or another namespace leaves the node null and so ends as unknown, whatever
  // its number.
  if (item.nodeId.ns == 0 && item.nodeId.kind == NodeId::Kind::Numeric) {
    for (const Node& candidate : Nodes()) {
      if (candidate.id == item.nodeId.numeric) node = &candidate;
    }
  }
  // The node is judged before the attribute: an unknown node read with an unknown attribute gives
  // BadNodeIdUnknown.
  if (node == nullptr) return Bad(status::kBadNodeIdUnknown);
  DataValue result;
  switch (item.attributeId) {
    case kAttributeNodeId:
      result.value = Variant::Of(BuiltIn::NodeId, item.nodeId);
      break;
    case kAttributeNodeClass:
      result.value = Variant::Of(BuiltIn::Int32, static_cast<std::int32_t>(kNodeClassVariable));
      break;
    case kAttributeBrowseName:
      result.value = Variant::Of(BuiltIn::QualifiedName, QualifiedName{0, Str(node->browseName)});
      break;
    case kAttributeDisplayName:
      result.value = Variant::Of(BuiltIn::LocalizedText, LocalizedText{Str(""), Str(node->browseName)});
      break;
    case kAttributeValue:
      // Ranges are refused even for the two array nodes; an empty range text counts as no range.
      // The check applies to the Value attribute alone.
      if (item.indexRange && !item.indexRange->empty()) return Bad(status::kBadIndexRangeInvalid);
      if (item.dataEncoding.name && !item.dataEncoding.name->empty()) return Bad(status::kBadDataEncodingInvalid);
      result.value = node->value(server);
      // Both stamps are the `now` that CurrentTime reports, so value and timestamps agree within
      // one read. The other attributes carry no timestamps.
      result.sourceTimestamp = server.now;
      result.serverTimestamp = server.now;
      break;
    case kAttributeDataType:
      result.value = Variant::Of(BuiltIn::NodeId, NodeId::Numeric(0, node->dataType));
      break;
    case kAttributeValueRank:
      result.value = Variant::Of(BuiltIn::Int32, node->valueRank);
      break;
    default:
      return Bad(status::kBadAttributeIdInvalid);
  }
  return result;
}

}  // namespace nx::ua
