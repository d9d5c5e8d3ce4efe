// The driver in the test host against the point database behind the point-access wrapper:
// the update modes by scan rate and suffix, handles released after slow polls, reads and
// writes of every type, notifications, lost accessors, a missing library and the channel
// limit.
#include <gtest/gtest.h>

#include <string>

#include "drivers/clients/itclient/tests/intouch_folder.h"
#include "platform/com/variant.h"

namespace nx::itclient::test {
namespace {

using sim::CallFault;
using sim::CallFaultKind;
using sim::CallPlan;
using sim::intouch::PointKind;

// Runs the driver against simulated InTouch points and compares three views of the same work: the
// reports its tags receive, the state of points and handles in the database, and the library calls
// recorded there. Tests wait for a first report before they write, take counts or bring in faults,
// so that start-up work is not mistaken for the behaviour under test. WriteNumber hands a write to
// the host and Written waits for its outcome, because a write that was accepted can still fail
// later.
class InTouchRuntime : public InTouchFolderTest {
 protected:
  bool WriteNumber(FakeTag& tag, VARTYPE type, double value) {
    VARIANT variant;
    VariantInit(&variant);
    variant.vt = VT_R8;
    variant.dblVal = value;
    VARIANT typed;
    VariantInit(&typed);
    // The double is converted to the wanted variant type, so one helper serves the numeric writes:
    // -1 with VT_I2 arrives as the 16-bit integer -1.
    EXPECT_EQ(VariantChangeType(&typed, &variant, 0, type), S_OK);
    // True means that the host took the write, not that the point has changed.
    const bool queued = host_->WriteValue(tag, typed, 7);
    VariantClear(&typed);
    return queued;
  }
  bool Written(const FakeTag& tag, int result) {
    return RunUntil([&] {
      const auto writes = tag.writes.Events();
      // Looks at the newest write alone: 1 is success and 0 failure. An older write with the same
      // result would satisfy it as well, so the tests write to a tag once.
      return !writes.empty() && writes.back().result == result;
    });
  }
};

TEST_F(InTouchRuntime, TheModeFollowsTheScanRateInCombinationAndTheSuffixOverrides) {
  for (const char* name : {"Slow", "Fast", "SlowP", "FastN"}) db_->AddPoint(name, PointKind::Integer);
  Start();
  // Handles are kept after slow polls, so that each one's last activation shows.
  FakeDevice& device = Device(Channel(), UpdateFields(2, 60000, 0));
  struct Case {
    const WCHAR* address;
    const char* point;
    DWORD scanRate;
    bool notify;
  };
  // The limit is 60,000 ms. Slow at 100,000 is above it and is notified, Fast at 1,000 is below it
  // and is polled. The suffixes turn both choices round, and the lower-case p counts like a
  // capital. The point name is the address without its suffix.
  const Case cases[] = {
      {u"Slow", "Slow", 100000, true},
      {u"Fast", "Fast", 1000, false},
      {u"SlowP p", "SlowP", 100000, false},
      {u"FastN N", "FastN", 1000, true},
  };
  std::vector<FakeTag*> tags;
  for (const Case& c : cases) tags.push_back(&Tag(device, c.address, DATATYPE_LONG, c.scanRate));
  ASSERT_TRUE(RunUntil([&] {
    for (FakeTag* tag : tags) {
      if (Good(*tag) == 0) return false;
    }
    return true;
  })) << Log();
  // A slow poll's handle is deactivated after its read (just after its value is reported);
  // the others stay active.
  const auto settled = [&] {
    for (const Case& c : cases) {
      const auto handles = HandlesOf(c.point);
      // Works out to active for Slow, Fast and FastN and inactive for SlowP, the one tag that is
      // polled less often than the limit.
      if (handles.size() != 1 || handles[0].active != (c.notify || c.scanRate < 60000)) return false;
    }
    return true;
  };
  // A step of 0 keeps the tick still, so no further scan makes SlowP's handle active again while
  // the state settles.
  EXPECT_TRUE(RunUntil(settled, 0));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.point);
    const auto handles = HandlesOf(c.point);
    ASSERT_EQ(handles.size(), 1u);
    EXPECT_EQ(handles[0].notify, c.notify);
    EXPECT_EQ(handles[0].active, c.notify || c.scanRate < 60000);
  }
}

