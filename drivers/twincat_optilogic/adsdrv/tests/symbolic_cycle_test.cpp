// The read and write cycles of "TwinCAT PLC" devices through the real module, the ADS wrapper
// and the TcAdsDll stand-in, against the simulated controller: what a cycle costs in requests,
// symbols that go and come back, a controller without handles, a controller that stops, and
// late and split replies.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "drivers/protocols/ads/ams_frames.h"
#include "drivers/test_host/device_settings_xml.h"
#include "drivers/twincat_optilogic/adsdrv/tests/ads_rig.h"
#include "platform/bytes/byte_writer.h"
#include "tests/sim/fault_plan.h"
#include "tests/support/wait_until.h"

namespace nx::adsdrv {
namespace {

using namespace std::chrono_literals;
using namespace nx::ads;
using nx::test::WaitUntil;
using rig::kMemory;
using sim::Bytes;

constexpr std::uint32_t kAdsTypeInt = 2;
constexpr std::uint32_t kAdsTypeBig = 65;
constexpr std::uint32_t kAdsTypeUInt8 = 17;

// Low byte first, as the controller stores an INT: 1000 is 0x03E8 and gives E8 03.
Bytes Le16(std::uint16_t value) { return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)}; }

// Each test gets its own simulated controller and one device. Symbols, settings and fault plans
// are mostly set up before Start, then tags are scanned and the controller's request counts
// compared with what the cycles should have cost.
class SymbolicCycleTest : public rig::AdsRig {
 protected:
  // INT variables MAIN.V0 ... at 2-byte steps, each holding 1000 + its number.
  void AddInts(int count) {
    for (int i = 0; i < count; ++i) {
      // The value follows from the number of the variable, so a tag that receives its neighbour's
      // bytes is noticed: V3 lies at offset 6 and holds 1003.
      const auto offset = static_cast<std::uint32_t>(2 * i);
      first.target.AddSymbol({"MAIN.V" + std::to_string(i), kMemory, offset, 2, "INT", kAdsTypeInt});
      first.target.Set(kMemory, offset, Le16(static_cast<std::uint16_t>(1000 + i)));
    }
  }

  std::vector<driver_test::FakeTag*> ScanInts(driver_test::FakeDevice& device, int count) {
    std::vector<driver_test::FakeTag*> tags;
    for (int i = 0; i < count; ++i) tags.push_back(&Scan(device, rig::Wide("MAIN.V" + std::to_string(i))));
    return tags;
  }

  // Every tag has had `reports` good reports.
  static bool AllRead(const std::vector<driver_test::FakeTag*>& tags, std::size_t reports = 1) {
    // The 20 seconds are for all the tags together. Bad reports do not fail the wait, they just do
    // not count.
    return WaitUntil(
        [&] {
          for (const auto* tag : tags) {
            if (tag->reports.CountIf([](const driver_test::TagReport& r) { return r.good; }) < reports) return false;
          }
          return true;
        },
        20s);
  }

  // `count` INT variables and their tags on a started device, each read once.
  std::vector<driver_test::FakeTag*> ReadInts(int count) {
    // The symbols must exist before the first scan, or the tags would begin with failed lookups
    // and the request counts would be off.
    AddInts(count);
    Start();
    auto tags = ScanInts(*device, count);
    // An ASSERT cannot be used in a function that returns a value, so callers check HasFailure
    // before they go on.
    EXPECT_TRUE(AllRead(tags));
    return tags;
  }

  // The tags' scans stop and the cycle under way ends, so that the counts hold still.
  void Quiet(const std::vector<driver_test::FakeTag*>& tags) {
    // Stopping a scan does not recall requests already on their way, so the loop below watches the
    // controller's counters until two looks 150 ms apart agree. Without this a late cycle could
    // slip in between two compared counts.
    for (auto* tag : tags) host->StopScan(*tag);
    std::size_t seen = 0;
    for (;;) {
      std::this_thread::sleep_for(150ms);
      // Sum reads carry the values, sum read-writes the symbol checks and handle requests, so a
      // cycle at work shows in one of the two.
      const std::size_t now = target.Requests(kGroupSumRead) + target.Requests(kGroupSumReadWrite);
      if (now == seen) return;
      seen = now;
    }
  }

  // A shorter name for the controller's memory, symbols and counters. It is the same object as
  // first.target.
  sim::ads::AdsTarget& target = first.target;
  // Added when the fixture is constructed, so a test body can still change the device's settings
  // before Start.
  driver_test::FakeDevice* device = &AddDevice(u"PLC", u"5.12.34.56.1.1");
};

