// The built-in types of OPC UA as this server holds them in memory, the status codes it
// answers with and the numeric NodeIds it knows. Strings are UTF-8 bytes as they travel; a
// null String or ByteString is an empty optional, so that null and empty survive a round trip.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace nx::ua {

using UaStatus = std::uint32_t;
using UaString = std::optional<std::string>;
using UaByteString = std::optional<std::vector<std::uint8_t>>;
// 100-nanosecond intervals since 1601-01-01 UTC.
using DateTime = std::int64_t;

namespace status {
// The two top bits of a status code are its severity: 00 Good, 01 Uncertain, 10 Bad. The sub-code
// fills the rest of the upper half, so 0x80340000 is Bad with sub-code 0x034. The lower half is
// for information bits and is zero in these constants; a code that carries such bits does not
// compare equal to its constant.
inline constexpr UaStatus kGood = 0;
// Good is a severity and not one value: this code is not 0, so comparing with kGood turns it down,
// while IsBad lets it pass.
inline constexpr UaStatus kGoodCompletesAsynchronously = 0x002E0000;
inline constexpr UaStatus kGoodLocalOverride = 0x00960000;
inline constexpr UaStatus kUncertain = 0x40000000;
inline constexpr UaStatus kUncertainLastUsableValue = 0x40900000;
inline constexpr UaStatus kUncertainSensorNotAccurate = 0x40930000;
inline constexpr UaStatus kUncertainEngineeringUnitsExceeded = 0x40940000;
inline constexpr UaStatus kUncertainSubNormal = 0x40950000;
inline constexpr UaStatus kBad = 0x80000000;
inline constexpr UaStatus kBadUnexpectedError = 0x80010000;
inline constexpr UaStatus kBadInternalError = 0x80020000;
inline constexpr UaStatus kBadOutOfMemory = 0x80030000;
inline constexpr UaStatus kBadCommunicationError = 0x80050000;
inline constexpr UaStatus kBadEncodingError = 0x80060000;
inline constexpr UaStatus kBadDecodingError = 0x80070000;
inline constexpr UaStatus kBadEncodingLimitsExceeded = 0x80080000;
inline constexpr UaStatus kBadTimeout = 0x800A0000;
inline constexpr UaStatus kBadServiceUnsupported = 0x800B0000;
inline constexpr UaStatus kBadShutdown = 0x800C0000;
inline constexpr UaStatus kBadNothingToDo = 0x800F0000;
inline constexpr UaStatus kBadTooManyOperations = 0x80100000;
inline constexpr UaStatus kBadCertificateInvalid = 0x80120000;
inline constexpr UaStatus kBadSecurityChecksFailed = 0x80130000;
inline constexpr UaStatus kBadCertificateTimeInvalid = 0x80140000;
inline constexpr UaStatus kBadCertificateUriInvalid = 0x80170000;
inline constexpr UaStatus kBadCertificateUntrusted = 0x801A0000;
inline constexpr UaStatus kBadUserAccessDenied = 0x801F0000;
inline constexpr UaStatus kBadIdentityTokenInvalid = 0x80200000;
// Differs from the code above in who is at fault: there the token itself cannot be used, here a
// well-formed token is refused by the server.
inline constexpr UaStatus kBadIdentityTokenRejected = 0x80210000;
inline constexpr UaStatus kBadSecureChannelIdInvalid = 0x80220000;
inline constexpr UaStatus kBadNonceInvalid = 0x80240000;
inline constexpr UaStatus kBadSessionIdInvalid = 0x80250000;
inline constexpr UaStatus kBadSessionClosed = 0x80260000;
inline constexpr UaStatus kBadSessionNotActivated = 0x80270000;
inline constexpr UaStatus kBadRequestHeaderInvalid = 0x802A0000;
inline constexpr UaStatus kBadTimestampsToReturnInvalid = 0x802B0000;
inline constexpr UaStatus kBadNodeIdInvalid = 0x80330000;
inline constexpr UaStatus kBadNodeIdUnknown = 0x80340000;
// From here on the values no longer rise from line to line, so look for a value and not for a
// place in the list before adding a code.
inline constexpr UaStatus kBadNoCommunication = 0x80310000;
inline constexpr UaStatus kBadWaitingForInitialData = 0x80320000;
inline constexpr UaStatus kBadAttributeIdInvalid = 0x80350000;
inline constexpr UaStatus kBadIndexRangeInvalid = 0x80360000;
inline constexpr UaStatus kBadDataEncodingInvalid = 0x80380000;
inline constexpr UaStatus kBadNotReadable = 0x803A0000;
inline constexpr UaStatus kBadNotWritable = 0x803B0000;
inline constexpr UaStatus kBadOutOfRange = 0x803C0000;
inline constexpr UaStatus kBadNotSupported = 0x803D0000;
inline constexpr UaStatus kBadNoContinuationPoints = 0x804B0000;
// Answers a continuation point the client handed back that means nothing now; the code above says
// that the server has none left to give out.
inline constexpr UaStatus kBadContinuationPointInvalid = 0x804A0000;
inline constexpr UaStatus kBadViewIdUnknown = 0x806B0000;
inline constexpr UaStatus kBadNodeClassInvalid = 0x805F0000;
inline constexpr UaStatus kBadBrowseDirectionInvalid = 0x804D0000;
inline constexpr UaStatus kBadReferenceTypeIdInvalid = 0x804C0000;
inline constexpr UaStatus kBadBrowseNameInvalid = 0x80600000;
inline constexpr UaStatus kBadNoMatch = 0x806F0000;
// Not the same as kBadNotWritable: the node may take writes, but not this combination of value,
// status and timestamps.
inline constexpr UaStatus kBadWriteNotSupported = 0x80730000;
inline constexpr UaStatus kBadTypeMismatch = 0x80740000;
inline constexpr UaStatus kBadMethodInvalid = 0x80750000;
inline constexpr UaStatus kBadArgumentsMissing = 0x80760000;
inline constexpr UaStatus kBadInvalidArgument = 0x80AB0000;
inline constexpr UaStatus kBadTooManyArguments = 0x80E50000;
inline constexpr UaStatus kBadSecurityModeRejected = 0x80540000;
inline constexpr UaStatus kBadApplicationSignatureInvalid = 0x80580000;
inline constexpr UaStatus kBadSecurityPolicyRejected = 0x80550000;
inline constexpr UaStatus kBadTooManySessions = 0x80560000;
inline constexpr UaStatus kBadMaxAgeInvalid = 0x80700000;
inline constexpr UaStatus kBadTcpMessageTypeInvalid = 0x807E0000;
inline constexpr UaStatus kBadConfigurationError = 0x80890000;
inline constexpr UaStatus kBadNotConnected = 0x808A0000;
inline constexpr UaStatus kBadDeviceFailure = 0x808B0000;
inline constexpr UaStatus kBadSensorFailure = 0x808C0000;
inline constexpr UaStatus kBadOutOfService = 0x808D0000;
inline constexpr UaStatus kBadTcpSecureChannelUnknown = 0x807F0000;
inline constexpr UaStatus kBadTcpMessageTooLarge = 0x80800000;
inline constexpr UaStatus kBadTcpNotEnoughResources = 0x80810000;
inline constexpr UaStatus kBadTcpInternalError = 0x80820000;
inline constexpr UaStatus kBadTcpEndpointUrlInvalid = 0x80830000;
inline constexpr UaStatus kBadSecureChannelClosed = 0x80860000;
inline constexpr UaStatus kBadSecureChannelTokenUnknown = 0x80870000;
inline constexpr UaStatus kBadSequenceNumberInvalid = 0x80880000;
inline constexpr UaStatus kBadRequestTooLarge = 0x80B80000;
inline constexpr UaStatus kBadResponseTooLarge = 0x80B90000;
inline constexpr UaStatus kBadProtocolVersionUnsupported = 0x80BE0000;
}  // namespace status

