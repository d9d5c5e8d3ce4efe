// The operation arrays of service requests (the nodes of a Read, the items of a
// CreateMonitoredItems...): each is bounded by its service's limit, which the server
// announces, rather than by the decoding budget of the whole request, so that a call of too
// many operations is answered with Bad_TooManyOperations and the connection stays. The
// elements' own texts and values still count against the budget.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "plugins/uabridge/encoding/ua_codec.h"

namespace nx::ua {

// The bounds of one service call, as the default decoding budget lets them decode.
inline constexpr std::uint32_t kMaxNodesPerRead = 10000;
inline constexpr std::uint32_t kMaxNodesPerWrite = 10000;
inline constexpr std::uint32_t kMaxNodesPerBrowse = 10000;
inline constexpr std::uint32_t kMaxNodesPerTranslate = 5000;
inline constexpr std::uint32_t kMaxMonitoredItemsPerCall = 10000;
inline constexpr std::uint32_t kMaxNodesPerRegisterNodes = 10000;
inline constexpr std::uint32_t kMaxNodesPerMethodCall = 1000;

// An operation array of at most OperationLimit(Bound, budget) elements.
template <typename T, std::uint32_t Bound>
struct Operations : std::vector<T> {
  Operations() = default;
  Operations(std::vector<T> elements) : std::vector<T>(std::move(elements)) {}  // NOLINT: a vector is one
  using std::vector<T>::vector;
};

template <typename T, std::uint32_t Bound>
bool Read(Decoder& d, Operations<T, Bound>& v) {
  return d.OperationArray(
      v, [](Decoder& inner, T& element) { return Read(inner, element); }, kMinWireBytes<T>, Bound);
}

}  // namespace nx::ua
