// The services this server offers, one row each, and what every one of them shares: the
// request decoded (one of too many operations answered with Bad_TooManyOperations), its
// session found and checked, the response's header made, and the answer or ServiceFault
// written.
#include <algorithm>
#include <array>

#include "plugins/uabridge/server/ua_services.h"

namespace nx::ua {
namespace {

// The request and response types of a handler.
template <typename Handler>
struct HandlerTypes;
// Takes a handler's request and response types from its member pointer type, so a row names its
// handler once and the types follow. It matches non-const members that return UaStatus and take
// both structures by non-const reference; another shape falls to the undefined primary template
// and does not compile.
template <typename Class, typename CallType, typename RequestType, typename ResponseType>
struct HandlerTypes<UaStatus (Class::*)(CallType, RequestType&, ResponseType&)> {
  using Request = RequestType;
  using Response = ResponseType;
};

}  // namespace

// Each handler gets its own instantiation, yet they share one signature, which is what lets
// ServiceRow::serve point to them despite their different request types.
template <auto Handler>
UaStatus UaServices::Serve(const ServiceRow& row, ServiceCall& call, Decoder& body, Encoder& response) {
  typename HandlerTypes<decltype(Handler)>::Request request;
  // Decoding comes before the session lookup, so a request that does not decode never counts as
  // use of a session.
  if (!Read(body, request)) return Undecoded(body, response, request.requestHeader);
  if (row.session != SessionNeed::None) {
    UaStatus error = status::kGood;
    // Activated turns on Find's activation and channel tests. Created leaves both off, so that
    // ActivateSession can reach a session that is not active yet. The pointer leads into
    // m_sessions and holds until a session is added or removed; it is not used here after the
    // handler returns.
    call.session = Find(request.requestHeader, call.channelId, row.session == SessionNeed::Activated, error);
    if (call.session == nullptr) return Fault(response, request.requestHeader, error);
  }
  typename HandlerTypes<decltype(Handler)>::Response answer;
  // Made before the handler runs, with Good as its result, so a handler fills in only its own part
  // of the answer.
  answer.responseHeader = Header(request.requestHeader);
  const UaStatus result = (this->*Handler)(call, request, answer);
  // This code is not a bad status, so without this test the unfinished answer would be written
  // below. Nothing has gone into `response` yet; the real answer is left for TakeReplies.
  if (result == status::kGoodCompletesAsynchronously) return result;
  // Whatever the handler had put in `answer` is dropped here, so the client gets either a whole
  // response or a fault, never both.
  if (IsBad(result)) return Fault(response, request.requestHeader, result);
  Respond(response, row.responseType, answer);
  return status::kGood;
}

// Searches the rows one by one. The pointer it returns stays valid for the whole run, since the
// table is static and constant.
const UaServices::ServiceRow* UaServices::FindService(std::uint32_t requestType) {
  using enum SessionNeed;
  // The columns are request id, response id, session need, discovery flag and handler. The array
  // takes its size from the rows, so a new service needs just one more row here. CreateSession
  // needs no session because it makes one, but its discovery flag is false, so a channel for
  // discovery alone refuses it.
  static constexpr std::array kServices{
      ServiceRow{ids::kGetEndpointsRequest, ids::kGetEndpointsResponse, None, true,
                 &UaServices::Serve<&UaServices::GetEndpoints>},
      ServiceRow{ids::kFindServersRequest, ids::kFindServersResponse, None, true,
                 &UaServices::Serve<&UaServices::FindServers>},
      ServiceRow{ids::kCreateSessionRequest, ids::kCreateSessionResponse, None, false,
                 &UaServices::Serve<&UaServices::CreateSession>},
      ServiceRow{ids::kActivateSessionRequest, ids::kActivateSessionResponse, Created, false,
                 &UaServices::Serve<&UaServices::ActivateSession>},
      ServiceRow{ids::kCloseSessionRequest, ids::kCloseSessionResponse, Created, false,
                 &UaServices::Serve<&UaServices::CloseSession>},
      ServiceRow{ids::kBrowseRequest, ids::kBrowseResponse, Activated, false,
                 &UaServices::Serve<&UaServices::BrowseService>},
      ServiceRow{ids::kBrowseNextRequest, ids::kBrowseNextResponse, Activated, false,
                 &UaServices::Serve<&UaServices::BrowseNextService>},
      ServiceRow{ids::kTranslateBrowsePathsRequest, ids::kTranslateBrowsePathsResponse, Activated, false,
                 &UaServices::Serve<&UaServices::TranslateService>},
      ServiceRow{ids::kRegisterNodesRequest, ids::kRegisterNodesResponse, Activated, false,
                 &UaServices::Serve<&UaServices::RegisterNodes>},
      ServiceRow{ids::kUnregisterNodesRequest, ids::kUnregisterNodesResponse, Activated, false,
                 &UaServices::Serve<&UaServices::UnregisterNodes>},
      ServiceRow{ids::kReadRequest, ids::kReadResponse, Activated, false, &UaServices::Serve<&UaServices::ReadService>},
      ServiceRow{ids::kWriteRequest, ids::kWriteResponse, Activated, false,
                 &UaServices::Serve<&UaServices::WriteService>},
      ServiceRow{ids::kCallRequest, ids::kCallResponse, Activated, false, &UaServices::Serve<&UaServices::CallService>},
      ServiceRow{ids::kCreateSubscriptionRequest, ids::kCreateSubscriptionResponse, Activated, false,
                 &UaServices::Serve<&UaServices::CreateSubscription>},
      ServiceRow{ids::kModifySubscriptionRequest, ids::kModifySubscriptionResponse, Activated, false,
                 &UaServices::Serve<&UaServices::ModifySubscription>},
      ServiceRow{ids::kSetPublishingModeRequest, ids::kSetPublishingModeResponse, Activated, false,
                 &UaServices::Serve<&UaServices::SetPublishingMode>},
      ServiceRow{ids::kDeleteSubscriptionsRequest, ids::kDeleteSubscriptionsResponse, Activated, false,
                 &UaServices::Serve<&UaServices::DeleteSubscriptions>},
      ServiceRow{ids::kTransferSubscriptionsRequest, ids::kTransferSubscriptionsResponse, Activated, false,
                 &UaServices::Serve<&UaServices::TransferSubscriptions>},
      ServiceRow{ids::kPublishRequest, ids::kPublishResponse, Activated, false,
                 &UaServices::Serve<&UaServices::PublishService>},
      ServiceRow{ids::kRepublishRequest, ids::kRepublishResponse, Activated, false,
                 &UaServices::Serve<&UaServices::RepublishService>},
      ServiceRow{ids::kCreateMonitoredItemsRequest, ids::kCreateMonitoredItemsResponse, Activated, false,
                 &UaServices::Serve<&UaServices::CreateMonitoredItems>},
      ServiceRow{ids::kModifyMonitoredItemsRequest, ids::kModifyMonitoredItemsResponse, Activated, false,
                 &UaServices::Serve<&UaServices::ModifyMonitoredItems>},
      ServiceRow{ids::kSetMonitoringModeRequest, ids::kSetMonitoringModeResponse, Activated, false,
                 &UaServices::Serve<&UaServices::SetMonitoringMode>},
      ServiceRow{ids::kDeleteMonitoredItemsRequest, ids::kDeleteMonitoredItemsResponse, Activated, false,
                 &UaServices::Serve<&UaServices::DeleteMonitoredItems>},
  };
  const auto found = std::find_if(kServices.begin(), kServices.end(),
                                  [requestType](const ServiceRow& row) { return row.requestType == requestType; });
  return found != kServices.end() ? &*found : nullptr;
}

// Picks the row and hands over to its Serve. Good means that a response or fault was written,
// GoodCompletesAsynchronously that the answer follows later, and a bad status that nothing was
// answered.
UaStatus UaServices::Dispatch(std::uint32_t channelId, std::uint32_t requestId, const NodeId& requestType,
                              Decoder& body, Encoder& response) {
  // The services are known by numeric ids in namespace 0. For another kind of id the body is left
  // unread, so the fault is built from a default header and not from the client's.
  if (requestType.ns != 0 || requestType.kind != NodeId::Kind::Numeric)
    return Fault(response, RequestHeader{}, status::kBadServiceUnsupported);
  const ServiceRow* row = FindService(requestType.numeric);
  const bool discoveryOnly = ChannelOf(channelId).discoveryOnly;
  // The null test must come first, as `row` is read right after it. A channel that is not for
  // discovery alone gets here only with an unknown request type.
  if (row == nullptr || (discoveryOnly && !row->discovery)) {
    RequestHeader header;
    // Just the header is decoded, to give the fault the client's request handle; the rest of the
    // body is not looked at.
    if (!Read(body, header)) return body.Status();
    // The channel decides the status, not the row: on a discovery channel a Read and an unknown
    // type both get Bad_SecurityPolicyRejected, while elsewhere the unknown type gets
    // Bad_ServiceUnsupported.
    return Fault(response, header, discoveryOnly ? status::kBadSecurityPolicyRejected : status::kBadServiceUnsupported);
  }
  ServiceCall call{channelId, requestId, nullptr};
  // The row goes along because Serve reads its session need and response type from it.
  return (this->*row->serve)(*row, call, body, response);
}

}  // namespace nx::ua
