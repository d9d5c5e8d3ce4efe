// Group state through IOPCGroupStateMgt(2): rates, keep-alive, partial SetState, the shared
// locale, names, clones and the interfaces each OPC DA version offers.
#include <algorithm>
#include <cmath>
#include <thread>

#include "server/opc/tests/group_clients.h"
#include "server/opc/tests/group_fixture.h"

namespace nx::opc::testing {
namespace {

using com::ComPtr;

// A copy of what one GetState call returns, apart from the time bias. The name is held by value,
// so a State stays usable after the group is gone.
struct State {
  DWORD rate = 0;
  BOOL active = FALSE;
  std::u16string name;
  FLOAT deadband = 0;
  DWORD lcid = 0;
  OPCHANDLE clientGroup = 0, serverGroup = 0;
};

// Reads the whole state in one call and frees the returned name once it is copied. Call it with a
// live group, since the copy relies on GetState having set the name.
State GetState(IOPCGroupStateMgt* group) {
  State s;
  LPWSTR name = nullptr;
  LONG bias = 0;
  EXPECT_EQ(group->GetState(&s.rate, &s.active, &name, &bias, &s.deadband, &s.lcid, &s.clientGroup, &s.serverGroup),
            S_OK);
  s.name = name;
  CoTaskMemFree(name);
  return s;
}

// Rates are cut down to a multiple of 10 with 10 as the least: 1005 becomes 1000, while 0 and 5
// become 10. A rate that had to be changed is reported by OPC_S_UNSUPPORTEDRATE, which is still a
// success code.
TEST_F(GroupTest, UpdateRatesAreRevisedToTensOfMilliseconds) {
  const auto group = AddGroup(u"Rates");
  const struct {
    DWORD requested, revised;
    HRESULT result;
  } cases[] = {{0, 10, OPC_S_UNSUPPORTEDRATE},
               {5, 10, OPC_S_UNSUPPORTEDRATE},
               {1000, 1000, S_OK},
               {1005, 1000, OPC_S_UNSUPPORTEDRATE},
               {250, 250, S_OK}};
  for (const auto& c : cases) {
    DWORD requested = c.requested, revised = 0;
    EXPECT_EQ(group->SetState(&requested, &revised, nullptr, nullptr, nullptr, nullptr, nullptr), c.result)
        << c.requested;
    EXPECT_EQ(revised, c.revised);
    EXPECT_EQ(GetState(group.Get()).rate, c.revised);
  }
  DWORD revised = 0;
  // Without a requested rate the call changes nothing and reports the rate in force, 250 from the
  // last case. The revised rate pointer is required even then.
  EXPECT_EQ(group->SetState(nullptr, &revised, nullptr, nullptr, nullptr, nullptr, nullptr), S_OK);
  EXPECT_EQ(revised, 250u);
  EXPECT_EQ(group->SetState(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), E_INVALIDARG);
}

// With a period of 1000 the time is rounded up to whole periods and is at least two of them: 500
// and 1000 both give 2000, and 3500 gives 4000. Zero stays zero, which turns keep-alive off.
TEST_F(GroupTest, KeepAliveIsAWholeNumberOfPeriods) {
  const auto group = AddGroup(u"KeepAlive", 1000);
  const struct {
    DWORD requested, revised;
    HRESULT result;
  } cases[] = {{0, 0, S_OK},
               {500, 2000, OPC_S_UNSUPPORTEDRATE},
               {1000, 2000, OPC_S_UNSUPPORTEDRATE},
               {3000, 3000, S_OK},
               {3500, 4000, OPC_S_UNSUPPORTEDRATE}};
  for (const auto& c : cases) {
    // No case yields 12345, so an output that the call failed to write would show up as a
    // mismatch.
    DWORD revised = 12345, stored = 12345;
    EXPECT_EQ(group->SetKeepAlive(c.requested, &revised), c.result) << c.requested;
    EXPECT_EQ(revised, c.revised);
    EXPECT_EQ(group->GetKeepAlive(&stored), S_OK);
    EXPECT_EQ(stored, c.revised);
  }
  EXPECT_EQ(group->SetKeepAlive(100, nullptr), E_INVALIDARG);
  EXPECT_EQ(group->GetKeepAlive(nullptr), E_INVALIDARG);
  // A later rate change leaves the keep-alive time as it was.
  DWORD rate = 500, revised = 0;
  // The last case stored 4000, four periods of 1000. At the new rate of 500 it is eight periods
  // and needs no revision.
  group->SetState(&rate, &revised, nullptr, nullptr, nullptr, nullptr, nullptr);
  DWORD stored = 0;
  group->GetKeepAlive(&stored);
  EXPECT_EQ(stored, 4000u);
}

// SetState applies its arguments one after another and has no rollback. Rate and active flag come
// before the deadband and stay changed when it is refused, whereas the client handle comes after
// it and keeps its old value.
TEST_F(GroupTest, SetStateStopsAtAnInvalidDeadband) {
  const auto group = AddGroup(u"Deadband", 1000, FALSE);
  DWORD revised = 0;
  // The deadband is a percentage from 0 to 100, so 150 is out of range.
  FLOAT deadband = 150;
  OPCHANDLE client = 0x99;
  EXPECT_EQ(group->SetState(nullptr, &revised, nullptr, nullptr, &deadband, nullptr, &client), E_INVALIDARG);
  State s = GetState(group.Get());
  EXPECT_EQ(s.deadband, 0.0f);
  EXPECT_EQ(s.clientGroup, 0x77u);  // applied after the deadband: not made

  DWORD rate = 500;
  BOOL active = TRUE;
  // The call fails and still changes the group to rate 500 and active. A client cannot read
  // E_INVALIDARG as a sign that nothing happened.
  EXPECT_EQ(group->SetState(&rate, &revised, &active, nullptr, &deadband, nullptr, &client), E_INVALIDARG);
  s = GetState(group.Get());
  EXPECT_EQ(s.rate, 500u);
  EXPECT_EQ(s.active, TRUE);
  EXPECT_EQ(s.clientGroup, 0x77u);

  // A NaN compares false with both bounds, so a test for "below 0 or above 100" alone would let it
  // through.
  deadband = std::nanf("");
  EXPECT_EQ(group->SetState(nullptr, &revised, nullptr, nullptr, &deadband, nullptr, nullptr), E_INVALIDARG);
  deadband = 12.5f;
  // With a valid deadband the same call goes on to its end, and the client handle becomes 0x99.
  EXPECT_EQ(group->SetState(nullptr, &revised, nullptr, nullptr, &deadband, nullptr, &client), S_OK);
  s = GetState(group.Get());
  EXPECT_FLOAT_EQ(s.deadband, 12.5f);
  EXPECT_EQ(s.clientGroup, 0x99u);
}

TEST_F(GroupTest, AddGroupRefusesADeadbandOutsideItsRange) {
  // NaN with either sign, then a value just past each end of the range from 0 to 100.
  for (const FLOAT deadband : {std::nanf(""), -std::nanf(""), 100.1f, -0.1f}) {
    SCOPED_TRACE(deadband);
    FLOAT requested = deadband;
    OPCHANDLE handle = 0;
    DWORD revised = 0;
    ComPtr<IUnknown> group;
    EXPECT_EQ(server->AddGroup(u"Refused", TRUE, 1000, 0, nullptr, &requested, 0, &handle, &revised, IID_IUnknown,
                               group.Receive()),
              E_INVALIDARG);
    EXPECT_FALSE(group);
  }
  // The failed AddGroup must also leave nothing behind under the name, or a later attempt to use
  // it would be a duplicate.
  ComPtr<IUnknown> found;
  EXPECT_EQ(server->GetGroupByName(u"Refused", IID_IUnknown, found.Receive()), E_INVALIDARG);
}

TEST_F(GroupTest, LocaleIsTheServersForAllItsGroups) {
  // With this option set, an unsupported locale is not taken over, which the 0x407 step below
  // depends on.
  module->ComplianceSettings().Set(ComplianceOption::kRejectUnsupportedLanguageIds, true);
  const auto first = AddGroup(u"First");
  const auto second = AddGroup(u"Second");
  // Set through the first group and read through the second: the locale is one value for the
  // server, so a client that changes it for one group changes it for its others too.
  DWORD revised = 0, lcid = 0x409;
  EXPECT_EQ(first->SetState(nullptr, &revised, nullptr, nullptr, nullptr, &lcid, nullptr), S_OK);
  EXPECT_EQ(GetState(second.Get()).lcid, 0x409u);
  lcid = 0x407;  // not supported: ignored, and still a success
  EXPECT_EQ(first->SetState(nullptr, &revised, nullptr, nullptr, nullptr, &lcid, nullptr), S_OK);
  EXPECT_EQ(GetState(first.Get()).lcid, 0x409u);
}

TEST_F(GroupTest, NamesAreUniqueWithinTheServer) {
  const auto first = AddGroup(u"First");
  const auto second = AddGroup(u"Second");
  // The group's own current name counts as taken as well, so renaming a group to itself is an
  // error and not a no-op.
  EXPECT_EQ(first->SetName(u"First"), OPC_E_DUPLICATENAME);
  EXPECT_EQ(first->SetName(u"Second"), OPC_E_DUPLICATENAME);
  EXPECT_EQ(first->SetName(nullptr), E_INVALIDARG);
  EXPECT_EQ(first->SetName(u""), E_INVALIDARG);
  EXPECT_EQ(first->SetName(u"Renamed"), S_OK);
  EXPECT_EQ(GetState(first.Get()).name, u"Renamed");
  ComPtr<IUnknown> found;
  EXPECT_EQ(server->GetGroupByName(u"Renamed", IID_IUnknown, found.Receive()), S_OK);
  found.Reset();

  // An unnamed group gets the first free "Group%d".
  const auto unnamed = AddGroup(nullptr);
  // The names in use are now Renamed and Second, so numbering starts at 0.
  EXPECT_EQ(GetState(unnamed.Get()).name, u"Group0");

  // Removed while the client holds it: the remove is deferred and the name can no longer change.
  EXPECT_EQ(server->RemoveGroup(GetState(second.Get()).serverGroup, FALSE), OPC_S_INUSE);
  EXPECT_EQ(second->SetName(u"Other"), E_FAIL);
  // Until its last reference goes, the group can still be found by name and so still occupies it.
  EXPECT_EQ(server->GetGroupByName(u"Second", IID_IUnknown, found.Receive()), S_OK);
}

TEST_F(GroupTest, RemoveGroupLetsTheGroupGoWithItsLastReference) {
  OPCHANDLE handle = 0;
  auto group = AddGroup(u"Short", 1000, TRUE, &handle);
  // A second client reference to the same group object. Both have to be dropped before the
  // deferred removal can finish.
  const auto items = As<IOPCItemMgt>(group, IID_IOPCItemMgt);
  tags.AddTags(u"T", 2);
  std::vector<OPCHANDLE> handles;
  EXPECT_EQ(AddItems(items.Get(), {u"T0", u"T1"}, handles), S_OK);
  EXPECT_EQ(tags.AttachedCount(), 2u);
  EXPECT_EQ(server->RemoveGroup(handle, FALSE), OPC_S_INUSE);
  EXPECT_EQ(server->RemoveGroup(handle, FALSE), OPC_S_INUSE);  // no second release of the server's reference
  group.Reset();
  const_cast<ComPtr<IOPCItemMgt>&>(items).Reset();
  // The update thread may hold the last reference for a moment and destroy the group itself.
  for (int i = 0; i < 1000 && tags.AttachedCount() != 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  // The wait above ends after 1000 rounds of 2 ms, about two seconds, so a group that is never
  // destroyed fails here instead of hanging the test.
  EXPECT_EQ(tags.AttachedCount(), 0u);
  ComPtr<IUnknown> found;
  EXPECT_EQ(server->GetGroupByName(u"Short", IID_IUnknown, found.Receive()), E_INVALIDARG);
  // The same call answered OPC_S_INUSE while the group was alive. E_INVALIDARG now shows that its
  // handle went with it.
  EXPECT_EQ(server->RemoveGroup(handle, FALSE), E_INVALIDARG);
}

// A forced remove succeeds although the client holds two references. It detaches the items at once
// and leaves the object itself alive until those references are released.
TEST_F(GroupTest, ForcedRemoveLeavesTheClientAnEmptyGroup) {
  OPCHANDLE handle = 0;
  const auto group = AddGroup(u"Forced", 1000, TRUE, &handle);
  const auto items = As<IOPCItemMgt>(group, IID_IOPCItemMgt);
  tags.AddTags(u"T", 1);
  std::vector<OPCHANDLE> handles;
  AddItems(items.Get(), {u"T0"}, handles);
  EXPECT_EQ(server->RemoveGroup(handle, TRUE), S_OK);
  EXPECT_EQ(tags.AttachedCount(), 0u);
  // The client's references still name a live object.
  EXPECT_EQ(GetState(group.Get()).name, u"Forced");
  ComPtr<IUnknown> enumerator;
  // S_FALSE is the answer of a group without items, so the items are gone from the group as well
  // as from the tags.
  EXPECT_EQ(items->CreateEnumerator(IID_IEnumOPCItemAttributes, enumerator.Receive()), S_FALSE);
}

// RemoveGroup must not return while a callback of the group is still running, because the client
// may free its callback object right afterwards. The test holds a callback open, removes the group
// from a second thread and checks which of the two ended first.
TEST_F(GroupTest, RemoveGroupWaitsForTheCallbackOfAGroupNoClientHolds) {
  tags.AddTags(u"T", 1);
  OPCHANDLE handle = 0;
  auto group = AddGroup(u"Busy", 1000, TRUE, &handle);
  std::vector<OPCHANDLE> handles;
  // The item interface is a temporary that is released at the end of this statement, so it does
  // not count as a client reference later.
  ASSERT_EQ(AddItems(As<IOPCItemMgt>(group, IID_IOPCItemMgt).Get(), {u"T0"}, handles), S_OK);
  RecordingCallback callback;
  // The two flags form a handshake: inCallback tells the test that the callback has been entered,
  // letGo allows it to finish.
  std::atomic<bool> inCallback{false};
  std::atomic<bool> letGo{false};
  callback.onChange = [&](const DataChange&) {
    inCallback = true;
    while (!letGo) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Keeps the callback running a little after letGo, so that a RemoveGroup that does not wait
    // would return while inCallback is still true.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    inCallback = false;
  };
  AdviseCallback(group.Get(), &callback);
  group.Reset();  // the server's reference is the only one left
  // Relies on the callback being delivered by another thread. On this one it would wait for letGo,
  // which is set further down.
  tags.PublishLong(u"T0", 1);
  while (!inCallback) std::this_thread::sleep_for(std::chrono::milliseconds(1));

  // Starts as true, so the check below fails unless the remover thread has really stored its
  // result.
  std::atomic<bool> callbackRanAfterReturn{true};
  // RemoveGroup blocks until the callback ends, and this thread has to end it, so the call needs a
  // thread of its own.
  std::thread remover([&] {
    const HRESULT removed = server->RemoveGroup(handle, FALSE);
    // Sampled right after the return and before anything else, since a later look could find the
    // callback finished by chance.
    callbackRanAfterReturn = inCallback.load();
    EXPECT_EQ(removed, S_OK) << "only the callback is running: no client holds the group";
  });
  // Gives the remover time to enter RemoveGroup while the callback is still held.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  letGo = true;
  remover.join();
  EXPECT_FALSE(callbackRanAfterReturn);
  // The count is taken after the removal. A further publish followed by a pause must not raise it,
  // since the group no longer listens to the tag.
  const std::size_t delivered = callback.Count();
  tags.PublishLong(u"T0", 2);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(callback.Count(), delivered);
  EXPECT_EQ(tags.AttachedCount(), 0u);
  // The name is free at once.
  EXPECT_TRUE(AddGroup(u"Busy"));
  server.Reset();  // no group outlives the callback
}

// Checking that a name is free and taking it has to be one step. Eight callers start together,
// once with the same name and once without one, over several rounds to give a race more chances.
TEST_F(GroupTest, ConcurrentAddGroupsNeverShareAName) {
  constexpr int kCallers = 8;
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    for (const bool named : {true, false}) {
      // A start gate: each thread counts itself in and spins until all eight are there, so that
      // the AddGroup calls overlap.
      std::atomic<int> ready{0};
      // Both vectors have their full size before the threads start, and each thread writes its own
      // element, so they need no lock.
      std::vector<ComPtr<IOPCGroupStateMgt>> made(kCallers);
      std::vector<HRESULT> results(kCallers, E_FAIL);
      std::vector<std::thread> callers;
      for (int i = 0; i < kCallers; ++i) {
        // The index is captured by value because the loop goes on changing i while the threads
        // run.
        callers.emplace_back([&, i] {
          ++ready;
          while (ready < kCallers) std::this_thread::yield();
          OPCHANDLE handle = 0;
          DWORD revised = 0;
          results[i] =
              server->AddGroup(named ? u"Same" : nullptr, TRUE, 1000, 0, nullptr, nullptr, 0, &handle, &revised,
                               IID_IOPCGroupStateMgt, reinterpret_cast<LPUNKNOWN*>(made[i].Receive()));
        });
      }
      for (std::thread& caller : callers) caller.join();
      std::vector<std::u16string> names;
      for (int i = 0; i < kCallers; ++i) {
        if (results[i] == S_OK) names.push_back(GetState(made[i].Get()).name);
      }
      // With one shared name a single caller wins and the other seven get OPC_E_DUPLICATENAME.
      // Without a name all eight must succeed, each with a generated name of its own.
      if (named) {
        EXPECT_EQ(names.size(), 1u);
        EXPECT_EQ(std::count(results.begin(), results.end(), OPC_E_DUPLICATENAME), kCallers - 1);
      } else {
        EXPECT_EQ(names.size(), static_cast<std::size_t>(kCallers));
      }
      // Sorting puts equal names next to each other, which adjacent_find needs to detect a
      // duplicate anywhere in the list.
      std::sort(names.begin(), names.end());
      EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
      for (int i = 0; i < kCallers; ++i) {
        // The forced remove frees the names although made still holds the groups, so that the next
        // round can use "Same" again.
        if (results[i] == S_OK) server->RemoveGroup(GetState(made[i].Get()).serverGroup, TRUE);
      }
    }
  }
}

TEST_F(GroupTest, AGroupCutOffByAForcedRemoveTakesNoItems) {
  OPCHANDLE handle = 0;
  auto group = AddGroup<IOPCItemMgt>(u"CutOff", 1000, TRUE, &handle);
  tags.AddTags(u"T", 1);
  ASSERT_EQ(server->RemoveGroup(handle, TRUE), S_OK);
  std::vector<OPCHANDLE> handles;
  std::vector<HRESULT> errors;
  // The call fails as a whole with E_FAIL and not per item, because the group has no place in the
  // server any more to add items to.
  EXPECT_EQ(AddItems(group.Get(), {u"T0"}, handles, &errors), E_FAIL);
  EXPECT_TRUE(handles.empty());
  EXPECT_EQ(tags.AttachedCount(), 0u);
  group.Reset();
  // The tag has no client item left that could name the released group.
  tags.PublishLong(u"T0", 5);
  EXPECT_EQ(tags.AttachedCount(), 0u);
}

// Returns item ID and client handle of each item in enumerator order, and appends the server
// handles when asked. It fetches one batch of at most 100, and the group must have an item: an
// empty one gives no enumerator to call Next on.
std::vector<std::pair<std::u16string, OPCHANDLE>> Enumerate(IOPCItemMgt* items,
                                                            std::vector<OPCHANDLE>* serverHandles = nullptr) {
  ComPtr<IEnumOPCItemAttributes> enumerator;
  EXPECT_EQ(items->CreateEnumerator(IID_IEnumOPCItemAttributes, reinterpret_cast<LPUNKNOWN*>(enumerator.Receive())),
            S_OK);
  std::vector<std::pair<std::u16string, OPCHANDLE>> out;
  OPCITEMATTRIBUTES* attributes = nullptr;
  ULONG fetched = 0;
  enumerator->Next(100, &attributes, &fetched);
  for (ULONG i = 0; i < fetched; ++i) {
    // The pair copies the string, so the original can be freed two lines below.
    out.emplace_back(attributes[i].szItemID, attributes[i].hClient);
    if (serverHandles != nullptr) serverHandles->push_back(attributes[i].hServer);
    CoTaskMemFree(attributes[i].szItemID);
    CoTaskMemFree(attributes[i].szAccessPath);
  }
  CoTaskMemFree(attributes);
  return out;
}

// A clone takes over rate, keep-alive time, client handle and items, but starts inactive and with
// server handles of its own. The comparison of the two enumerations covers order, item IDs and
// client handles together.
TEST_F(GroupTest, CloneKeepsTheItemsInTheirOrder) {
  tags.AddTags(u"T", 3);
  const auto group = AddGroup(u"Source", 500);
  const auto items = As<IOPCItemMgt>(group, IID_IOPCItemMgt);
  std::vector<OPCHANDLE> handles;
  ASSERT_EQ(AddItems(items.Get(), {u"T0", u"T1", u"T2"}, handles), S_OK);
  DWORD keepAlive = 0;
  // 1500 is three periods of 500, so it is stored as requested and can be compared exactly in the
  // clone.
  group->SetKeepAlive(1500, &keepAlive);

  ComPtr<IOPCGroupStateMgt2> clone;
  EXPECT_EQ(group->CloneGroup(u"Source", IID_IOPCGroupStateMgt2, reinterpret_cast<LPUNKNOWN*>(clone.Receive())),
            OPC_E_DUPLICATENAME);
  // A null name makes the server choose one, as it does in AddGroup.
  ASSERT_EQ(group->CloneGroup(nullptr, IID_IOPCGroupStateMgt2, reinterpret_cast<LPUNKNOWN*>(clone.Receive())), S_OK);
  const State s = GetState(clone.Get());
  EXPECT_EQ(s.name, u"Group0");
  EXPECT_EQ(s.rate, 500u);
  EXPECT_EQ(s.active, FALSE);
  EXPECT_EQ(s.clientGroup, 0x77u);
  clone->GetKeepAlive(&keepAlive);
  EXPECT_EQ(keepAlive, 1500u);

  std::vector<OPCHANDLE> sourceHandles, cloneHandles;
  const auto sourceItems = Enumerate(items.Get(), &sourceHandles);
  const auto cloneItems = Enumerate(As<IOPCItemMgt>(clone, IID_IOPCItemMgt).Get(), &cloneHandles);
  EXPECT_EQ(cloneItems, sourceItems);
  ASSERT_EQ(sourceItems.size(), 3u);
  EXPECT_EQ(sourceItems[0].first, u"T2");  // newest first
  // Server handles name one item in one group, so equal values would let a handle from the source
  // reach into the clone.
  for (std::size_t i = 0; i < 3; ++i) EXPECT_NE(cloneHandles[i], sourceHandles[i]);
  // Three items of the source and three of the clone: a clone attaches its own items and does not
  // share them.
  EXPECT_EQ(tags.AttachedCount(), 6u);

  ComPtr<IUnknown> unsupported;
  EXPECT_EQ(group->CloneGroup(u"Third", IID_IOPCServer, unsupported.Receive()), E_NOINTERFACE);
}

TEST_F(GroupTest, InterfacesFollowTheEnabledVersions) {
  const auto group = AddGroup(u"Versions");
  // The position of an interface here is its index in answered, so both lists must change
  // together.
  const IID* iids[] = {&IID_IUnknown,    &IID_IOPCGroupStateMgt,         &IID_IOPCItemMgt,
                       &IID_IDataObject, &IID_IConnectionPointContainer, &IID_IOPCGroupStateMgt2};
  // IDataObject comes with 1.0, the connection point container with 2.0 or 3.0, and
  // IOPCGroupStateMgt2 with 3.0 alone. With all versions off even IUnknown is refused.
  const struct {
    bool da10, da20, da30;
    bool answered[6];
  } cases[] = {
      {true, true, true, {true, true, true, true, true, true}},
      {true, false, false, {true, true, true, true, false, false}},
      {false, true, false, {true, true, true, false, true, false}},
      {false, false, true, {true, true, true, false, true, true}},
      {false, false, false, {false, false, false, false, false, false}},
  };
  for (const auto& c : cases) {
    // The settings change while the group exists, and the same object must answer by the new
    // values at the next QueryInterface.
    module->DaSettings().da10Enabled = c.da10;
    module->DaSettings().da20Enabled = c.da20;
    module->DaSettings().da30Enabled = c.da30;
    for (std::size_t i = 0; i < std::size(iids); ++i) {
      ComPtr<IUnknown> answer;
      EXPECT_EQ(group->QueryInterface(*iids[i], answer.ReceiveVoid()), c.answered[i] ? S_OK : E_NOINTERFACE)
          << c.da10 << c.da20 << c.da30 << " iid " << i;
    }
  }
  // The last case left all versions off. They are switched on again so that the null check below
  // meets a group that answers its interfaces.
  module->DaSettings().da10Enabled = module->DaSettings().da20Enabled = module->DaSettings().da30Enabled = true;
  EXPECT_EQ(group->QueryInterface(IID_IOPCGroupStateMgt, nullptr), E_INVALIDARG);
}

TEST_F(GroupTest, GroupEnumeratorsListTheGroupsOldestFirst) {
  const auto first = AddGroup(u"First");
  const auto second = AddGroup(u"Second");
  ComPtr<IEnumString> names;
  ASSERT_EQ(server->CreateGroupEnumerator(OPC_ENUM_ALL, IID_IEnumString, reinterpret_cast<LPUNKNOWN*>(names.Receive())),
            S_OK);
  LPOLESTR texts[3] = {};
  ULONG fetched = 0;
  // Three names are asked for and two exist, so the call gives S_FALSE and the third entry is
  // never filled or freed.
  EXPECT_EQ(names->Next(3, texts, &fetched), S_FALSE);
  ASSERT_EQ(fetched, 2u);
  // Groups are listed oldest first, the reverse of the items within a group.
  EXPECT_EQ(std::u16string(texts[0]), u"First");
  EXPECT_EQ(std::u16string(texts[1]), u"Second");
  CoTaskMemFree(texts[0]);
  CoTaskMemFree(texts[1]);

  ComPtr<IEnumUnknown> groups;
  ASSERT_EQ(
      server->CreateGroupEnumerator(OPC_ENUM_PRIVATE, IID_IEnumUnknown, reinterpret_cast<LPUNKNOWN*>(groups.Receive())),
      S_OK);
  IUnknown* objects[2] = {};
  ASSERT_EQ(groups->Next(2, objects, &fetched), S_OK);
  for (IUnknown* object : objects) {
    ComPtr<IOPCGroupStateMgt> state;
    EXPECT_EQ(object->QueryInterface(IID_IOPCGroupStateMgt, state.ReceiveVoid()), S_OK);
    // Next hands over one reference per object, which the caller has to release, or the groups
    // would stay in use.
    object->Release();
  }
  ComPtr<IUnknown> none;
  // There are no public groups, so the answer is S_FALSE without an object. An interface that is
  // not an enumerator is an error instead.
  EXPECT_EQ(server->CreateGroupEnumerator(OPC_ENUM_PUBLIC, IID_IEnumString, none.Receive()), S_FALSE);
  EXPECT_EQ(server->CreateGroupEnumerator(OPC_ENUM_ALL, IID_IOPCServer, none.Receive()), E_NOINTERFACE);
  EXPECT_FALSE(none);
}

// An item counts as active when both its own flag and the group's are set. Switching the group off
// must not overwrite the item flags, or the state could not be restored.
TEST_F(GroupTest, ActivationFollowsTheGroup) {
  tags.AddTags(u"T", 3);
  const auto group = AddGroup(u"Active");
  const auto items = As<IOPCItemMgt>(group, IID_IOPCItemMgt);
  std::vector<OPCHANDLE> handles;
  AddItems(items.Get(), {u"T0", u"T1", u"T2"}, handles);
  HRESULT* errors = nullptr;
  ASSERT_EQ(items->SetActiveState(1, &handles[1], FALSE, &errors), S_OK);
  CoTaskMemFree(errors);
  EXPECT_EQ(tags.ActiveCount(), 2u);
  DWORD revised = 0;
  BOOL active = FALSE;
  group->SetState(nullptr, &revised, &active, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(tags.ActiveCount(), 0u);
  active = TRUE;
  group->SetState(nullptr, &revised, &active, nullptr, nullptr, nullptr, nullptr);
  // Back to 2 and not 3: T1 kept its own inactive flag while the group was off.
  EXPECT_EQ(tags.ActiveCount(), 2u);
  // A new rate registers every item again, active ones active again.
  DWORD rate = 200;
  group->SetState(&rate, &revised, nullptr, nullptr, nullptr, nullptr, nullptr);
  // Three and not six, so the old registrations were dropped when the new ones were made.
  EXPECT_EQ(tags.AttachedCount(), 3u);
  EXPECT_EQ(tags.ActiveCount(), 2u);
}

}  // namespace
}  // namespace nx::opc::testing