TEST_F(SymbolicCycleTest, ResolvedTagsCostOneSymbolCheckAndOneSumReadPerCycle) {
  const auto tags = ReadInts(200);
  ASSERT_FALSE(HasFailure());
  Quiet(tags);
  // Each tag was resolved once and got one handle.
  EXPECT_EQ(target.SubRequests(kGroupSymbolHandleByName), 200u);
  // Every value read is paired with one check of the symbol's entry. The 200 on top are the first
  // lookups, one for each tag.
  EXPECT_EQ(target.SubRequests(kGroupSymbolInfoByNameEx), target.SubRequests(kGroupSymbolValueByHandle) + 200);
  for (std::size_t i = 0; i < tags.size(); ++i) {
    EXPECT_EQ(tags[i]->reports.Last()->number, 1000.0 + static_cast<double>(i));
  }

  // Counting restarts only after Quiet, so the lookups and handle requests of the first phase
  // cannot leak into the steady state measured here.
  target.ClearCounts();
  for (auto* tag : tags) host->StartScan(*tag);
  ASSERT_TRUE(AllRead(tags, 4));
  Quiet(tags);
  const std::size_t sumReads = target.Requests(kGroupSumRead);
  ASSERT_GT(sumReads, 0u);
  // One sum read-write for each sum read: the symbol check. No handle is asked for again, as the
  // next line confirms.
  EXPECT_EQ(target.Requests(kGroupSumReadWrite), sumReads);
  EXPECT_EQ(target.SubRequests(kGroupSymbolHandleByName), 0u);
  EXPECT_EQ(target.SubRequests(kGroupSymbolInfoByNameEx), target.SubRequests(kGroupSymbolValueByHandle));
  // Far fewer calls than tag reads: the reads of a cycle share their sum read.
  EXPECT_LT(sumReads * 20, target.SubRequests(kGroupSymbolValueByHandle));

  // A new tag costs one request for its entry and one for its handle.
  first.target.AddSymbol({"MAIN.NEW", kMemory, 1000, 2, "INT", kAdsTypeInt});
  // The 200 variables end at byte 400, so offset 1000 is clear of them. The first 200 tags are no
  // longer scanned, which leaves the new tag alone in the counts.
  target.ClearCounts();
  auto& added = Scan(*device, u"MAIN.NEW");
  ASSERT_TRUE(AllRead({&added}));
  Quiet({&added});
  EXPECT_EQ(target.SubRequests(kGroupSymbolHandleByName), 1u);
  EXPECT_EQ(target.Requests(kGroupSumReadWrite), target.Requests(kGroupSumRead) + 2);
}

TEST_F(SymbolicCycleTest, ADeletedSymbolIsReportedOnceAndTheTagRecoversWhenItReturns) {
  const auto tags = ReadInts(2);
  ASSERT_FALSE(HasFailure());
  ASSERT_TRUE(target.RemoveSymbol("MAIN.V1"));
  ASSERT_TRUE(tags[1]->reports.WaitFor([](const driver_test::TagReport& r) { return !r.good; }));
  const std::size_t before = tags[0]->reports.Count();
  // Six more reports of the healthy tag let further cycles pass over the deleted symbol. Only then
  // does a count of one show that the message is not repeated.
  ASSERT_TRUE(WaitUntil([&] { return tags[0]->reports.Count() > before + 5; }, 10s));
  EXPECT_EQ(Logged(u"Unable to read tag 'MAIN.V1' on device 'Channel1.PLC'.  Error Code '1808'."), 1u);
  EXPECT_EQ(Logged(u"MAIN.V0"), 0u);

  target.AddSymbol({"MAIN.V1", kMemory, 2, 2, "INT", kAdsTypeInt});
  // A value other than the old 1001 proves that the report comes from the symbol that returned.
  target.Set(kMemory, 2, Le16(4242));
  EXPECT_TRUE(GoodReportOf(*tags[1], 4242));
}

TEST_F(SymbolicCycleTest, AControllerOutOfHandlesIsAskedAgainAfterPausesThenTheTagsFail) {
  AddInts(1);
  // The number of tries is set before Start, together with the refusal, so that the very first
  // handle request already fails.
  device->attempts = 3;
  target.Refuse(kGroupSymbolHandleByName, 1814);
  Start();
  const DWORD start = GetTickCount();
  // Scanned each second, so that the next round's tries have not begun when the first failure
  // is counted.
  auto& tag = Scan(*device, u"MAIN.V0", DATATYPE_WORD, 1000);
  ASSERT_TRUE(tag.reports.WaitFor([](const driver_test::TagReport& r) { return !r.good; }));
  // Three tries with two pauses of 100 ms between them.
  EXPECT_EQ(target.SubRequests(kGroupSymbolHandleByName) % 3, 0u);
  EXPECT_GE(target.SubRequests(kGroupSymbolHandleByName), 3u);
  // Two pauses of 100 ms make at least 200. The unsigned difference stays right even if the tick
  // counter wraps in between.
  EXPECT_GE(GetTickCount() - start, 200u);
  EXPECT_EQ(Logged(u"Error Code '1814'."), 1u);

  // Code 0 lifts the refusal, and the same tag must then read without being added again.
  target.Refuse(kGroupSymbolHandleByName, 0);
  EXPECT_TRUE(GoodReportOf(tag, 1000));
}

