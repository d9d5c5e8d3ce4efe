// The data exchange client's core against the server in the test's process with "OPC DX" on:
// discovery finds the server as a DX server, and the client adds, lists, finds, reads again
// and deletes its source servers and DX connections through the real plug-in.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/com/class_registry.h"
#include "platform/com/task_memory.h"
#include "platform/opc/opc_dx.h"
#include "platform/opc/opc_errors.h"
#include "platform/opc/opc_server_list.h"
#include "platform/paths/paths.h"
#include "platform/text/utf.h"
#include "tests/end_to_end/dx_configuration.h"
#include "tests/end_to_end/nexhost_fixture.h"
#include "tests/support/wait_until.h"
#include "tools/dxclient/core/client_texts.h"
#include "tools/dxclient/core/machine.h"

namespace nx::app::test {
namespace {

using dxclient::CDxConnection;
using dxclient::COpcServerEntry;
using dxclient::CSourceServer;

// Gives the comparisons below plain UTF-8 text, which gtest can print when they fail. The
// comparison is exact, so a difference in letter case counts as a difference.
std::string Utf8(const CString& text) { return text::Utf16ToUtf8(static_cast<const WCHAR*>(text)); }

// The server with "OPC DX" on, serving a project of the test's own, and the client's machine
// table with the server list of the process. The server starts once for every test: it
// registers its ProgID once in a process. Each test leaves the server's configuration empty.
class DxClientEndToEnd : public ::testing::Test {
 protected:
  // The order matters: the folder with its settings must exist before it is made the program
  // folder, and both must be in place before the server starts, because the server opens the
  // project copied into that folder.
  static void SetUpTestSuite() {
    s_folder = std::make_unique<ProgramFolder>(true, "[OPC DX]\nEnabled=1\n");
    s_programFolder = std::make_unique<paths::ScopedProgramFolder>(paths::FromOs(s_folder->Path().string()));
    s_server =
        std::make_unique<InProcessServer>(std::vector<std::string>{CopyDefaultProject(*s_folder, "dx.opf").string()});
  }
  static void TearDownTestSuite() {
    // Taken down in the reverse order of the set-up, so that the server is gone before its program
    // folder is switched back and removed.
    s_server.reset();
    s_programFolder.reset();
    s_folder.reset();
  }

  // A failed ASSERT here skips the test's body, but gtest still calls TearDown, which must
  // therefore cope with an `entry` that was never found or never connected.
  void SetUp() override {
    ASSERT_TRUE(s_server->started);
    ASSERT_TRUE(s_server->app.IsReady());
    // Makes the server list available in this process for the discovery below. The cookie is kept
    // because TearDown needs it to revoke the registration.
    ASSERT_EQ(opc::RegisterServerList(&m_listCookie), S_OK);
    // Set before the first machine is made, so that no server entry is created while the queue is
    // still missing from the services.
    services.lostServers = &lost;
    dxclient::CMachine* local = machines.FindOrCreate(dxclient::ClientText(dxclient::kTextLocalMachine));
    ASSERT_NE(local, nullptr);
    ASSERT_TRUE(local->EnumerateServers(false));
    // Matches by class id and not by name. When nothing matches, `entry` stays null and the
    // assertion after the loop ends the set-up.
    for (int i = 0; i < local->Servers().GetCount(); ++i) {
      COpcServerEntry* found = local->Servers().GetServer(i);
      if (found->GetClsid() == s_server->app.GetAppClsid()) entry = found;
    }
    ASSERT_NE(entry, nullptr) << "discovery lists the server by its ProgID";
    ASSERT_TRUE(entry->Connect(false, true));
    ASSERT_NE(entry->GetConfiguration(), nullptr);
  }
  // The server is shared by the whole suite, so a source server or connection left behind would
  // break the next test, which adds "This" again and counts the records. The reset comes first
  // because it needs the entry and its connection, and DeleteAll ends the use of both.
  void TearDown() override {
    if (entry != nullptr && entry->GetConfiguration() != nullptr) {
      CString error;
      // An EXPECT, so that the machines are still deleted and the server list revoked when the
      // reset fails.
      EXPECT_EQ(entry->ResetConfiguration(error), S_OK) << Utf8(error);
    }
    machines.DeleteAll();
    CoRevokeClassObject(m_listCookie);
  }