// Polls of a tag scanned less often than the maximum active time: the handle is deactivated
// after every read and, with delete inactive tags, deleted and created again for the next.
class InTouchSlowPoll : public InTouchRuntime, public ::testing::WithParamInterface<DWORD> {};

TEST_P(InTouchSlowPoll, DeactivatesAfterEachReadAndDeletesTheHandleWhenSoSet) {
  const DWORD remove = GetParam();
  db_->AddPoint("Level", PointKind::Integer);
  Start();
  // A scan every 1,000 ms is slower than the 500 ms maximum active time, so each poll ends with
  // the handle being released.
  FakeDevice& device = Device(Channel(), UpdateFields(0, 500, remove));
  FakeTag& tag = Tag(device, u"Level", DATATYPE_LONG, 1000);
  // Three good reads make sure that at least two full rounds of read and release have passed.
  ASSERT_TRUE(RunUntil([&] { return Good(tag) >= 3; })) << Log();
  const std::size_t reads = Good(tag);
  // One less than the reads, because the release after the latest read may still be under way when
  // its value is reported.
  EXPECT_GE(Count("PtAccHandleDeactivate"), reads - 1);
  const auto handles = HandlesOf("Level");
  if (remove != 0) {
    // With deletion on, no handle outlives its read, so each read needs a new one.
    EXPECT_GE(Count("PtAccHandleCreate"), reads);
    EXPECT_GE(Count("PtAccHandleDelete"), reads - 1);
  } else {
    // With deletion off, the first handle is made active again for later reads, so it is created
    // once and still exists.
    EXPECT_EQ(Count("PtAccHandleCreate"), 1u);
    ASSERT_EQ(handles.size(), 1u);
  }
}

// Runs the test once with deletion of inactive handles and once without.
INSTANTIATE_TEST_SUITE_P(DeleteInactive, InTouchSlowPoll, ::testing::Values(DWORD{1}, DWORD{0}));

