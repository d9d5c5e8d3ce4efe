// The scan scheduler on a simulated clock: periods, slow rates, immediate reads, and a
// driver that serves one request per 10 ms tick; periods on a timer whose passes vary.
#include "drivers/vallib_3/scan/scan_scheduler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <random>
#include <vector>

#include "drivers/vallib_3/scan/scan_tag.h"
#include "platform/win/clock.h"

namespace {

constexpr DWORD kTickMs = 10;

// Records here have no device, so nothing is ever failed as demoted.
void NoDemotedRecords(CScanTag*) {}

class ScanSchedulerTest : public ::testing::Test {
 protected:
  ScanSchedulerTest() : scope_(tick_) {}

  CScanTag* AddRecord(DWORD rate) {
    CScanTag& record = records_.emplace_back();
    record.scanRate = rate;
    record.scanCount = 1;
    record.flags.active = true;
    scheduler_.Schedule(&record);
    return &record;
  }

  // Runs the clock for `ms` in 10 ms ticks; each tick the driver takes up to
  // `perTick` requests. Returns the times at which each record was handed out.
  std::map<CScanTag*, std::vector<DWORD>> Run(DWORD ms, int perTick) {
    return RunPasses(std::vector<DWORD>(ms / kTickMs, kTickMs), perTick);
  }

  // The same with the tick moved on by each of `passes` in turn.
  std::map<CScanTag*, std::vector<DWORD>> RunPasses(const std::vector<DWORD>& passes, int perTick) {
    std::map<CScanTag*, std::vector<DWORD>> reads;
    for (DWORD pass : passes) {
      tick_.Advance(pass);
      for (int i = 0; i < perTick; ++i) {
        CScanTag* record = scheduler_.GetNext();
        if (record == nullptr) break;
        reads[record].push_back(tick_.Now());
      }
    }
    return reads;
  }

  static std::vector<DWORD> Intervals(const std::vector<DWORD>& times) {
    std::vector<DWORD> intervals;
    for (std::size_t i = 1; i < times.size(); ++i) intervals.push_back(times[i] - times[i - 1]);
    return intervals;
  }

  static double MeanInterval(const std::vector<DWORD>& times) {
    return times.size() < 2 ? 0 : static_cast<double>(times.back() - times.front()) / (times.size() - 1);
  }

  static DWORD LongestGap(const std::vector<DWORD>& times) {
    DWORD longest = 0;
    for (std::size_t i = 1; i < times.size(); ++i) longest = std::max(longest, times[i] - times[i - 1]);
    return longest;
  }

