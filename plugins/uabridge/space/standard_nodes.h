// The nodes of namespace 0 that this server holds: Root with Objects, Types and Views; the
// Server object (ServerArray, NamespaceArray, ServerStatus and its children, ServiceLevel,
// ServerCapabilities with the profiles and the operation limits, ServerDiagnostics with its
// summary, and the GetMonitoredItems method with its arguments); and the type nodes the
// services name (the reference types, the data types of the values served, the object and
// variable types of the nodes).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "plugins/uabridge/encoding/ua_structures.h"
#include "plugins/uabridge/server/server_config.h"

namespace nx::ua {

// What the Server object's values are made of at one moment.
struct ServerObject {
  const ServerConfig& config;
  DateTime startTime = 0;
  DateTime now = 0;
  // Whether the user of the reading session may write (a tag's UserAccessLevel).
  bool userMayWrite = true;
  // The sessions and subscriptions the server holds now (ServerDiagnosticsSummary).
  std::uint32_t sessionCount = 0;
  std::uint32_t subscriptionCount = 0;
};

// Attribute ids of Read and Write.
inline constexpr std::uint32_t kAttributeNodeId = 1;
inline constexpr std::uint32_t kAttributeNodeClass = 2;
inline constexpr std::uint32_t kAttributeBrowseName = 3;
inline constexpr std::uint32_t kAttributeDisplayName = 4;
inline constexpr std::uint32_t kAttributeDescription = 5;
inline constexpr std::uint32_t kAttributeWriteMask = 6;
inline constexpr std::uint32_t kAttributeUserWriteMask = 7;
inline constexpr std::uint32_t kAttributeIsAbstract = 8;
inline constexpr std::uint32_t kAttributeSymmetric = 9;
inline constexpr std::uint32_t kAttributeInverseName = 10;
inline constexpr std::uint32_t kAttributeContainsNoLoops = 11;
inline constexpr std::uint32_t kAttributeEventNotifier = 12;
inline constexpr std::uint32_t kAttributeValue = 13;
inline constexpr std::uint32_t kAttributeDataType = 14;
inline constexpr std::uint32_t kAttributeValueRank = 15;
inline constexpr std::uint32_t kAttributeArrayDimensions = 16;
inline constexpr std::uint32_t kAttributeAccessLevel = 17;
inline constexpr std::uint32_t kAttributeUserAccessLevel = 18;
inline constexpr std::uint32_t kAttributeMinimumSamplingInterval = 19;
inline constexpr std::uint32_t kAttributeHistorizing = 20;
inline constexpr std::uint32_t kAttributeExecutable = 21;
inline constexpr std::uint32_t kAttributeUserExecutable = 22;

// Numeric NodeIds of namespace 0 that the address space links.
namespace nodes {
inline constexpr std::uint32_t kBaseDataType = 24;
inline constexpr std::uint32_t kReferences = 31;
inline constexpr std::uint32_t kNonHierarchicalReferences = 32;
inline constexpr std::uint32_t kHierarchicalReferences = 33;
inline constexpr std::uint32_t kHasChild = 34;
inline constexpr std::uint32_t kOrganizes = 35;
inline constexpr std::uint32_t kHasTypeDefinition = 40;
inline constexpr std::uint32_t kAggregates = 44;
inline constexpr std::uint32_t kHasSubtype = 45;
inline constexpr std::uint32_t kHasProperty = 46;
inline constexpr std::uint32_t kHasComponent = 47;
inline constexpr std::uint32_t kBaseObjectType = 58;
inline constexpr std::uint32_t kFolderType = 61;
inline constexpr std::uint32_t kBaseVariableType = 62;
inline constexpr std::uint32_t kBaseDataVariableType = 63;
inline constexpr std::uint32_t kPropertyType = 68;
inline constexpr std::uint32_t kRoot = 84;
inline constexpr std::uint32_t kObjects = 85;
inline constexpr std::uint32_t kTypes = 86;
inline constexpr std::uint32_t kViews = 87;
inline constexpr std::uint32_t kServer = 2253;
}  // namespace nodes

// Continuation points one session may hold at once.
inline constexpr std::uint16_t kMaxBrowseContinuationPoints = 10;

struct StandardReference {
  std::uint32_t type;
  std::uint32_t target;
};

struct StandardNode {
  std::uint32_t id = 0;
  NodeClass nodeClass = NodeClass::Object;
  const char* name = "";
  std::uint32_t typeDefinition = 0;           // 0: none (the type nodes)
  std::vector<StandardReference> references;  // forward, hierarchical
  // Variables:
  std::uint32_t dataType = 0;
  std::int32_t valueRank = -1;
  std::function<Variant(const ServerObject&)> value;
  // Types:
  bool isAbstract = false;
  bool symmetric = false;
  const char* inverseName = nullptr;
};

// The DataType node of a built-in type carries the type's number.
std::uint32_t BuiltInId(BuiltIn type);

// Null for a number that is no node here.
const StandardNode* FindStandardNode(std::uint32_t id);
// The hierarchical references that lead to the node, as (reference type, source).
std::vector<StandardReference> StandardParents(std::uint32_t id);
// Whether reference type `type` is `base` or one of its subtypes.
bool IsReferenceSubtype(std::uint32_t type, std::uint32_t base);

// The value of one attribute of a standard node, or its status when the node does not
// have the attribute. The Value of a variable is stamped `server.now`.
DataValue ReadStandardNode(const StandardNode& node, const ServerObject& server, const ReadValueId& item);

}  // namespace nx::ua