TEST_F(InTouchRuntime, ReadsEveryTypeWithOneCallEach) {
  db_->AddPoint("Flag", PointKind::Discrete);
  db_->AddPoint("Count", PointKind::Integer);
  db_->AddPoint("Temp", PointKind::Real);
  db_->AddPoint("Total", PointKind::Analog);
  db_->AddPoint("Text", PointKind::Message);
  db_->SetNumber("Flag", 1);
  db_->SetNumber("Count", 0x1234);
  db_->SetNumber("Temp", 2.5);
  db_->SetNumber("Total", -1.0e10);
  db_->SetText("Text", "open");
  Start();
  FakeDevice& device = Device(Channel(), {});
  struct Case {
    const WCHAR* address;
    DATATYPE type;
    const char* call;
    double number;
  };
  // The stored 0x1234 is 4660. As a char or byte it keeps its low eight bits, 0x34; as BCD its hex
  // digits are read as decimal digits, giving 1234. A true boolean is reported as -1, the variant
  // form of true.
  const Case cases[] = {
      {u"Flag", DATATYPE_BOOLEAN, "PtAccReadD", -1}, {u"Count", DATATYPE_CHAR, "PtAccReadI", 0x34},
      {u"Count", DATATYPE_BYTE, "PtAccReadI", 0x34}, {u"Count", DATATYPE_SHORT, "PtAccReadI", 0x1234},
      {u"Count", DATATYPE_BCD, "PtAccReadI", 1234},  {u"Count", DATATYPE_LBCD, "PtAccReadI", 1234},
      {u"Temp", DATATYPE_FLOAT, "PtAccReadR", 2.5},  {u"Total", DATATYPE_DOUBLE, "PtAccReadA", -1.0e10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // Five cases share PtAccReadI, so calls are counted from just before this case's tag is added.
    const std::size_t callsBefore = Count(c.call);
    // The 100,000 ms scan rate is longer than the 30,000 ms one RunUntil can cover, so a case
    // makes few reads.
    FakeTag& tag = Tag(device, c.address, c.type, 100000);
    ASSERT_TRUE(RunUntil([&] { return Good(tag) > 0; })) << Log();
    EXPECT_EQ(tag.reports.Events().back().number, c.number);
    // One call per read while the tag is scanned; a read taken just before the scan stopped
    // may make its call and report nothing.
    const std::size_t readsAtStop = Good(tag);
    host_->StopScan(tag);
    // The tag is stopped and the tick stands still, so both counts come to rest. Calls must reach
    // the reads seen before the stop and may exceed the final reads by one at most.
    EXPECT_TRUE(RunUntil(
        [&] {
          const std::size_t calls = Count(c.call) - callsBefore;
          return calls >= readsAtStop && calls <= Good(tag) + 1;
        },
        0))
        << Count(c.call) - callsBefore << " calls for " << Good(tag) << " reads";
  }
  FakeTag& text = Tag(device, u"Text", DATATYPE_STRING, 100000);
  ASSERT_TRUE(RunUntil([&] { return Good(text) > 0; })) << Log();
  EXPECT_EQ(text.reports.Events().back().text, u"open");
}

TEST_F(InTouchRuntime, WritesMaskAndEncodeAndTheTagHoldsTheValueWritten) {
  db_->AddPoint("S", PointKind::Integer);
  db_->AddPoint("B", PointKind::Integer);
  db_->AddPoint("L", PointKind::Integer);
  db_->AddPoint("M", PointKind::Message);
  Start();
  FakeDevice& device = Device(Channel(), {});
  struct Case {
    const WCHAR* address;
    const char* point;
    DATATYPE type;
    VARTYPE vt;
    double written;
    double stored;
  };
  // The short -1 is stored as its 16 bits, 65535, and not as a negative integer. BCD puts each
  // decimal digit into four bits, so 1234 becomes 0x1234, which is 4660.
  const Case cases[] = {
      {u"S", "S", DATATYPE_SHORT, VT_I2, -1, 65535},
      {u"B", "B", DATATYPE_BCD, VT_UI2, 1234, 0x1234},
      {u"L", "L", DATATYPE_LBCD, VT_UI4, 12345678, 0x12345678},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.point);
    FakeTag& tag = Tag(device, c.address, c.type, 1000);
    ASSERT_TRUE(RunUntil([&] { return Good(tag) > 0; })) << Log();
    ASSERT_TRUE(WriteNumber(tag, c.vt, c.written));
    ASSERT_TRUE(Written(tag, 1)) << Log();
    EXPECT_EQ(db_->Number(c.point), c.stored);
    // Reading back has to undo the encoding: the stored 65535 must come out as -1 again, and
    // 0x1234 as 1234.
    EXPECT_TRUE(Reads(tag, c.written)) << Log();
  }
  FakeTag& text = Tag(device, u"M", DATATYPE_STRING, 1000);
  ASSERT_TRUE(RunUntil([&] { return Good(text) > 0; })) << Log();
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_BSTR;
  // The variant owns this string, and VariantClear frees it once the write has been handed over.
  value.bstrVal = SysAllocString(u"Caf\u00e9");
  ASSERT_TRUE(host_->WriteValue(text, value, 8));
  VariantClear(&value);
  ASSERT_TRUE(Written(text, 1)) << Log();
  // The accented letter U+00E9 must reach the point as the single byte E9, not as the two bytes
  // UTF-8 would use.
  EXPECT_EQ(db_->Text("M"), "Caf\xe9");
}

TEST_F(InTouchRuntime, AWriteToAMissingPointFailsAndLogs) {
  Start();
  FakeDevice& device = Device(Channel(), {});
  FakeTag& tag = Tag(device, u"Nowhere", DATATYPE_LONG, 1000);
  ASSERT_TRUE(RunUntil([&] { return Bad(tag) > 0; })) << Log();
  EXPECT_TRUE(device.GetErrorState());
  // The host still accepts the write while the device is in error; the failure shows in the result
  // that Written waits for.
  ASSERT_TRUE(WriteNumber(tag, VT_I4, 5));
  ASSERT_TRUE(Written(tag, 0)) << Log();
}