  // The source server is the server under test itself, so a connection has both its source and its
  // target in one process. Only the name varies, which lets a test add two source servers with the
  // same URL.
  dxclient::SourceServerAttributes ThisServer(const CString& name) const {
    return {name, u"COM-DA2.05", entry->GetItemUrl(), true};
  }
  // Copies a changing simulator item to a memory item. It names its source server "This", so a
  // test must add ThisServer(u"This") before it adds this connection.
  dxclient::DxConnectionAttributes Copy() const {
    dxclient::DxConnectionAttributes attributes;
    attributes.name = u"Copy";
    attributes.browsePaths = {u"/Plant"};
    attributes.sourceServerName = u"This";
    attributes.sourceItemName = u"Simulator.Functions.Ramp";
    attributes.updateRate = 100;
    attributes.targetItemName = u"Memory.Setpoints.Setpoint";
    return attributes;
  }
  // One change of a DX connection made through the server's own configuration interface, as
  // another client would make it.
  HRESULT ModifyOnServer(const CString& itemName, DWORD mask, const std::function<void(OpcDxConnection&)>& set) {
    // The structure takes a pointer to writable text, so the name is copied into a local string
    // that lives until the call has returned.
    std::u16string item(static_cast<const WCHAR*>(itemName));
    OpcDxConnection connection{};
    // The item name says which connection is meant, and `mask` names the fields that `set` fills.
    // A field set without its mask bit would not be part of the change.
    connection.dwMask = OpcDxMask_ItemName | mask;
    connection.szItemName = item.data();
    set(connection);
    OpcDxGeneralResponse response{};
    // Both arguments are evaluated before TakeEntry runs, and the response goes by reference, so
    // TakeEntry sees what the call filled in. The result is the call's own failure, or the code of
    // the single entry; a successful call with no entry gives E_FAIL.
    const HRESULT entryResult =
        TakeEntry(entry->GetConfiguration()->ModifyDXConnections(1, &connection, &response), response);
    // The variants start zeroed, which is VT_EMPTY, so clearing them is harmless when `set` left
    // them alone, and it frees whatever a setter allocated.
    VariantClear(&connection.vDefaultOverrideValue);
    VariantClear(&connection.vSubstituteValue);
    return entryResult;
  }

  static inline std::unique_ptr<ProgramFolder> s_folder;
  static inline std::unique_ptr<paths::ScopedProgramFolder> s_programFolder;
  static inline std::unique_ptr<InProcessServer> s_server;
  // The declaration order counts: `services` points to `lost` and `machines` is built from
  // `services`. Members are destroyed in reverse, so the queue outlives both.
  dxclient::CWorkQueue<dxclient::ReconnectableServer> lost{128};
  dxclient::ClientServices services;
  dxclient::CMachineList machines{services};
  // Not owned: it points into the server table of a machine in `machines` and must not be used
  // after DeleteAll.
  COpcServerEntry* entry = nullptr;

