// The view services: Browse, BrowseNext with continuation points held per session,
// TranslateBrowsePathsToNodeIds, and RegisterNodes and UnregisterNodes (the server has nothing
// to prepare for a node used often: a registered node's id is the node's own).
#include <algorithm>
#include <iterator>

#include "plugins/uabridge/server/ua_services.h"

namespace nx::ua {

// Puts one answer's worth of references into result and, when some are left over, stores the rest
// in the session under a new continuation point. With 25 references and a maximum of 10, Browse
// answers 10 and stores 15, the next call answers 10 and stores 5, and the last answers 5 with no
// point. A maximum of 0 means no limit.
void UaServices::Page(Session& session, std::vector<ReferenceDescription> references, std::uint32_t maxReferences,
                      BrowseResult& result) {
  if (maxReferences == 0 || references.size() <= maxReferences) {
    result.references = std::move(references);
    return;
  }
  // At the session's limit the node gets the error and no references at all, since a partial list
  // without a point would look complete.
  if (session.continuationPoints.size() >= kMaxBrowseContinuationPoints) {
    result.statusCode = status::kBadNoContinuationPoints;
    return;
  }
  ContinuationPoint point;
  point.id = RandomBytes(16);
  point.maxReferences = maxReferences;
  point.remaining.assign(std::make_move_iterator(references.begin() + maxReferences),
                         std::make_move_iterator(references.end()));
  // The tail was moved out above, so this only drops its emptied elements.
  references.resize(maxReferences);
  result.references = std::move(references);
  result.continuationPoint = point.id;
  session.continuationPoints.push_back(std::move(point));
}

UaStatus UaServices::BrowseService(const ServiceCall& call, BrowseRequest& request, BrowseResponse& answer) {
  Session* session = call.session;
  if (request.nodesToBrowse.empty()) return status::kBadNothingToDo;
  if (!request.view.viewId.IsNull()) return status::kBadViewIdUnknown;
  // Each node has its own result, in request order; a bad node sets the status in its own result
  // while the service still answers kGood. The full list is built once here, so later BrowseNext
  // calls page through that snapshot.
  for (const BrowseDescription& description : request.nodesToBrowse) {
    BrowseResult result;
    std::vector<ReferenceDescription> references;
    result.statusCode = m_space.Browse(description, references);
    if (!IsBad(result.statusCode)) Page(*session, std::move(references), request.requestedMaxReferencesPerNode, result);
    answer.results.push_back(std::move(result));
  }
  return status::kGood;
}

UaStatus UaServices::BrowseNextService(const ServiceCall& call, BrowseNextRequest& request,
                                       BrowseNextResponse& answer) {
  Session* session = call.session;
  if (request.continuationPoints.empty()) return status::kBadNothingToDo;
  std::vector<ContinuationPoint>& points = session->continuationPoints;
  for (const UaByteString& id : request.continuationPoints) {
    BrowseResult result;
    // An absent id matches no point.
    const auto found = std::find_if(points.begin(), points.end(),
                                    [&id](const ContinuationPoint& point) { return id && point.id == id; });
    if (found == points.end()) {
      result.statusCode = status::kBadContinuationPointInvalid;
    } else {
      // The point is taken out before Page runs, which frees its slot: the remainder can be stored
      // again even at the limit, under a fresh id. A used id therefore never works twice.
      ContinuationPoint point = std::move(*found);
      points.erase(found);
      if (!request.releaseContinuationPoints) Page(*session, std::move(point.remaining), point.maxReferences, result);
    }
    answer.results.push_back(std::move(result));
  }
  return status::kGood;
}

UaStatus UaServices::TranslateService(const ServiceCall& /*call*/, TranslateBrowsePathsRequest& request,
                                      TranslateBrowsePathsResponse& answer) {
  if (request.browsePaths.empty()) return status::kBadNothingToDo;
  for (const BrowsePath& path : request.browsePaths) answer.results.push_back(m_space.Translate(path));
  return status::kGood;
}

UaStatus UaServices::RegisterNodes(const ServiceCall& /*call*/, RegisterNodesRequest& request,
                                   RegisterNodesResponse& answer) {
  if (request.nodesToRegister.empty()) return status::kBadNothingToDo;
  // The ids are not looked up, so an unknown one is returned like the others.
  answer.registeredNodeIds = std::move(request.nodesToRegister);
  return status::kGood;
}

UaStatus UaServices::UnregisterNodes(const ServiceCall& /*call*/, UnregisterNodesRequest& request,
                                     UnregisterNodesResponse& /*answer*/) {
  return request.nodesToUnregister.empty() ? status::kBadNothingToDo : status::kGood;
}

}  // namespace nx::ua
