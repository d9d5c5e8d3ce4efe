// Synchronous reads through IOPCSyncIO and IOPCSyncIO2: the cache, device reads against a
// device that answers, answers late or never, and the split of reads by maximum age.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

#include "platform/win/clock.h"
#include "server/opc/groups/opc_item.h"
#include "server/opc/server_state.h"
#include "server/opc/tests/group_fixture.h"

namespace nx::opc::testing {
namespace {

// Runs a group's synchronous read calls against the fixture's tag database, which plays both the
// cache's source and the device. Build comes first in a test, because Read and Value go through
// the interface it stores. A test then publishes values to fill the cache, or sets how the
// database answers a read request, and checks call result, item errors, qualities and values. Read
// keeps everything but the values, which it clears, so a test that needs a number calls Value.
// Tests of a blocked read use a second thread, released by the count of requests the database has
// received.
constexpr WORD kUncertain = 0x40;

class SyncIoTest : public GroupTest {
 protected:
  // A group with the items "Tag0" .. "Tag{n-1}" (all active) and its sync I/O interface.
  void Build(int n, BOOL active = TRUE) {
    // The tags have to exist before AddItems below looks them up by name. Results go into fields
    // because ASSERT_EQ needs a function that returns void.
    tags.AddTags(u"Tag", n);
    group = AddGroup(u"G", 1000, active, &groupHandle);
    const auto items = As<IOPCItemMgt>(group, IID_IOPCItemMgt);
    std::vector<std::u16string> ids;
    for (int i = 0; i < n; ++i) ids.push_back(ChangingTagDatabase::Name(u"Tag", i));
    ASSERT_EQ(AddItems(items.Get(), ids, handles), S_OK);
    io = As<IOPCSyncIO2>(group, IID_IOPCSyncIO2);
  }
  // One call's outcome. Both lists stay empty when the call returned no arrays, so a test can tell
  // a call that failed as a whole from one with failed items.
  struct Result {
    HRESULT call = E_FAIL;
    std::vector<OPCITEMSTATE> states;
    std::vector<HRESULT> errors;
  };
  Result Read(OPCDATASOURCE source, std::vector<OPCHANDLE> list) {
    OPCITEMSTATE* states = nullptr;
    HRESULT* errors = nullptr;
    Result r;
    r.call = io->Read(source, static_cast<DWORD>(list.size()), list.data(), &states, &errors);
    // No array means there is nothing to copy or free.
    if (states == nullptr) return r;
    r.states.assign(states, states + list.size());
    r.errors.assign(errors, errors + list.size());
    // The copied states share their strings and arrays with the originals, so clearing the copies
    // releases that memory once, and the originals are then freed without being cleared.
    // Afterwards each copied value is VT_EMPTY and only the other members are of use.
    for (auto& state : r.states) VariantClear(&state.vDataValue);
    CoTaskMemFree(states);
    CoTaskMemFree(errors);
    return r;
  }
  // Reads one item and returns its number, or -1 when there is no array or the value is not a
  // VT_I4. Tests therefore publish only numbers that cannot be mistaken for -1.
  LONG Value(OPCDATASOURCE source, OPCHANDLE handle) {
    OPCITEMSTATE* states = nullptr;
    HRESULT* errors = nullptr;
    EXPECT_TRUE(SUCCEEDED(io->Read(source, 1, &handle, &states, &errors)));
    if (states == nullptr) return -1;
    const LONG value = states[0].vDataValue.vt == VT_I4 ? states[0].vDataValue.lVal : -1;
    VariantClear(&states[0].vDataValue);
    CoTaskMemFree(states);
    CoTaskMemFree(errors);
    return value;
  }

