// The release of symbol handles through the real module against the simulated controllers:
// handles of freed tags go back in batches of one sum write per device, and the driver's stop
// sends what is left, one request per device.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "drivers/twincat_optilogic/adsdrv/tests/ads_rig.h"
#include "tests/sim/fault_plan.h"
#include "tests/support/wait_until.h"

namespace nx::adsdrv {
namespace {

using namespace std::chrono_literals;
using namespace nx::ads;
using nx::test::WaitUntil;
using rig::kMemory;

constexpr std::uint32_t kAdsTypeInt = 2;

// Shared steps for the tests: reading tags gives the driver symbol handles to hold, and removing
// those tags leaves the handles to be released. What goes back is judged by the counts the
// simulated controllers keep, not by anything the driver reports.
class HandleReleaseTest : public rig::AdsRig {
 protected:
  // `count` INT variables on `controller` and a tag of each on `device`, read once, then no longer
  // scanned.
  std::vector<driver_test::FakeTag*> ReadOnce(rig::Controller& controller, driver_test::FakeDevice& device, int count) {
    std::vector<driver_test::FakeTag*> tags;
    for (int i = 0; i < count; ++i) {
      const std::string name = "MAIN.V" + std::to_string(i);
      // Each variable takes two bytes, so V3 lies at offset 6 and no two overlap.
      controller.target.AddSymbol({name, kMemory, static_cast<std::uint32_t>(2 * i), 2, "INT", kAdsTypeInt});
      tags.push_back(&Scan(device, rig::Wide(name), DATATYPE_WORD, 1000));
    }
    // One good report from each tag shows that its read has finished. The limit of 20 s is wide
    // because up to 500 tags are read here.
    EXPECT_TRUE(WaitUntil(
        [&] {
          for (const auto* tag : tags) {
            if (tag->reports.CountIf([](const driver_test::TagReport& r) { return r.good; }) == 0) return false;
          }
          return true;
        },
        20s));
    for (auto* tag : tags) host->StopScan(*tag);
    return tags;
  }

  // Counts the single releases packed inside sum writes, not the sum writes themselves: one
  // request that frees 500 handles counts as 500 here and as 1 in Requests(kGroupSumWrite).
  std::size_t Releases(const rig::Controller& controller) const {
    return controller.target.SubRequests(kGroupReleaseSymbolHandle);
  }
};

TEST_F(HandleReleaseTest, The500thFreedHandleOfADeviceSendsOneReleaseOfAll) {
  auto& device = AddDevice(u"PLC", u"5.12.34.56.1.1");
  Start();
  const auto tags = ReadOnce(first, device, 500);
  ASSERT_EQ(first.target.OpenHandles(), 500u);
  for (int i = 0; i < 499; ++i) ASSERT_TRUE(host->RemoveTag(*tags[i]));
  // Gives a release sent too early time to arrive; checked at once, the zero below could pass with
  // a request still on its way.
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(first.target.Requests(kGroupSumWrite), 0u);

  ASSERT_TRUE(host->RemoveTag(*tags[499]));
  // The open handles reach 0 only once the controller has carried out the release, so the counts
  // below are read after it arrived.
  ASSERT_TRUE(WaitUntil([&] { return first.target.OpenHandles() == 0; }));
  EXPECT_EQ(first.target.Requests(kGroupSumWrite), 1u);
  EXPECT_EQ(Releases(first), 500u);
}

// Three and two handles stay far below the batch of 500, so nothing goes out before the stop. The
// unequal numbers would show handles sent to the wrong controller.
TEST_F(HandleReleaseTest, TheStopSendsOneReleasePerDevice) {
  auto& one = AddDevice(u"One", u"5.12.34.56.1.1");
  auto& two = AddDevice(u"Two", u"5.12.34.57.1.1");
  Start();
  const auto ofOne = ReadOnce(first, one, 3);
  const auto ofTwo = ReadOnce(second, two, 2);
  for (auto* tag : ofOne) ASSERT_TRUE(host->RemoveTag(*tag));
  for (auto* tag : ofTwo) ASSERT_TRUE(host->RemoveTag(*tag));
  EXPECT_EQ(first.target.Requests(kGroupSumWrite), 0u);

  ASSERT_TRUE(host->Stop());
  EXPECT_EQ(first.target.Requests(kGroupSumWrite), 1u);
  EXPECT_EQ(Releases(first), 3u);
  EXPECT_EQ(second.target.Requests(kGroupSumWrite), 1u);
  EXPECT_EQ(Releases(second), 2u);
  EXPECT_EQ(first.target.OpenHandles() + second.target.OpenHandles(), 0u);
}

// Three attempts of 500 ms would take at least 1500 ms, over the limit of 1200 ms; a single one
// leaves 700 ms for the rest of the stop.
TEST_F(HandleReleaseTest, TheStopGivesASilentControllerOneTry) {
  auto& device = AddDevice(u"PLC", u"5.12.34.56.1.1");
  device.attempts = 3;
  device.requestTimeoutMs = 500;
  Start();
  const auto tags = ReadOnce(first, device, 1);
  ASSERT_TRUE(host->RemoveTag(*tags[0]));
  // The controller falls silent only now, because the tag had to be read first for a handle to be
  // pending at the stop.
  first.simulator.SetPlan(sim::FaultPlan().From(1, {.kind = sim::FaultKind::Silent}));
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(host->Stop());
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1200ms);
  EXPECT_EQ(first.target.Requests(kGroupSumWrite), 1u);
}

}  // namespace
}  // namespace nx::adsdrv
