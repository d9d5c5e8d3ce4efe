// When the worker's looks run passes: every interval (in 250 ms steps), and during a long
// interval once the queue length held still for five looks.
#include "drivers/dbsim/advsim/playback_schedule.h"

#include <gtest/gtest.h>

#include <vector>

#include "drivers/dbsim/advsim/request_dispatch.h"

namespace nx::advsim {
namespace {

// The looks (1-based) that gave `kind` among the first `looks`, with `queued` requests.
std::vector<int> LooksGiving(PlaybackPass kind, DWORD interval, int looks, std::size_t queued = 1) {
  PlaybackSchedule schedule;
  std::vector<int> found;
  for (int look = 1; look <= looks; ++look) {
    if (schedule.Step(interval, queued) == kind) found.push_back(look);
  }
  return found;
}

TEST(PlaybackSchedule, AdvancesInStepsOfAQuarterSecond) {
  const struct {
    DWORD interval;
    std::vector<int> advances;
  } cases[] = {
      {100, {1, 2, 3, 4, 5}}, {250, {1, 2, 3, 4, 5}}, {300, {2, 4}}, {500, {2, 4}}, {1100, {5}},
  };
  for (const auto& c : cases) EXPECT_EQ(LooksGiving(PlaybackPass::kAdvance, c.interval, 5), c.advances) << c.interval;
}

TEST(PlaybackSchedule, LongIntervalServesASteadyQueueAtItsFifthLook) {
  // A request queued just before look 1 is served at look 5: 1 to 1.25 s after it came.
  EXPECT_EQ(LooksGiving(PlaybackPass::kServe, 10000, 12), (std::vector<int>{5, 10}));
  EXPECT_TRUE(LooksGiving(PlaybackPass::kAdvance, 10000, 39).empty());
  EXPECT_EQ(LooksGiving(PlaybackPass::kAdvance, 10000, 40), std::vector<int>{40});
  // An interval of at most 1000 ms serves nothing between its moves; an empty queue
  // never is.
  EXPECT_TRUE(LooksGiving(PlaybackPass::kServe, 1000, 12).empty());
  EXPECT_TRUE(LooksGiving(PlaybackPass::kServe, 10000, 12, 0).empty());
}

TEST(PlaybackSchedule, AGrowingQueueWaitsUntilItHoldsStill) {
  PlaybackSchedule schedule;
  for (std::size_t queued = 1; queued <= 6; ++queued) EXPECT_EQ(schedule.Step(10000, queued), PlaybackPass::kNone);
  for (int look = 0; look < 3; ++look) EXPECT_EQ(schedule.Step(10000, 6), PlaybackPass::kNone);
  EXPECT_EQ(schedule.Step(10000, 6), PlaybackPass::kServe);
}

TEST(RequestDispatch, HandsOverAtMost257RequestsATick) {
  std::vector<int> ready(300);
  std::size_t next = 0;
  int queued = 0;
  int refused = 0;
  const auto take = [&]() -> int* { return next < ready.size() ? &ready[next++] : nullptr; };
  // Every tenth request cannot be queued and is refused at once.
  const auto queue = [&](int&) { return ++queued % 10 != 0; };
  const auto refuse = [&](int&) { ++refused; };
  EXPECT_EQ(DispatchRequests(take, queue, refuse), 257);
  EXPECT_EQ(DispatchRequests(take, queue, refuse), 43);
  EXPECT_EQ(DispatchRequests(take, queue, refuse), 0);
  EXPECT_EQ(queued, 300);
  EXPECT_EQ(refused, 30);
}

}  // namespace
}  // namespace nx::advsim