 private:
  DWORD m_listCookie = 0;
};

TEST_F(DxClientEndToEnd, TheClientSetsUpAConnectionFromThisServerAndTakesItDownAgain) {
  EXPECT_TRUE(entry->IsDxServer()) << "listed in the OPC DX category";
  CString error;
  // The source server goes first because the connection refers to it by name.
  ASSERT_EQ(entry->AddSourceServer(ThisServer(u"This"), error), S_OK) << Utf8(error);
  ASSERT_EQ(entry->AddDXConnection(Copy(), error), S_OK) << Utf8(error);

  // Read back from the server: the names and versions it gave them.
  ASSERT_NE(entry->QuerySourceServers(), nullptr);
  ASSERT_EQ(entry->SourceServers().GetCount(), 1);
  CSourceServer* source = entry->SourceServers().GetServer(0);
  EXPECT_EQ(Utf8(source->GetItemName()), "DX.SourceServers.This");
  EXPECT_EQ(Utf8(source->GetServerUrl()), Utf8(entry->GetItemUrl()));
  EXPECT_FALSE(source->GetDxVersion().IsEmpty());
  ASSERT_NE(entry->QueryDXConnections(), nullptr);
  ASSERT_EQ(entry->DxConnections().GetCount(), 1);
  CDxConnection* copy = entry->DxConnections().GetConnection(0);
  // The item name is built from the browse path and the name: "/Plant" and "Copy" give
  // "Plant.Copy" below the root of the connections.
  EXPECT_EQ(Utf8(copy->GetItemName()), "DX.DXConnectionsRoot.Plant.Copy");
  // The argument is the row of the property: 4 is the source item, 7 the target item and 10 the
  // update rate, as in the table of cases in a later test.
  EXPECT_EQ(Utf8(copy->GetPropertyText(4)), "Simulator.Functions.Ramp");
  EXPECT_EQ(Utf8(copy->GetPropertyText(10)), "100");
  EXPECT_EQ(entry->BrowsePaths().count(u"/Plant"), 1u);

  // Read again by its name in other letters.
  entry->RefreshDXConnection(u"copy");
  // Read through the pointer taken before the refresh, so this relies on the refresh updating the
  // record in place and not replacing it.
  EXPECT_EQ(Utf8(copy->GetPropertyText(7)), "Memory.Setpoints.Setpoint");

  // The connection still uses the source server, so the server refuses. The successful deletions
  // below go the other way round: the connection first, then its source server.
  EXPECT_EQ(entry->DeleteSourceServer(u"This", error, false), OPCDX_E_CONNECTIONS_EXIST);
  // Drops any text left by the expected refusal, so that a later failure message shows only its
  // own error.
  error.Empty();
  EXPECT_EQ(entry->DeleteDXConnection(u"Copy", error, false), S_OK) << Utf8(error);
  // The count is checked without another query: a successful deletion must also take the record
  // out of the client's own table.
  EXPECT_EQ(entry->DxConnections().GetCount(), 0);
  EXPECT_EQ(entry->DeleteSourceServer(u"This", error, false), S_OK) << Utf8(error);
  EXPECT_EQ(entry->SourceServers().GetCount(), 0);
  EXPECT_EQ(entry->QuerySourceServers(), nullptr) << "the server has none left";
  EXPECT_EQ(entry->QueryDXConnections(), nullptr);
}

TEST_F(DxClientEndToEnd, SourceServersAreFoundByUrlAndReadAgainByName) {
  CString error;
  ASSERT_EQ(entry->AddSourceServer(ThisServer(u"This"), error), S_OK) << Utf8(error);
  ASSERT_EQ(entry->AddSourceServer(
                {u"Spare", u"COM-DA2.05", u"opcda://localhost/Nx.Spare/{6A1F0300-1111-4222-8333-444455556632}", false},
                error),
            S_OK)
      << Utf8(error);

  std::u16string lower(static_cast<const WCHAR*>(entry->GetItemUrl()));
  // Lowers the ASCII letters only, which covers the scheme, the host, the ProgID and the hex
  // digits of the class id: 'N' (78) becomes 78 - 65 + 97 = 110, 'n'.
  for (char16_t& c : lower) c = c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
  struct Case {
    const char* what;
    CString url;
    const char* found;  // null: none
  };
  // The last URL differs from Spare's only in the final digit of the class id, 3 for 2, so a
  // search that compared only the host and the ProgID would wrongly find Spare.
  for (const Case& c : {
           Case{"its own URL", entry->GetItemUrl(), "This"},
           Case{"in other letters", CString(lower.c_str()), "This"},
           Case{"the other one's", u"OPCDA://LOCALHOST/Nx.Spare/{6A1F0300-1111-4222-8333-444455556632}", "Spare"},
           Case{"a URL of none", u"opcda://localhost/Nx.Spare/{6A1F0300-1111-4222-8333-444455556633}", nullptr},
       }) {
    // The pointer is used within this round only, because the next search reads the table again
    // and replaces the records.
    CSourceServer* found = entry->FindSourceServerByUrl(c.url);
    if (c.found == nullptr) {
      EXPECT_EQ(found, nullptr) << c.what;
    } else {
      ASSERT_NE(found, nullptr) << c.what;
      EXPECT_EQ(Utf8(CString(found->GetName())), c.found) << c.what;
    }
  }

  // Another client changes Spare on the server; reading it again by name (in any letters)
  // shows the change, and leaves the other record as it was.
  std::u16string item = u"DX.SourceServers.Spare";
  std::u16string url = u"opcda://localhost/Nx.Moved/{6A1F0300-1111-4222-8333-444455556634}";
  std::u16string type = u"COM-DA2.04";
  OpcDxSourceServer changed{};
  changed.dwMask =
      OpcDxMask_ItemName | OpcDxMask_ServerURL | OpcDxMask_ServerType | OpcDxMask_DefaultSourceServerConnected;
  changed.szItemName = item.data();
  changed.szServerURL = url.data();
  changed.szServerType = type.data();
  changed.bDefaultSourceServerConnected = TRUE;
  OpcDxGeneralResponse response{};
  ASSERT_EQ(TakeEntry(entry->GetConfiguration()->ModifyServers(1, &changed, &response), response), S_OK);
  // Looked up only after the searches above, which replaced the earlier records. It stays valid
  // through the refreshes by name, but not past the next search by URL.
  auto* record = static_cast<CSourceServer*>(entry->SourceServers().Find(u"Spare"));
  ASSERT_NE(record, nullptr);
  // Copies of the version texts, since the refresh rewrites the record that `record` points to and
  // the old version could not be compared afterwards.
  const CString before = record->GetDxVersion();
  const CString thisVersion = static_cast<CSourceServer*>(entry->SourceServers().Find(u"This"))->GetDxVersion();
  entry->RefreshSourceServer(u"spare");
  EXPECT_EQ(Utf8(record->GetServerUrl()), text::Utf16ToUtf8(url));
  EXPECT_EQ(Utf8(record->GetServerType()), "COM-DA2.04");
  EXPECT_TRUE(record->IsDefaultConnected());
  EXPECT_NE(Utf8(record->GetDxVersion()), Utf8(before)) << "the server's new version";
  EXPECT_EQ(Utf8(static_cast<CSourceServer*>(entry->SourceServers().Find(u"This"))->GetDxVersion()), Utf8(thisVersion));
  entry->RefreshSourceServer(u"Nowhere");
  EXPECT_EQ(entry->SourceServers().GetCount(), 2) << "a name the table does not hold changes nothing";
  // Finding reads the table again: the records are new ones.
  CSourceServer* moved = entry->FindSourceServerByUrl(CString(url.c_str()));
  ASSERT_NE(moved, nullptr) << "found again by its new URL";
  EXPECT_EQ(Utf8(CString(moved->GetName())), "Spare");
}

TEST_F(DxClientEndToEnd, ReadingAConnectionAgainShowsEachFieldAnotherClientChanged) {
  CString error;
  ASSERT_EQ(entry->AddSourceServer(ThisServer(u"This"), error), S_OK) << Utf8(error);
  // A second name for the same server, so that the first case below can move the connection to
  // another source server that exists.
  ASSERT_EQ(entry->AddSourceServer(ThisServer(u"Second"), error), S_OK) << Utf8(error);
  ASSERT_EQ(entry->AddDXConnection(Copy(), error), S_OK) << Utf8(error);
  auto* record = static_cast<CDxConnection*>(entry->DxConnections().Find(u"Copy"));
  ASSERT_NE(record, nullptr);
  // Addresses the connection in every change below, and shows at the end that none of them renamed
  // it.
  const CString itemName = record->GetItemName();

  const auto number = [](OpcDxConnection&, VARIANT& value, double x) {
    value.vt = VT_R8;
    value.dblVal = x;
  };
  struct Case {
    const char* what;
    DWORD mask;
    std::function<void(OpcDxConnection&)> set;
    int row;
    std::string shown;
  };
  // Each case changes one field, and its text differs from what the row shows beforehand. The
  // fractions 2.5, 7.5 and 9.25 are exact in binary, so their texts do not depend on rounding.
  const Case cases[] = {
      {"source server", OpcDxMask_SourceServerName,
       [](OpcDxConnection& c) { c.szSourceServerName = const_cast<LPWSTR>(u"Second"); }, 3, "Second"},
      {"source item", OpcDxMask_SourceItemName,
       [](OpcDxConnection& c) { c.szSourceItemName = const_cast<LPWSTR>(u"Simulator.Functions.Sine"); }, 4,
       "Simulator.Functions.Sine"},
      {"source item path", OpcDxMask_SourceItemPath,
       [](OpcDxConnection& c) { c.szSourceItemPath = const_cast<LPWSTR>(u"Access"); }, 5, "Access"},
      {"default source item connected", OpcDxMask_DefaultSourceItemConnected,
       [](OpcDxConnection& c) { c.bDefaultSourceItemConnected = FALSE; }, 6, "No"},
      {"default target item connected", OpcDxMask_DefaultTargetItemConnected,
       [](OpcDxConnection& c) { c.bDefaultTargetItemConnected = FALSE; }, 9, "No"},
      {"update rate", OpcDxMask_UpdateRate, [](OpcDxConnection& c) { c.dwUpdateRate = 2500; }, 10, "2500"},
      {"deadband", OpcDxMask_DeadBand, [](OpcDxConnection& c) { c.fltDeadBand = 2.5f; }, 11, "2.500000"},
      {"enable substitute value", OpcDxMask_EnableSubstituteValue,
       [](OpcDxConnection& c) { c.bEnableSubstituteValue = TRUE; }, 12, "Yes"},
      {"substitute value", OpcDxMask_SubstituteValue, [&](OpcDxConnection& c) { number(c, c.vSubstituteValue, 7.5); },
       13, "7.5 (Double)"},
      {"default overridden", OpcDxMask_DefaultOverridden, [](OpcDxConnection& c) { c.bDefaultOverridden = TRUE; }, 14,
       "Yes"},
      {"default override value", OpcDxMask_DefaultOverrideValue,
       [&](OpcDxConnection& c) { number(c, c.vDefaultOverrideValue, 9.25); }, 15, "9.25 (Double)"},
  };
  // The changes add up on one connection, and the same record is read throughout, so a refresh
  // that replaced the record would break the later rounds.
  for (const Case& c : cases) {
    const CString before = record->GetDxVersion();
    ASSERT_EQ(ModifyOnServer(itemName, c.mask, c.set), S_OK) << c.what;
    // Shows that the client still holds the old value, so the check after the refresh can pass
    // only because of the refresh. For the update rate, row 10 shows "100" here and "2500"
    // afterwards.
    EXPECT_NE(Utf8(record->GetPropertyText(c.row)), c.shown) << c.what << ": not yet read";
    entry->RefreshDXConnection(u"Copy");
    EXPECT_EQ(Utf8(record->GetPropertyText(c.row)), c.shown) << c.what;
    EXPECT_NE(Utf8(record->GetDxVersion()), Utf8(before)) << c.what << ": the server's new version";
  }
  // What was read before stays: the first change is still shown after the last.
  EXPECT_EQ(Utf8(record->GetPropertyText(3)), "Second");
  EXPECT_EQ(Utf8(record->GetItemName()), Utf8(itemName));
}

TEST_F(DxClientEndToEnd, TheMonitorShowsTheLiveStatusOfTheServerItsSourceServersAndConnections) {
  CString error;
  ASSERT_EQ(entry->AddSourceServer(ThisServer(u"This"), error), S_OK) << Utf8(error);
  ASSERT_EQ(entry->AddDXConnection(Copy(), error), S_OK) << Utf8(error);
  // Both tables are read before the monitor starts, and the record pointers below are taken from
  // them afterwards, so no later query replaces the records being watched.
  ASSERT_NE(entry->QuerySourceServers(), nullptr);
  ASSERT_NE(entry->QueryDXConnections(), nullptr);
  entry->StartMonitor();
  ASSERT_TRUE(entry->IsMonitoring());
  CDxConnection* copy = entry->DxConnections().GetConnection(0);
  CSourceServer* source = entry->SourceServers().GetServer(0);
  // The values come from the server's own update thread.
  EXPECT_TRUE(
      nx::test::WaitUntil([&] { return Utf8(copy->GetStatusText(1)) == "operational"; }, std::chrono::seconds(30)))
      << "the connection's state: " << Utf8(copy->GetStatusText(1));
  EXPECT_TRUE(nx::test::WaitUntil([&] { return Utf8(entry->GetStatusText(5)) == "running"; }, std::chrono::seconds(30)))
      << "the server's state: " << Utf8(entry->GetStatusText(5));
  EXPECT_TRUE(nx::test::WaitUntil([&] { return !source->GetStatusText(1).IsEmpty(); }, std::chrono::seconds(30)))
      << "the source server's connect status";
  // Reached even when a status never arrives, because the waits above are EXPECTs that give up
  // after 30 seconds each.
  entry->StopMonitor();
  EXPECT_FALSE(entry->IsMonitoring());
  // The configuration is reset with the source server subscribed (the fixture's tear-down).
}

TEST_F(DxClientEndToEnd, AnOperationalConnectionAndThenItsSourceServerAreDeleted) {
  CString error;
  ASSERT_EQ(entry->AddSourceServer(ThisServer(u"This"), error), S_OK) << Utf8(error);
  ASSERT_EQ(entry->AddDXConnection(Copy(), error), S_OK) << Utf8(error);
  ASSERT_NE(entry->QueryDXConnections(), nullptr);
  entry->StartMonitor();
  CDxConnection* copy = entry->DxConnections().GetConnection(0);
  // Waits until the connection is really running, since the test is about deleting a live
  // connection and not one that has only been configured.
  ASSERT_TRUE(
      nx::test::WaitUntil([&] { return Utf8(copy->GetStatusText(1)) == "operational"; }, std::chrono::seconds(30)));
  // Stopped before the deletion, which removes the record that `copy` points to; `copy` is not
  // used after this.
  entry->StopMonitor();
  EXPECT_EQ(entry->DeleteDXConnection(u"Copy", error, false), S_OK) << Utf8(error);
  // Possible only now that the connection is gone. The tear-down then resets a configuration that
  // is already empty, which must also succeed.
  EXPECT_EQ(entry->DeleteSourceServer(u"This", error, true), S_OK) << Utf8(error);
}

}  // namespace
}  // namespace nx::app::test