TEST_F(SymbolicCycleTest, AStoppedControllerPutsTheDeviceInErrorAndReadsResumeWhenItRestarts) {
  const auto tags = ReadInts(2);
  ASSERT_FALSE(HasFailure());
  first.Stop();
  ASSERT_TRUE(device->errorStates.WaitFor([](bool error) { return error; }, 10s));
  // The connection the controller closed.
  ASSERT_TRUE(WaitUntil([&] { return Logged(u"Device 'Channel1.PLC' is not repsonding.  Error Code '10054'.") > 0; }));
  // Further failed cycles while the controller is down must not log the message again, whatever
  // error code they end with.
  EXPECT_EQ(Logged(u"is not repsonding"), 1u);

  // Changed while the controller is stopped: a report of 7 can only come from a read after the
  // restart, since V0 held 1000 before.
  first.target.Set(kMemory, 0, Le16(7));
  first.Restart();
  EXPECT_TRUE(GoodReportOf(*tags[0], 7));
  EXPECT_TRUE(device->errorStates.WaitFor([](bool error) { return !error; }));
}

TEST_F(SymbolicCycleTest, LateAndSplitRepliesNeverGiveATagAnotherTagsValue) {
  AddInts(20);
  // A late reply takes 300 ms and the device waits 200, so it arrives when its request has been
  // given up and a later one may be waiting. Split replies, with a gap of 5 ms, still arrive in
  // time.
  device->requestTimeoutMs = 200;
  device->attempts = 2;
  first.simulator.SetPlan(sim::FaultPlan().Random(
      159, 0.3, {{.kind = sim::FaultKind::Late, .ms = 300}, {.kind = sim::FaultKind::Split, .ms = 5}}));
  Start();
  const auto tags = ScanInts(*device, 20);
  ASSERT_TRUE(AllRead(tags, 3));
  for (std::size_t i = 0; i < tags.size(); ++i) {
    for (const auto& report : tags[i]->reports.Events()) {
      // Bad reports are acceptable under these faults. A good one with another tag's number is
      // not, and the whole history is checked, not just the last report.
      if (report.good) {
        EXPECT_EQ(report.number, 1000.0 + static_cast<double>(i)) << "tag " << i;
      }
    }
  }
}

TEST_F(SymbolicCycleTest, WritesGoByHandleAndAByteStringWritesOnlyItsOwnBytes) {
  target.AddSymbol({"MAIN.V0", kMemory, 0, 2, "INT", kAdsTypeInt});
  target.AddSymbol({"MAIN.BYTES", kMemory, 100, 20, "ARRAY [0..19] OF BYTE", kAdsTypeBig});
  // The element has its own symbol of one byte at offset 104. The tag's address adds /3 to it, so
  // the tag spans three bytes of the array.
  target.AddSymbol({"MAIN.BYTES[4]", kMemory, 104, 1, "BYTE", kAdsTypeUInt8});
  // The fill pattern makes any byte written outside the string visible.
  target.Set(kMemory, 100, Bytes(20, 0xAA));
  Start();
  auto& word = Scan(*device, u"MAIN.V0");
  auto& text = Scan(*device, u"MAIN.BYTES[4]/3", DATATYPE_STRING);
  ASSERT_TRUE(text.reports.WaitFor([](const driver_test::TagReport& r) { return r.good; }));

  ASSERT_TRUE(host->WriteWord(word, 513, 1));
  ASSERT_TRUE(word.writes.WaitForCount(1));
  EXPECT_EQ(word.writes.Last()->result, 1);
  // 513 is 0x0201, so the low byte 1 comes first in memory.
  EXPECT_EQ(target.Get(kMemory, 0, 2), (Bytes{1, 2}));

  VARIANT value{};
  value.vt = VT_BSTR;
  // The test allocates the string and has to free it itself, which it does once WriteValue has
  // returned.
  value.bstrVal = SysAllocString(u"XYZ");
  ASSERT_TRUE(host->WriteValue(text, value, 2));
  SysFreeString(value.bstrVal);
  ASSERT_TRUE(text.writes.WaitForCount(1));
  EXPECT_EQ(text.writes.Last()->result, 1);
  // Only bytes 4 to 6 change. Neither a terminator after XYZ nor the rest of the array may be
  // written.
  Bytes expected(20, 0xAA);
  expected[4] = 'X';
  expected[5] = 'Y';
  expected[6] = 'Z';
  EXPECT_EQ(target.Get(kMemory, 100, 20), expected);
}