  nx::win::SimulatedTick tick_{1000};
  nx::win::ScopedTickSource scope_;
  CScanScheduler scheduler_{false, &NoDemotedRecords};
  std::deque<CScanTag> records_;
};

TEST_F(ScanSchedulerTest, SlowTagIsReadSoonAfterItsAddThenEveryPeriod) {
  CScanTag* slow = AddRecord(10000);
  const auto reads = Run(60000, 1);
  const std::vector<DWORD>& times = reads.at(slow);
  ASSERT_GE(times.size(), 6u);
  EXPECT_LE(times.front() - 1000, 60u) << "first read of a newly added slow tag";
  for (std::size_t i = 1; i < times.size(); ++i) {
    EXPECT_NEAR(static_cast<double>(times[i] - times[i - 1]), 10000.0, 20.0) << "period " << i;
  }

  const DWORD added = tick_.Now();
  CScanTag* late = AddRecord(10000);  // joins the node while it counts down
  const auto lateReads = Run(100, 1);
  ASSERT_TRUE(lateReads.count(late));
  EXPECT_LE(lateReads.at(late).front() - added, 60u);
}

TEST_F(ScanSchedulerTest, FastTagNeverStarvesBesideSlowAndMediumTags) {
  CScanTag* fast = AddRecord(10);
  CScanTag* medium = AddRecord(1000);
  CScanTag* slow = AddRecord(10000);
  for (int i = 0; i < 20; ++i) AddRecord(250);
  const auto reads = Run(60000, 1);

  EXPECT_LE(LongestGap(reads.at(fast)), 250u) << "the fastest tag waits at most one walk of the ring";
  EXPECT_GE(reads.at(fast).size(), 60000u / 250);
  EXPECT_NEAR(static_cast<double>(reads.at(medium).size()), 60.0, 3.0);
  EXPECT_NEAR(static_cast<double>(reads.at(slow).size()), 6.0, 1.0);
  EXPECT_LE(LongestGap(reads.at(slow)), 10100u);
}

TEST_F(ScanSchedulerTest, EveryRecordOfABusyRateIsServedInTurn) {
  std::vector<CScanTag*> tags;
  for (int i = 0; i < 50; ++i) tags.push_back(AddRecord(100));
  const auto reads = Run(10000, 1);
  for (CScanTag* tag : tags) {
    ASSERT_TRUE(reads.count(tag));
    EXPECT_LE(LongestGap(reads.at(tag)), 600u);
  }
}

TEST_F(ScanSchedulerTest, ImmediateRequestIsServedBeforeTheCountdownRunsOut) {
  CScanTag* tag = AddRecord(1000);
  CScanTag* other = AddRecord(1000);
  Run(100, 10);  // both read once, the node now waits about a second

  tag->flags.immediateRead = true;
  scheduler_.NoteImmediateRequest(tag);
  tick_.Advance(kTickMs);
  EXPECT_EQ(scheduler_.GetNext(), tag);
  EXPECT_TRUE(tag->flags.immediateServed);
  EXPECT_FALSE(tag->flags.immediateRead);
  EXPECT_EQ(scheduler_.GetNext(), nullptr) << "the periodic reads still wait";
  EXPECT_FALSE(other->flags.immediateServed);
}

TEST_F(ScanSchedulerTest, ImmediateRequestsOneAfterAnotherAreEachServedAtOnce) {
  CScanTag* tag = AddRecord(10000);
  Run(100, 10);  // read soon after its add; the next period is ten seconds away

  for (int request = 0; request < 3; ++request) {
    SCOPED_TRACE(request);
    tag->flags.immediateRead = true;
    scheduler_.NoteImmediateRequest(tag);
    const auto reads = Run(50, 10);
    ASSERT_EQ(reads.count(tag), 1u);
    EXPECT_EQ(reads.at(tag).size(), 1u);
  }
}

TEST_F(ScanSchedulerTest, PrioritizedImmediateRequestsKeepTheirSpacing) {
  CScanScheduler prioritized(true, &NoDemotedRecords);
  CScanTag tag;
  tag.scanRate = 1000;
  tag.flags.active = true;
  prioritized.Schedule(&tag);
  tag.flags.immediateRead = true;
  prioritized.NoteImmediateRequest(&tag);
  EXPECT_EQ(prioritized.GetNext(), nullptr) << "within 20 ms of the request";
  tick_.Advance(CScanScheduler::kImmediateSpacing);
  EXPECT_EQ(prioritized.GetNext(), &tag);
}

TEST_F(ScanSchedulerTest, InactiveAndDeactivatedRecordsArePassedOver) {
  CScanTag* inactive = AddRecord(100);
  CScanTag* deactivated = AddRecord(100);
  CScanTag* live = AddRecord(100);
  inactive->flags.active = false;
  deactivated->flags.deactivated = true;
  const auto reads = Run(1000, 10);
  EXPECT_FALSE(reads.count(inactive));
  EXPECT_FALSE(reads.count(deactivated));
  EXPECT_TRUE(reads.count(live));
}

TEST_F(ScanSchedulerTest, UnscheduledRecordIsNoLongerHandedOut) {
  CScanTag* kept = AddRecord(100);
  CScanTag* dropped = AddRecord(100);
  scheduler_.Unschedule(dropped);
  EXPECT_FALSE(dropped->flags.scheduled);
  EXPECT_EQ(dropped->schedulerNode, nullptr);
  const auto reads = Run(1000, 10);
  EXPECT_TRUE(reads.count(kept));
  EXPECT_FALSE(reads.count(dropped));
}

TEST_F(ScanSchedulerTest, NodesStayInAscendingOrderOfRate) {
  AddRecord(1000);
  AddRecord(100);
  AddRecord(1000);
  AddRecord(500);
  EXPECT_EQ(scheduler_.GetNodeCount(), 3u);
}

// The timer fires every 10 ms, and the tick sees each pass end up to a millisecond late, so
// that passes measure 9, 10 or 11 ms in a random order. A pass a millisecond short must not
// leave a node a whole pass to wait.
TEST_F(ScanSchedulerTest, PassesOfVaryingLengthCostNoPeriod) {
  std::mt19937 random(20261219);
  std::bernoulli_distribution late(0.5);
  std::vector<DWORD> passes;
  DWORD lateness = 0;
  for (int i = 0; i < 6000; ++i) {
    const DWORD nextLateness = late(random) ? 1 : 0;
    passes.push_back(kTickMs + nextLateness - lateness);
    lateness = nextLateness;
  }
  ASSERT_EQ(std::count(passes.begin(), passes.end(), 9u) > 1000, true);
  ASSERT_EQ(std::count(passes.begin(), passes.end(), 11u) > 1000, true);

  CScanTag* fast = AddRecord(10);
  CScanTag* slow = AddRecord(100);
  auto reads = RunPasses(passes, 10);
  std::vector<DWORD>& fastTimes = reads.at(fast);
  std::vector<DWORD>& slowTimes = reads.at(slow);
  // From the first read on (a new node waits 50 ms).
  EXPECT_NEAR(MeanInterval(fastTimes), 10.0, 0.01);
  EXPECT_NEAR(MeanInterval(slowTimes), 100.0, 0.1);
  const std::vector<DWORD> fastIntervals = Intervals(fastTimes);
  EXPECT_LE(*std::max_element(fastIntervals.begin(), fastIntervals.end()), 11u) << "waited a second pass";
  for (DWORD interval : Intervals(slowTimes)) {
    EXPECT_NEAR(static_cast<double>(interval), 100.0, 10.0);
  }
}

// Passes that are short or long all the time (a timer off its period, or updates that come
// more often than the timer's passes): a node is never read more often than its rate, a node
// above the pass keeps its rate on average with no period more than a pass off, and a node at
// the pass keeps in step with the passes, at most about one in ten of them late.
TEST_F(ScanSchedulerTest, PeriodsKeepTheirRateWhenPassesAreShortOrLong) {
  struct Case {
    DWORD pass;
    double fastLeast;  // the 10 ms node's mean interval
    double fastMost;
  };
  for (const Case& c : {Case{9, 10.0, 11.0}, Case{7, 10.0, 11.0}, Case{11, 11.0, 11.0}, Case{13, 13.0, 13.0}}) {
    SCOPED_TRACE(testing::Message() << c.pass << " ms passes");
    CScanScheduler scheduler(false, &NoDemotedRecords);
    CScanTag fast;
    CScanTag slow;
    CScanTag slower;
    for (auto [record, rate] : {std::pair{&fast, 10u}, std::pair{&slow, 100u}, std::pair{&slower, 1000u}}) {
      record->scanRate = rate;
      record->flags.active = true;
      scheduler.Schedule(record);
    }
    std::map<CScanTag*, std::vector<DWORD>> reads;
    for (int i = 0; i < 30000 / static_cast<int>(c.pass); ++i) {
      tick_.Advance(c.pass);
      while (CScanTag* record = scheduler.GetNext()) reads[record].push_back(tick_.Now());
    }
    EXPECT_GE(MeanInterval(reads[&fast]), c.fastLeast - 0.05);
    EXPECT_LE(MeanInterval(reads[&fast]), c.fastMost + 0.05);
    EXPECT_NEAR(MeanInterval(reads[&slow]), 100.0, 0.5);
    EXPECT_NEAR(MeanInterval(reads[&slower]), 1000.0, 5.0);
    for (auto [record, rate] : {std::pair{&slow, 100.0}, std::pair{&slower, 1000.0}}) {
      for (DWORD interval : Intervals(reads[record])) {
        EXPECT_NEAR(static_cast<double>(interval), rate, c.pass);
      }
    }
  }
}

// A driver busy with a node at the timer's pass: eight 10 ms records take a millisecond each
// and the driver asks again as each read completes; a 100 ms and a 1,000 ms record beside them.
// The timer's passes keep their schedule, each seen up to 3 ms late. Every read of the slower
// records lies on the grid of its rate, which starts where the new node's first wait ends (a late
// read does not move the ones after), and the 10 ms records keep their rate with hardly a period skipped.
TEST_F(ScanSchedulerTest, ReadsOfABusyDriverStayOnTheGridOfTheirRate) {
  std::vector<CScanTag*> fast;
  for (int i = 0; i < 8; ++i) fast.push_back(AddRecord(10));
  CScanTag* medium = AddRecord(100);
  CScanTag* slow = AddRecord(1000);
  std::mt19937 random(20261228);
  std::uniform_int_distribution<DWORD> lateness(0, 3);
  std::map<CScanTag*, std::vector<DWORD>> reads;
  const DWORD start = tick_.Now();
  DWORD nextPass = start + kTickMs + lateness(random);
  DWORD schedule = start + kTickMs;
  bool busy = false;
  for (DWORD ms = 0; ms < 120000; ++ms) {
    tick_.Advance(1);
    const bool pass = tick_.Now() == nextPass;
    if (pass) {
      schedule += kTickMs;
      nextPass = schedule + lateness(random);
    }
    if (!busy && !pass) continue;
    CScanTag* record = scheduler_.GetNext();
    busy = record != nullptr;
    if (busy) reads[record].push_back(tick_.Now());
  }
  for (auto [record, rate] : {std::pair{medium, 100u}, std::pair{slow, 1000u}}) {
    SCOPED_TRACE(testing::Message() << "rate " << rate);
    const std::vector<DWORD>& times = reads.at(record);
    ASSERT_EQ(times.size(), 120000 / rate);
    for (std::size_t k = 0; k < times.size(); ++k) {
      const DWORD due = start + CScanRateNode::kFirstCountdown + static_cast<DWORD>(k) * rate;
      const auto offGrid = static_cast<int>(times[k] - due);
      EXPECT_GE(offGrid, -5) << "read " << k;
      EXPECT_LE(offGrid, 15) << "read " << k;
    }
  }
  for (CScanTag* record : fast) {
    const std::vector<DWORD> intervals = Intervals(reads.at(record));
    EXPECT_NEAR(MeanInterval(reads.at(record)), 10.0, 0.05);
    const auto skipped = std::count_if(intervals.begin(), intervals.end(), [](DWORD i) { return i > 15; });
    EXPECT_LT(static_cast<double>(skipped), 0.01 * static_cast<double>(intervals.size()));
  }
}

// After the driver was away for three and a half periods of the slow node, each node is read
// once when it is back, not in a burst that makes up the missed periods, and then keeps the
// grid of its rate from before the stall.
TEST_F(ScanSchedulerTest, AStallSkipsTheMissedPeriodsAndKeepsTheGrid) {
  CScanTag* fast = AddRecord(10);
  CScanTag* slow = AddRecord(100);
  const auto before = Run(1000, 10);
  std::vector<DWORD> passes(100, kTickMs);
  passes.insert(passes.begin(), 350);
  const auto reads = RunPasses(passes, 10);
  const DWORD back = tick_.Now() - 100 * kTickMs;
  for (auto [record, rate] : {std::pair{fast, 10u}, std::pair{slow, 100u}}) {
    SCOPED_TRACE(testing::Message() << "rate " << rate);
    const std::vector<DWORD>& times = reads.at(record);
    EXPECT_EQ(times.front(), back);
    EXPECT_EQ(std::count(times.begin(), times.end(), back), 1);
    const DWORD grid = before.at(record).back();
    for (std::size_t k = 1; k < times.size(); ++k) EXPECT_EQ((times[k] - grid) % rate, 0u) << "read " << k;
    EXPECT_EQ(times.size(), 1 + (tick_.Now() - back) / rate);
  }
}

// A tag activated on a channel whose ring stood empty for seconds: its immediate request reads
// it at once; its new node's first period begins 50 ms after the node was made, not at once
// (the seconds before it existed are not its countdown), and passes over the tag it has just
// read, so that the next read comes a whole period later and the reads after keep that grid.
TEST_F(ScanSchedulerTest, ATagActivatedOnAnIdleRingIsReadAtOnceAndThenOnTheGridOfItsNewNode) {
  Run(5370, 10);
  const DWORD activated = tick_.Now();
  CScanTag* tag = AddRecord(1000);
  tag->flags.immediateRead = true;
  scheduler_.NoteImmediateRequest(tag);
  const auto reads = Run(4100, 10);
  const DWORD grid = activated + CScanRateNode::kFirstCountdown;
  EXPECT_EQ(reads.at(tag),
            (std::vector<DWORD>{activated + kTickMs, grid + 1000, grid + 2000, grid + 3000, grid + 4000}));
}

TEST(ScanQueueTest, RemovingKeepsTheCursorOnTheFollowingRecord) {
  CScanTag a, b, c, d;
  CScanQueue queue;
  for (CScanTag* record : {&a, &b, &c, &d}) ASSERT_TRUE(queue.Append(record));
  const auto any = [](const CScanTag&) { return true; };
  EXPECT_EQ(queue.TakeNext(any), &a);
  EXPECT_EQ(queue.TakeNext(any), &b);
  queue.Remove(&a);  // before the cursor
  queue.Remove(&c);  // at the cursor
  EXPECT_EQ(queue.TakeNext(any), &d);
  EXPECT_EQ(queue.TakeNext(any), nullptr);
  queue.RewindCursor();
  EXPECT_EQ(queue.TakeNext(any), &b);
}

}  // namespace