// Tests the top bit alone, so Uncertain codes are not bad: 0x40900000 & 0x80000000 is 0, while
// 0x80340000 leaves the bit set. A caller that wants only Good values must test further.
inline bool IsBad(UaStatus code) { return (code & 0x80000000u) != 0; }

// The built-in type ids of a Variant's encoding byte.
enum class BuiltIn : std::uint8_t {
  // Not a type of the standard but the mark of an empty Variant, which IsEmpty looks for. The
  // numbers in this list are the wire form and must not change. In the binary encoding the low six
  // bits of the byte hold the id, 0x80 marks an array and 0x40 its dimensions, so a matrix of
  // Int32 starts with 6 + 0x80 + 0x40 = 0xC6.
  Null = 0,
  Boolean = 1,
  SByte = 2,
  Byte = 3,
  Int16 = 4,
  UInt16 = 5,
  Int32 = 6,
  UInt32 = 7,
  Int64 = 8,
  UInt64 = 9,
  Float = 10,
  Double = 11,
  String = 12,
  DateTime = 13,
  Guid = 14,
  ByteString = 15,
  XmlElement = 16,
  NodeId = 17,
  ExpandedNodeId = 18,
  StatusCode = 19,
  QualifiedName = 20,
  LocalizedText = 21,
  ExtensionObject = 22,
  DataValue = 23,
  // OPC UA lets a Variant hold other Variants only as an array, never as a single value.
  Variant = 24,
  DiagnosticInfo = 25,
};
// Six bits can hold ids up to 63, so a byte from the wire can carry a number with no enumerator.
// This bound tells the two apart and must move if the list above grows.
inline constexpr std::uint8_t kLastBuiltIn = 25;

