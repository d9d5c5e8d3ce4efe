// The call-level front end: a call site applies its plan per call name and number, holds hung
// calls until released, and records every call; a stand-in library built under its file name
// answers through its own call site, which the test reaches through the library's export.
#include "tests/sim/call_site.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace nx::sim::test {
namespace {

using namespace std::chrono_literals;

// Calls are numbered per name, so the second GetStatus gets -5 wherever the reads fall. On picks
// one number, From that number and those after it.
TEST(CallSiteTest, ThePlanGoesToTheCallsScheduledByNameAndNumber) {
  CallSite calls;
  calls.SetPlan(CallPlan()
                    .On("GetStatus", 2, {.kind = CallFaultKind::Result, .result = -5})
                    .From("Read", 3, {.kind = CallFaultKind::LateCallback, .ms = 700})
                    .On("Read", 4, {.kind = CallFaultKind::NoCallback}));
  EXPECT_FALSE(calls.Enter("GetStatus").result);
  EXPECT_EQ(calls.Enter("GetStatus", "GetStatus @1").result, -5);
  EXPECT_FALSE(calls.Enter("GetStatus").result);
  // Reads 1 and 2 match nothing and read 3 is late. Read 4 matches both entries, and their effects
  // add up: 700 ms late and no callback.
  for (int i = 1; i <= 4; ++i) {
    const CallOutcome read = calls.Enter("Read");
    EXPECT_FALSE(read.result) << i;
    EXPECT_EQ(read.callbackAfterMs, i >= 3 ? 700u : 0u) << i;
    EXPECT_EQ(read.callback, i != 4) << i;
  }
  EXPECT_EQ(calls.Count("GetStatus"), 3u);
  EXPECT_EQ(calls.Count("Read"), 4u);
  EXPECT_EQ(calls.LastCall(), "Read");
  const auto recorded = calls.Calls();
  ASSERT_EQ(recorded.size(), 7u);
  EXPECT_EQ(recorded[1].text, "GetStatus @1");
  EXPECT_EQ(recorded[1].note, "result -5");
  EXPECT_EQ(recorded[6].note, "callback 700 ms late, no callback");
  EXPECT_NE(calls.Dump().find("GetStatus @1  [result -5]"), std::string::npos) << calls.Dump();
}

TEST(CallSiteTest, AHungCallReturnsOnlyOnceReleased) {
  CallSite calls;
  calls.SetPlan(CallPlan().On("Read", 1, {.kind = CallFaultKind::Hang}).On("Write", 1, {.kind = CallFaultKind::Hang}));
  std::atomic<int> returned{0};
  std::thread reader([&] {
    calls.Enter("Read");
    ++returned;
  });
  std::thread writer([&] {
    calls.Enter("Write");
    ++returned;
  });
  // Without these waits the check for 0 below could pass merely because the threads had not
  // started.
  ASSERT_TRUE(calls.WaitForHung("Read", 1));
  ASSERT_TRUE(calls.WaitForHung("Write", 1));
  calls.Enter("Read");  // the second read does not hang
  // Gives a call that failed to hang the time to return and be counted.
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(returned.load(), 0);
  calls.Release("Read");
  // The count rises after Enter returns, so it is read once the thread has ended.
  reader.join();
  EXPECT_EQ(returned.load(), 1) << "only the reads are released";
  EXPECT_EQ(calls.Hung("Write"), 1u);
  calls.Release();
  writer.join();
  EXPECT_EQ(returned.load(), 2);
}

TEST(CallSiteTest, ACallSiteGoneLeavesNoCallerHanging) {
  auto calls = std::make_unique<CallSite>();
  calls->SetPlan(CallPlan().From("Read", 1, {.kind = CallFaultKind::Hang}));
  // The reader uses a raw pointer because the closer changes `calls` itself at the same time.
  CallSite* const site = calls.get();
  std::thread reader([site] { site->Enter("Read"); });
  ASSERT_TRUE(calls->WaitForHung("Read", 1));
  std::thread closer([&] { calls.reset(); });
  // Were the caller left hanging, this join would never return: the test would stall, not fail.
  reader.join();
  closer.join();
}

TEST(StandInTest, AStandInLibraryAnswersThroughItsCallSite) {
  void* library = dlopen(NX_TOY_STAND_IN, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  // dlsym gives an untyped address, so the types here must be kept equal to the exports' by hand.
  const auto read = reinterpret_cast<int (*)(int, const char*)>(dlsym(library, "toy_read"));
  const auto site = reinterpret_cast<CallSite* (*)()>(dlsym(library, "StandInCalls"));
  const auto last = reinterpret_cast<const char* (*)()>(dlsym(library, "StandInLastCall"));
  ASSERT_TRUE(read != nullptr && site != nullptr && last != nullptr);
  site()->SetPlan(CallPlan().On("toy_read", 2, {.kind = CallFaultKind::Result, .result = 17}));
  EXPECT_EQ(read(3, "tank"), 0);
  EXPECT_EQ(read(4, "pump"), 17) << "the plan's result";
  EXPECT_STREQ(last(), "toy_read 4 \"pump\"");
  EXPECT_EQ(site()->Count("toy_read"), 2u);
  // The function and call site pointers must not be used after this.
  dlclose(library);
}

}  // namespace
}  // namespace nx::sim::test
