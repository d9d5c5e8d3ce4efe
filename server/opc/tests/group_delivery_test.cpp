// Data changes reaching the client: one callback for a large group, bad qualities, the
// keep-alive cadence on the test clock, clients that call their group back from a callback,
// the OPC DA 1.0 streams and the subscriptions.
#include <algorithm>
#include <cstring>

#include "platform/com/bstr.h"
#include "platform/opc/da10_formats.h"
#include "platform/opc/opc_common.h"
#include "platform/ui/clipboard_formats.h"
#include "server/opc/tests/group_clients.h"
#include "server/opc/tests/group_fixture.h"

namespace nx::opc::testing {
namespace {

using com::ComPtr;

// Publishes values into a tag database and checks what a group's update thread then hands to its
// clients, the data callback and the OPC DA 1.0 sink. An item's first value wakes the thread at
// once, while later changes wait for the end of the update period, which the manual clock ends
// with a Tick. The tests therefore call Settle after adding a group, so that its start-up wake-up
// isn't mistaken for a pass, and count callbacks after each step. Tests that call back into the
// group or clone it under load take the manual clock away before they add the group and wait on
// the results instead.
class DeliveryTest : public GroupTest {
 protected:
  // GroupTest has already created the server here but no group exists yet, so the clock is in
  // place before the first update thread starts.
  DeliveryTest() { SetUpdateClockForTest(&clock); }
  // The groups (and their threads) go with the server, before the clock and the callback.
  ~DeliveryTest() override { server.Reset(); }

  DWORD Advise(IUnknown* group, IUnknown* sink) { return AdviseCallback(group, sink); }