// Three numbers and eight plain bytes. The binary encoding sends the numbers little-endian and
// data4 as it stands: a data1 of 0x01020304 travels as 04 03 02 01.
struct Guid {
  std::uint32_t data1 = 0;
  std::uint16_t data2 = 0;
  std::uint16_t data3 = 0;
  std::array<std::uint8_t, 8> data4{};
  friend bool operator==(const Guid&, const Guid&) = default;
  // The defaulted ordering of NodeId compares its guid member and would be deleted without this
  // one.
  friend auto operator<=>(const Guid&, const Guid&) = default;
};

// One struct serves the four kinds of identifier, and kind tells which member counts. Comparison
// looks at all members whatever the kind, so code that fills a NodeId must leave the others at
// their defaults; otherwise two ids that mean the same node compare unequal.
struct NodeId {
  // These values are not the encoding byte of the binary form, which has compact numeric forms as
  // well: String is 1 here but 3 on the wire. Translate between them and do not cast.
  enum class Kind : std::uint8_t { Numeric, String, Guid, Opaque };
  std::uint16_t ns = 0;
  Kind kind = Kind::Numeric;
  std::uint32_t numeric = 0;
  // Opaque bytes may include zeros, so take the length from size() and never from a terminator.
  std::string text;  // String (UTF-8) or Opaque bytes
  Guid guid;
  // Takes part in comparison, so a null identifier and an empty one are different ids although
  // text is empty in both.
  bool textNull = false;  // a null String or ByteString identifier

  // The braces fill the members in the order of their declaration, so a member that is moved or
  // inserted must be moved or inserted here too.
  static NodeId Numeric(std::uint16_t ns, std::uint32_t id) { return NodeId{ns, Kind::Numeric, id, {}, {}, false}; }
  // Holds for a default-constructed NodeId. Namespace 0 is part of the test: identifier 0 in
  // namespace 1 is not null.
  bool IsNull() const { return ns == 0 && kind == Kind::Numeric && numeric == 0; }
  friend bool operator==(const NodeId&, const NodeId&) = default;
  // Orders by namespace, then kind, then the identifier members, which is enough for a key of a
  // sorted container. Numeric 9 in namespace 1 comes before any String id of that namespace,
  // because kind is compared first.
  friend auto operator<=>(const NodeId&, const NodeId&) = default;
};

// When namespaceUri is set it names the namespace in place of nodeId.ns, and a serverIndex of 0
// means the local server. Equality does not resolve URIs: the same node written once by URI and
// once by index compares unequal.
struct ExpandedNodeId {
  NodeId nodeId;
  UaString namespaceUri;
  std::uint32_t serverIndex = 0;
  friend bool operator==(const ExpandedNodeId&, const ExpandedNodeId&) = default;
};

struct QualifiedName {
  std::uint16_t ns = 0;
  UaString name;
  friend bool operator==(const QualifiedName&, const QualifiedName&) = default;
};

// The binary form has a mask bit for each member, so a null one can be left out while an empty one
// is sent with length 0. Equality keeps the two apart.
struct LocalizedText {
  UaString locale;
  UaString text;
  friend bool operator==(const LocalizedText&, const LocalizedText&) = default;
};

// A structure as it travels: its encoding's NodeId and the encoded body (binary or XML).
struct ExtensionObject {
  // The numbers are those of the encoding byte that follows the type id on the wire. None with no
  // bytes differs from Binary with no bytes: the second has a body of length 0.
  enum class Body : std::uint8_t { None = 0, Binary = 1, Xml = 2 };
  NodeId typeId;
  Body body = Body::None;
  std::vector<std::uint8_t> bytes;
  friend bool operator==(const ExtensionObject&, const ExtensionObject&) = default;
};

