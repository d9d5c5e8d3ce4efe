// Item sampling rates and sample buffers through IOPCItemSamplingMgt: revised rates, the
// registration with the tag database, and the samples one callback carries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "platform/opc/da10_formats.h"
#include "platform/ui/clipboard_formats.h"
#include "platform/win/clock.h"
#include "server/opc/groups/sample_buffer.h"
#include "server/opc/tests/group_clients.h"
#include "server/opc/tests/group_fixture.h"

namespace nx::opc::testing {
namespace {

// Timestamps count in 100 ns units, so a millisecond is 10,000 of them: At(100) lies 1,000,000
// units after At(0). The cast to DWORD keeps the low 32 bits and the shift supplies the high ones.
// The tests depend only on the distance between two results, not on the base.
FILETIME At(ULONGLONG milliseconds) {
  const ULONGLONG ticks = 133'000'000'000'000'000ULL + milliseconds * 10000;
  return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

// Fixture for one group whose updates run from a hand-driven clock. A test calls Build first, then
// usually BufferFirstItem to get the initial update out of the way, then PublishAt to queue
// reports, and NextCallbackValues to let one update period pass and read what it delivered.
class SamplingTest : public GroupTest {
 protected:
  SamplingTest() { SetUpdateClockForTest(&clock); }
  // The inherited server pointer would otherwise be released only after this class's members are
  // gone. Releasing it here lets the server go while the clock, callback and sink still exist.
  ~SamplingTest() override { server.Reset(); }

  // A group at 1000 ms with "Tag0" .. "Tag{n-1}".
  void Build(int n) {
    tags.AddTags(u"Tag", n);
    group = AddGroup(u"G", 1000, TRUE);
    clock.Settle();
    const auto items = As<IOPCItemMgt>(group, IID_IOPCItemMgt);
    std::vector<std::u16string> ids;
    for (int i = 0; i < n; ++i) ids.push_back(ChangingTagDatabase::Name(u"Tag", i));
    // AddItems fills handles in the order of ids, so handles[i] belongs to "Tag{i}". A failing
    // ASSERT leaves only this helper, not the test that called it.
    ASSERT_EQ(AddItems(items.Get(), ids, handles), S_OK);
    sampling = As<IOPCItemSamplingMgt>(group, IID_IOPCItemSamplingMgt);
  }
  // Buffers "Tag0" sampled at `rate` and takes its first value (`first` at time 0) out.
  void BufferFirstItem(DWORD rate, LONG first) {
    // Both result arrays are allocated by the call and owned by the caller. errors is reused for
    // the second call, so the first array has to be freed before the pointer is overwritten.
    DWORD* revised = nullptr;
    HRESULT* errors = nullptr;
    ASSERT_EQ(sampling->SetItemSamplingRate(1, handles.data(), &rate, &revised, &errors), S_OK);
    CoTaskMemFree(revised);
    CoTaskMemFree(errors);
    BOOL on = TRUE;
    ASSERT_EQ(sampling->SetItemBufferEnable(1, handles.data(), &on, &errors), S_OK);
    CoTaskMemFree(errors);
    AdviseCallback(group.Get(), &callback);
    // The explicit time 0 is the origin that later PublishAt calls measure from, so the first of
    // them at 100 ms is exactly one 100 ms sampling period later.
    const FILETIME time = At(0);
    tags.PublishLong(u"Tag0", first, nullptr, &time);
    ASSERT_TRUE(callback.WaitFor(1));  // the initial update sends one sample
    clock.WaitUntilWaiting(1);
  }
  void PublishAt(LONG value, ULONGLONG milliseconds) {
    const FILETIME time = At(milliseconds);
    tags.PublishLong(u"Tag0", value, nullptr, &time);
  }
  // The values of the next callback, after one update period.
  std::vector<LONG> NextCallbackValues() {
    // The count is taken before the tick, so the wait can only be met by a callback newer than
    // those already recorded. EXPECT is used because ASSERT cannot leave a function that returns a
    // value.
    const std::size_t before = callback.Count();
    clock.Tick();
    EXPECT_TRUE(callback.WaitFor(before + 1));
    return callback.Changes().back().values;
  }

  // Members are destroyed in reverse order, so sampling and group give up their references before
  // the sink, callback and clock disappear. Keep the interface pointers below these three.
  ManualClock clock;
  RecordingCallback callback;
  StreamSink sink;
  com::ComPtr<IOPCGroupStateMgt2> group;
  std::vector<OPCHANDLE> handles;
  com::ComPtr<IOPCItemSamplingMgt> sampling;
};

// One call mixes three outcomes: 25 ms is revised to 20 and flagged as unsupported, 0 is revised
// to 10, and the bad handle fails alone. That single failure makes the whole call S_FALSE, yet the
// two valid items keep their new rates.
TEST_F(SamplingTest, RatesAreRevisedStoredAndCleared) {
  Build(2);
  std::vector<OPCHANDLE> list{handles[0], handles[1], 0xBAD};
  std::vector<DWORD> requested{25, 0, 100};
  DWORD* revised = nullptr;
  HRESULT* errors = nullptr;
  ASSERT_EQ(sampling->SetItemSamplingRate(3, list.data(), requested.data(), &revised, &errors), S_FALSE);
  EXPECT_EQ(revised[0], 20u);
  EXPECT_EQ(errors[0], OPC_S_UNSUPPORTEDRATE);
  EXPECT_EQ(revised[1], 10u);
  EXPECT_EQ(errors[2], OPC_E_INVALIDHANDLE);
  CoTaskMemFree(revised);
  CoTaskMemFree(errors);
  EXPECT_EQ(tags.AttachedCount(), 2u);  // re-registered, not lost

  DWORD* rates = nullptr;
  ASSERT_EQ(sampling->GetItemSamplingRate(1, list.data(), &rates, &errors), S_OK);
  EXPECT_EQ(rates[0], 20u);
  CoTaskMemFree(rates);
  CoTaskMemFree(errors);
  ASSERT_EQ(sampling->ClearItemSamplingRate(1, list.data(), &errors), S_OK);
  CoTaskMemFree(errors);
  // The first clear removed the rate, so repeating it reports OPC_E_RATENOTSET for the item. The
  // read below fails in the same way but still returns a rates array holding 0, which has to be
  // freed like a successful one.
  ASSERT_EQ(sampling->ClearItemSamplingRate(1, list.data(), &errors), S_FALSE);
  EXPECT_EQ(errors[0], OPC_E_RATENOTSET);
  CoTaskMemFree(errors);
  ASSERT_EQ(sampling->GetItemSamplingRate(1, list.data(), &rates, &errors), S_FALSE);
  EXPECT_EQ(rates[0], 0u);
  EXPECT_EQ(errors[0], OPC_E_RATENOTSET);
  CoTaskMemFree(rates);
  CoTaskMemFree(errors);
  // A count of zero fails as a whole with E_INVALIDARG instead of reporting per item.
  EXPECT_EQ(sampling->GetItemSamplingRate(0, list.data(), &rates, &errors), E_INVALIDARG);
}

// The two items get opposite flags in one call, so a flag kept for the whole group would fail one
// of the two checks.
TEST_F(SamplingTest, BufferEnableIsPerItem) {
  Build(2);
  std::vector<BOOL> enable{TRUE, FALSE};
  HRESULT* errors = nullptr;
  ASSERT_EQ(sampling->SetItemBufferEnable(2, handles.data(), enable.data(), &errors), S_OK);
  CoTaskMemFree(errors);
  BOOL* state = nullptr;
  ASSERT_EQ(sampling->GetItemBufferEnable(2, handles.data(), &state, &errors), S_OK);
  EXPECT_EQ(state[0], TRUE);
  EXPECT_EQ(state[1], FALSE);
  CoTaskMemFree(state);
  CoTaskMemFree(errors);
}

TEST_F(SamplingTest, OneCallbackCarriesTheBufferedSamplesOldestFirst) {
  Build(1);
  BufferFirstItem(100, 0);
  // Reports exactly one sampling period apart are all kept, and no tick comes between them, so the
  // ten wait together for the next update.
  for (LONG k = 1; k <= 10; ++k) PublishAt(k, 100 * static_cast<ULONGLONG>(k));
  EXPECT_EQ(NextCallbackValues(), (std::vector<LONG>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

// Value 2 comes 50 ms after value 1, less than the 100 ms rate, and is dropped. The repeated 1
// adds no sample but moves the newest time to 1200. Value 3 at 1300 is then exactly 100 ms later
// and is accepted.
TEST_F(SamplingTest, CloseReportsAreDroppedAndUnchangedOnesOnlyMoveTheTime) {
  Build(1);
  BufferFirstItem(100, 0);
  PublishAt(1, 1000);
  PublishAt(2, 1050);  // closer than the sampling rate
  PublishAt(1, 1200);  // unchanged: the newest sample's time moves
  PublishAt(3, 1300);
  EXPECT_EQ(NextCallbackValues(), (std::vector<LONG>{1, 3}));
}

TEST_F(SamplingTest, AnUntakenBufferKeepsTheNewestSamples) {
  Build(1);
  BufferFirstItem(10, 0);
  const LONG reports = static_cast<LONG>(SampleBuffer::kMaxSamples) + 500;
  // No update runs while these are published, so the buffer overflows by 500. Samples 1 to 500
  // give way and the oldest one left is 501, which is what the front check computes.
  for (LONG k = 1; k <= reports; ++k) PublishAt(k, 10 * static_cast<ULONGLONG>(k));
  const std::vector<LONG> values = NextCallbackValues();
  ASSERT_EQ(values.size(), SampleBuffer::kMaxSamples);
  EXPECT_EQ(values.front(), reports - static_cast<LONG>(SampleBuffer::kMaxSamples) + 1);
  EXPECT_EQ(values.back(), reports);
}

// Five reports too many push out samples 1 to 5. Only the first sample delivered, value 6, carries
// the overflow code; the other kMaxSamples - 1 are S_OK, and the one code other than S_OK turns
// the master error into S_FALSE.
TEST_F(SamplingTest, AFullBufferTellsTheClientThatSamplesWereLost) {
  Build(1);
  BufferFirstItem(10, 0);
  const LONG reports = static_cast<LONG>(SampleBuffer::kMaxSamples) + 5;
  for (LONG k = 1; k <= reports; ++k) PublishAt(k, 10 * static_cast<ULONGLONG>(k));
  ASSERT_EQ(NextCallbackValues().size(), SampleBuffer::kMaxSamples);
  DataChange change = callback.Changes().back();
  EXPECT_EQ(change.errors.front(), OPC_S_DATAQUEUEOVERFLOW) << "the oldest sample kept follows the lost ones";
  EXPECT_EQ(std::count(change.errors.begin(), change.errors.end(), S_OK),
            static_cast<std::ptrdiff_t>(SampleBuffer::kMaxSamples - 1));
  EXPECT_EQ(change.masterError, S_FALSE);

  // Told once: the next samples lost nothing.
  PublishAt(reports + 1, 10 * static_cast<ULONGLONG>(reports + 1));
  PublishAt(reports + 2, 10 * static_cast<ULONGLONG>(reports + 2));
  ASSERT_EQ(NextCallbackValues().size(), 2u);
  change = callback.Changes().back();
  EXPECT_EQ(change.errors, (std::vector<HRESULT>{S_OK, S_OK}));
  EXPECT_EQ(change.masterError, S_OK);
}

TEST_F(SamplingTest, Da10StreamsCarryABufferedItemsCurrentValueOnly) {
  Build(1);
  const auto data = As<IDataObject>(group, IID_IDataObject);
  FORMATETC format{static_cast<CLIPFORMAT>(RegisterClipboardFormatW(kFormatData)), nullptr, DVASPECT_CONTENT, -1,
                   TYMED_HGLOBAL};
  DWORD connection = 0;
  // The stream sink is connected before the first value is published, so its first stream belongs
  // to the initial update and its second to the tick that delivers the ten samples.
  ASSERT_EQ(data->DAdvise(&format, 0, &sink, &connection), S_OK);
  BufferFirstItem(100, 0);
  ASSERT_TRUE(sink.WaitFor(1));
  for (LONG k = 1; k <= 10; ++k) PublishAt(k, 100 * static_cast<ULONGLONG>(k));
  EXPECT_EQ(NextCallbackValues(), (std::vector<LONG>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  ASSERT_TRUE(sink.WaitFor(2));
  const auto stream = sink.Streams().back();
  // The bytes are copied out because an offset into the stream need not be aligned for a 32-bit
  // read.
  const auto u32 = [&](std::size_t at) {
    std::uint32_t value = 0;
    std::memcpy(&value, stream.data() + at, sizeof value);
    return value;
  };
  // A 20-byte group header, one 12-byte item header and a 16-byte VARIANT make 48 bytes. The item
  // header's second field holds the value's offset, 20 + 12 = 32, and the number itself sits 8
  // bytes into the VARIANT.
  ASSERT_EQ(stream.size(), 20u + 12u + 16u);
  EXPECT_EQ(u32(4), 1u) << "one entry for the item";
  EXPECT_EQ(u32(20 + 4), 32u);
  EXPECT_EQ(u32(32 + 8), 10u) << "its current value";
}

TEST_F(SamplingTest, AnItemSampledSlowerThanItsGroupChangesOncePerPeriodWithoutBuffer) {
  // Two time sources are at work: the fixture's clock releases group updates, while this tick
  // measures the item's sampling period. It is installed before Build so the group and item start
  // out with it.
  win::SimulatedTick tick(5000);
  const win::ScopedTickSource ticking(tick);
  Build(1);
  DWORD rate = 3000;
  DWORD* revised = nullptr;
  HRESULT* errors = nullptr;
  ASSERT_EQ(sampling->SetItemSamplingRate(1, handles.data(), &rate, &revised, &errors), S_OK);
  CoTaskMemFree(revised);
  CoTaskMemFree(errors);
  AdviseCallback(group.Get(), &callback);
  tags.PublishLong(u"Tag0", 1);
  ASSERT_TRUE(callback.WaitFor(1));
  clock.WaitUntilWaiting(1);
  tags.PublishLong(u"Tag0", 2);
  EXPECT_EQ(NextCallbackValues(), std::vector<LONG>{2});  // the first change goes at once
  tags.PublishLong(u"Tag0", 3);
  clock.Tick();
  EXPECT_EQ(callback.Count(), 2u);  // held back within the period
  // The tick goes from 5000 to 8000, a full 3000 ms period after value 2 was sent, so the held
  // value 3 goes out with the next update.
  tick.Advance(3000);
  EXPECT_EQ(NextCallbackValues(), std::vector<LONG>{3});
}

}  // namespace
}  // namespace nx::opc::testing