TEST_F(InTouchRuntime, NotificationsReachTheNextReadAndOnesForRemovedTagsAreIgnored) {
  db_->AddPoint("Gone", PointKind::Integer);
  db_->AddPoint("Kept", PointKind::Integer);
  Start();
  FakeDevice& device = Device(Channel(), UpdateFields(1));
  FakeTag& gone = Tag(device, u"Gone", DATATYPE_LONG, 100);
  FakeTag& kept = Tag(device, u"Kept", DATATYPE_LONG, 100);
  ASSERT_TRUE(RunUntil([&] { return Good(gone) > 0 && Good(kept) > 0; })) << Log();
  // Counted after both tags have a value, so the reads that fetched the first values are left out.
  const std::size_t readsBefore = Count("PtAccReadI");
  // Ten scan periods of each tag pass here without a library read.
  Run(1000);
  EXPECT_EQ(Count("PtAccReadI"), readsBefore) << "a notified tag costs no call per scan";
  db_->SetNumber("Kept", 41);
  EXPECT_TRUE(Reads(kept, 41)) << Log();

  host_->StopScan(gone);
  // The scan is stopped first, then the tag is removed while the device and its other tag go on.
  ASSERT_TRUE(host_->RemoveTag(gone));
  // The point number of the removed tag comes back with the next notification of the kept one.
  const std::size_t reads = Count("PtAccReadI");
  calls_->SetPlan(CallPlan().From("PtAccGetExtraInt", 1, CallFault{.kind = CallFaultKind::Result, .result = 1}));
  // Taken before the value changes, so the wait below ends with a notification caused by that
  // change.
  const std::size_t asked = Count("PtAccGetExtraInt");
  db_->SetNumber("Kept", 42);
  ASSERT_TRUE(WaitForCount("PtAccGetExtraInt", asked + 1));
  Run(500);
  // The notification carried the removed tag's number, so it must cause no read, neither for that
  // tag nor for the kept one.
  EXPECT_EQ(Count("PtAccReadI"), reads);
  calls_->SetPlan({});
  // With the true number back, a further change must arrive, which shows that the ignored
  // notification did not stop later ones.
  db_->SetNumber("Kept", 43);
  EXPECT_TRUE(Reads(kept, 43)) << Log();
}

TEST_F(InTouchRuntime, ALostAccessorIsOpenedAgainAndAStoppedInTouchReloadsTheWrapperOnce) {
  db_->AddPoint("Level", PointKind::Integer);
  Start();
  FakeDevice& device = Device(Channel(), {});
  FakeTag& tag = Tag(device, u"Level", DATATYPE_LONG, 100);
  ASSERT_TRUE(RunUntil([&] { return Good(tag) > 0; })) << Log();
  // InTouch is still running here, so opening the accessor again is enough; one open accessor
  // afterwards means that none was left over.
  db_->LoseAccessors();
  db_->SetNumber("Level", 9);
  ASSERT_TRUE(Reads(tag, 9)) << Log();
  EXPECT_EQ(db_->OpenAccessors(), 1u);

  const std::size_t registrations = Count("wwHeap_Register");
  // InTouch is stopped before the accessors are lost; the other way round the driver could
  // reconnect in between.
  db_->SetRunning(false);
  db_->LoseAccessors();
  const std::size_t bad = Bad(tag);
  // More than three further failures give the driver several chances to reload the wrapper, so a
  // count of one shows that it does not do so for each failure.
  ASSERT_TRUE(RunUntil([&] { return Bad(tag) > bad + 3; })) << Log();
  EXPECT_TRUE(device.GetErrorState());
  EXPECT_EQ(Count("wwHeap_Register"), registrations + 1) << "one reload while InTouch stays away";
  db_->SetRunning(true);
  db_->SetNumber("Level", 10);
  // The tag recovers without being added or started again, and the device's error state clears
  // with it.
  ASSERT_TRUE(Reads(tag, 10)) << Log();
  EXPECT_FALSE(device.GetErrorState());
}