  ManualClock clock;
  RecordingCallback callback;
  // Starts with one reference and its Release only counts down, so it can be a plain member that
  // no client call destroys.
  StreamSink sink;
};

TEST_F(DeliveryTest, OneCallbackCarriesTenThousandItems) {
  // Holds the first callback back until the items have their values; the test counts on a single
  // callback for all of them.
  module->ComplianceSettings().Set(ComplianceOption::kInitialUpdatesInOneCallback, true);
  constexpr int kItems = 10000;
  tags.AddTags(u"T", kItems);
  const auto group = AddGroup<IOPCItemMgt>(u"Large", 100);
  // Comes before the advise and the items, so that the thread is already waiting when the values
  // start to arrive.
  clock.Settle();
  Advise(group.Get(), &callback);
  std::vector<std::u16string> ids;
  for (int i = 0; i < kItems; ++i) ids.push_back(ChangingTagDatabase::Name(u"T", i));
  std::vector<OPCHANDLE> handles;
  ASSERT_EQ(AddItems(group.Get(), ids, handles), S_OK);
  // Newest first: each wake-up finds a waiting item at once.
  for (int i = kItems - 1; i >= 0; --i) tags.PublishLong(ids[i], i);
  ASSERT_TRUE(callback.WaitFor(1));
  // WaitFor returns while the pass may still be running. Once the thread waits again the pass is
  // over, and a second callback would show in the count below.
  clock.WaitUntilWaiting(1);
  const auto changes = callback.Changes();
  ASSERT_EQ(changes.size(), 1u);
  const DataChange& change = changes[0];
  ASSERT_EQ(change.handles.size(), static_cast<std::size_t>(kItems));
  // 0x77 is the client group handle AddGroup passes by default.
  EXPECT_EQ(change.group, 0x77u);
  EXPECT_EQ(change.masterQuality, S_OK);
  // Client handles count from 1 in the order the items were added; each carries its value.
  for (std::size_t i = 0; i < change.handles.size(); ++i) {
    // Item i was published with value i and has client handle i + 1, so handle 10000 must carry
    // 9999. Going by the handle leaves the order of the entries free.
    EXPECT_EQ(change.values[i], static_cast<LONG>(change.handles[i] - 1));
    EXPECT_EQ(change.errors[i], S_OK);
  }
}

TEST_F(DeliveryTest, BadQualityFailsTheEntryAndTheMasterResults) {
  module->ComplianceSettings().Set(ComplianceOption::kInitialUpdatesInOneCallback, true);
  tags.AddTags(u"T", 2);
  const auto group = AddGroup<IOPCItemMgt>(u"Quality", 100);
  clock.Settle();
  Advise(group.Get(), &callback);
  std::vector<OPCHANDLE> handles;
  ASSERT_EQ(AddItems(group.Get(), {u"T0", u"T1"}, handles), S_OK);
  // OPC quality 0x40 is "uncertain"; T0 is published without a quality and arrives as 0xC0,
  // "good".
  const WORD uncertain = 0x40;
  tags.PublishLong(u"T0", 5);
  tags.PublishLong(u"T1", 6, &uncertain);
  ASSERT_TRUE(callback.WaitFor(1));
  const DataChange change = callback.Changes()[0];
  ASSERT_EQ(change.handles.size(), 2u);
  // One entry that isn't good is enough to turn both master results to S_FALSE, although T0 itself
  // is fine.
  EXPECT_EQ(change.masterQuality, S_FALSE);
  EXPECT_EQ(change.masterError, S_FALSE);
  for (std::size_t i = 0; i < 2; ++i) {
    // T1 was added second and has client handle 2: it is expected with E_FAIL and 0x40, T0 with
    // S_OK and 0xC0. The value still comes with the failed entry's quality.
    EXPECT_EQ(change.errors[i], change.handles[i] == 2 ? E_FAIL : S_OK);
    EXPECT_EQ(change.qualities[i], change.handles[i] == 2 ? 0x40 : 0xC0);
  }
}

TEST_F(DeliveryTest, KeepAliveComesEveryOtherPeriodWithoutChanges) {
  tags.AddTags(u"T", 1);
  const auto group = AddGroup(u"KeepAlive", 1000);
  clock.Settle();
  DWORD keepAlive = 0;
  // Two periods of 1000 ms make one keep-alive of 2000 ms, so without changes every second tick
  // sends one.
  ASSERT_EQ(group->SetKeepAlive(2000, &keepAlive), S_OK);
  std::vector<OPCHANDLE> handles;
  ASSERT_EQ(AddItems(As<IOPCItemMgt>(group, IID_IOPCItemMgt).Get(), {u"T0"}, handles), S_OK);
  Advise(group.Get(), &callback);
  // T0 has no value yet, so the callbacks at ticks 2 and 4 are keep-alives, recognised by their
  // empty item list. The send-all pass that follows an advise is used up here too, with nothing to
  // send.
  for (int i = 0; i < 4; ++i) clock.Tick();
  ASSERT_EQ(callback.Count(), 2u);
  EXPECT_TRUE(callback.Changes()[1].handles.empty());

  tags.PublishLong(u"T0", 1);  // a data callback starts the count again
  ASSERT_TRUE(callback.WaitFor(3));
  EXPECT_EQ(callback.Changes()[2].handles.size(), 1u);
  // One period after the data callback is too early for a keep-alive; the second tick completes
  // the 2000 ms and brings the count to 4.
  clock.Tick();
  EXPECT_EQ(callback.Count(), 3u);
  clock.Tick();
  ASSERT_EQ(callback.Count(), 4u);
  EXPECT_TRUE(callback.Changes()[3].handles.empty());

  // An inactive group sends nothing, keep-alive included.
  DWORD revised = 0;
  BOOL active = FALSE;
  group->SetState(nullptr, &revised, &active, nullptr, nullptr, nullptr, nullptr);
  // Four ticks would have brought two more keep-alives had the group stayed active.
  for (int i = 0; i < 4; ++i) clock.Tick();
  EXPECT_EQ(callback.Count(), 4u);
}

// The group has no items, so whatever arrives can only be a keep-alive.
TEST_F(DeliveryTest, KeepAliveStopsWhileCallbacksAreDisabled) {
  const auto group = AddGroup(u"Quiet", 1000);
  clock.Settle();
  DWORD keepAlive = 0;
  ASSERT_EQ(group->SetKeepAlive(2000, &keepAlive), S_OK);
  Advise(group.Get(), &callback);
  const auto io = As<IOPCAsyncIO2>(group, IID_IOPCAsyncIO2);
  ASSERT_EQ(io->SetEnable(FALSE), S_OK);
  // Six periods are time for three keep-alives, and none may come.
  for (int i = 0; i < 6; ++i) clock.Tick();
  EXPECT_EQ(callback.Count(), 0u);

  ASSERT_EQ(io->SetEnable(TRUE), S_OK);
  // One full keep-alive time after enabling gives exactly one callback: those missed while
  // disabled are not sent afterwards.
  for (int i = 0; i < 2; ++i) clock.Tick();
  ASSERT_EQ(callback.Count(), 1u);
  EXPECT_TRUE(callback.Changes()[0].handles.empty());
}

TEST_F(DeliveryTest, ChangesAfterTheFirstValueGoOutWithThePeriod) {
  tags.AddTags(u"T", 1);
  const auto group = AddGroup<IOPCItemMgt>(u"Periodic", 1000);
  clock.Settle();
  Advise(group.Get(), &callback);
  std::vector<OPCHANDLE> handles;
  ASSERT_EQ(AddItems(group.Get(), {u"T0"}, handles), S_OK);
  tags.PublishLong(u"T0", 1);
  // Arrives without a tick, because the first value of an item doesn't wait for the period.
  ASSERT_TRUE(callback.WaitFor(1));
  clock.Tick();  // the first period after the advise sends every item with a value once more
  EXPECT_EQ(callback.Count(), 2u);
  tags.PublishLong(u"T0", 1);  // no change
  clock.Tick();
  EXPECT_EQ(callback.Count(), 2u);
  // Two changes within one period go out as one entry with the latest value; the 2 is never seen
  // by the client.
  tags.PublishLong(u"T0", 2);
  tags.PublishLong(u"T0", 3);
  clock.Tick();
  ASSERT_EQ(callback.Count(), 3u);
  EXPECT_EQ(callback.Changes()[2].values, std::vector<LONG>{3});
}

TEST_F(DeliveryTest, GroupDeadbandHoldsBackSmallChanges) {
  tags.AddTags(u"T", 1);  // engineering range 0 to 1000
  const auto group = AddGroup(u"Deadband", 1000);
  clock.Settle();
  DWORD revised = 0;
  // A percentage of the engineering range: 10 % of 1000 is 100, and a change must exceed it to be
  // sent.
  FLOAT percent = 10;  // changes of more than 100
  ASSERT_EQ(group->SetState(nullptr, &revised, nullptr, nullptr, &percent, nullptr, nullptr), S_OK);
  std::vector<OPCHANDLE> handles;
  ASSERT_EQ(AddItems(As<IOPCItemMgt>(group, IID_IOPCItemMgt).Get(), {u"T0"}, handles), S_OK);
  Advise(group.Get(), &callback);
  tags.PublishLong(u"T0", 500);
  ASSERT_TRUE(callback.WaitFor(1));
  clock.Tick();  // the send-all pass after the advise
  ASSERT_EQ(callback.Count(), 2u);
  // Measured from the reported 500, these differ by 50 and by exactly 100. Neither is more than
  // 100, so the tick sends nothing.
  tags.PublishLong(u"T0", 550);
  tags.PublishLong(u"T0", 600);
  clock.Tick();
  EXPECT_EQ(callback.Count(), 2u);
  const WORD uncertain = 0x40;
  tags.PublishLong(u"T0", 600, &uncertain);  // a new quality is a change, whatever the value
  clock.Tick();
  ASSERT_EQ(callback.Count(), 3u);
  EXPECT_EQ(callback.Changes()[2].values, std::vector<LONG>{500});  // the value last reported
  // 601 is 101 away from 500 and passes the deadband. Against 600 it would differ by 1 and be held
  // back, so this also shows that the report for the new quality left the reference value at 500.
  tags.PublishLong(u"T0", 601, &uncertain);
  clock.Tick();
  ASSERT_EQ(callback.Count(), 4u);
  EXPECT_EQ(callback.Changes()[3].values, std::vector<LONG>{601});
}

TEST_F(DeliveryTest, ReactivatedItemSendsItsNextReportEvenUnchanged) {
  tags.AddTags(u"T", 1);
  const auto group = AddGroup<IOPCItemMgt>(u"OutOfService", 1000);
  clock.Settle();
  std::vector<OPCHANDLE> handles;
  ASSERT_EQ(AddItems(group.Get(), {u"T0"}, handles), S_OK);
  Advise(group.Get(), &callback);
  tags.PublishLong(u"T0", 5);
  ASSERT_TRUE(callback.WaitFor(1));
  clock.Tick();  // the send-all pass after the advise
  ASSERT_EQ(callback.Count(), 2u);
  HRESULT* errors = nullptr;
  // Switches off the item and not the group; the call hands back an array of errors that the
  // caller must free.
  ASSERT_EQ(group->SetActiveState(1, handles.data(), FALSE, &errors), S_OK);
  CoTaskMemFree(errors);
  tags.PublishLong(u"T0", 6);  // the tag database no longer reports to the item
  clock.Tick();
  EXPECT_EQ(callback.Count(), 2u);
  ASSERT_EQ(group->SetActiveState(1, handles.data(), TRUE, &errors), S_OK);
  CoTaskMemFree(errors);
  // The client last received 5 with quality 0xC0. A comparison with that report would find no
  // change and the item would stay silent after coming back.
  tags.PublishLong(u"T0", 5);  // the same value: a change of quality from "out of service"
  clock.Tick();
  ASSERT_EQ(callback.Count(), 3u);
  EXPECT_EQ(callback.Changes()[2].values, std::vector<LONG>{5});
  EXPECT_EQ(callback.Changes()[2].qualities, std::vector<WORD>{0xC0});
}

TEST_F(DeliveryTest, TracedCallbackNamesItsItems) {
  app.capturing = true;
  tags.AddTags(u"T", 1);
  const auto group = AddGroup<IOPCItemMgt>(u"Traced", 1000);
  clock.Settle();
  Advise(group.Get(), &callback);
  std::vector<OPCHANDLE> handles;
  ASSERT_EQ(AddItems(group.Get(), {u"T0"}, handles), S_OK);
  tags.PublishLong(u"T0", 42);
  ASSERT_TRUE(callback.WaitFor(1));
  // The callback counts as recorded before it has returned to the group, and the line with the
  // client's result can only be written after that. Waiting for the end of the pass makes sure it
  // is there.
  clock.WaitUntilWaiting(1);
  const auto lines = app.TraceLines();
  // Each line must be present somewhere in the trace; their order and other lines between them are
  // not checked.
  for (const char16_t* expected :
       {u"[in] ItemID [0] = T0", u"[in] Value [0] = 42", u"[in] Quality [0] = 0x00C0",
        u"Sending client OnDataChange notification.", u"Call succeeded.  Client result = 0x00000000"}) {
    EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << std::string(expected, expected + 0);
  }
  app.capturing = false;
}

TEST_F(DeliveryTest, ClientMayCallItsGroupFromTheCallback) {
  // Nothing here ticks, so the group runs on its own period of 10 ms.
  SetUpdateClockForTest(nullptr);
  tags.AddTags(u"T", 2);
  const auto group = AddGroup(u"Reentrant", 10);
  const auto items = As<IOPCItemMgt>(group, IID_IOPCItemMgt);
  std::vector<OPCHANDLE> handles;
  ASSERT_EQ(AddItems(items.Get(), {u"T0", u"T1"}, handles), S_OK);
  // Written on the update thread and read on the test thread. It starts as a failure, so a
  // callback that never got to RemoveItems fails the test.
  std::atomic<HRESULT> removed{E_FAIL};
  // Runs on the update thread in the middle of a pass. If the group held a lock across the
  // callback that SetState or RemoveItems needs, the calls would block and WaitFor would run out.
  callback.onChange = [&](const DataChange&) {
    DWORD rate = 20, revised = 0;
    BOOL active = TRUE;
    group->SetState(&rate, &revised, &active, nullptr, nullptr, nullptr, nullptr);
    HRESULT* errors = nullptr;
    OPCHANDLE first = handles[0];
    // Only success is stored: a later callback tries to remove the same handle again, and its
    // result must not overwrite the first.
    if (items->RemoveItems(1, &first, &errors) == S_OK) removed = S_OK;
    CoTaskMemFree(errors);
  };
  Advise(group.Get(), &callback);
  tags.PublishLong(u"T0", 1);
  ASSERT_TRUE(callback.WaitFor(1));
  callback.onChange = nullptr;
  // The change is recorded after the hook returns, so once WaitFor(1) succeeds the removal has
  // been tried.
  EXPECT_EQ(removed.load(), S_OK);
  tags.PublishLong(u"T1", 2);
  ASSERT_TRUE(callback.WaitFor(2));
  // T0 was taken out in the callback and T1 remains, so one item is still attached to the tag
  // database.
  EXPECT_EQ(tags.AttachedCount(), 1u);
}

TEST_F(DeliveryTest, ClientMayLetTheGroupGoInTheCallback) {
  SetUpdateClockForTest(nullptr);
  tags.AddTags(u"T", 1);
  OPCHANDLE handle = 0;
  auto group = AddGroup<IOPCItemMgt>(u"Released", 10, TRUE, &handle);
  std::vector<OPCHANDLE> handles;
  ASSERT_EQ(AddItems(group.Get(), {u"T0"}, handles), S_OK);
  Advise(group.Get(), &callback);
  // The client still holds a reference, so the group leaves the server but lives on until that
  // reference goes.
  ASSERT_EQ(server->RemoveGroup(handle, FALSE), OPC_S_INUSE);
  // Detach hands over the reference without releasing it. The callback now owns it, and the test
  // must not touch the group again.
  IOPCItemMgt* last = group.Detach();
  std::atomic<bool> released{false};
  callback.onChange = [&](const DataChange&) {
    // Later callbacks may run the hook too; the exchange makes sure the one reference is released
    // once.
    if (!released.exchange(true)) last->Release();
  };
  tags.PublishLong(u"T0", 1);
  ASSERT_TRUE(callback.WaitFor(1));
  // The group can't be gone when WaitFor returns, as its pass still has to end. Its items leaving
  // the tag database shows that it was destroyed; the loop allows about 5 s for it.
  for (int i = 0; i < 1000 && tags.AttachedCount() != 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(tags.AttachedCount(), 0u);
  ComPtr<IUnknown> found;
  EXPECT_EQ(server->GetGroupByName(u"Released", IID_IUnknown, found.Receive()), E_INVALIDARG);
}

// A client that lets go of its group and then of the server in a callback: the pass that
// made the callback ends without the server, which its last reference destroyed.
TEST_F(DeliveryTest, ClientMayLetTheGroupAndTheServerGoInTheCallback) {
  SetUpdateClockForTest(nullptr);
  tags.AddTags(u"T", 1);
  OPCHANDLE handle = 0;
  auto group = AddGroup<IOPCItemMgt>(u"Released", 10, TRUE, &handle);
  std::vector<OPCHANDLE> handles;
  ASSERT_EQ(AddItems(group.Get(), {u"T0"}, handles), S_OK);
  Advise(group.Get(), &callback);
  ASSERT_EQ(server->RemoveGroup(handle, FALSE), OPC_S_INUSE);
  IOPCItemMgt* lastGroup = group.Detach();
  // Leaves the fixture's pointer empty, so the destructors don't release the server a second time.
  IOPCServer* lastServer = server.Detach();
  std::atomic<bool> released{false};
  callback.onChange = [&](const DataChange&) {
    if (released.exchange(true)) return;
    // The group goes first, so the server's last reference is dropped while the pass that made
    // this callback is still on the stack.
    lastGroup->Release();
    lastServer->Release();
  };
  tags.PublishLong(u"T0", 1);
  ASSERT_TRUE(callback.WaitFor(1));
  // With the server gone too, the attached items are what is left to observe from outside.
  for (int i = 0; i < 1000 && tags.AttachedCount() != 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(tags.AttachedCount(), 0u);
}

TEST_F(DeliveryTest, CloneWhileTheGroupSendsConvertedValues) {
  SetUpdateClockForTest(nullptr);
  module->ComplianceSettings().Set(ComplianceOption::kRespectClientLanguageId, true);
  tags.AddTags(u"T", 50);
  const auto group = AddGroup(u"Busy", 10);
  std::vector<std::u16string> ids;
  for (int i = 0; i < 50; ++i) ids.push_back(ChangingTagDatabase::Name(u"T", i));
  std::vector<OPCHANDLE> handles;
  // Asks for text while the tags hold numbers, so each value sent needs a conversion, which the
  // language option set above may influence.
  ASSERT_EQ(AddItems(As<IOPCItemMgt>(group, IID_IOPCItemMgt).Get(), ids, handles, nullptr, VT_BSTR), S_OK);
  Advise(group.Get(), &callback);
  std::atomic<bool> stop{false};
  std::thread driver([&] {
    // The value rises with each round, so every publish is a real change and the group always has
    // something to send while it is cloned.
    for (LONG value = 0; !stop; ++value) {
      for (const auto& id : ids) tags.PublishLong(id, value);
    }
  });
  for (int i = 0; i < 30; ++i) {
    ComPtr<IUnknown> clone;
    ASSERT_EQ(group->CloneGroup(nullptr, IID_IUnknown, clone.Receive()), S_OK);
    OPCHANDLE handle = 0;
    ComPtr<IOPCGroupStateMgt> state = As<IOPCGroupStateMgt>(clone, IID_IOPCGroupStateMgt);
    DWORD rate = 0;
    BOOL active = FALSE;
    LPWSTR name = nullptr;
    LONG bias = 0;
    FLOAT deadband = 0;
    DWORD lcid = 0;
    OPCHANDLE client = 0;
    // CloneGroup returns no server handle, so it is read from the clone's state for the
    // RemoveGroup below. The name is allocated for the caller, who frees it.
    ASSERT_EQ(state->GetState(&rate, &active, &name, &bias, &deadband, &lcid, &client, &handle), S_OK);
    CoTaskMemFree(name);
    // Both references must go before RemoveGroup, which would otherwise answer OPC_S_INUSE instead
    // of S_OK.
    state.Reset();
    clone.Reset();
    EXPECT_EQ(server->RemoveGroup(handle, FALSE), S_OK);
  }
  stop = true;
  // The thread uses ids, stop and tags by reference, so it has to end before they do.
  driver.join();
  // How many passes fit in depends on timing; the test asks only that the group kept sending.
  EXPECT_GT(callback.Count(), 0u);
}

TEST_F(DeliveryTest, SecondCallbackIsRefused) {
  const auto group = AddGroup(u"Points");
  ComPtr<IConnectionPointContainer> container = As<IConnectionPointContainer>(group, IID_IConnectionPointContainer);
  ComPtr<IConnectionPoint> point;
  // In OPC DA the shutdown point belongs to the server object, so a group must not offer it.
  EXPECT_EQ(container->FindConnectionPoint(IID_IOPCShutdown, point.Receive()), CONNECT_E_NOCONNECTION);
  ASSERT_EQ(container->FindConnectionPoint(IID_IOPCDataCallback, point.Receive()), S_OK);
  DWORD cookie = 0, second = 0;
  ASSERT_EQ(point->Advise(&callback, &cookie), S_OK);
  // A connection point of a group takes one sink at a time, even when the second is the same
  // object.
  EXPECT_EQ(point->Advise(&callback, &second), CONNECT_E_ADVISELIMIT);
  // A wrong cookie must leave the real connection standing, which the next two calls confirm.
  EXPECT_EQ(point->Unadvise(cookie + 1), CONNECT_E_NOCONNECTION);
  ComPtr<IEnumConnections> connections;
  EXPECT_EQ(point->EnumConnections(connections.Receive()), S_OK);
  EXPECT_EQ(point->Unadvise(cookie), S_OK);
  EXPECT_EQ(point->EnumConnections(connections.Receive()), CONNECT_E_NOCONNECTION);
  IID iid{};
  EXPECT_EQ(point->GetConnectionInterface(&iid), S_OK);
  EXPECT_EQ(iid, IID_IOPCDataCallback);
}

// Reads four bytes, lowest first, so 28 00 00 00 in hexadecimal gives 40; the caller keeps at + 3
// inside the stream. The top byte is made unsigned before the shift, since from 0x80 on it would
// reach the sign bit of an int.
std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

TEST_F(DeliveryTest, Da10StreamWithTimeStamps) {
  tags.AddTag(u"Text", DATATYPE_STRING);
  const auto group = AddGroup<IOPCItemMgt>(u"Da10", 100);
  const auto data = As<IDataObject>(group, IID_IDataObject);
  const UINT withTime = RegisterClipboardFormatW(kFormatDataTime);
  FORMATETC format{static_cast<CLIPFORMAT>(withTime), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  DWORD connection = 0;
  ASSERT_EQ(data->DAdvise(&format, 0, &sink, &connection), S_OK);
  // The connection number is the clipboard format itself, not a running count.
  EXPECT_EQ(connection, withTime);
  std::vector<OPCHANDLE> handles;
  ASSERT_EQ(AddItems(group.Get(), {u"Text"}, handles), S_OK);
  VARIANT text{};
  text.vt = VT_BSTR;
  text.bstrVal = SysAllocString(u"abc");
  tags.Publish(u"Text", text);
  // The string stays the test's own and is freed once it has been published.
  VariantClear(&text);
  ASSERT_TRUE(sink.WaitFor(1));
  const auto b = sink.Streams()[0];
  // Group header 20, item header with time stamp 20, VARIANT 16, then the string: a length of 4,
  // three UTF-16 characters in 6 and a terminator of 2, together 68 bytes.
  ASSERT_EQ(b.size(), 20u + 20u + 16u + 4u + 6u + 2u);
  EXPECT_EQ(U32(b, 0), b.size());
  EXPECT_EQ(U32(b, 4), 1u);
  EXPECT_EQ(U32(b, 8), 0x77u);
  EXPECT_EQ(U32(b, 20), 1u);   // client handle
  // Offsets count from the start of the stream: 20 for the group header and 20 for the item header
  // put the VARIANT at 40, and the string's length follows it at 56.
  EXPECT_EQ(U32(b, 24), 40u);  // value offset after the 20-byte item header
  EXPECT_EQ(U32(b, 56), 6u);   // byte length of "abc"
  // The quality fills the lower 16 bits of this field, so the rest is masked off.
  EXPECT_EQ(U32(b, 28) & 0xFFFF, 0xC0u);
}

// A pass with both kinds of client hands each of them every change with its value.
TEST_F(DeliveryTest, CallbackAndStreamEachCarryEveryChange) {
  tags.AddTags(u"T", 2);
  const auto group = AddGroup<IOPCItemMgt>(u"Both", 1000);
  clock.Settle();
  Advise(group.Get(), &callback);
  const auto data = As<IDataObject>(group, IID_IDataObject);
  FORMATETC format{static_cast<CLIPFORMAT>(RegisterClipboardFormatW(kFormatData)), nullptr, DVASPECT_CONTENT, -1,
                   TYMED_HGLOBAL};
  DWORD connection = 0;
  ASSERT_EQ(data->DAdvise(&format, 0, &sink, &connection), S_OK);
  std::vector<OPCHANDLE> handles;
  ASSERT_EQ(AddItems(group.Get(), {u"T0", u"T1"}, handles), S_OK);
  // The first round may be split over several passes, as first values go out at once. In the
  // second, both tags change before the tick, so the last pass carries both: 2 for T0 and 12 for
  // T1.
  for (const LONG first : {1, 2}) {
    tags.PublishLong(u"T0", first);
    tags.PublishLong(u"T1", first + 10);
    clock.Tick();
  }
  // Client handles 1 and 2 are T0's and T1's, in the pass's order, the same for both.
  const DataChange change = callback.Changes().back();
  ASSERT_EQ(change.handles.size(), 2u);
  ASSERT_TRUE(sink.WaitFor(1));
  const auto stream = sink.Streams().back();
  // Without time stamps an item header is 12 bytes instead of 20: 20 + 2 * (12 + 16) makes 76.
  ASSERT_EQ(stream.size(), 20u + 2 * (12u + 16u));
  ASSERT_EQ(U32(stream, 4), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(change.values[i], change.handles[i] == 1 ? 2 : 12);
    const std::size_t item = 20 + 12 * i;
    EXPECT_EQ(U32(stream, item), change.handles[i]);
    // The second field of the item header is the offset of its VARIANT, whose number starts 8
    // bytes in, after the type and three reserved words.
    EXPECT_EQ(U32(stream, U32(stream, item + 4) + 8), static_cast<std::uint32_t>(change.values[i]));
  }
}

TEST_F(DeliveryTest, Da10AdviseChecksItsArguments) {
  const auto group = AddGroup(u"Advise");
  const auto data = As<IDataObject>(group, IID_IDataObject);
  const UINT plain = RegisterClipboardFormatW(kFormatData);
  FORMATETC format{static_cast<CLIPFORMAT>(plain), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  DWORD connection = 0;
  EXPECT_EQ(data->DAdvise(nullptr, 0, &sink, &connection), E_POINTER);
  FORMATETC wrong = format;
  wrong.tymed = TYMED_ISTREAM;
  EXPECT_EQ(data->DAdvise(&wrong, 0, &sink, &connection), DV_E_FORMATETC);
  // Starts again from the valid format, so that the clipboard format is the one thing wrong.
  wrong = format;
  wrong.cfFormat = static_cast<CLIPFORMAT>(RegisterClipboardFormatW(u"SomethingElse"));
  EXPECT_EQ(data->DAdvise(&wrong, 0, &sink, &connection), OLE_E_ADVISENOTSUPPORTED);
  ASSERT_EQ(data->DAdvise(&format, 0, &sink, &connection), S_OK);
  EXPECT_EQ(data->DAdvise(&format, 0, &sink, &connection), CONNECT_E_ADVISELIMIT);
  EXPECT_EQ(data->DUnadvise(connection), S_OK);
  // The number names a format the group knows but nobody is advised on any more; 12345 below names
  // no such format and gets a different error.
  EXPECT_EQ(data->DUnadvise(connection), CONNECT_E_NOCONNECTION);
  EXPECT_EQ(data->DUnadvise(12345), OLE_E_ADVISENOTSUPPORTED);
  // Data comes through the advise; asking for it directly isn't supported.
  EXPECT_EQ(data->GetData(&format, nullptr), E_NOTIMPL);
}

}  // namespace
}  // namespace nx::opc::testing
