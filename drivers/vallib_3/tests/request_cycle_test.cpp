// Request selection and completion through the whole cycle: the test driver loaded in the
// driver test host, its requests answered by the test devices, on a simulated clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "drivers/vallib_3/tests/driver_fixture.h"

namespace driver_tests {
namespace {

using nx::driver_test::SentFrame;
using nx::driver_test::TagReport;
using nx::driver_test::WaitUntil;
using nx::driver_test::WriteCompletion;

constexpr DWORD kPassMs = 10;

class SchedulingCycleTest : public DriverTest {
 protected:
  void SetUp() override { LoadAndStart(); }

  // A tag of device 1, added to the driver and scanned when `scanned`.
  FakeTag& Tag(const WCHAR* name, const WCHAR* address, DWORD rateMs, bool scanned = true) {
    FakeTag& tag = device_->AddTag(name, address, DATATYPE_WORD, rateMs);
    EXPECT_TRUE(host_->AddTag(tag));
    if (scanned) host_->StartScan(tag);
    return tag;
  }

  // One timer pass, then waits until every frame sent so far has been answered and
  // completed (reads count on the channel's block reads, writes on its tag writes).
  void Step(DWORD passMs = kPassMs) {
    ASSERT_TRUE(host_->Advance(passMs));
    ASSERT_TRUE(WaitUntil([&] { return Completions() >= host_->Ports().sent.Count(); }));
  }
  void Run(DWORD ms, DWORD passMs = kPassMs) {
    for (DWORD elapsed = 0; elapsed < ms; elapsed += passMs) Step(passMs);
  }
  // Passes without waiting for answers, for devices that stay silent.
  void RunUnanswered(DWORD ms) {
    for (DWORD elapsed = 0; elapsed < ms; elapsed += kPassMs) ASSERT_TRUE(host_->Advance(kPassMs));
  }
  std::size_t Completions() const { return channel_->blockReads.Count() + channel_->tagWrites.Count(); }

  // The function byte of every frame sent so far: 'R' reads, 'W' writes.
  std::string Functions() const {
    std::string functions;
    for (const SentFrame& frame : host_->Ports().sent.Events()) functions += static_cast<char>(frame.bytes.at(0));
    return functions;
  }