TEST_F(InTouchRuntime, AReconnectWaitsForAnotherChannelsCallBeforeTheWrapperIsLoadedAgain) {
  db_->AddPoint("Temp", PointKind::Real);
  db_->AddPoint("Level", PointKind::Integer);
  Start();
  // Each tag has its own channel, so a call stuck in the first leaves the second free to notice
  // the loss.
  FakeTag& temp = Tag(Device(Channel(u"Channel1"), {}), u"Temp", DATATYPE_FLOAT, 100);
  FakeTag& level = Tag(Device(Channel(u"Channel2"), {}), u"Level", DATATYPE_LONG, 100);
  ASSERT_TRUE(RunUntil([&] { return Good(temp) > 0 && Good(level) > 0; })) << Log();
  // The first channel's next read stays inside the library.
  calls_->SetPlan(CallPlan().From("PtAccReadR", Count("PtAccReadR") + 1, CallFault{.kind = CallFaultKind::Hang}));
  ASSERT_TRUE(RunUntil([&] { return calls_->Hung("PtAccReadR") == 1; })) << Log();
  // InTouch goes away: the second channel reconnects, and the wrapper is loaded again only
  // once the call has returned.
  const std::size_t registrations = Count("wwHeap_Register");
  db_->SetRunning(false);
  db_->LoseAccessors();
  // The unregister call shows that letting go of the old wrapper has begun.
  ASSERT_TRUE(RunUntil([&] { return Count("wwHeap_Unregister") > 0; })) << Log();
  // Gives a premature load time to show up; the register count must not move while the call is
  // held.
  Run(500);
  EXPECT_EQ(Count("wwHeap_Register"), registrations);
  // The plan is emptied before the release, or the channel's next read would be held as well.
  calls_->SetPlan({});
  calls_->Release("PtAccReadR");
  db_->SetRunning(true);
  // This load can't come before the release, so it shows that the reconnect was waiting and had
  // not been given up.
  ASSERT_TRUE(RunUntil([&] { return Count("wwHeap_Register") > registrations; })) << Log();
  db_->SetNumber("Level", 5);
  db_->SetNumber("Temp", 1.5);
  EXPECT_TRUE(Reads(level, 5)) << Log();
  EXPECT_TRUE(Reads(temp, 1.5)) << Log();
}

TEST_F(InTouchRuntime, WithoutTheWrapperEveryRequestFailsAndTheDeviceIsInError) {
  // The wrapper's link is left out of the folder; the driver itself must still start.
  Start(false);
  FakeDevice& device = Device(Channel(), {});
  FakeTag& tag = Tag(device, u"Level", DATATYPE_LONG, 100);
  ASSERT_TRUE(RunUntil([&] { return Bad(tag) > 0; })) << Log();
  EXPECT_TRUE(device.GetErrorState());
  EXPECT_EQ(Good(tag), 0u);
}

TEST_F(InTouchRuntime, SixteenChannelsServeAndASeventeenthIsRefused) {
  db_->AddPoint("Level", PointKind::Integer);
  db_->SetNumber("Level", 3);
  Start();
  std::vector<FakeTag*> tags;
  // The names run from ChannelA for 0 to ChannelP for 15; the refused one is ChannelQ.
  const auto name = [](int i) { return u"Channel" + std::u16string(1, static_cast<char16_t>(u'A' + i)); };
  for (int i = 0; i < 16; ++i) {
    FakeDevice& device = Device(Channel(name(i).c_str()), {});
    tags.push_back(&Tag(device, u"Level", DATATYPE_LONG, 100));
  }
  // Each of the sixteen must have delivered a value, so the limit is tested with all of them in
  // use.
  ASSERT_TRUE(RunUntil([&] {
    for (FakeTag* tag : tags) {
      if (Good(*tag) == 0) return false;
    }
    return true;
  })) << Log();
  // The refusal comes out of Channel as an exception of a type left open here.
  EXPECT_ANY_THROW(Channel(name(16).c_str()));
}

}  // namespace
}  // namespace nx::itclient::test
