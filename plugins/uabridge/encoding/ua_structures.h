// The structures of the services this server answers: the message headers, the secure
// channel, discovery, session, view (Browse, BrowseNext, TranslateBrowsePathsToNodeIds,
// RegisterNodes, UnregisterNodes), Read, Write and Call services, and the Server object's
// status and diagnostics.
#pragma once

#include <cstdint>
#include <vector>

#include "plugins/uabridge/encoding/ua_codec.h"
#include "plugins/uabridge/encoding/ua_operations.h"

namespace nx::ua {

// The numbers of these enumerations are the protocol's own and travel as Int32, which is why each
// has a fixed underlying type and explicit values. Renumbering or reordering a member would still
// compile, yet peers would read another meaning. Zero differs from type to type: Invalid here, but
// Issue, Server, Anonymous, Source, Running and Forward below.
enum class MessageSecurityMode : std::int32_t { Invalid = 0, None = 1, Sign = 2, SignAndEncrypt = 3 };
enum class SecurityTokenRequestType : std::int32_t { Issue = 0, Renew = 1 };
enum class ApplicationType : std::int32_t { Server = 0, Client = 1, ClientAndServer = 2, DiscoveryServer = 3 };
enum class UserTokenType : std::int32_t { Anonymous = 0, UserName = 1, Certificate = 2, IssuedToken = 3 };
enum class TimestampsToReturn : std::int32_t { Source = 0, Server = 1, Both = 2, Neither = 3, Invalid = 4 };
enum class ServerState : std::int32_t { Running = 0, Failed = 1, NoConfiguration = 2, Suspended = 3, Shutdown = 4 };
enum class BrowseDirection : std::int32_t { Forward = 0, Inverse = 1, Both = 2, Invalid = 3 };
// The values are single bits, so that BrowseDescription::nodeClassMask can combine them: Object
// and Variable together are 1 + 2 = 3. A ReferenceDescription carries one class, not a
// combination. A further class has to take an unused power of two.
enum class NodeClass : std::int32_t {
  Unspecified = 0,
  Object = 1,
  Variable = 2,
  Method = 4,
  ObjectType = 8,
  VariableType = 16,
  ReferenceType = 32,
  DataType = 64,
  View = 128,
};

// Stands first in each service request. The binary encoding carries no field names, so the order
// given to UA_FIELDS is the wire order; a field added, dropped or moved shifts whatever is read
// after it, including the body of the request that follows this header.
struct RequestHeader {
  // The secret handle that CreateSessionResponse gave out, not its sessionId. It is null in
  // requests made without a session, such as GetEndpoints or CreateSession itself.
  NodeId authenticationToken;
  DateTime timestamp = 0;
  // Chosen by the client and returned in ResponseHeader::requestHandle, so that the client can
  // match an answer to its call.
  std::uint32_t requestHandle = 0;
  std::uint32_t returnDiagnostics = 0;
  UaString auditEntryId;
  // Milliseconds the client is willing to wait; 0 means that it gives no hint.
  std::uint32_t timeoutHint = 0;
  ExtensionObject additionalHeader;
  UA_FIELDS(authenticationToken, timestamp, requestHandle, returnDiagnostics, auditEntryId, timeoutHint,
            additionalHeader)
};

struct ResponseHeader {
  DateTime timestamp = 0;
  std::uint32_t requestHandle = 0;
  // The outcome of the call as a whole. The outcomes of single operations stand in the response's
  // results, so Good here can go with Bad entries there. It starts as Good, so a failing service
  // has to set it.
  UaStatus serviceResult = status::kGood;
  DiagnosticInfo serviceDiagnostics;
  // DiagnosticInfo refers to its texts by index into this table, so the two have to be filled
  // together and entries must not be reordered afterwards.
  std::vector<UaString> stringTable;
  ExtensionObject additionalHeader;
  UA_FIELDS(timestamp, requestHandle, serviceResult, serviceDiagnostics, stringTable, additionalHeader)
};

// Takes the place of the normal response when a whole call fails, with the reason in
// serviceResult. On the wire it looks just like other header-only answers such as
// CloseSessionResponse; the type id sent ahead of the body is what tells them apart.
struct ServiceFault {
  ResponseHeader responseHeader;
  UA_FIELDS(responseHeader)
};

// Used in both directions: the server describes itself in endpoints and in FindServersResponse,
// and the client describes itself in CreateSessionRequest. The default type is Server, so a
// description of a client has to change it.
struct ApplicationDescription {
  UaString applicationUri;
  UaString productUri;
  LocalizedText applicationName;
  ApplicationType applicationType = ApplicationType::Server;
  UaString gatewayServerUri;
  UaString discoveryProfileUri;
  std::vector<UaString> discoveryUrls;
  UA_FIELDS(applicationUri, productUri, applicationName, applicationType, gatewayServerUri, discoveryProfileUri,
            discoveryUrls)
};

struct UserTokenPolicy {
  // The name by which an identity token refers back to this policy: the client copies it into the
  // policyId of its token, so it has to be unique within the endpoint that offers it.
  UaString policyId;
  UserTokenType tokenType = UserTokenType::Anonymous;
  UaString issuedTokenType;
  UaString issuerEndpointUrl;
  // When empty, the security policy of the endpoint applies to the token; otherwise this one does,
  // which allows a password to be encrypted on a channel that is not.
  UaString securityPolicyUri;
  UA_FIELDS(policyId, tokenType, issuedTokenType, issuerEndpointUrl, securityPolicyUri)
};

struct EndpointDescription {
  UaString endpointUrl;
  ApplicationDescription server;
  UaByteString serverCertificate;
  MessageSecurityMode securityMode = MessageSecurityMode::None;
  UaString securityPolicyUri;
  std::vector<UserTokenPolicy> userIdentityTokens;
  UaString transportProfileUri;
  // Ranks the endpoints of one server against each other, a higher number being preferred. It has
  // no meaning across servers.
  std::uint8_t securityLevel = 0;
  UA_FIELDS(endpointUrl, server, serverCertificate, securityMode, securityPolicyUri, userIdentityTokens,
            transportProfileUri, securityLevel)
};

// A renewal keeps channelId and brings a new tokenId, so messages under the old and the new token
// can overlap for a while and are told apart by tokenId.
struct ChannelSecurityToken {
  std::uint32_t channelId = 0;
  std::uint32_t tokenId = 0;
  DateTime createdAt = 0;
  // Milliseconds counted from createdAt, as an integer: 3600000 is one hour. Session timeouts are
  // also milliseconds, but travel as doubles.
  std::uint32_t revisedLifetime = 0;
  UA_FIELDS(channelId, tokenId, createdAt, revisedLifetime)
};

struct OpenSecureChannelRequest {
  RequestHeader requestHeader;
  std::uint32_t clientProtocolVersion = 0;
  SecurityTokenRequestType requestType = SecurityTokenRequestType::Issue;
  MessageSecurityMode securityMode = MessageSecurityMode::None;
  // Together with serverNonce of the response it is the input from which both sides derive the
  // channel's symmetric keys, so each Issue and each Renew needs a fresh one. With security mode
  // None no keys are derived.
  UaByteString clientNonce;
  std::uint32_t requestedLifetime = 0;
  UA_FIELDS(requestHeader, clientProtocolVersion, requestType, securityMode, clientNonce, requestedLifetime)
};

struct OpenSecureChannelResponse {
  ResponseHeader responseHeader;
  std::uint32_t serverProtocolVersion = 0;
  ChannelSecurityToken securityToken;
  UaByteString serverNonce;
  UA_FIELDS(responseHeader, serverProtocolVersion, securityToken, serverNonce)
};

struct CloseSecureChannelRequest {
  RequestHeader requestHeader;
  UA_FIELDS(requestHeader)
};

struct GetEndpointsRequest {
  RequestHeader requestHeader;
  UaString endpointUrl;
  std::vector<UaString> localeIds;
  // Transport profiles the client can use. An empty list asks for no filtering, rather than for no
  // endpoints.
  std::vector<UaString> profileUris;
  UA_FIELDS(requestHeader, endpointUrl, localeIds, profileUris)
};

struct GetEndpointsResponse {
  ResponseHeader responseHeader;
  std::vector<EndpointDescription> endpoints;
  UA_FIELDS(responseHeader, endpoints)
};

struct FindServersRequest {
  RequestHeader requestHeader;
  UaString endpointUrl;
  std::vector<UaString> localeIds;
  std::vector<UaString> serverUris;
  UA_FIELDS(requestHeader, endpointUrl, localeIds, serverUris)
};

struct FindServersResponse {
  ResponseHeader responseHeader;
  std::vector<ApplicationDescription> servers;
  UA_FIELDS(responseHeader, servers)
};

struct SignatureData {
  UaString algorithm;
  UaByteString signature;
  UA_FIELDS(algorithm, signature)
};

struct SignedSoftwareCertificate {
  UaByteString certificateData;
  UaByteString signature;
  UA_FIELDS(certificateData, signature)
};

struct CreateSessionRequest {
  RequestHeader requestHeader;
  ApplicationDescription clientDescription;
  UaString serverUri;
  UaString endpointUrl;
  UaString sessionName;
  UaByteString clientNonce;
  UaByteString clientCertificate;
  // Milliseconds, and a wish: the value that counts is revisedSessionTimeout in the response.
  double requestedSessionTimeout = 0;
  // The largest response body the client accepts, in bytes; 0 means no limit, not that nothing may
  // be sent.
  std::uint32_t maxResponseMessageSize = 0;
  UA_FIELDS(requestHeader, clientDescription, serverUri, endpointUrl, sessionName, clientNonce, clientCertificate,
            requestedSessionTimeout, maxResponseMessageSize)
};

// Creates the session without making it usable: the client still has to call ActivateSession,
// whose signature is computed over the serverCertificate and serverNonce given here. The order of
// the ten fields matters all the more as neighbours share types, such as the two NodeIds and the
// two byte strings.
struct CreateSessionResponse {
  ResponseHeader responseHeader;
  NodeId sessionId;
  NodeId authenticationToken;
  double revisedSessionTimeout = 0;
  UaByteString serverNonce;
  UaByteString serverCertificate;
  std::vector<EndpointDescription> serverEndpoints;
  std::vector<SignedSoftwareCertificate> serverSoftwareCertificates;
  SignatureData serverSignature;
  std::uint32_t maxRequestMessageSize = 0;
  UA_FIELDS(responseHeader, sessionId, authenticationToken, revisedSessionTimeout, serverNonce, serverCertificate,
            serverEndpoints, serverSoftwareCertificates, serverSignature, maxRequestMessageSize)
};

struct ActivateSessionRequest {
  RequestHeader requestHeader;
  SignatureData clientSignature;
  std::vector<SignedSoftwareCertificate> clientSoftwareCertificates;
  std::vector<UaString> localeIds;
  // Holds one of several token types, AnonymousIdentityToken or UserNameIdentityToken among them.
  // The type id within the extension object says which, so it has to be checked before the body is
  // decoded.
  ExtensionObject userIdentityToken;
  SignatureData userTokenSignature;
  UA_FIELDS(requestHeader, clientSignature, clientSoftwareCertificates, localeIds, userIdentityToken,
            userTokenSignature)
};

struct ActivateSessionResponse {
  ResponseHeader responseHeader;
  // Replaces the nonce from CreateSession or from the previous activation; the client's next
  // ActivateSession signs over this one, so the session has to remember the latest.
  UaByteString serverNonce;
  std::vector<UaStatus> results;
  std::vector<DiagnosticInfo> diagnosticInfos;
  UA_FIELDS(responseHeader, serverNonce, results, diagnosticInfos)
};

struct AnonymousIdentityToken {
  UaString policyId;
  UA_FIELDS(policyId)
};

struct UserNameIdentityToken {
  UaString policyId;
  UaString userName;
  // A byte string rather than a text, because it holds ciphertext when encryptionAlgorithm names
  // an algorithm. With that field empty it is the UTF-8 bytes of the password.
  UaByteString password;
  UaString encryptionAlgorithm;
  UA_FIELDS(policyId, userName, password, encryptionAlgorithm)
};

struct CloseSessionRequest {
  RequestHeader requestHeader;
  // False leaves the session's subscriptions alive until their own lifetime runs out, so that
  // another session can take them over with TransferSubscriptions.
  bool deleteSubscriptions = false;
  UA_FIELDS(requestHeader, deleteSubscriptions)
};

struct CloseSessionResponse {
  ResponseHeader responseHeader;
  UA_FIELDS(responseHeader)
};

// Names one attribute of one node, and serves both Read and, as itemToMonitor, the monitored
// items. Attribute ids start at 1 and Value is 13, so the default 0 names no attribute.
struct ReadValueId {
  NodeId nodeId;
  std::uint32_t attributeId = 0;
  // Selects part of an array, such as 1:3 for its second to fourth elements; empty means the whole
  // value.
  UaString indexRange;
  QualifiedName dataEncoding;
  UA_FIELDS(nodeId, attributeId, indexRange, dataEncoding)
};

struct ReadRequest {
  RequestHeader requestHeader;
  // The age in milliseconds a cached value may have; 0 asks for a fresh reading from the source.
  double maxAge = 0;
  TimestampsToReturn timestampsToReturn = TimestampsToReturn::Source;
  Operations<ReadValueId, kMaxNodesPerRead> nodesToRead;
  UA_FIELDS(requestHeader, maxAge, timestampsToReturn, nodesToRead)
};

struct ReadResponse {
  ResponseHeader responseHeader;
  // One entry per element of nodesToRead in the same order. The entries carry no node id, so a
  // failed read needs its place filled with a bad status; leaving it out would shift the later
  // answers onto the wrong nodes.
  std::vector<DataValue> results;
  std::vector<DiagnosticInfo> diagnosticInfos;
  UA_FIELDS(responseHeader, results, diagnosticInfos)
};

struct ViewDescription {
  NodeId viewId;
  DateTime timestamp = 0;
  std::uint32_t viewVersion = 0;
  UA_FIELDS(viewId, timestamp, viewVersion)
};

struct BrowseDescription {
  NodeId nodeId;
  BrowseDirection browseDirection = BrowseDirection::Forward;
  NodeId referenceTypeId;
  bool includeSubtypes = false;
  // NodeClass bits of the targets to return; 0 means no filter by class, not an empty result.
  std::uint32_t nodeClassMask = 0;
  // Says which fields of each ReferenceDescription the client wants filled. Unwanted fields are
  // still encoded, with null or default values, as the layout is fixed.
  std::uint32_t resultMask = 0;
  UA_FIELDS(nodeId, browseDirection, referenceTypeId, includeSubtypes, nodeClassMask, resultMask)
};

struct ReferenceDescription {
  NodeId referenceTypeId;
  bool isForward = true;
  ExpandedNodeId nodeId;
  QualifiedName browseName;
  LocalizedText displayName;
  NodeClass nodeClass = NodeClass::Unspecified;
  ExpandedNodeId typeDefinition;
  UA_FIELDS(referenceTypeId, isForward, nodeId, browseName, displayName, nodeClass, typeDefinition)
};

struct BrowseResult {
  UaStatus statusCode = status::kGood;
  // Empty when references is complete. Otherwise it is an opaque handle that the client hands to
  // BrowseNext to get the rest.
  UaByteString continuationPoint;
  std::vector<ReferenceDescription> references;
  UA_FIELDS(statusCode, continuationPoint, references)
};

struct BrowseRequest {
  RequestHeader requestHeader;
  ViewDescription view;
  // The limit for each browsed node, not for the whole call; 0 sets no limit. References beyond it
  // are fetched through the continuation point.
  std::uint32_t requestedMaxReferencesPerNode = 0;
  Operations<BrowseDescription, kMaxNodesPerBrowse> nodesToBrowse;
  UA_FIELDS(requestHeader, view, requestedMaxReferencesPerNode, nodesToBrowse)
};

struct BrowseResponse {
  ResponseHeader responseHeader;
  std::vector<BrowseResult> results;
  std::vector<DiagnosticInfo> diagnosticInfos;
  UA_FIELDS(responseHeader, results, diagnosticInfos)
};

struct BrowseNextRequest {
  RequestHeader requestHeader;
  // True frees the given continuation points and returns no further references; false continues
  // each of them. It applies to the whole list.
  bool releaseContinuationPoints = false;
  // Shares the bound of Browse, since one Browse call yields at most one point for each of its
  // nodes.
  Operations<UaByteString, kMaxNodesPerBrowse> continuationPoints;
  UA_FIELDS(requestHeader, releaseContinuationPoints, continuationPoints)
};

struct BrowseNextResponse {
  ResponseHeader responseHeader;
  std::vector<BrowseResult> results;
  std::vector<DiagnosticInfo> diagnosticInfos;
  UA_FIELDS(responseHeader, results, diagnosticInfos)
};

struct RelativePathElement {
  NodeId referenceTypeId;
  bool isInverse = false;
  bool includeSubtypes = false;
  QualifiedName targetName;
  UA_FIELDS(referenceTypeId, isInverse, includeSubtypes, targetName)
};

// The steps from a starting node, followed in order: the targets reached by one element are where
// the next one starts. The vector is an ordinary one, so its length falls under the decoding
// budget and not under the limit on browsePaths.
struct RelativePath {
  std::vector<RelativePathElement> elements;
  UA_FIELDS(elements)
};

struct BrowsePath {
  NodeId startingNode;
  RelativePath relativePath;
  UA_FIELDS(startingNode, relativePath)
};

struct BrowsePathTarget {
  ExpandedNodeId targetId;
  // The index of the first element not followed, when the path leaves this server. For a path
  // followed to its end the protocol wants 4294967295, so the default 0 has to be replaced for a
  // full match.
  std::uint32_t remainingPathIndex = 0;
  UA_FIELDS(targetId, remainingPathIndex)
};

struct BrowsePathResult {
  UaStatus statusCode = status::kGood;
  std::vector<BrowsePathTarget> targets;
  UA_FIELDS(statusCode, targets)
};

struct TranslateBrowsePathsRequest {
  RequestHeader requestHeader;
  Operations<BrowsePath, kMaxNodesPerTranslate> browsePaths;
  UA_FIELDS(requestHeader, browsePaths)
};

struct TranslateBrowsePathsResponse {
  ResponseHeader responseHeader;
  std::vector<BrowsePathResult> results;
  std::vector<DiagnosticInfo> diagnosticInfos;
  UA_FIELDS(responseHeader, results, diagnosticInfos)
};

struct RegisterNodesRequest {
  RequestHeader requestHeader;
  Operations<NodeId, kMaxNodesPerRegisterNodes> nodesToRegister;
  UA_FIELDS(requestHeader, nodesToRegister)
};

struct RegisterNodesResponse {
  ResponseHeader responseHeader;
  std::vector<NodeId> registeredNodeIds;
  UA_FIELDS(responseHeader, registeredNodeIds)
};

struct UnregisterNodesRequest {
  RequestHeader requestHeader;
  Operations<NodeId, kMaxNodesPerRegisterNodes> nodesToUnregister;
  UA_FIELDS(requestHeader, nodesToUnregister)
};

struct UnregisterNodesResponse {
  ResponseHeader responseHeader;
  UA_FIELDS(responseHeader)
};

struct WriteValue {
  NodeId nodeId;
  std::uint32_t attributeId = 0;
  UaString indexRange;
  // A DataValue and not a bare Variant, so a client can also write a status and timestamps along
  // with the value.
  DataValue value;
  UA_FIELDS(nodeId, attributeId, indexRange, value)
};

struct WriteRequest {
  RequestHeader requestHeader;
  Operations<WriteValue, kMaxNodesPerWrite> nodesToWrite;
  UA_FIELDS(requestHeader, nodesToWrite)
};

struct WriteResponse {
  ResponseHeader responseHeader;
  std::vector<UaStatus> results;
  std::vector<DiagnosticInfo> diagnosticInfos;
  UA_FIELDS(responseHeader, results, diagnosticInfos)
};

struct CallMethodRequest {
  NodeId objectId;
  NodeId methodId;
  std::vector<Variant> inputArguments;
  UA_FIELDS(objectId, methodId, inputArguments)
};

struct CallMethodResult {
  UaStatus statusCode = status::kGood;
  // One status per input argument, in their order, to show which argument was refused; statusCode
  // gives the outcome of the call itself.
  std::vector<UaStatus> inputArgumentResults;
  std::vector<DiagnosticInfo> inputArgumentDiagnosticInfos;
  std::vector<Variant> outputArguments;
  UA_FIELDS(statusCode, inputArgumentResults, inputArgumentDiagnosticInfos, outputArguments)
};

struct CallRequest {
  RequestHeader requestHeader;
  Operations<CallMethodRequest, kMaxNodesPerMethodCall> methodsToCall;
  UA_FIELDS(requestHeader, methodsToCall)
};

struct CallResponse {
  ResponseHeader responseHeader;
  std::vector<CallMethodResult> results;
  std::vector<DiagnosticInfo> diagnosticInfos;
  UA_FIELDS(responseHeader, results, diagnosticInfos)
};

// The description of a method's argument (its InputArguments and OutputArguments).
struct Argument {
  UaString name;
  NodeId dataType;
  // The default -1 means a scalar. A positive number is the count of dimensions: 1 for a list, 2
  // for a matrix.
  std::int32_t valueRank = -1;
  // One length for each dimension counted by valueRank, 0 standing for a length that is not fixed;
  // empty for a scalar. A list of any length thus has valueRank 1 and a single 0 here.
  std::vector<std::uint32_t> arrayDimensions;
  LocalizedText description;
  UA_FIELDS(name, dataType, valueRank, arrayDimensions, description)
};

// Twelve counters of the same type in a row: if two were swapped in UA_FIELDS, the result would
// still decode without error and show the wrong figures. The current counts go up and down, while
// the cumulated ones only grow while the server runs.
struct ServerDiagnosticsSummaryDataType {
  std::uint32_t serverViewCount = 0;
  std::uint32_t currentSessionCount = 0;
  std::uint32_t cumulatedSessionCount = 0;
  std::uint32_t securityRejectedSessionCount = 0;
  std::uint32_t rejectedSessionCount = 0;
  std::uint32_t sessionTimeoutCount = 0;
  std::uint32_t sessionAbortCount = 0;
  std::uint32_t currentSubscriptionCount = 0;
  std::uint32_t cumulatedSubscriptionCount = 0;
  std::uint32_t publishingIntervalCount = 0;
  std::uint32_t securityRejectedRequestsCount = 0;
  std::uint32_t rejectedRequestsCount = 0;
  UA_FIELDS(serverViewCount, currentSessionCount, cumulatedSessionCount, securityRejectedSessionCount,
            rejectedSessionCount, sessionTimeoutCount, sessionAbortCount, currentSubscriptionCount,
            cumulatedSubscriptionCount, publishingIntervalCount, securityRejectedRequestsCount, rejectedRequestsCount)
};

struct BuildInfo {
  UaString productUri;
  UaString manufacturerName;
  UaString productName;
  UaString softwareVersion;
  UaString buildNumber;
  DateTime buildDate = 0;
  UA_FIELDS(productUri, manufacturerName, productName, softwareVersion, buildNumber, buildDate)
};

struct ServerStatusDataType {
  DateTime startTime = 0;
  DateTime currentTime = 0;
  ServerState state = ServerState::Running;
  BuildInfo buildInfo;
  // Meaningful, like shutdownReason, while state is Shutdown.
  std::uint32_t secondsTillShutdown = 0;
  LocalizedText shutdownReason;
  UA_FIELDS(startTime, currentTime, state, buildInfo, secondsTillShutdown, shutdownReason)
};

}  // namespace nx::ua
