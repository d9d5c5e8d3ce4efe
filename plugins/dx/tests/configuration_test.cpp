// The configuration interface as a DX configuration client reaches it: through the module's
// DXQueryInterface, with definitions in the published structures and results in task memory.
#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/com/task_memory.h"
#include "platform/opc/opc_dx.h"
#include "platform/opc/opc_errors.h"
#include "plugins/dx/tests/configuration_fixture.h"

namespace nx::dx {
namespace {

using testing::Connection;
using testing::DxConfiguration;
using testing::DxEngine;
using testing::Outcome;
using testing::Take;
using testing::WaitFor;

// The cases run in order on one configuration and build on each other: accepted entries stay and
// occupy their names and targets for the cases that follow. Moving or adding a case can change the
// answers of later ones and the totals checked at the end.
TEST_F(DxConfiguration, EachCheckAnswersItsOwnCode) {
  ASSERT_EQ(AddServer(u"Local"), (Outcome{S_OK, {S_OK}}));
  ASSERT_EQ(Add({{.name = u"Pump1", .target = u"Tank.Level"}}), (Outcome{S_OK, {S_OK}}));

  struct Case {
    const char* what;
    std::function<Outcome()> call;
    Outcome expected;
  };
  const std::vector<Case> cases{
      {"a duplicate name fails alone",
       [&] {
         // The name pump1 clashes with the existing Pump1 because case is ignored. The refused
         // entry does not reserve its target, so Pump3 can take Tank.Spare in the same call.
         return Add({{.name = u"Pump2", .target = u"Tank.Flow"},
                     {.name = u"pump1", .target = u"Tank.Spare"},
                     {.name = u"Pump3", .target = u"Tank.Spare"}});
       },
       {S_FALSE, {S_OK, OPC_E_DUPLICATENAME, S_OK}}},
      {"a second connection to one target",
       [&] { return Add({{.name = u"Pump4", .target = u"tank.level"}}); },
       {S_FALSE, {OPCDX_E_TARGET_ALREADY_CONNECTED}}},
      {"a changed target",
       [&] {
         // Tank.Fourth is known to the host and still free at this point, so the refusal is for
         // changing the target of an existing connection, not for the target itself.
         return Modify({.name = u"Pump1", .target = u"Tank.Fourth", .itemName = u"DX.DXConnectionsRoot.Area1.Pump1"});
       },
       {S_FALSE, {OPCDX_E_INVALID_TARGET_ITEM}}},
      {"an unknown target",
       [&] { return Add({{.name = u"Pump5", .target = u"Tank.Missing"}}); },
       {S_FALSE, {OPCDX_E_INVALID_TARGET_ITEM}}},
      {"queue sizes",
       [&] {
         // Both ask for Tank.Fourth. Q2 is refused for its size and leaves the target to Q0, whose
         // size 0 is accepted and stored as 1, as the check after the loop shows.
         return Add({{.name = u"Q2", .target = u"Tank.Fourth", .queueSize = 2},
                     {.name = u"Q0", .target = u"Tank.Fourth", .queueSize = 0}});
       },
       {S_FALSE, {OPCDX_E_INVALID_QUEUE_SIZE, S_OK}}},
      {"browse paths with a dot or an empty step",
       [&] {
         // A dot separates the parts of an item name, as in DX.DXConnectionsRoot.Area1.Pump1, so
         // neither a path step nor a connection name may contain one. All three entries are
         // refused, which keeps Tank.Fifth free for the next case.
         return Add({{.name = u"Dot", .target = u"Tank.Fifth", .paths = {u"/A.B"}},
                     {.name = u"Empty", .target = u"Tank.Fifth", .paths = {u"/A//B"}},
                     {.name = u"Dot.Name", .target = u"Tank.Fifth"}});
       },
       {S_FALSE, {OPCDX_E_INVALID_BROWSE_PATH, OPCDX_E_INVALID_BROWSE_PATH, OPCDX_E_INVALID_NAME}}},
      {"an unknown source server",
       [&] { return Add({{.name = u"Lost", .target = u"Tank.Fifth", .server = u"Elsewhere"}}); },
       {S_FALSE, {OPCDX_E_UNKNOWN_SERVER_NAME}}},
      {"deleting a source server that connections read from",
       [&] {
         // Servers are addressed by their item name here, not by the plain name they were added
         // with. Pump1 and the others added above still read from Local.
         std::u16string name = u"DX.SourceServers.Local";
         OpcDxItemIdentifier identifier{nullptr, name.data(), nullptr, 0};
         OpcDxGeneralResponse response{};
         return Take(config->DeleteServers(1, &identifier, &response), response);
       },
       {S_FALSE, {OPCDX_E_CONNECTIONS_EXIST}}},
      {"an unsupported server type",
       [&] {
         std::u16string name = u"DX.SourceServers.Local";
         std::u16string type = u"XML-DA1.0";
         OpcDxSourceServer server{};
         // With only the type bit set, the null name and URL are not looked at; the item name says
         // which server is meant.
         server.dwMask = OpcDxMask_ServerType;
         server.szItemName = name.data();
         server.szServerType = type.data();
         OpcDxGeneralResponse response{};
         return Take(config->ModifyServers(1, &server, &response), response);
       },
       {S_FALSE, {OPCDX_E_UNSUPPORTED_SERVER_TYPE}}},
      {"a duplicate source server", [&] { return AddServer(u"LOCAL"); }, {S_FALSE, {OPC_E_DUPLICATENAME}}},
  };
  // The text in what names the failing case, as every case reports from this one line.
  for (const Case& c : cases) EXPECT_EQ(c.call(), c.expected) << c.what;

  // Four connections remain: Pump1 from the start, Pump2 and Pump3 from the first case, and Q0
  // from the queue sizes. The count tag below must agree with this list.
  EXPECT_EQ(Query(u"/Area1", false), (std::vector<std::u16string>{u"Pump1", u"Pump2", u"Pump3", u"Q0"}));
  EXPECT_EQ(host.Value(u"DX.DXConnectionsRoot.Area1.Q0.QueueSize")->Get().ulVal, 1u);
  EXPECT_EQ(host.Value(testing::kStatus + u"DXConnectionCount")->Get().ulVal, 4u);
}

TEST_F(DxConfiguration, BrowsePathsAreStoredWithOneLeadingSlashAndSelectOnlyTheirSubtree) {
  ASSERT_EQ(AddServer(u"Local"), (Outcome{S_OK, {S_OK}}));
  // Top gives its path with the slash at the wrong end and is still found under /Area1. Root's
  // mask leaves out the browse paths and the source server, so the defaults in those fields do not
  // apply.
  ASSERT_EQ(Add({{.name = u"Top", .target = u"Tank.Level", .paths = {u"Area1/"}},
                 {.name = u"Below", .target = u"Tank.Flow", .paths = {u"/Area1/x"}},
                 {.name = u"Neighbour", .target = u"Tank.Spare", .paths = {u"/Area10"}},
                 {.name = u"Root", .target = u"Tank.Fourth", .mask = OpcDxMask_Name | OpcDxMask_TargetItemName}}),
            (Outcome{S_OK, {S_OK, S_OK, S_OK, S_OK}}));
  EXPECT_NE(host.Find(u"DX.DXConnectionsRoot.Area1.Top.Status.DXConnectionState"), nullptr);
  EXPECT_NE(host.Find(u"DX.DXConnectionsRoot.Root.Status.DXConnectionState"), nullptr)
      << "a connection without browse paths is published at the root";

  struct Case {
    std::u16string path;
    bool recursive;
    std::vector<std::u16string> selected;
  };
  // Paths match by whole steps and without regard to case: /Area1 with its subtree takes in
  // /Area1/x but not /Area10, though the text begins alike. An empty path selects everything even
  // when the query is not recursive. Names come back sorted, not in the order added, so Below
  // precedes Top.
  for (const Case& c : std::vector<Case>{
           {u"/Area1", true, {u"Below", u"Top"}},
           {u"Area1", false, {u"Top"}},
           {u"/area1", false, {u"Top"}},
           {u"/Area10", true, {u"Neighbour"}},
           {u"", false, {u"Below", u"Neighbour", u"Root", u"Top"}},
           {u"/", true, {u"Below", u"Neighbour", u"Root", u"Top"}},
       }) {
    EXPECT_EQ(Query(c.path, c.recursive), c.selected) << nx::text::Utf16ToUtf8(c.path) << " " << c.recursive;
  }

  std::u16string area = u"/Area1";
  HRESULT* errors = nullptr;
  OpcDxGeneralResponse response{};
  // No masks are passed, so the path alone selects Top and Below, and the response carries one
  // entry for each connection deleted.
  EXPECT_EQ(Take(config->DeleteDXConnections(area.data(), 0, nullptr, TRUE, &errors, &response), response),
            (Outcome{S_OK, {S_OK, S_OK}}));
  // The query forgets the deleted connections at once, while their items may stay until the worker
  // has let go.
  EXPECT_EQ(Query(u"", false), (std::vector<std::u16string>{u"Neighbour", u"Root"}));
  // The source server's worker lets the deleted connections go on its next pass.
  EXPECT_TRUE(WaitFor([&] {
    // The tick moves on with each poll, so the wait does not depend on a single advance being
    // enough.
    tick.Advance(250);
    return host.Find(u"DX.DXConnectionsRoot.Area1.Top.Status.DXConnectionState") == nullptr;
  }));
}

TEST_F(DxConfiguration, AStaleResetChangesNothingAndACurrentOneEmptiesTheConfiguration) {
  ASSERT_EQ(AddServer(u"Local"), (Outcome{S_OK, {S_OK}}));
  ASSERT_EQ(Add({{.name = u"Pump1", .target = u"Tank.Level"}}), (Outcome{S_OK, {S_OK}}));
  std::u16string stale = u"{00000000-0000-0000-0000-000000000001}";
  LPWSTR fresh = nullptr;
  // A refused reset hands out no version string, so there is nothing to free.
  EXPECT_EQ(config->ResetConfiguration(stale.data(), &fresh), OPCDX_E_VERSION_MISMATCH);
  EXPECT_EQ(fresh, nullptr);
  EXPECT_EQ(Query(u"", false), std::vector<std::u16string>{u"Pump1"});

  std::u16string current = Version();
  ASSERT_EQ(config->ResetConfiguration(current.data(), &fresh), S_OK);
  ASSERT_NE(fresh, nullptr);
  // The string returned is the new version, the same one the status tag publishes.
  EXPECT_EQ(std::u16string(fresh), Version());
  EXPECT_NE(Version(), current);
  CoTaskMemFree(fresh);
  EXPECT_TRUE(Query(u"", false).empty());
  EXPECT_EQ(host.Text(testing::kStatus + u"ServerState"), u"noConfig");
  // Starts at 1 so that the 0 expected below must have been written by the call.
  DWORD count = 1;
  OpcDxSourceServer* servers = nullptr;
  EXPECT_EQ(config->GetServers(&count, &servers), S_OK);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(Add({{.name = u"Pump1", .target = u"Tank.Level", .server = u""}}).entries,
            std::vector<HRESULT>{OPCDX_E_UNKNOWN_SERVER_NAME})
      << "the target is free again and the server gone";
}

// Uses the plain engine fixture, because DxConfiguration starts the engine in SetUp, before a test
// could put a stored file in place.
TEST_F(DxEngine, ConfigurationCallsWaitForTheFileToLoad) {
  testing::StoredFile stored;
  stored.U32(0x03032003).U32(1).Text(u"{CONFIG}");
  stored.U32(1).U32(1).SourceServer(u"Local", testing::kLocalUrl, false);
  stored.U32(1).U32(0);
  // The file must be complete before DXInitialize gets its path.
  stored.WriteTo(path);
  const std::u16string wide = nx::text::Utf8ToUtf16(path);
  ASSERT_NE(DXInitialize(&host, &testing::kServerClsid, wide.c_str(), -1), 0);
  void* object = nullptr;
  ASSERT_EQ(DXQueryInterface(&IID_IOPCConfiguration, &object), S_OK);
  auto* config = static_cast<IOPCConfiguration*>(object);
  // At once, before the worker may have read the file: the stored server is there all the same.
  std::u16string name = u"Local";
  std::u16string type = u"COM-DA2.05";
  std::u16string url = testing::kLocalUrl;
  OpcDxSourceServer server{};
  // The duplicate answer is the proof of waiting: a call served before the stored server was
  // loaded would find the name free and return S_OK.
  server.dwMask = OpcDxMask_Name | OpcDxMask_ServerType | OpcDxMask_ServerURL;
  server.szName = name.data();
  server.szServerType = type.data();
  server.szServerURL = url.data();
  OpcDxGeneralResponse response{};
  EXPECT_EQ(Take(config->AddServers(1, &server, &response), response), (Outcome{S_FALSE, {OPC_E_DUPLICATENAME}}));
  config->Release();
}

TEST_F(DxConfiguration, ChangesDuringASaveAreRefusedWhole) {
  // A helper thread holds the source server table, so that the worker's next save stops inside
  // the persistence mutex.
  std::mutex gate;
  std::condition_variable changed;
  bool holding = false;
  bool release = false;
  // From here until the join the checks are EXPECT, not ASSERT: an early return would destroy a
  // thread that is still joinable and end the whole process.
  std::thread holder([&] {
    const std::scoped_lock table(Engine()->SourceServers().Lock());
    std::unique_lock lock(gate);
    holding = true;
    changed.notify_all();
    // Waiting gives up the gate but keeps the table locked, which is what holds the save up.
    changed.wait(lock, [&] { return release; });
  });
  {
    std::unique_lock lock(gate);
    // The file is set only after the table is known to be held; otherwise a save could run through
    // before the block is in place.
    changed.wait(lock, [&] { return holding; });
  }
  Engine()->SetConfigurationFile(nx::text::Utf8ToUtf16(path).c_str());
  std::u16string stale = u"{stale}";
  LPWSTR fresh = nullptr;
  // A stale reset takes the mutex and touches no table: it says when the save has begun.
  EXPECT_TRUE(WaitFor([&] { return config->ResetConfiguration(stale.data(), &fresh) == OPCDX_E_PERSISTING; }));
  const std::u16string before = Version();
  // No entry codes come back, as the call is refused before it looks at an entry. The refusal must
  // also come before the table is locked: the holder lets go only further down, so a call that
  // waited for the table would hang the test.
  EXPECT_EQ(AddServer(u"First"), (Outcome{OPCDX_E_PERSISTING, {}}));
  EXPECT_EQ(AddServer(u"Second"), (Outcome{OPCDX_E_PERSISTING, {}}));
  EXPECT_EQ(Version(), before);
  {
    // Set under the gate, so the holder cannot miss the change between testing the flag and going
    // to sleep.
    const std::scoped_lock lock(gate);
    release = true;
  }
  changed.notify_all();
  holder.join();
  // The save may still be finishing after the join, so the call is retried. Refused attempts store
  // nothing, so the first accepted one does not meet a duplicate of itself.
  EXPECT_TRUE(WaitFor([&] { return AddServer(u"Third").call == S_OK; }));
}

}  // namespace
}  // namespace nx::dx