// The integer members are not texts but indexes into the string table of the response header. An
// empty optional is a field that is not sent.
struct DiagnosticInfo {
  std::optional<std::int32_t> symbolicId;
  std::optional<std::int32_t> namespaceUri;
  std::optional<std::int32_t> localizedText;
  std::optional<std::int32_t> locale;
  UaString additionalInfo;
  // additionalInfo alone cannot say whether the field was sent, since its empty optional already
  // means a null String. Set this flag together with the text.
  bool hasAdditionalInfo = false;
  std::optional<UaStatus> innerStatusCode;
  // A struct cannot contain itself by value, hence the pointer. Copies share the nested object, so
  // a change made through one copy shows in the others.
  std::shared_ptr<DiagnosticInfo> inner;
  // Written by hand because a defaulted comparison would compare inner by address. The test that
  // both or neither are null comes before the dereference, and the last term then recurses down
  // the chain.
  friend bool operator==(const DiagnosticInfo& a, const DiagnosticInfo& b) {
    return a.symbolicId == b.symbolicId && a.namespaceUri == b.namespaceUri && a.localizedText == b.localizedText &&
           a.locale == b.locale && a.hasAdditionalInfo == b.hasAdditionalInfo && a.additionalInfo == b.additionalInfo &&
           a.innerStatusCode == b.innerStatusCode && (a.inner == nullptr) == (b.inner == nullptr) &&
           (a.inner == nullptr || *a.inner == *b.inner);
  }
};

// Declared ahead so that Scalar can name them inside shared_ptr, which accepts an incomplete type.
// This breaks the circle of a Variant made of Scalars that may hold Variants.
struct Variant;
struct DataValue;

// One element of a Variant. Types that share a C++ type (String and XmlElement, Int64 and
// DateTime, UInt32 and StatusCode) are told apart by the Variant's type.
using Scalar = std::variant<std::monostate, bool, std::int8_t, std::uint8_t, std::int16_t, std::uint16_t, std::int32_t,
                            std::uint32_t, std::int64_t, std::uint64_t, float, double, UaString, Guid, UaByteString,
                            NodeId, ExpandedNodeId, QualifiedName, LocalizedText, ExtensionObject,
                            std::shared_ptr<DataValue>, std::shared_ptr<Variant>, DiagnosticInfo>;

struct Variant {
  // Decides how the values are read; the index of the Scalar alternative cannot stand in for it.
  // The two agree up to String, 12, but then DateTime shares the alternative of Int64, so Guid is
  // 14 here and alternative 13 there.
  BuiltIn type = BuiltIn::Null;
  // Needed beside the count of values: an array of one element and a scalar both hold one.
  bool isArray = false;
  std::vector<Scalar> values;            // one for a scalar
  std::vector<std::int32_t> dimensions;  // a matrix's dimensions, empty otherwise

  // The type is not checked against the alternative held, so the caller must pass a matching pair,
  // such as UInt32 or StatusCode with a std::uint32_t.
  static Variant Of(BuiltIn type, Scalar value) { return Variant{type, false, {std::move(value)}, {}}; }
  // Goes by the type and not by the values: an Int32 array of no elements is not empty in this
  // sense.
  bool IsEmpty() const { return type == BuiltIn::Null; }
};

// Each member can be absent by itself, as in the mask byte of the encoding. A missing value is not
// the same as a present Variant of type Null, and a missing status stands for Good.
struct DataValue {
  std::optional<Variant> value;
  std::optional<UaStatus> status;
  std::optional<DateTime> sourceTimestamp;
  // Counts steps of 10 picoseconds, 0 to 9999, within the 100-nanosecond tick of the timestamp: 25
  // means 250 ps.
  std::optional<std::uint16_t> sourcePicoseconds;
  std::optional<DateTime> serverTimestamp;
  std::optional<std::uint16_t> serverPicoseconds;
};

