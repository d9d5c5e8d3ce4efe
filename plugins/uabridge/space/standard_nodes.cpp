/*
 * Answers browse and read requests for namespace 0 from one fixed table of nodes, built on first
 * use and constant afterwards. The small builders shape each entry, MakeNodes lists the entries
 * with their forward references, and Table indexes them by id and derives the inverse references.
 * Lookups by id, parent queries and the subtype walk all go through that table. Variables store a
 * function instead of a value, so a read computes its answer from the ServerObject passed in and
 * the table itself holds no server state. ReadStandardNode then decides by node class which
 * attributes a node has.
 */
#include "plugins/uabridge/space/standard_nodes.h"

#include <algorithm>
#include <unordered_map>

#include "plugins/uabridge/encoding/ua_subscription_structures.h"

namespace nx::ua {
namespace {

using namespace nodes;

// DataType NodeIds of namespace 0 beyond the built-in types' own numbers.
constexpr std::uint32_t kTypeStructure = 22;
constexpr std::uint32_t kTypeNumber = 26;
constexpr std::uint32_t kTypeInteger = 27;
constexpr std::uint32_t kTypeUInteger = 28;
constexpr std::uint32_t kTypeEnumeration = 29;
constexpr std::uint32_t kTypeDuration = 290;
// A variable's DataType attribute may name such a subtype while its Variant carries the built-in
// type beneath it: StartTime declares 294 (UtcTime) but is sent as a DateTime. The DataType
// entries in MakeNodes link the two, so a client can climb from the subtype to the built-in type.
constexpr std::uint32_t kTypeUtcTime = 294;
constexpr std::uint32_t kTypeBuildInfo = 338;
constexpr std::uint32_t kTypeServerState = 852;
constexpr std::uint32_t kTypeServerStatus = 862;
constexpr std::uint32_t kTypeArgument = 296;
constexpr std::uint32_t kTypeServerDiagnosticsSummary = 859;
// Reference types that no node here uses.
constexpr std::uint32_t kHasEventSource = 36;
constexpr std::uint32_t kHasModellingRule = 37;
constexpr std::uint32_t kHasEncoding = 38;
constexpr std::uint32_t kHasDescription = 39;
constexpr std::uint32_t kGeneratesEvent = 41;
constexpr std::uint32_t kHasNotifier = 48;
// Folders of the type nodes, object and variable types.
constexpr std::uint32_t kObjectTypes = 88;
constexpr std::uint32_t kVariableTypes = 89;
constexpr std::uint32_t kDataTypes = 90;
constexpr std::uint32_t kReferenceTypes = 91;
// Type definitions of the nodes in the table. Each also needs its own Type entry, listed among the
// subtypes of its base; without it a client that follows a node's type definition would find no
// node.
constexpr std::uint32_t kServerType = 2004;
constexpr std::uint32_t kServerCapabilitiesType = 2013;
constexpr std::uint32_t kServerStatusType = 2138;
constexpr std::uint32_t kBuildInfoType = 3051;
constexpr std::uint32_t kOperationLimitsType = 11564;
constexpr std::uint32_t kServerDiagnosticsType = 2020;
constexpr std::uint32_t kServerDiagnosticsSummaryType = 2150;
// Nodes of ServerCapabilities.
constexpr std::uint32_t kServerCapabilities = 2268;
// The names ending in Node are node ids. The limits themselves carry the same names without the
// ending (kMaxNodesPerReadNode is the id, kMaxNodesPerRead the bound given to CallLimit). Both are
// plain integers, so the compiler does not notice a mix-up.
constexpr std::uint32_t kMaxBrowseContinuationPointsNode = 2735;
constexpr std::uint32_t kMaxArrayLengthNode = 11702;
constexpr std::uint32_t kMaxStringLengthNode = 11703;
constexpr std::uint32_t kMaxByteStringLengthNode = 12911;
constexpr std::uint32_t kOperationLimits = 11704;
constexpr std::uint32_t kMaxNodesPerReadNode = 11705;
constexpr std::uint32_t kMaxNodesPerWriteNode = 11707;
constexpr std::uint32_t kMaxNodesPerMethodCallNode = 11709;
constexpr std::uint32_t kMaxNodesPerBrowseNode = 11710;
constexpr std::uint32_t kMaxNodesPerRegisterNodesNode = 11711;
constexpr std::uint32_t kMaxNodesPerTranslateNode = 11712;
constexpr std::uint32_t kMaxMonitoredItemsPerCallNode = 11714;

// ValueRank numbers of the standard: -1 is a scalar, 1 an array of one dimension. They are used
// for variables and for the arguments of methods alike, and ReadStandardNode derives
// ArrayDimensions from them.
constexpr std::int32_t kScalar = -1;
constexpr std::int32_t kOneDimension = 1;

// The profile this server claims: sessions, browse, read, write and data-change subscriptions
// over UA TCP with UA Binary.
constexpr const char* kServerProfile = "http://opcfoundation.org/UA-Profile/Server/MicroEmbeddedDevice2017";
// A server that serves: no redundancy, no maintenance (ServiceLevel).
constexpr std::uint8_t kServiceLevelHealthy = 255;

// The fields are filled by position, so their order must follow the declaration of BuildInfo. The
// software version also serves as the build number and the server's start time as the build date.
// The child variables of BuildInfo in MakeNodes pick the same sources one by one, so a change here
// must be repeated there or the structure and its components disagree.
BuildInfo MakeBuildInfo(const ServerObject& server) {
  return BuildInfo{Str(server.config.productUri.c_str()),      Str(""),
                   Str(server.config.applicationName.c_str()), Str(server.config.softwareVersion.c_str()),
                   Str(server.config.softwareVersion.c_str()), server.startTime};
}

Variant Text(const std::string& text) { return Variant::Of(BuiltIn::String, UaString(text)); }
Variant Time(DateTime time) { return Variant::Of(BuiltIn::DateTime, time); }
// The parameter converts whatever integer a caller has to 32 bits unsigned, so that the stored
// value matches the UInt32 tag beside it.
Variant Count(std::uint32_t value) { return Variant::Of(BuiltIn::UInt32, value); }

// Leaves nodeClass at the default of StandardNode; Object builds on this and relies on the same
// default.
StandardNode Folder(std::uint32_t id, const char* name, std::vector<StandardReference> references) {
  StandardNode node;
  node.id = id;
  node.name = name;
  node.typeDefinition = kFolderType;
  node.references = std::move(references);
  return node;
}

// A folder with another type definition. Passing a real type matters: a type definition of 0 is
// how ReadStandardNode recognises a type node, so an object left with 0 would gain an IsAbstract
// attribute.
StandardNode Object(std::uint32_t id, const char* name, std::uint32_t type, std::vector<StandardReference> references) {
  StandardNode node = Folder(id, name, std::move(references));
  node.typeDefinition = type;
  return node;
}

// `type` is the type definition and `dataType` the DataType node, two ids of the same C++ type
// that can be swapped without a compile error. `value` is called on each read of the Value
// attribute and must not be empty, since calling an empty std::function throws.
StandardNode Variable(std::uint32_t id, const char* name, std::uint32_t type, std::uint32_t dataType, std::int32_t rank,
                      std::function<Variant(const ServerObject&)> value,
                      std::vector<StandardReference> references = {}) {
  StandardNode node;
  node.id = id;
  node.nodeClass = NodeClass::Variable;
  node.name = name;
  node.typeDefinition = type;
  node.dataType = dataType;
  node.valueRank = rank;
  node.value = std::move(value);
  node.references = std::move(references);
  return node;
}

// Gives the node its type definition only. The HasProperty reference that makes it reachable
// belongs to the owner's own list.
StandardNode Property(std::uint32_t id, const char* name, std::uint32_t dataType, std::int32_t rank,
                      std::function<Variant(const ServerObject&)> value) {
  return Variable(id, name, kPropertyType, dataType, rank, std::move(value));
}

// Sets no type definition. Type nodes lack one too, so ReadStandardNode has to tell methods apart
// by their node class.
StandardNode Method(std::uint32_t id, const char* name, std::vector<StandardReference> references) {
  StandardNode node;
  node.id = id;
  node.nodeClass = NodeClass::Method;
  node.name = name;
  node.references = std::move(references);
  return node;
}

// A method's InputArguments or OutputArguments: arguments of UInt32 (scalars or arrays).
StandardNode Arguments(std::uint32_t id, const char* name,
                       std::vector<std::pair<const char*, std::int32_t>> namesAndRanks) {
  // The list is captured by copy because the function outlives this call, but the copy still holds
  // bare pointers to the names. They must therefore point to storage that lasts as long as the
  // table, such as string literals.
  return Property(id, name, kTypeArgument, kOneDimension, [namesAndRanks](const ServerObject&) {
    // The array flag is set even for a single argument: InputArguments of GetMonitoredItems is an
    // array of one element, as its rank of one dimension announces.
    Variant arguments{BuiltIn::ExtensionObject, true, {}, {}};
    for (const auto& [argument, rank] : namesAndRanks) {
      // ArrayDimensions has one entry for each dimension, and 0 means that the length is not
      // fixed. SubscriptionId with rank -1 gets an empty list, ServerHandles with rank 1 gets {0}.
      const Argument description{Str(argument),
                                 NodeId::Numeric(0, BuiltInId(BuiltIn::UInt32)),
                                 rank,
                                 rank == kScalar ? std::vector<std::uint32_t>{} : std::vector<std::uint32_t>{0},
                                 {}};
      arguments.values.emplace_back(Wrap(ids::kArgument, description));
    }
    return arguments;
  });
}

// Leaves typeDefinition unset, which marks the node as a type for ReadStandardNode. Subtypes are
// named from the base downwards; a new type must be added to the list of its base, or the upward
// walk of IsReferenceSubtype stops at it.
StandardNode Type(std::uint32_t id, NodeClass nodeClass, const char* name, bool isAbstract,
                  std::vector<std::uint32_t> subtypes) {
  StandardNode node;
  node.id = id;
  node.nodeClass = nodeClass;
  node.name = name;
  node.isAbstract = isAbstract;
  for (std::uint32_t subtype : subtypes) node.references.push_back({kHasSubtype, subtype});
  return node;
}

// A null inverse name stands for a symmetric type, one that reads the same in both directions, as
// with References and NonHierarchicalReferences. HasProperty, given "PropertyOf", is not
// symmetric. The two attributes thus cannot contradict each other.
StandardNode ReferenceType(std::uint32_t id, const char* name, bool isAbstract, const char* inverseName,
                           std::vector<std::uint32_t> subtypes) {
  StandardNode node = Type(id, NodeClass::ReferenceType, name, isAbstract, std::move(subtypes));
  node.inverseName = inverseName;
  node.symmetric = inverseName == nullptr;
  return node;
}

// The subtypes come before isAbstract here, the reverse of Type, so that a concrete type without
// subtypes needs only its id and name.
StandardNode DataType(std::uint32_t id, const char* name, std::vector<std::uint32_t> subtypes = {},
                      bool isAbstract = false) {
  return Type(id, NodeClass::DataType, name, isAbstract, std::move(subtypes));
}

// The bound of one call as the decoding budget (MaxAlloc) takes it (ua_operations.h).
std::function<Variant(const ServerObject&)> CallLimit(std::uint32_t bound) {
  // Only `bound` is known when the table is built. The allocation limit belongs to the
  // configuration and is taken from the ServerObject at each read, so servers with different
  // limits can share the one table.
  return [bound](const ServerObject& s) { return Count(OperationLimit(bound, s.config.connection.decode.maxAlloc)); };
}

// A new node takes two edits: its own entry, and a reference to it in the entry of its parent.
// Only forward references are written here, as Table derives the other direction. Ids must be
// unique: with a duplicate, the later entry would win in the index by id while the references of
// both still went into the parents. The order of references in an entry is the order in which they
// are stored.
std::vector<StandardNode> MakeNodes() {
  // The counterpart of CallLimit for a number that does not depend on the configuration. The value
  // is captured by copy, so the function stays valid after MakeNodes returns.
  const auto limit = [](std::uint32_t value) { return [value](const ServerObject&) { return Count(value); }; };
  std::vector<StandardNode> nodes = {
      Folder(kRoot, "Root", {{kOrganizes, kObjects}, {kOrganizes, kTypes}, {kOrganizes, kViews}}),
      Folder(kObjects, "Objects", {{kOrganizes, kServer}}),
      Folder(kTypes, "Types",
             {{kOrganizes, kObjectTypes},
              {kOrganizes, kVariableTypes},
              {kOrganizes, kDataTypes},
              {kOrganizes, kReferenceTypes}}),
      Folder(kViews, "Views", {}),
      Folder(kObjectTypes, "ObjectTypes", {{kOrganizes, kBaseObjectType}}),
      Folder(kVariableTypes, "VariableTypes", {{kOrganizes, kBaseVariableType}}),
      Folder(kDataTypes, "DataTypes", {{kOrganizes, kBaseDataType}}),
      Folder(kReferenceTypes, "ReferenceTypes", {{kOrganizes, kReferences}}),

      Object(kServer, "Server", kServerType,
             {{kHasProperty, ids::kServerServerArray},
              {kHasProperty, ids::kServerNamespaceArray},
              {kHasComponent, ids::kServerStatus},
              {kHasProperty, ids::kServerServiceLevel},
              {kHasComponent, kServerCapabilities},
              {kHasComponent, ids::kServerDiagnostics},
              {kHasComponent, ids::kServerGetMonitoredItems}}),
      Property(ids::kServerServerArray, "ServerArray", BuiltInId(BuiltIn::String), kOneDimension,
               [](const ServerObject& s) {
                 // ServerArray holds a single entry, the server's own application URI.
                 return Variant{BuiltIn::String, true, {UaString(s.config.applicationUri)}, {}};
               }),
      Property(
          ids::kServerNamespaceArray, "NamespaceArray", BuiltInId(BuiltIn::String), kOneDimension,
          [](const ServerObject& s) {
            // The position in this array is the namespace index used in node ids. Entry 0 has to
            // be the OPC UA namespace, and entry 1 has to stay the server's own because
            // kTagNamespace is 1. Swapping or inserting entries would make the tags' node ids
            // point to another namespace.
            return Variant{
                BuiltIn::String, true, {Str("http://opcfoundation.org/UA/"), UaString(s.config.applicationUri)}, {}};
          }),
      Variable(ids::kServerStatus, "ServerStatus", kServerStatusType, kTypeServerStatus, kScalar,
               [](const ServerObject& s) {
                 // The whole status in one structure, with `now` from the same ServerObject as the
                 // rest. The component variables below repeat the fields singly: 0 here is
                 // SecondsTillShutdown and the empty text ShutdownReason, so both places must
                 // change together.
                 const ServerStatusDataType status{s.startTime, s.now, ServerState::Running, MakeBuildInfo(s), 0, {}};
                 return Variant::Of(BuiltIn::ExtensionObject, Wrap(ids::kServerStatusDataType, status));
               },
               {{kHasComponent, ids::kServerStatusStartTime},
                {kHasComponent, ids::kServerStatusCurrentTime},
                {kHasComponent, ids::kServerStatusState},
                {kHasComponent, ids::kServerStatusBuildInfo},
                {kHasComponent, ids::kServerStatusSecondsTillShutdown},
                {kHasComponent, ids::kServerStatusShutdownReason}}),
      Variable(ids::kServerStatusStartTime, "StartTime", kBaseDataVariableType, kTypeUtcTime, kScalar,
               [](const ServerObject& s) { return Time(s.startTime); }),
      Variable(ids::kServerStatusCurrentTime, "CurrentTime", kBaseDataVariableType, kTypeUtcTime, kScalar,
               [](const ServerObject& s) { return Time(s.now); }),
      Variable(ids::kServerStatusState, "State", kBaseDataVariableType, kTypeServerState, kScalar,
               [](const ServerObject&) {
                 // Enumerations travel as Int32 in OPC UA. The name ServerState is given by the
                 // DataType attribute alone, not by the Variant.
                 return Variant::Of(BuiltIn::Int32, static_cast<std::int32_t>(ServerState::Running));
               }),
      Variable(ids::kServerStatusBuildInfo, "BuildInfo", kBuildInfoType, kTypeBuildInfo, kScalar,
               [](const ServerObject& s) {
                 // Shares MakeBuildInfo with ServerStatus, so that the build information is the
                 // same whether a client reads it here or inside the status.
                 return Variant::Of(BuiltIn::ExtensionObject, Wrap(ids::kBuildInfo, MakeBuildInfo(s)));
               },
               {{kHasComponent, ids::kBuildInfoProductUri},
                {kHasComponent, ids::kBuildInfoManufacturerName},
                {kHasComponent, ids::kBuildInfoProductName},
                {kHasComponent, ids::kBuildInfoSoftwareVersion},
                {kHasComponent, ids::kBuildInfoBuildNumber},
                {kHasComponent, ids::kBuildInfoBuildDate}}),
      Variable(ids::kBuildInfoProductName, "ProductName", kBaseDataVariableType, BuiltInId(BuiltIn::String), kScalar,
               [](const ServerObject& s) { return Text(s.config.applicationName); }),
      Variable(ids::kBuildInfoProductUri, "ProductUri", kBaseDataVariableType, BuiltInId(BuiltIn::String), kScalar,
               [](const ServerObject& s) { return Text(s.config.productUri); }),
      Variable(ids::kBuildInfoManufacturerName, "ManufacturerName", kBaseDataVariableType, BuiltInId(BuiltIn::String),
               kScalar, [](const ServerObject&) { return Text(""); }),
      Variable(ids::kBuildInfoSoftwareVersion, "SoftwareVersion", kBaseDataVariableType, BuiltInId(BuiltIn::String),
               kScalar, [](const ServerObject& s) { return Text(s.config.softwareVersion); }),
      Variable(ids::kBuildInfoBuildNumber, "BuildNumber", kBaseDataVariableType, BuiltInId(BuiltIn::String), kScalar,
               [](const ServerObject& s) { return Text(s.config.softwareVersion); }),
      Variable(ids::kBuildInfoBuildDate, "BuildDate", kBaseDataVariableType, kTypeUtcTime, kScalar,
               [](const ServerObject& s) { return Time(s.startTime); }),
      Variable(ids::kServerStatusSecondsTillShutdown, "SecondsTillShutdown", kBaseDataVariableType,
               BuiltInId(BuiltIn::UInt32), kScalar, limit(0)),
      Variable(ids::kServerStatusShutdownReason, "ShutdownReason", kBaseDataVariableType,
               BuiltInId(BuiltIn::LocalizedText), kScalar,
               [](const ServerObject&) { return Variant::Of(BuiltIn::LocalizedText, LocalizedText{}); }),

      Property(ids::kServerServiceLevel, "ServiceLevel", BuiltInId(BuiltIn::Byte), kScalar,
               [](const ServerObject&) { return Variant::Of(BuiltIn::Byte, kServiceLevelHealthy); }),
      Object(ids::kServerDiagnostics, "ServerDiagnostics", kServerDiagnosticsType,
             {{kHasComponent, ids::kServerDiagnosticsSummary}, {kHasProperty, ids::kServerDiagnosticsEnabledFlag}}),
      Variable(ids::kServerDiagnosticsSummary, "ServerDiagnosticsSummary", kServerDiagnosticsSummaryType,
               kTypeServerDiagnosticsSummary, kScalar,
               [](const ServerObject& s) {
                 // Only the two current counts are filled in; the remaining fields keep the
                 // defaults of the structure. The session count is also offered as a component
                 // variable, the subscription count only within this structure.
                 ServerDiagnosticsSummaryDataType summary;
                 summary.currentSessionCount = s.sessionCount;
                 summary.currentSubscriptionCount = s.subscriptionCount;
                 return Variant::Of(BuiltIn::ExtensionObject, Wrap(ids::kServerDiagnosticsSummaryDataType, summary));
               },
               {{kHasComponent, ids::kCurrentSessionCount}}),
      Variable(ids::kCurrentSessionCount, "CurrentSessionCount", kBaseDataVariableType, BuiltInId(BuiltIn::UInt32),
               kScalar, [](const ServerObject& s) { return Count(s.sessionCount); }),
      // The server counts no more than what it holds now (the summary's current counts).
      Property(ids::kServerDiagnosticsEnabledFlag, "EnabledFlag", BuiltInId(BuiltIn::Boolean), kScalar,
               [](const ServerObject&) { return Variant::Of(BuiltIn::Boolean, false); }),
      Method(ids::kServerGetMonitoredItems, "GetMonitoredItems",
             {{kHasProperty, ids::kGetMonitoredItemsInputArguments},
              {kHasProperty, ids::kGetMonitoredItemsOutputArguments}}),
      Arguments(ids::kGetMonitoredItemsInputArguments, "InputArguments", {{"SubscriptionId", kScalar}}),
      Arguments(ids::kGetMonitoredItemsOutputArguments, "OutputArguments",
                {{"ServerHandles", kOneDimension}, {"ClientHandles", kOneDimension}}),

      Object(kServerCapabilities, "ServerCapabilities", kServerCapabilitiesType,
             {{kHasProperty, ids::kServerProfileArray},
              {kHasProperty, kMaxBrowseContinuationPointsNode},
              {kHasProperty, kMaxArrayLengthNode},
              {kHasProperty, kMaxStringLengthNode},
              {kHasProperty, kMaxByteStringLengthNode},
              {kHasComponent, kOperationLimits}}),
      Property(ids::kServerProfileArray, "ServerProfileArray", BuiltInId(BuiltIn::String), kOneDimension,
               [](const ServerObject&) {
                 return Variant{BuiltIn::String, true, {Str(kServerProfile)}, {}};
               }),
      Property(kMaxBrowseContinuationPointsNode, "MaxBrowseContinuationPoints", BuiltInId(BuiltIn::UInt16), kScalar,
               [](const ServerObject&) { return Variant::Of(BuiltIn::UInt16, kMaxBrowseContinuationPoints); }),
      Property(kMaxArrayLengthNode, "MaxArrayLength", BuiltInId(BuiltIn::UInt32), kScalar,
               [](const ServerObject& s) { return Count(s.config.connection.decode.maxArrayLength); }),
      Property(kMaxStringLengthNode, "MaxStringLength", BuiltInId(BuiltIn::UInt32), kScalar,
               [](const ServerObject& s) { return Count(s.config.connection.decode.maxStringLength); }),
      Property(kMaxByteStringLengthNode, "MaxByteStringLength", BuiltInId(BuiltIn::UInt32), kScalar,
               [](const ServerObject& s) { return Count(s.config.connection.decode.maxByteStringLength); }),
      Object(kOperationLimits, "OperationLimits", kOperationLimitsType,
             {{kHasProperty, kMaxNodesPerReadNode},
              {kHasProperty, kMaxNodesPerWriteNode},
              {kHasProperty, kMaxNodesPerMethodCallNode},
              {kHasProperty, kMaxNodesPerBrowseNode},
              {kHasProperty, kMaxNodesPerRegisterNodesNode},
              {kHasProperty, kMaxNodesPerTranslateNode},
              {kHasProperty, kMaxMonitoredItemsPerCallNode}}),
      Property(kMaxNodesPerReadNode, "MaxNodesPerRead", BuiltInId(BuiltIn::UInt32), kScalar,
               CallLimit(kMaxNodesPerRead)),
      Property(kMaxNodesPerWriteNode, "MaxNodesPerWrite", BuiltInId(BuiltIn::UInt32), kScalar,
               CallLimit(kMaxNodesPerWrite)),
      Property(kMaxNodesPerMethodCallNode, "MaxNodesPerMethodCall", BuiltInId(BuiltIn::UInt32), kScalar,
               CallLimit(kMaxNodesPerMethodCall)),
      Property(kMaxNodesPerBrowseNode, "MaxNodesPerBrowse", BuiltInId(BuiltIn::UInt32), kScalar,
               CallLimit(kMaxNodesPerBrowse)),
      Property(kMaxNodesPerRegisterNodesNode, "MaxNodesPerRegisterNodes", BuiltInId(BuiltIn::UInt32), kScalar,
               CallLimit(kMaxNodesPerRegisterNodes)),
      Property(kMaxNodesPerTranslateNode, "MaxNodesPerTranslateBrowsePathsToNodeIds", BuiltInId(BuiltIn::UInt32),
               kScalar, CallLimit(kMaxNodesPerTranslate)),
      Property(kMaxMonitoredItemsPerCallNode, "MaxMonitoredItemsPerCall", BuiltInId(BuiltIn::UInt32), kScalar,
               CallLimit(kMaxMonitoredItemsPerCall)),

      Type(kBaseObjectType, NodeClass::ObjectType, "BaseObjectType", false,
           {kFolderType, kServerType, kServerCapabilitiesType, kOperationLimitsType, kServerDiagnosticsType}),
      Type(kFolderType, NodeClass::ObjectType, "FolderType", false, {}),
      Type(kServerType, NodeClass::ObjectType, "ServerType", false, {}),
      Type(kServerCapabilitiesType, NodeClass::ObjectType, "ServerCapabilitiesType", false, {}),
      Type(kOperationLimitsType, NodeClass::ObjectType, "OperationLimitsType", false, {}),
      Type(kServerDiagnosticsType, NodeClass::ObjectType, "ServerDiagnosticsType", false, {}),
      Type(kBaseVariableType, NodeClass::VariableType, "BaseVariableType", true,
           {kBaseDataVariableType, kPropertyType}),
      Type(kBaseDataVariableType, NodeClass::VariableType, "BaseDataVariableType", false,
           {kServerStatusType, kBuildInfoType, kServerDiagnosticsSummaryType}),
      Type(kPropertyType, NodeClass::VariableType, "PropertyType", false, {}),
      Type(kServerStatusType, NodeClass::VariableType, "ServerStatusType", false, {}),
      Type(kBuildInfoType, NodeClass::VariableType, "BuildInfoType", false, {}),
      Type(kServerDiagnosticsSummaryType, NodeClass::VariableType, "ServerDiagnosticsSummaryType", false, {}),

      ReferenceType(kReferences, "References", true, nullptr, {kHierarchicalReferences, kNonHierarchicalReferences}),
      ReferenceType(kHierarchicalReferences, "HierarchicalReferences", true, "InverseHierarchicalReferences",
                    {kHasChild, kOrganizes, kHasEventSource}),
      ReferenceType(kNonHierarchicalReferences, "NonHierarchicalReferences", true, nullptr,
                    {kHasTypeDefinition, kHasModellingRule, kHasEncoding, kHasDescription, kGeneratesEvent}),
      // Named by clients' browses although no node here has references of them.
      ReferenceType(kHasEventSource, "HasEventSource", false, "EventSourceOf", {kHasNotifier}),
      ReferenceType(kHasNotifier, "HasNotifier", false, "NotifierOf", {}),
      ReferenceType(kHasModellingRule, "HasModellingRule", false, "ModellingRuleOf", {}),
      ReferenceType(kHasEncoding, "HasEncoding", false, "EncodingOf", {}),
      ReferenceType(kHasDescription, "HasDescription", false, "DescriptionOf", {}),
      ReferenceType(kGeneratesEvent, "GeneratesEvent", false, "GeneratedBy", {}),
      ReferenceType(kHasChild, "HasChild", true, "ChildOf", {kAggregates, kHasSubtype}),
      ReferenceType(kAggregates, "Aggregates", true, "AggregatedBy", {kHasComponent, kHasProperty}),
      ReferenceType(kOrganizes, "Organizes", false, "OrganizedBy", {}),
      ReferenceType(kHasComponent, "HasComponent", false, "ComponentOf", {}),
      ReferenceType(kHasProperty, "HasProperty", false, "PropertyOf", {}),
      ReferenceType(kHasSubtype, "HasSubtype", false, "HasSupertype", {}),
      ReferenceType(kHasTypeDefinition, "HasTypeDefinition", false, "TypeDefinitionOf", {}),

      DataType(kBaseDataType, "BaseDataType",
               {BuiltInId(BuiltIn::Boolean), kTypeNumber, BuiltInId(BuiltIn::String), BuiltInId(BuiltIn::DateTime),
                BuiltInId(BuiltIn::ByteString), BuiltInId(BuiltIn::NodeId), BuiltInId(BuiltIn::StatusCode),
                BuiltInId(BuiltIn::QualifiedName), BuiltInId(BuiltIn::LocalizedText), kTypeStructure, kTypeEnumeration},
               true),
      DataType(BuiltInId(BuiltIn::Boolean), "Boolean"),
      DataType(kTypeNumber, "Number", {kTypeInteger, BuiltInId(BuiltIn::Float), BuiltInId(BuiltIn::Double)}, true),
      DataType(kTypeInteger, "Integer",
               {BuiltInId(BuiltIn::SByte), BuiltInId(BuiltIn::Int16), BuiltInId(BuiltIn::Int32),
                BuiltInId(BuiltIn::Int64), kTypeUInteger},
               true),
      DataType(kTypeUInteger, "UInteger",
               {BuiltInId(BuiltIn::Byte), BuiltInId(BuiltIn::UInt16), BuiltInId(BuiltIn::UInt32),
                BuiltInId(BuiltIn::UInt64)},
               true),
      DataType(BuiltInId(BuiltIn::SByte), "SByte"),
      DataType(BuiltInId(BuiltIn::Byte), "Byte"),
      DataType(BuiltInId(BuiltIn::Int16), "Int16"),
      DataType(BuiltInId(BuiltIn::UInt16), "UInt16"),
      DataType(BuiltInId(BuiltIn::Int32), "Int32"),
      DataType(BuiltInId(BuiltIn::UInt32), "UInt32"),
      DataType(BuiltInId(BuiltIn::Int64), "Int64"),
      DataType(BuiltInId(BuiltIn::UInt64), "UInt64"),
      DataType(BuiltInId(BuiltIn::Float), "Float"),
      DataType(BuiltInId(BuiltIn::Double), "Double", {kTypeDuration}),
      DataType(kTypeDuration, "Duration"),
      DataType(BuiltInId(BuiltIn::String), "String"),
      DataType(BuiltInId(BuiltIn::DateTime), "DateTime", {kTypeUtcTime}),
      DataType(kTypeUtcTime, "UtcTime"),
      DataType(BuiltInId(BuiltIn::ByteString), "ByteString"),
      DataType(BuiltInId(BuiltIn::NodeId), "NodeId"),
      DataType(BuiltInId(BuiltIn::StatusCode), "StatusCode"),
      DataType(BuiltInId(BuiltIn::QualifiedName), "QualifiedName"),
      DataType(BuiltInId(BuiltIn::LocalizedText), "LocalizedText"),
      DataType(kTypeStructure, "Structure",
               {kTypeBuildInfo, kTypeServerStatus, kTypeArgument, kTypeServerDiagnosticsSummary}, true),
      DataType(kTypeBuildInfo, "BuildInfo"),
      DataType(kTypeServerStatus, "ServerStatusDataType"),
      DataType(kTypeArgument, "Argument"),
      DataType(kTypeServerDiagnosticsSummary, "ServerDiagnosticsSummaryDataType"),
      DataType(kTypeEnumeration, "Enumeration", {kTypeServerState}, true),
      DataType(kTypeServerState, "ServerState"),
  };
  return nodes;
}

// The nodes and their two indexes. `nodes` is filled by its initializer before the constructor's
// body runs and must not change afterwards, since `byId` holds positions in it and
// FindStandardNode hands out pointers to its elements.
struct Table {
  std::vector<StandardNode> nodes = MakeNodes();
  std::unordered_map<std::uint32_t, std::size_t> byId;
  // Keyed by the target of a forward reference. In these entries `target` holds the source node,
  // so it reads as the parent. Type definitions are kept in a field of the node instead of its
  // reference list, so no HasTypeDefinition entry appears here.
  std::unordered_map<std::uint32_t, std::vector<StandardReference>> parents;
  Table() {
    for (std::size_t index = 0; index < nodes.size(); ++index) {
      byId[nodes[index].id] = index;
      // Turns each reference around: Root's {kOrganizes, kObjects} becomes {kOrganizes, kRoot}
      // under kObjects. The parents of a node come out in table order, which keeps the answers
      // stable from one browse to the next.
      for (const StandardReference& reference : nodes[index].references)
        parents[reference.target].push_back({reference.type, nodes[index].id});
    }
  }
};

// A function-local static is built once, on the first call, and C++ guarantees this even if
// several threads arrive together. Being const from then on, the table can be read without a lock.
const Table& Nodes() {
  static const Table table;
  return table;
}

// An answer that carries a status and no value or timestamps. ReadStandardNode returns it
// directly, so a refused attribute never leaves with a partly filled result.
DataValue Bad(UaStatus code) {
  DataValue value;
  value.status = code;
  return value;
}

Variant OfNodeId(std::uint32_t id) { return Variant::Of(BuiltIn::NodeId, NodeId::Numeric(0, id)); }

}  // namespace

// Relies on the numbering of the standard, in which the number of a built-in type is also the id
// of its DataType node in namespace 0: UInt32 is type 7 and node i=7. This is why the table needs
// separate constants only for the other data types.
std::uint32_t BuiltInId(BuiltIn type) { return static_cast<std::uint32_t>(type); }

// Null for an id that the table lacks. The pointer refers to the shared table, so the caller must
// not delete it and may keep it while the program runs.
const StandardNode* FindStandardNode(std::uint32_t id) {
  const Table& table = Nodes();
  const auto found = table.byId.find(id);
  return found == table.byId.end() ? nullptr : &table.nodes[found->second];
}

// Returns a copy. An empty list means either that nothing refers to the node, as with Root, or
// that the id is unknown; the two cases look the same to the caller.
std::vector<StandardReference> StandardParents(std::uint32_t id) {
  const Table& table = Nodes();
  const auto found = table.parents.find(id);
  return found == table.parents.end() ? std::vector<StandardReference>{} : found->second;
}

// Climbs from `type` to its supertypes and compares each with `base`; a type counts as its own
// subtype. HasProperty against HierarchicalReferences passes Aggregates and HasChild and matches
// on the fourth comparison. The longest chain here, from HasProperty up to References, needs five,
// so the bound of eight leaves room for three more levels and also ends the walk should the
// references ever form a cycle.
bool IsReferenceSubtype(std::uint32_t type, std::uint32_t base) {
  for (int depth = 0; depth < 8; ++depth) {
    if (type == base) return true;
    // Kept in a local because StandardParents returns a new vector each time: begin and end must
    // come from the same one, and `super` points into it until its target has been read.
    const std::vector<StandardReference> parents = StandardParents(type);
    // A type may have parents of other kinds. References itself is held by the ReferenceTypes
    // folder through Organizes, which must not be taken for a supertype.
    const auto super =
        std::find_if(parents.begin(), parents.end(), [](const StandardReference& r) { return r.type == kHasSubtype; });
    // The top of the hierarchy, or an id that the table does not know, which has no parents at
    // all.
    if (super == parents.end()) return false;
    type = super->target;
  }
  return false;
}

// Attributes common to all nodes are answered at once; the others first test the node class and
// yield Bad_AttributeIdInvalid where the class does not have them. The status of a successful
// answer is the default of DataValue. The caller has already found the node, so an unknown node id
// is not handled here.
DataValue ReadStandardNode(const StandardNode& node, const ServerObject& server, const ReadValueId& item) {
  const bool variable = node.nodeClass == NodeClass::Variable;
  // Types are the nodes built without a type definition. Methods have none either and would be
  // taken for types if they were not excluded, which would give them an IsAbstract attribute.
  const bool type = node.typeDefinition == 0 && node.nodeClass != NodeClass::Method;
  DataValue result;
  switch (item.attributeId) {
    case kAttributeNodeId:
      result.value = OfNodeId(node.id);
      break;
    case kAttributeNodeClass:
      // NodeClass is an enumeration and so travels as Int32, like the server state.
      result.value = Variant::Of(BuiltIn::Int32, static_cast<std::int32_t>(node.nodeClass));
      break;
    case kAttributeBrowseName:
      result.value = Variant::Of(BuiltIn::QualifiedName, QualifiedName{0, Str(node.name)});
      break;
    case kAttributeDisplayName:
      result.value = Variant::Of(BuiltIn::LocalizedText, LocalizedText{Str(""), Str(node.name)});
      break;
    case kAttributeDescription:
      // The nodes carry no descriptions; the attribute is still answered, with an empty text
      // instead of an error.
      result.value = Variant::Of(BuiltIn::LocalizedText, LocalizedText{});
      break;
    case kAttributeWriteMask:
    case kAttributeUserWriteMask:
      // No bit set: none of the attributes of these nodes can be written, by any user.
      result.value = Variant::Of(BuiltIn::UInt32, std::uint32_t{0});
      break;
    case kAttributeIsAbstract:
      if (!type) return Bad(status::kBadAttributeIdInvalid);
      result.value = Variant::Of(BuiltIn::Boolean, node.isAbstract);
      break;
    case kAttributeSymmetric:
      if (node.nodeClass != NodeClass::ReferenceType) return Bad(status::kBadAttributeIdInvalid);
      result.value = Variant::Of(BuiltIn::Boolean, node.symmetric);
      break;
    case kAttributeInverseName:
      if (node.nodeClass != NodeClass::ReferenceType) return Bad(status::kBadAttributeIdInvalid);
      result.value = Variant::Of(BuiltIn::LocalizedText,
                                 node.inverseName ? LocalizedText{Str(""), Str(node.inverseName)} : LocalizedText{});
      break;
    case kAttributeEventNotifier:
      if (node.nodeClass != NodeClass::Object) return Bad(status::kBadAttributeIdInvalid);
      // No bit set: the objects here, Server among them, do not offer events to subscribe to.
      result.value = Variant::Of(BuiltIn::Byte, std::uint8_t{0});
      break;
    case kAttributeValue:
      if (!variable) return Bad(status::kBadAttributeIdInvalid);
      // A range is refused for array variables too, such as NamespaceArray; these values are given
      // only as a whole. A missing range and an empty one both mean the whole value.
      if (item.indexRange && !item.indexRange->empty()) return Bad(status::kBadIndexRangeInvalid);
      // A null or empty name asks for the default encoding, the only one given here. The test
      // applies to plain values as well as to structures.
      if (item.dataEncoding.name && !item.dataEncoding.name->empty()) return Bad(status::kBadDataEncodingInvalid);
      // Runs the function stored by Variable, so the value is computed for this read from the
      // ServerObject given.
      result.value = node.value(server);
      // Both timestamps are the ServerObject's `now` and not a fresh clock reading, so a read of
      // CurrentTime returns a value equal to its own timestamps. The other attributes are returned
      // without timestamps.
      result.sourceTimestamp = server.now;
      result.serverTimestamp = server.now;
      break;
    case kAttributeDataType:
      if (!variable) return Bad(status::kBadAttributeIdInvalid);
      result.value = OfNodeId(node.dataType);
      break;
    case kAttributeValueRank:
      if (!variable) return Bad(status::kBadAttributeIdInvalid);
      result.value = Variant::Of(BuiltIn::Int32, node.valueRank);
      break;
    case kAttributeArrayDimensions:
      if (!variable) return Bad(status::kBadAttributeIdInvalid);
      // Follows the rank: one dimension gives {0}, a length that is not fixed, and a scalar gives
      // an empty array. A rank of two or more would also fall into the empty case, so this line
      // must be extended before such a variable is added.
      result.value = node.valueRank == kOneDimension ? Variant{BuiltIn::UInt32, true, {std::uint32_t{0}}, {}}
                                                     : Variant{BuiltIn::UInt32, true, {}, {}};
      break;
    case kAttributeAccessLevel:
    case kAttributeUserAccessLevel:
      if (!variable) return Bad(status::kBadAttributeIdInvalid);
      // The CurrentRead bit alone: these variables can be read and not written. Both attributes
      // share the answer because it does not depend on the session's user.
      result.value = Variant::Of(BuiltIn::Byte, std::uint8_t{1});
      break;
    case kAttributeMinimumSamplingInterval:
      if (!variable) return Bad(status::kBadAttributeIdInvalid);
      // In the standard 0 means that the server sets no lower bound of its own on the sampling
      // interval and watches the value continuously.
      result.value = Variant::Of(BuiltIn::Double, 0.0);
      break;
    case kAttributeHistorizing:
      if (!variable) return Bad(status::kBadAttributeIdInvalid);
      result.value = Variant::Of(BuiltIn::Boolean, false);
      break;
    case kAttributeExecutable:
    case kAttributeUserExecutable:
      if (node.nodeClass != NodeClass::Method) return Bad(status::kBadAttributeIdInvalid);
      // The same for both attributes, as the answer does not depend on the user.
      result.value = Variant::Of(BuiltIn::Boolean, true);
      break;
    default:
      // Covers attribute numbers outside the standard as well as valid ones that no node class
      // here offers.
      return Bad(status::kBadAttributeIdInvalid);
  }
  return result;
}

}  // namespace nx::ua