  com::ComPtr<IOPCGroupStateMgt2> group;
  OPCHANDLE groupHandle = 0;
  // In the order of the tags: handles[0] belongs to "Tag0", handles[1] to "Tag1".
  std::vector<OPCHANDLE> handles;
  com::ComPtr<IOPCSyncIO2> io;
};

TEST_F(SyncIoTest, CacheReadOfAnInactiveGroupIsOutOfServiceWithTheCachedValue) {
  Build(1);
  tags.PublishLong(u"Tag0", 5);
  BOOL inactive = FALSE;
  DWORD revised = 0;
  ASSERT_EQ(group->SetState(nullptr, &revised, &inactive, nullptr, nullptr, nullptr, nullptr), S_OK);
  // 0xBAD stands for a handle the group never gave out. One good and one bad item make the call
  // S_FALSE, with the reason in each item's own error.
  const Result r = Read(OPC_DS_CACHE, {handles[0], 0xBAD});
  ASSERT_EQ(r.call, S_FALSE);
  EXPECT_EQ(r.errors[0], S_OK);
  EXPECT_EQ(r.states[0].wQuality, kQualityOutOfService);
  EXPECT_EQ(r.states[0].hClient, 1u);
  EXPECT_NE(r.states[0].ftTimeStamp.dwHighDateTime, 0u);
  EXPECT_EQ(Value(OPC_DS_CACHE, handles[0]), 5);
  EXPECT_EQ(r.errors[1], OPC_E_INVALIDHANDLE);
}

// A wall clock that moves on by a millisecond every time it is read.
class MovingWallClock final : public win::WallClock {
 public:
  // Returns the time before the step: the first reading is 133000000000000000, the second 10000
  // ticks of 100 ns later. The counter is atomic because server threads read the clock too, and no
  // two readings are equal.
  ULONGLONG Now() const override { return m_now.fetch_add(10000); }