// Numeric NodeIds of namespace 0 that this server uses.
namespace ids {
// Encodings (DefaultBinary) of the service messages and structures.
inline constexpr std::uint32_t kServiceFault = 397;
// Each response in this list is its request plus three, here 422 and 425.
inline constexpr std::uint32_t kFindServersRequest = 422;
inline constexpr std::uint32_t kFindServersResponse = 425;
inline constexpr std::uint32_t kGetEndpointsRequest = 428;
inline constexpr std::uint32_t kGetEndpointsResponse = 431;
inline constexpr std::uint32_t kOpenSecureChannelRequest = 446;
inline constexpr std::uint32_t kOpenSecureChannelResponse = 449;
inline constexpr std::uint32_t kCloseSecureChannelRequest = 452;
inline constexpr std::uint32_t kCloseSecureChannelResponse = 455;
inline constexpr std::uint32_t kCreateSessionRequest = 461;
inline constexpr std::uint32_t kCreateSessionResponse = 464;
inline constexpr std::uint32_t kActivateSessionRequest = 467;
inline constexpr std::uint32_t kActivateSessionResponse = 470;
inline constexpr std::uint32_t kCloseSessionRequest = 473;
inline constexpr std::uint32_t kCloseSessionResponse = 476;
// The DataType node has another number than its encoding: ReadRequest itself is 629 and its binary
// encoding 631. Only the encoding's id belongs at the head of a message or in an ExtensionObject.
inline constexpr std::uint32_t kReadRequest = 631;
inline constexpr std::uint32_t kReadResponse = 634;
inline constexpr std::uint32_t kBrowseRequest = 527;
inline constexpr std::uint32_t kBrowseResponse = 530;
inline constexpr std::uint32_t kBrowseNextRequest = 533;
inline constexpr std::uint32_t kBrowseNextResponse = 536;
inline constexpr std::uint32_t kTranslateBrowsePathsRequest = 554;
inline constexpr std::uint32_t kTranslateBrowsePathsResponse = 557;
inline constexpr std::uint32_t kWriteRequest = 673;
inline constexpr std::uint32_t kWriteResponse = 676;
inline constexpr std::uint32_t kRegisterNodesRequest = 560;
inline constexpr std::uint32_t kRegisterNodesResponse = 563;
inline constexpr std::uint32_t kUnregisterNodesRequest = 566;
inline constexpr std::uint32_t kUnregisterNodesResponse = 569;
inline constexpr std::uint32_t kCallRequest = 712;
inline constexpr std::uint32_t kCallResponse = 715;
inline constexpr std::uint32_t kArgument = 298;
inline constexpr std::uint32_t kServerDiagnosticsSummaryDataType = 861;
inline constexpr std::uint32_t kAnonymousIdentityToken = 321;
inline constexpr std::uint32_t kUserNameIdentityToken = 324;
inline constexpr std::uint32_t kBuildInfo = 340;
inline constexpr std::uint32_t kServerStatusDataType = 864;
// Nodes of the Server object.
inline constexpr std::uint32_t kServerServerArray = 2254;
inline constexpr std::uint32_t kServerNamespaceArray = 2255;
// The value of this variable is one structure, encoded under kServerStatusDataType; its fields can
// also be read one by one through the nodes that follow.
inline constexpr std::uint32_t kServerStatus = 2256;
inline constexpr std::uint32_t kServerStatusStartTime = 2257;
inline constexpr std::uint32_t kServerStatusCurrentTime = 2258;
inline constexpr std::uint32_t kServerStatusState = 2259;
inline constexpr std::uint32_t kServerStatusBuildInfo = 2260;
inline constexpr std::uint32_t kBuildInfoProductName = 2261;
inline constexpr std::uint32_t kBuildInfoProductUri = 2262;
inline constexpr std::uint32_t kBuildInfoManufacturerName = 2263;
inline constexpr std::uint32_t kBuildInfoSoftwareVersion = 2264;
inline constexpr std::uint32_t kBuildInfoBuildNumber = 2265;
inline constexpr std::uint32_t kBuildInfoBuildDate = 2266;
// This and the next are children of ServerStatus as well, though far from 2257 to 2260, so a range
// test on the numbers would miss them.
inline constexpr std::uint32_t kServerStatusSecondsTillShutdown = 2992;
inline constexpr std::uint32_t kServerStatusShutdownReason = 2993;
inline constexpr std::uint32_t kServerServiceLevel = 2267;
inline constexpr std::uint32_t kServerProfileArray = 2269;
inline constexpr std::uint32_t kServerDiagnostics = 2274;
inline constexpr std::uint32_t kServerDiagnosticsSummary = 2275;
inline constexpr std::uint32_t kCurrentSessionCount = 2277;
inline constexpr std::uint32_t kServerDiagnosticsEnabledFlag = 2294;
inline constexpr std::uint32_t kServerGetMonitoredItems = 11492;
// This and the next are properties of the method; their values are arrays of Argument structures,
// encoded under kArgument.
inline constexpr std::uint32_t kGetMonitoredItemsInputArguments = 11493;
inline constexpr std::uint32_t kGetMonitoredItemsOutputArguments = 11494;
}  // namespace ids

}  // namespace nx::ua