TEST_F(SymbolicCycleTest, ACycleCarriesNoMoreWritesThan500ByTheConsecutiveWriteLimit) {
  AddInts(20);
  // The limit has to be in place before Start, because the 15 writes of a cycle follow from it.
  channel->maxConsecutiveWrites = 32;
  Start();
  std::vector<driver_test::FakeTag*> tags;
  // The tags are added to the host without being scanned, so that no reads mix with the writes
  // being counted.
  for (int i = 0; i < 20; ++i) {
    tags.push_back(&device->AddTag(names.emplace_back(rig::Wide("W" + std::to_string(i))).c_str(),
                                   rig::Wide("MAIN.V" + std::to_string(i)).c_str(), DATATYPE_WORD, 100000));
    ASSERT_TRUE(host->AddTag(*tags.back()));
  }
  // All twenty writes are queued under one held tick. If a cycle could start between them, the
  // split into 15 and 5 would depend on timing.
  WithTickHeld([&] {
    for (std::size_t i = 0; i < tags.size(); ++i) ASSERT_TRUE(host->WriteWord(*tags[i], 7, static_cast<DWORD>(i + 1)));
  });
  for (auto* tag : tags) ASSERT_TRUE(tag->writes.WaitForCount(1));
  // 500 / 32 = 15 writes in the first cycle, the other 5 in the next.
  EXPECT_EQ(target.Requests(kGroupSumWrite), 2u);
  // Reads by handle would count here too, so exactly 20 also shows that no tag was read.
  EXPECT_EQ(target.SubRequests(kGroupSymbolValueByHandle), 20u);
}

TEST_F(SymbolicCycleTest, OpcPropertiesOfASymbolOrOfTheStructureAboveItDecideItsAccess) {
  ASSERT_TRUE(driver_test::LoadDeviceSettings(
      *device, u"<BeckhoffCompatible><Properties>true</Properties></BeckhoffCompatible>"));
  target.AddSymbol({"MAIN.WO", kMemory, 0, 2, "INT", kAdsTypeInt, 0, "~(OPC:1: OPC_PROP[0005]: 2 :)"});
  target.AddSymbol({"MAIN.RO", kMemory, 2, 2, "INT", kAdsTypeInt, 0, "~(OPC:1: OPC_PROP[0005]: 1 :)"});
  target.AddSymbol({"MAIN.ST", kMemory, 4, 4, "ST_A", kAdsTypeBig, 0, "~(OPC:1: OPC_PROP[0005]: 1 :)"});
  target.AddSymbol({"MAIN.ST.X", kMemory, 4, 2, "INT", kAdsTypeInt, 0, ""});
  target.AddSymbol({"MAIN.ST.Y", kMemory, 6, 2, "INT", kAdsTypeInt, 0, ""});
  // Four INTs in a row: WO is 7, RO is 8, ST.X is 9 and ST.Y is 10.
  target.Set(kMemory, 0, Bytes{7, 0, 8, 0, 9, 0, 10, 0});
  Start();
  auto& writeOnly = Scan(*device, u"MAIN.WO");
  // Memory holds 7 there, so the reported 0 shows that the value is withheld and not merely unset.
  EXPECT_TRUE(GoodReportOf(writeOnly, 0)) << "a write-only variable reads as zero";
  Quiet({&writeOnly});
  target.ClearCounts();

  std::vector<driver_test::FakeTag*> refused;
  for (const auto* address : {u"MAIN.RO", u"MAIN.ST.X", u"MAIN.ST.Y"}) {
    // The long scan time leaves each tag a single read during the test. More cycles would add
    // symbol checks to the count below.
    refused.push_back(&Scan(*device, address, DATATYPE_WORD, 100000));
    ASSERT_TRUE(refused.back()->reports.WaitFor([](const driver_test::TagReport& r) { return r.good; }));
  }
  // Two requests of each tag's entry, and the structure's verdict fetched once, for the first of
  // its members.
  EXPECT_EQ(target.SubRequests(kGroupSymbolInfoByNameEx), 3 * 2u + 2);
  for (auto* tag : refused) {
    ASSERT_TRUE(host->WriteWord(*tag, 1, 1));
    ASSERT_TRUE(tag->writes.WaitForCount(1));
    // A refused write still completes, with result 0 where a successful one gives 1.
    EXPECT_EQ(tag->writes.Last()->result, 0);
  }
  EXPECT_EQ(Logged(u"Tag access is read-only."), 3u);
  // The six bytes from offset 2 hold RO, X and Y, all as they were set at the start.
  EXPECT_EQ(target.Get(kMemory, 2, 6), (Bytes{8, 0, 9, 0, 10, 0}));
}

}  // namespace
}  // namespace nx::adsdrv