 private:
  mutable std::atomic<ULONGLONG> m_now{133000000000000000ULL};
};

TEST_F(SyncIoTest, AnUpdateWithoutATimeStampHasOneTimeInEveryGroup) {
  // Kept to the end of the program: the server's threads may still be reading it when the
  // test has put the previous clock back.
  static const MovingWallClock wall;
  // With this clock, equal times in all groups can only mean that an update's time was read once
  // and shared. A reading per group would give each group a different one.
  const win::ScopedWallClock usingWall(wall);
  tags.AddTags(u"Tag", 2);
  constexpr int kGroups = 3;
  std::vector<com::ComPtr<IOPCSyncIO>> groups;
  std::vector<std::vector<OPCHANDLE>> items(kGroups);
  for (int g = 0; g < kGroups; ++g) {
    // This reference ends with the loop's pass; the synchronous interface kept in the list is what
    // the test holds of the group from then on.
    const auto group = AddGroup<IOPCItemMgt>(ChangingTagDatabase::Name(u"G", g).c_str());
    ASSERT_EQ(AddItems(group.Get(), {u"Tag0", u"Tag1"}, items[g]), S_OK);
    groups.push_back(As<IOPCSyncIO>(group, IID_IOPCSyncIO));
  }
  // The cache time of each tag's item in each group.
  const auto times = [&] {
    // Indexed by tag, then group. A read without states returns early and leaves the lists short,
    // which is why the size is asserted before the times are compared.
    std::vector<std::vector<ULONGLONG>> result(2);
    for (int g = 0; g < kGroups; ++g) {
      OPCITEMSTATE* states = nullptr;
      HRESULT* errors = nullptr;
      EXPECT_EQ(groups[g]->Read(OPC_DS_CACHE, 2, items[g].data(), &states, &errors), S_OK);
      if (states == nullptr) return result;
      for (int tag = 0; tag < 2; ++tag) {
        result[tag].push_back(win::FileTimeToTicks(states[tag].ftTimeStamp));
        VariantClear(&states[tag].vDataValue);
      }
      CoTaskMemFree(states);
      CoTaskMemFree(errors);
    }
    return result;
  };
  // Looks at t[0], so the list must not be empty.
  const auto same = [](const std::vector<ULONGLONG>& t) { return std::count(t.begin(), t.end(), t[0]) == kGroups; };

  tags.PublishLong(u"Tag0", 1);
  tags.PublishLong(u"Tag1", 2);
  const auto first = times();
  ASSERT_EQ(first[0].size(), std::size_t{kGroups});
  EXPECT_TRUE(same(first[0]) && same(first[1])) << "each update's time is the same in every group";
  EXPECT_LT(first[0][0], first[1][0]);
  tags.PublishLong(u"Tag0", 3);
  const auto second = times();
  ASSERT_EQ(second[0].size(), std::size_t{kGroups});
  EXPECT_TRUE(same(second[0]));
  EXPECT_GT(second[0][0], first[1][0]) << "the next update of a tag has a time of its own";
  // Tag1 had no new update, so its time must not move, though the clock did and the item was read
  // again.
  EXPECT_EQ(second[1], first[1]);
}

TEST_F(SyncIoTest, AClientThatOutlivesTheServerModuleGetsFailuresAndReleasesItsGroup) {
  Build(2);
  tags.PublishLong(u"Tag0", 5);
  server.Reset();
  module.reset();
  // The group's calls reach no module now: they fail, and the last release frees the group.
  const Result r = Read(OPC_DS_DEVICE, handles);
  // Two outcomes are allowed: the whole call fails and the error list is empty, or it returns
  // S_FALSE and each item carries a failure.
  EXPECT_TRUE(FAILED(r.call) || r.call == S_FALSE) << std::hex << r.call;
  for (HRESULT error : r.errors) EXPECT_TRUE(FAILED(error));
  io.Reset();
  group.Reset();
}

TEST_F(SyncIoTest, TraceOfAReadShowsItemsAndArrayValues) {
  Build(1);
  VARIANT array{};
  array.vt = VT_ARRAY | VT_I4;
  array.parray = SafeArrayCreateVector(VT_I4, 0, 3);
  tags.Publish(u"Tag0", array);
  VariantClear(&array);
  // Captures during the read alone, so the lines searched come from this call. Each expected text
  // must match a whole line; the array of three VT_I4 gives size 4 and count 3.
  app.capturing = true;
  ASSERT_EQ(Read(OPC_DS_CACHE, handles).call, S_OK);
  app.capturing = false;
  const auto lines = app.TraceLines();
  for (const std::u16string expected :
       {u"[in] Source = OPC_DS_CACHE", u"[in] Count = 1", u"Function succeeded.  Result = 0x00000000",
        u"[out] Error [0] = 0x00000000", u"[out] Value [0] = <array data elementSize=4, elementCount=3>",
        u"[out] Quality [0] = 0x00C0", u"[out] ClientHandle [0] = 0x00000001"}) {
    EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end());
  }
}

TEST_F(SyncIoTest, ArgumentsAreChecked) {
  Build(1);
  OPCITEMSTATE* states = nullptr;
  HRESULT* errors = nullptr;
  // The source is either 1 (cache) or 2 (device), so 3 is just out of range. A refused call leaves
  // both pointers null, and nothing has to be freed.
  EXPECT_EQ(io->Read(static_cast<OPCDATASOURCE>(3), 1, handles.data(), &states, &errors), E_INVALIDARG);
  EXPECT_EQ(io->Read(OPC_DS_CACHE, 0, handles.data(), &states, &errors), E_INVALIDARG);
  EXPECT_EQ(io->Read(OPC_DS_CACHE, 1, nullptr, &states, &errors), E_INVALIDARG);
  EXPECT_EQ(states, nullptr);
  EXPECT_EQ(errors, nullptr);
}

TEST_F(SyncIoTest, DeviceReadOfAnInactiveItemActivatesItForTheReadOnly) {
  Build(1);
  HRESULT* errors = nullptr;
  const auto items = As<IOPCItemMgt>(group, IID_IOPCItemMgt);
  ASSERT_EQ(items->SetActiveState(1, handles.data(), FALSE, &errors), S_OK);
  CoTaskMemFree(errors);
  ASSERT_EQ(tags.ActiveCount(), 0u);
  tags.AnswerReadsWith(42);
  const Result r = Read(OPC_DS_DEVICE, handles);
  ASSERT_EQ(r.call, S_OK);
  EXPECT_EQ(r.errors[0], S_OK);
  EXPECT_EQ(r.states[0].wQuality, kQualityGood);
  EXPECT_EQ(tags.ActiveCount(), 0u);
  // A second read of the still inactive item, needed because Read has cleared the value it got.
  EXPECT_EQ(Value(OPC_DS_DEVICE, handles[0]), 42);
}

TEST_F(SyncIoTest, DeviceReadWaitsForALateAnswer) {
  Build(1);
  // Returning true accepts the request; the answer is a later publish from another thread. The id
  // is captured by value because the thread outlives this call.
  tags.onRead = [this](const std::u16string& id) {
    std::thread([this, id] {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      tags.PublishLong(id, 7);
    }).detach();
    return true;
  };
  EXPECT_EQ(Value(OPC_DS_DEVICE, handles[0]), 7);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the answering thread is done
}

TEST_F(SyncIoTest, DevicesThatNeverAnswerTimeOutTogether) {
  Build(2);
  // Both items share one wait of 5000 ms. Waiting for them in turn would take 2 x 5000 = 10000 ms
  // and break the 9000 ms limit below.
  module->DaSettings().SetSynchronousRequestsWaitPeriod(5000);
  tags.PublishLong(u"Tag0", 3);
  const auto begin = std::chrono::steady_clock::now();
  const Result r = Read(OPC_DS_DEVICE, handles);
  const auto elapsed = std::chrono::steady_clock::now() - begin;
  ASSERT_EQ(r.call, S_FALSE);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(r.errors[i], E_FAIL);
    EXPECT_EQ(r.states[i].wQuality, kQualityBad);
  }
  EXPECT_GE(elapsed, std::chrono::milliseconds(5000));
  EXPECT_LT(elapsed, std::chrono::milliseconds(9000));
  // Tag0 had a published value before the read, so bad quality here shows that the timeout also
  // changed the cache.
  const Result cached = Read(OPC_DS_CACHE, {handles[0]});
  EXPECT_EQ(cached.states[0].wQuality, kQualityBad);
}

