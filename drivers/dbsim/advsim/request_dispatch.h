// The hand-over of the framework's ready requests to the devices' access objects, at most
// kRequestsPerTick in one tick (the framework keeps the rest for the next).
#pragma once

namespace nx::advsim {

inline constexpr int kRequestsPerTick = 257;

// `next` gives the next ready request (null: none), `queue` puts one at its access object
// (false: it cannot) and `refuse` fails one that could not be queued. Returns how many
// requests were taken.
template <typename Next, typename Queue, typename Refuse>
int DispatchRequests(Next next, Queue queue, Refuse refuse) {
  int taken = 0;
  while (taken < kRequestsPerTick) {
    auto* record = next();
    if (record == nullptr) break;
    ++taken;
    if (!queue(*record)) refuse(*record);
  }
  return taken;
}

}  // namespace nx::advsim