  std::size_t GoodReports(const FakeTag& tag) const {
    return tag.reports.CountIf([](const TagReport& report) { return report.good; });
  }
  std::size_t BadReports(const FakeTag& tag) const {
    return tag.reports.CountIf([](const TagReport& report) { return !report.good; });
  }
};

TEST_F(SchedulingCycleTest, WritesGoFirstUpToTheChannelMaximumThenOneRead) {
  channel_->maxConsecutiveWrites = 32;
  channel_->writeOptimization = WRITE_ALL_VALUES;
  Tag(u"Read", u"S0", 10);
  FakeTag* targets[] = {&Tag(u"W1", u"S1", 1000, false), &Tag(u"W2", u"S2", 1000, false),
                        &Tag(u"W3", u"S3", 1000, false), &Tag(u"W4", u"S4", 1000, false)};
  Run(100);
  host_->Ports().sent.Clear();
  channel_->blockReads.Clear();
  channel_->tagWrites.Clear();

  for (DWORD handle = 1; handle <= 100; ++handle) ASSERT_TRUE(host_->WriteWord(*targets[handle % 4], 7, handle));
  while (channel_->tagWrites.Count() < 100) Step();

  const std::string functions = Functions();
  EXPECT_EQ(functions.substr(0, 66), std::string(32, 'W') + "R" + std::string(32, 'W') + "R") << functions;
  EXPECT_EQ(std::count(functions.begin(), functions.end(), 'W'), 100);
}

TEST_F(SchedulingCycleTest, MergedWritesCompleteTogetherWithTheNewestValue) {
  FakeTag& tag = Tag(u"Setpoint", u"S5", 1000, false);
  ASSERT_TRUE(host_->WriteWord(tag, 1, 11));
  ASSERT_TRUE(host_->WriteWord(tag, 2, 12));
  ASSERT_TRUE(host_->WriteWord(tag, 3, 13));
  Run(30);

  ASSERT_EQ(Functions(), "W");
  EXPECT_EQ(devices_.GetRegister(1, 5), 3);
  ASSERT_TRUE(tag.writes.WaitForCount(3));
  std::vector<DWORD> handles;
  for (const WriteCompletion& write : tag.writes.Events()) {
    EXPECT_EQ(write.result, 1);
    handles.push_back(write.handle);
  }
  EXPECT_EQ(handles, (std::vector<DWORD>{11, 12, 13}));
}

TEST_F(SchedulingCycleTest, DemotedDeviceIsFailedWithoutTraffic) {
  device_->demoted = true;
  device_->discardWritesWhileDemoted = true;
  FakeTag& read = Tag(u"Read", u"R0", 100);
  FakeTag& single = Tag(u"Single", u"S1", 100);
  ASSERT_TRUE(host_->WriteWord(single, 9, 21));
  Run(500);

  EXPECT_EQ(host_->Ports().sent.Count(), 0u);
  ASSERT_EQ(single.writes.Count(), 1u);
  EXPECT_EQ(single.writes.Events().front().result, 0);
  EXPECT_GT(BadReports(read), 0u);
  EXPECT_GT(BadReports(single), 0u);
  EXPECT_EQ(GoodReports(read) + GoodReports(single), 0u);
  EXPECT_EQ(LogCount(u"Unable to write to address 'S1' on device 'Channel1.Device1.'"), 0u);

  device_->demoted = false;
  Run(300);
  EXPECT_GT(GoodReports(read), 0u) << "reads resume once the device is back";
}

TEST_F(SchedulingCycleTest, SlowTagIsReadOnTimeAndTheFastestTagNeverStarves) {
  // Passes of 100 ms keep the run short; the scheduler tests cover the 10 ms grain.
  constexpr DWORD kLongPassMs = 100;
  std::map<WORD, std::vector<DWORD>> sendTimes;  // by register
  host_->Ports().SetResponder([&](const SentFrame& frame) {
    const auto request = test_driver::DecodeRequest(frame.bytes);
    if (request) sendTimes[request->address].push_back(host_->Tick().Now());
    return devices_.Answer(frame.bytes);
  });
  const DWORD start = host_->Tick().Now();
  Tag(u"Fast", u"S1", 10);
  Tag(u"Slow", u"S2", 10000);
  Run(25000, kLongPassMs);

  // Read at once on its first scan (its node's first period, which begins right after, does not
  // read it again), then every 10 s.
  const std::vector<DWORD>& slow = sendTimes[2];
  ASSERT_GE(slow.size(), 3u);
  EXPECT_LE(slow[0] - start, kLongPassMs);
  for (std::size_t i = 1; i < slow.size(); ++i) EXPECT_NEAR(slow[i] - slow[i - 1], 10000.0, kLongPassMs);

  // The 10 ms tag is read on every pass the slow one does not take.
  const std::vector<DWORD>& fast = sendTimes[1];
  ASSERT_GE(fast.size(), 25000u / kLongPassMs - slow.size() - 1);
  DWORD longestGap = 0;
  for (std::size_t i = 1; i < fast.size(); ++i) longestGap = std::max(longestGap, fast[i] - fast[i - 1]);
  EXPECT_LE(longestGap, 2 * kLongPassMs);
}

TEST_F(SchedulingCycleTest, NotRespondingIsLoggedOncePerErrorChange) {
  const std::u16string notResponding = u"Device 'Channel1.Device1' is not responding.";
  devices_.SetSilent(1, true);
  Tag(u"Single", u"S1", 100);
  RunUnanswered(600);  // several reads time out
  EXPECT_GE(device_->errorStates.CountIf([](bool error) { return error; }), 3u);
  EXPECT_EQ(LogCount(notResponding), 1u);
  EXPECT_EQ(
      host_->Log().CountIf([&](const LogLine& line) { return line.text == notResponding && line.eventType == 1; }), 1u)
      << "a warning";

  devices_.SetSilent(1, false);
  RunUnanswered(300);
  EXPECT_TRUE(WaitUntil([&] { return !device_->GetErrorState(); }));
  devices_.SetSilent(1, true);
  RunUnanswered(600);
  EXPECT_EQ(LogCount(notResponding), 2u);
}

TEST_F(SchedulingCycleTest, RescanReadsASlowTagAtOnceButNotAFastOne) {
  FakeTag& slow = Tag(u"Slow", u"S1", 1000);
  FakeTag& fast = Tag(u"Fast", u"S2", 250);
  Run(100);  // both read once
  const std::size_t slowReads = GoodReports(slow);
  const std::size_t fastReads = GoodReports(fast);
  host_->Rescan(slow);
  host_->Rescan(fast);
  Run(50);
  EXPECT_EQ(GoodReports(slow), slowReads + 1);
  EXPECT_EQ(GoodReports(fast), fastReads);
}

TEST_F(SchedulingCycleTest, RemovalWaitsForTheWriteInProgress) {
  host_->Ports().SetResponder({});  // the test answers by hand
  FakeTag& tag = Tag(u"Setpoint", u"S7", 1000, false);
  ASSERT_TRUE(host_->WriteWord(tag, 5, 31));
  ASSERT_TRUE(host_->Advance(kPassMs));
  ASSERT_TRUE(host_->Ports().sent.WaitForCount(1));

  ASSERT_TRUE(host_->RemoveTag(tag));
  ASSERT_TRUE(host_->Advance(kPassMs));
  ASSERT_TRUE(host_->Advance(kPassMs));
  EXPECT_TRUE(tag.IsAttached()) << "the write is still with the device";

  host_->Ports().PortOfSlot(0)->Deliver(test_driver::WriteReply(1, 7));
  ASSERT_TRUE(tag.writes.WaitForCount(1));
  ASSERT_TRUE(host_->Advance(kPassMs));
  EXPECT_FALSE(tag.IsAttached());
}

TEST_F(SchedulingCycleTest, SimulatedDeviceCompletesWithoutTraffic) {
  device_->simulated = true;
  FakeTag& read = Tag(u"Read", u"R0", 100);
  FakeTag& single = Tag(u"Single", u"S1", 100);
  ASSERT_TRUE(host_->WriteWord(single, 4, 41));
  Run(300);

  EXPECT_EQ(host_->Ports().sent.Count(), 0u);
  ASSERT_EQ(single.writes.Count(), 1u);
  EXPECT_EQ(single.writes.Events().front().result, 1);
  EXPECT_GT(GoodReports(read), 0u);
  ASSERT_GT(GoodReports(single), 0u);
  EXPECT_EQ(single.reports.Events().back().number, 4) << "the written value reads back";
}

TEST_F(SchedulingCycleTest, MissingPortFailsRequestsWithoutTraffic) {
  host_->Ports().refuseOpen = true;
  FakeTag& tag = Tag(u"Setpoint", u"S1", 1000, false);
  ASSERT_TRUE(host_->WriteWord(tag, 1, 51));
  Run(100);

  EXPECT_EQ(host_->Ports().sent.Count(), 0u);
  ASSERT_EQ(tag.writes.Count(), 1u);
  EXPECT_EQ(tag.writes.Events().front().result, 0);
  EXPECT_TRUE(device_->GetErrorState());
  EXPECT_EQ(LogCount(u"Unable to write to address 'S1' on device 'Channel1.Device1.'"), 1u);
  EXPECT_EQ(LogCount(u"Device 'Channel1.Device1' is not responding."), 0u);
}

TEST_F(SchedulingCycleTest, DisabledDeviceInvalidatesReadsAndFailsWritesSilently) {
  FakeTag& single = Tag(u"Single", u"S1", 100);
  Run(100);
  ASSERT_GT(GoodReports(single), 0u);
  device_->enabled = false;
  ASSERT_TRUE(host_->WriteWord(single, 3, 61));
  host_->Ports().sent.Clear();
  Run(300);

  EXPECT_EQ(host_->Ports().sent.Count(), 0u);
  EXPECT_EQ(BadReports(single), 1u) << "the value is lost once";
  EXPECT_TRUE(device_->GetErrorState());
  ASSERT_EQ(single.writes.Count(), 1u);
  EXPECT_EQ(single.writes.Events().front().result, 0);
  EXPECT_EQ(LogCount(u"Unable to write to address 'S1' on device 'Channel1.Device1.'"), 0u);
}

TEST_F(SchedulingCycleTest, BlockReadCoversItsActiveMembersOnly) {
  // Block reads of the test driver span registers; single reads of members ask for one.
  const auto blockSpans = [&] {
    std::vector<std::pair<WORD, BYTE>> spans;
    for (const SentFrame& frame : host_->Ports().sent.Events()) {
      const auto request = test_driver::DecodeRequest(frame.bytes);
      if (request && request->function == test_driver::kReadRequest && request->count > 1) {
        spans.emplace_back(request->address, request->count);
      }
    }
    host_->Ports().sent.Clear();
    channel_->blockReads.Clear();
    channel_->tagWrites.Clear();
    return spans;
  };
  FakeTag& low = Tag(u"Low", u"R2", 100);
  Tag(u"Middle", u"R5", 100);
  FakeTag& high = Tag(u"High", u"R9", 100);
  Run(300);
  const auto all = blockSpans();
  ASSERT_FALSE(all.empty());
  EXPECT_EQ(all.back(), (std::pair<WORD, BYTE>{2, 8})) << "registers 2 to 9";

  host_->StopScan(high);
  Run(300);
  const auto lower = blockSpans();
  ASSERT_FALSE(lower.empty());
  EXPECT_EQ(lower.back(), (std::pair<WORD, BYTE>{2, 4})) << "registers 2 to 5";

  host_->StopScan(low);
  Run(300);
  EXPECT_TRUE(blockSpans().empty()) << "register 5 alone";
}

TEST_F(SchedulingCycleTest, RefusedAddressDeactivatesTheWholeBlock) {
  devices_.Refuse(1, 3);
  FakeTag& first = Tag(u"First", u"R2", 100);
  FakeTag& refused = Tag(u"Refused", u"R3", 100);
  Run(300);
  const std::size_t frames = host_->Ports().sent.Count();
  EXPECT_EQ(frames, 1u) << "one block read, then no more traffic for the block";
  EXPECT_GT(BadReports(first), 0u);
  EXPECT_GT(BadReports(refused), 0u);
  ASSERT_TRUE(host_->WriteWord(first, 1, 71));
  Run(50);
  EXPECT_EQ(host_->Ports().sent.Count(), frames) << "writes of deactivated tags fail without traffic";
  EXPECT_EQ(first.writes.Events().front().result, 0);
}

class KeepRefusedTagsTest : public SchedulingCycleTest {
 protected:
  void SetUp() override {
    SetDriverSetting(u"DisableDeactivateTag", 1);
    SchedulingCycleTest::SetUp();
  }
};

TEST_F(KeepRefusedTagsTest, RefusedAddressOnlyFailsTheRead) {
  devices_.Refuse(1, 3);
  FakeTag& refused = Tag(u"Refused", u"R3", 100);
  Run(500);
  EXPECT_GT(host_->Ports().sent.Count(), 2u) << "the block is still read";
  EXPECT_GT(BadReports(refused), 0u);
  EXPECT_TRUE(device_->GetErrorState());
  EXPECT_EQ(LogCount(u"Device 'Channel1.Device1' is not responding."), 1u);
}

// Removals wait for the selection's maintenance, which runs on every (Interleave + 1)-th call
// of FwGetNextRequest; the idle test driver calls it once a timer pass.
class InterleaveTest : public SchedulingCycleTest, public ::testing::WithParamInterface<DWORD> {
 protected:
  void SetUp() override {
    SetDriverSetting(u"Interleave", GetParam());
    SchedulingCycleTest::SetUp();
  }