TEST_F(SyncIoTest, ARefusedReadRequestGivesBadQualityAtOnce) {
  Build(1);
  tags.onRead = [](const std::u16string&) { return false; };
  const Result r = Read(OPC_DS_DEVICE, handles);
  // Unlike a timeout, which gives S_FALSE and an item error, a refused request leaves the call
  // successful and shows only in the quality.
  ASSERT_EQ(r.call, S_OK);
  EXPECT_EQ(r.states[0].wQuality, kQualityBad);
}

TEST_F(SyncIoTest, UncertainDeviceQualityFailsTheCallOnlyWithTheComplianceOption) {
  Build(1);
  tags.AnswerReadsWith(9, kUncertain);
  const Result off = Read(OPC_DS_DEVICE, handles);
  ASSERT_EQ(off.call, S_OK);
  EXPECT_EQ(off.states[0].wQuality, kUncertain);
  // The option also covers uncertain quality, and with it the call itself fails instead of passing
  // the quality on.
  module->ComplianceSettings().Set(ComplianceOption::kSynchronousReadFailureOnBadQuality, true);
  EXPECT_EQ(Read(OPC_DS_DEVICE, handles).call, E_FAIL);
}

TEST_F(SyncIoTest, RemovingTheGroupEndsAWaitingDeviceRead) {
  Build(1);
  std::thread remover([this] {
    while (tags.reads == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Removed only once the request has reached the tag database, so the read is under way. TRUE
    // forces the removal although the test still holds references to the group.
    server->RemoveGroup(groupHandle, TRUE);
  });
  const auto begin = std::chrono::steady_clock::now();
  const Result r = Read(OPC_DS_DEVICE, handles);
  remover.join();
  EXPECT_EQ(r.call, E_FAIL);
  EXPECT_TRUE(r.states.empty());
  EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(5));
}

TEST_F(SyncIoTest, AServerThatStopsRunningEndsAWaitingDeviceRead) {
  Build(1);
  std::thread stopper([this] {
    while (tags.reads == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The request has been counted, but the reader may not be waiting yet; the pause gives it time
    // to get there.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    SetServerState(OPC_STATUS_SUSPENDED);
  });
  const auto begin = std::chrono::steady_clock::now();
  const Result r = Read(OPC_DS_DEVICE, handles);
  stopper.join();
  // Put back before the checks, so that the rest of the test and the teardown find a running
  // server.
  SetServerState(OPC_STATUS_RUNNING);
  EXPECT_EQ(r.call, E_FAIL);
  EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(5));
  EXPECT_EQ(tags.ActiveCount(), 1u);  // the active item stays active
}

