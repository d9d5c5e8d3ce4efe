// The method service Call, and the one method this server has: the Server object's
// GetMonitoredItems. Any other method of any node is invalid for it.
#include <algorithm>

#include "plugins/uabridge/server/ua_services.h"

namespace nx::ua {

// Each method gets its own result in the order of the request, so one that fails does not stop
// those after it.
UaStatus UaServices::CallService(const ServiceCall& call, CallRequest& request, CallResponse& answer) {
  if (request.methodsToCall.empty()) return status::kBadNothingToDo;
  for (const CallMethodRequest& method : request.methodsToCall)
    answer.results.push_back(CallMethod(*call.session, method));
  return status::kGood;
}

CallMethodResult UaServices::CallMethod(const Session& session, const CallMethodRequest& method) {
  CallMethodResult result;
  // Reading the node class serves as a test that the object exists, for any node the address space
  // knows, so that an unknown object and a wrong method get different codes.
  const DataValue objectClass =
      m_space.Read(ReadValueId{method.objectId, kAttributeNodeClass, {}, {}}, ServerNow(session));
  // A missing status counts as good.
  if (objectClass.status && IsBad(*objectClass.status)) {
    result.statusCode = status::kBadNodeIdUnknown;
  } else if (method.objectId == NodeId::Numeric(0, nodes::kServer) &&
             method.methodId == NodeId::Numeric(0, ids::kServerGetMonitoredItems)) {
    result = GetMonitoredItems(session, method.inputArguments);
  } else {
    result.statusCode = status::kBadMethodInvalid;
  }
  return result;
}

CallMethodResult UaServices::GetMonitoredItems(const Session& session, const std::vector<Variant>& arguments) {
  CallMethodResult result;
  if (arguments.size() != 1) {
    // No argument gives BadArgumentsMissing, two or more BadTooManyArguments.
    result.statusCode = arguments.empty() ? status::kBadArgumentsMissing : status::kBadTooManyArguments;
    return result;
  }
  const Variant& subscriptionId = arguments.front();
  const bool isUInt32 = subscriptionId.type == BuiltIn::UInt32 && !subscriptionId.isArray &&
                        subscriptionId.values.size() == 1 &&
                        std::holds_alternative<std::uint32_t>(subscriptionId.values.front());
  // The result for the argument is recorded before the type is judged, so the client sees which
  // argument was wrong beside the overall BadInvalidArgument.
  result.inputArgumentResults.push_back(isUInt32 ? status::kGood : status::kBadTypeMismatch);
  if (!isUInt32) {
    result.statusCode = status::kBadInvalidArgument;
    return result;
  }
  const std::uint32_t id = std::get<std::uint32_t>(subscriptionId.values.front());
  const auto found = std::find_if(m_subscriptions.begin(), m_subscriptions.end(),
                                  [id](const auto& subscription) { return subscription->id == id; });
  if (found == m_subscriptions.end()) {
    result.statusCode = status::kBadSubscriptionIdInvalid;
    return result;
  }
  // Another session's subscription is not this client's to look into.
  if ((*found)->sessionId != session.sessionId) {
    result.statusCode = status::kBadUserAccessDenied;
    return result;
  }
  // Two parallel arrays: the entries at the same position belong to the same item. A subscription
  // without items gives two empty arrays and a Good status.
  Variant serverHandles{BuiltIn::UInt32, true, {}, {}};
  Variant clientHandles{BuiltIn::UInt32, true, {}, {}};
  for (const auto& monitored : (*found)->items) {
    serverHandles.values.emplace_back(monitored->id);
    clientHandles.values.emplace_back(monitored->clientHandle);
  }
  result.outputArguments = {std::move(serverHandles), std::move(clientHandles)};
  return result;
}

}  // namespace nx::ua