  // Removes the tag and waits until the driver has let it go; the timer passes counted then.
  DWORD PassesWhenRemoved(FakeTag& tag) {
    EXPECT_TRUE(host_->RemoveTag(tag));
    EXPECT_TRUE(WaitUntil([&] { return !tag.IsAttached(); }));
    return channel_->TimerPasses();
  }
};

TEST_P(InterleaveTest, RemovalsWaitForEveryInterleavePlusOnethCall) {
  const DWORD interleave = GetParam();
  FakeTag& first = Tag(u"First", u"R1", 1000, false);
  FakeTag& second = Tag(u"Second", u"R2", 1000, false);
  ASSERT_TRUE(host_->WaitForPasses(*channel_, 2));
  const DWORD firstRemoved = PassesWhenRemoved(first);
  // The maintenance that took the first tag has just run: the next comes interleave + 1
  // passes later (one pass either way for when the test looks).
  const DWORD secondRemoved = PassesWhenRemoved(second);
  EXPECT_GE(secondRemoved - firstRemoved + 1, interleave + 1);
  EXPECT_LE(secondRemoved - firstRemoved, interleave + 2);
}

INSTANTIATE_TEST_SUITE_P(Settings, InterleaveTest, ::testing::Values(0u, 3u, 8u));

}  // namespace
}  // namespace driver_tests