TEST_F(SyncIoTest, ReadMaxAgeSplitsCacheAndDeviceReads) {
  Build(2);
  tags.AnswerReadsWith(11);
  // The cache holds 1 and the device answers 11, so the value alone tells where a read went.
  tags.PublishLong(u"Tag0", 1);
  tags.PublishLong(u"Tag1", 1);
  struct Case {
    DWORD maxAge;
    int devicesRead;
  };
  // Just published values are younger than 60000 ms, so the first two cases stay in the cache; age
  // 0 sends both valid items to the device. The count is 2, not 3, because the bad handle between
  // them causes no request.
  for (const Case c : {Case{0xFFFFFFFF, 0}, Case{60000, 0}, Case{0, 2}}) {
    tags.reads = 0;
    std::vector<DWORD> ages(2, c.maxAge);
    std::vector<OPCHANDLE> list{handles[0], 0xBAD, handles[1]};
    ages.push_back(c.maxAge);
    VARIANT* values = nullptr;
    WORD* qualities = nullptr;
    FILETIME* times = nullptr;
    HRESULT* errors = nullptr;
    ASSERT_EQ(io->ReadMaxAge(3, list.data(), ages.data(), &values, &qualities, &times, &errors), S_FALSE);
    EXPECT_EQ(tags.reads, c.devicesRead) << c.maxAge;
    EXPECT_EQ(errors[0], S_OK);
    EXPECT_EQ(errors[1], OPC_E_INVALIDHANDLE);
    EXPECT_EQ(values[1].vt, VT_EMPTY);
    EXPECT_EQ(values[2].lVal, c.devicesRead != 0 ? 11 : 1);
    EXPECT_EQ(qualities[2], kQualityGood);
    for (int i = 0; i < 3; ++i) VariantClear(&values[i]);
    CoTaskMemFree(values);
    CoTaskMemFree(qualities);
    CoTaskMemFree(times);
    CoTaskMemFree(errors);
  }
}

// Item deadbands, seen through cache reads of the filtered value (range 0 to 1000).
TEST_F(SyncIoTest, ItemDeadbandsOverrideTheGroupsUntilCleared) {
  Build(2);
  const auto deadbands = As<IOPCItemDeadbandMgt>(group, IID_IOPCItemDeadbandMgt);
  const auto publishAll = [this](LONG value) {
    tags.PublishLong(u"Tag0", value);
    tags.PublishLong(u"Tag1", value);
  };
  publishAll(100);
  HRESULT* errors = nullptr;
  // The second item appears three times: 0 is accepted, then 150 and NaN are refused. The refusals
  // must leave the 0 in place, as GetItemDeadband confirms further down.
  std::vector<OPCHANDLE> list{handles[1], 0xBAD, handles[1], handles[1]};
  std::vector<FLOAT> percents{0.0f, 5.0f, 150.0f, std::nanf("")};
  ASSERT_EQ(deadbands->SetItemDeadband(4, list.data(), percents.data(), &errors), S_FALSE);
  EXPECT_EQ(std::vector<HRESULT>(errors, errors + 4),
            (std::vector<HRESULT>{S_OK, OPC_E_INVALIDHANDLE, E_INVALIDARG, E_INVALIDARG}));
  CoTaskMemFree(errors);
  FLOAT percent = 10.0f;
  DWORD revised = 0;
  // 10 % of the range 0 to 1000 is 100, so the step from 100 to 150 is too small for an item under
  // the group's deadband.
  ASSERT_EQ(group->SetState(nullptr, &revised, nullptr, nullptr, &percent, nullptr, nullptr), S_OK);
  publishAll(150);
  EXPECT_EQ(Value(OPC_DS_CACHE, handles[0]), 100);  // the group's 10 % holds the change back
  EXPECT_EQ(Value(OPC_DS_CACHE, handles[1]), 150);  // its own deadband of 0 does not

  FLOAT* got = nullptr;
  ASSERT_EQ(deadbands->GetItemDeadband(2, handles.data(), &got, &errors), S_FALSE);
  EXPECT_EQ(errors[0], OPC_E_DEADBANDNOTSET);
  EXPECT_EQ(errors[1], S_OK);
  EXPECT_EQ(got[1], 0.0f);
  CoTaskMemFree(got);
  CoTaskMemFree(errors);

  // Clearing an item that has no deadband of its own is an error for that item alone; the other is
  // still cleared.
  ASSERT_EQ(deadbands->ClearItemDeadband(2, handles.data(), &errors), S_FALSE);
  EXPECT_EQ(errors[0], OPC_E_DEADBANDNOTSET);
  EXPECT_EQ(errors[1], S_OK);
  CoTaskMemFree(errors);
  // The last value let through for this item is 150, and 180 differs by 30, less than 100. With
  // its own deadband of 0 still set it would read 180.
  publishAll(180);
  EXPECT_EQ(Value(OPC_DS_CACHE, handles[1]), 150);  // the group's deadband again
}

}  // namespace
}  // namespace nx::opc::testing
