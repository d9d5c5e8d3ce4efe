// The status monitor of a DX server against the fake OPC server of the platform's tests,
// which a thin wrapper makes answer the OPC DX configuration interface.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/com/bstr.h"
#include "platform/com/class_registry.h"
#include "platform/com/enumerators.h"
#include "platform/com/task_memory.h"
#include "platform/opc/opc_categories.h"
#include "platform/opc/tests/fake_opc_server.h"
#include "platform/text/utf.h"
#include "tests/support/com_test_support.h"
#include "tools/dxclient/core/client_texts.h"
#include "tools/dxclient/core/machine.h"

namespace nx::dxclient {
namespace {

using nx::com::ComPtr;
using nx::opc::testing::CLSID_FakeOpcServer;
using nx::opc::testing::FakeGroup;
using nx::opc::testing::FakeServerFactory;

std::string Utf8(const CString& text) { return nx::text::Utf16ToUtf8(static_cast<const WCHAR*>(text)); }

// The fake server with a configuration interface that knows no call (and answers for the
// object's identity, so that its proxy asks it for every interface): enough for a DX server
// to be connected and monitored.
class DxWrapper final : public nx::com::ComObject<IOPCConfiguration> {
 public:
  // The wrapper holds its own reference, so the fake server stays alive after the factory's local
  // pointer has gone.
  explicit DxWrapper(IUnknown* inner) : m_inner(ComPtr<IUnknown>::Share(inner)) {}
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    // IUnknown has to be answered here as well. Passed on, it would give the client the inner
    // object's identity, and asking that for IOPCConfiguration would go past the wrapper.
    if (iid == IID_IUnknown || iid == IID_IOPCConfiguration) return nx::com::AnswerInterface(this, object);
    return m_inner->QueryInterface(iid, object);
  }
  // Source servers: listed by name, each with the item name "SS/<name>" and version "1";
  // changes answer `entryResult` for their one entry and are recorded.
  HRESULT GetServers(DWORD* count, OpcDxSourceServer** servers) override {
    *count = static_cast<DWORD>(sourceServers.size());
    *servers = static_cast<OpcDxSourceServer*>(CoTaskMemAlloc(sizeof(OpcDxSourceServer) * sourceServers.size()));
    // CoTaskMemAlloc does not clear its memory, so each element is set to an empty structure
    // before its three texts are filled. The fields not filled, such as the URL, then read as
    // null.
    for (std::size_t i = 0; i < sourceServers.size(); ++i) {
      (*servers)[i] = OpcDxSourceServer{};
      nx::com::StringElements::HandOut(sourceServers[i], (*servers)[i].szName);
      nx::com::StringElements::HandOut(u"SS/" + sourceServers[i], (*servers)[i].szItemName);
      nx::com::StringElements::HandOut(u"1", (*servers)[i].szVersion);
    }
    return S_OK;
  }
  HRESULT AddServers(DWORD count, OpcDxSourceServer* servers, OpcDxGeneralResponse* response) override {
    return Record(count, servers, response);
  }
  HRESULT ModifyServers(DWORD count, OpcDxSourceServer* servers, OpcDxGeneralResponse* response) override {
    return Record(count, servers, response);
  }
  // A delete brings identifiers and not whole server structures. Item name and version are moved
  // into an empty one so that Record can serve this call too; the recorded mask is therefore 0 and
  // the recorded name empty.
  HRESULT DeleteServers(DWORD count, OpcDxItemIdentifier* servers, OpcDxGeneralResponse* response) override {
    OpcDxSourceServer sent{};
    sent.szItemName = servers[0].szItemName;
    sent.szVersion = servers[0].szVersion;
    return Record(count, &sent, response);
  }
  HRESULT CopyDefaultServerAttributes(BOOL, DWORD, OpcDxItemIdentifier*, OpcDxGeneralResponse*) override {
    return E_NOTIMPL;
  }
  // DX connections: listed by name, each with the item name "DX/<name>", version "1" and the
  // browse path "/Line1".
  HRESULT QueryDXConnections(LPWSTR browsePath, DWORD maskCount, OpcDxConnection*, BOOL recursive, HRESULT** errors,
                             DWORD* count, OpcDxConnection** found) override {
    // The masks are only counted, never applied: each query answers with the whole `connections`
    // list. A null browse path is recorded as an empty text.
    queries.push_back({maskCount, browsePath != nullptr ? browsePath : u"", recursive != FALSE});
    *errors = nullptr;
    *count = static_cast<DWORD>(connections.size());
    *found = static_cast<OpcDxConnection*>(CoTaskMemAlloc(sizeof(OpcDxConnection) * connections.size()));
    for (std::size_t i = 0; i < connections.size(); ++i) {
      OpcDxConnection& connection = (*found)[i];
      connection = OpcDxConnection{};
      nx::com::StringElements::HandOut(connections[i], connection.szName);
      nx::com::StringElements::HandOut(u"DX/" + connections[i], connection.szItemName);
      nx::com::StringElements::HandOut(u"1", connection.szVersion);
      // The browse paths are an array of strings inside the connection, so the array needs its own
      // allocation besides that of the text.
      connection.dwBrowsePathCount = 1;
      connection.pszBrowsePaths = static_cast<LPWSTR*>(CoTaskMemAlloc(sizeof(LPWSTR)));
      nx::com::StringElements::HandOut(u"/Line1", connection.pszBrowsePaths[0]);
    }
    return S_OK;
  }
  HRESULT AddDXConnections(DWORD count, OpcDxConnection* added, OpcDxGeneralResponse* response) override {
    return RecordConnection(count, added[0], response);
  }
  HRESULT UpdateDXConnections(LPWSTR, DWORD, OpcDxConnection*, BOOL, OpcDxConnection*, HRESULT**,
                              OpcDxGeneralResponse*) override {
    return E_NOTIMPL;
  }
  HRESULT ModifyDXConnections(DWORD count, OpcDxConnection* changed, OpcDxGeneralResponse* response) override {
    return RecordConnection(count, changed[0], response);
  }
  // The connections to delete are described by masks, so what gets recorded is the first mask and
  // the number of masks.
  HRESULT DeleteDXConnections(LPWSTR, DWORD maskCount, OpcDxConnection* masks, BOOL, HRESULT** errors,
                              OpcDxGeneralResponse* response) override {
    *errors = nullptr;
    return RecordConnection(maskCount, masks[0], response);
  }
  HRESULT CopyDXConnectionDefaultAttributes(BOOL, LPWSTR, DWORD, OpcDxConnection*, BOOL, HRESULT**,
                                            OpcDxGeneralResponse*) override {
    return E_NOTIMPL;
  }
  HRESULT ResetConfiguration(LPWSTR, LPWSTR*) override { return E_NOTIMPL; }

  // What the client sent with one change, copied out of its structures. `version` tells a null
  // pointer (no value) from a text, which is how the tests see that a change was sent without a
  // version.
  struct Sent {
    DWORD count;
    DWORD mask;
    std::u16string itemName;
    std::optional<std::u16string> version;
    std::u16string name;
  };
  struct Query {
    DWORD maskCount;
    std::u16string browsePath;
    bool recursive;
  };
  std::vector<std::u16string> sourceServers;
  std::vector<std::u16string> connections;
  // The result of the single entry in a change's response. The call itself still returns S_OK, so
  // a refusal set here reaches the client only if it looks at the entry's own result code.
  HRESULT entryResult = S_OK;
  std::vector<Sent> sent;
  // Queries are kept apart from `sent`, so a query between two changes leaves `sent.back()` at the
  // last change.
  std::vector<Query> queries;

 private:
  // Carries the four fields both kinds of record have over to a source server structure, so that
  // one recorder and one list serve both. The pointers are borrowed and need to last only until
  // Record has copied the texts.
  HRESULT RecordConnection(DWORD count, const OpcDxConnection& connection, OpcDxGeneralResponse* response) {
    OpcDxSourceServer same{};
    same.dwMask = connection.dwMask;
    same.szItemName = connection.szItemName;
    same.szVersion = connection.szVersion;
    same.szName = connection.szName;
    return Record(count, &same, response);
  }
  HRESULT Record(DWORD count, const OpcDxSourceServer* servers, OpcDxGeneralResponse* response) {
    const OpcDxSourceServer& server = servers[0];
    // The texts are copied because the client's structures are only good for the length of the
    // call. Null item names and names become empty texts.
    sent.push_back({count, server.dwMask, server.szItemName != nullptr ? server.szItemName : u"",
                    server.szVersion != nullptr ? std::optional<std::u16string>(server.szVersion) : std::nullopt,
                    server.szName != nullptr ? server.szName : u""});
    *response = OpcDxGeneralResponse{};
    // The response has one entry whatever `count` says, which fits changes of a single record.
    response->dwCount = 1;
    response->pIdentifiedResults = static_cast<OpcDxIdentifiedResult*>(CoTaskMemAlloc(sizeof(OpcDxIdentifiedResult)));
    response->pIdentifiedResults[0] = OpcDxIdentifiedResult{};
    response->pIdentifiedResults[0].hResultCode = entryResult;
    // The answer names the item after the name just sent and raises the version to "2". Renaming
    // "Beta" to "beta" thus answers "SS/beta" and "2", and the next change must send exactly these
    // back. DX connections get the "SS/" prefix here as well.
    nx::com::StringElements::HandOut(u"SS/" + sent.back().name, response->pIdentifiedResults[0].szItemName);
    nx::com::StringElements::HandOut(u"2", response->pIdentifiedResults[0].szVersion);
    return S_OK;
  }

  ComPtr<IUnknown> m_inner;
};

// The class object the client reaches through COM. It lets the fake server's own factory make the
// server and hands out a DxWrapper around it, so the client sees one object with both the data
// access and the configuration interfaces.
class DxFactory final : public nx::com::ComObject<IClassFactory> {
 public:
  explicit DxFactory(FakeServerFactory& inner) : m_inner(inner) {}
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    return nx::com::AnswerInterface(iid == IID_IUnknown || iid == IID_IClassFactory ? this : nullptr, object);
  }
  HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
    ComPtr<IUnknown> inner;
    // The inner server is asked for as IUnknown, whatever interface the client wants; the
    // wrapper's QueryInterface settles that at the end. A failure of the inner factory is passed
    // on and leaves `last` as it was.
    if (const HRESULT made = m_inner.CreateInstance(outer, IID_IUnknown, inner.ReceiveVoid()); FAILED(made))
      return made;
    auto wrapper = ComPtr<DxWrapper>::Share(new DxWrapper(inner.Get()));
    // The lists are copied when the server is created. A test has to fill the factory's lists
    // before the client first connects; later changes must be made on `last`.
    wrapper->sourceServers = sourceServers;
    wrapper->connections = connections;
    last = wrapper;
    return wrapper->QueryInterface(iid, object);
  }
  HRESULT LockServer(BOOL) override { return S_OK; }

  std::vector<std::u16string> sourceServers;
  std::vector<std::u16string> connections;
  // The wrapper made last, held so that tests can read what the client sent and set `entryResult`.
  // The reference keeps the wrapper and its inner server alive until it is reset.
  ComPtr<DxWrapper> last;

 private:
  // Only a reference: the fake server factory must outlive this object.
  FakeServerFactory& m_inner;
};

// Registers the wrapping factory under the fake server's class ID and sets up one DX server entry
// on the local machine. The entry is not connected yet, so each test can still change the
// factory's lists, the address space or the DX flag first.
class MonitorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    factory_ = ComPtr<FakeServerFactory>::Share(new FakeServerFactory);
    factory_->keepServers = true;
    dxFactory_ = ComPtr<DxFactory>::Share(new DxFactory(*factory_.Get()));
    // With this registration, creating the class inside the client ends in
    // DxFactory::CreateInstance. The cookie is needed to revoke it afterwards, as other tests in
    // the process may register the same class ID.
    ASSERT_EQ(CoRegisterClassObject(CLSID_FakeOpcServer, static_cast<IClassFactory*>(dxFactory_.Get()),
                                    CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie_),
              S_OK);
    machine_ = machines_.FindOrCreate(ClientText(kTextLocalMachine));
    ASSERT_NE(machine_, nullptr);
    // The entry gets the registered class ID, which ties it to the factory above.
    server_ = machine_->FindOrCreateServer(u"Nx.Dx.1", &CLSID_FakeOpcServer);
    ASSERT_NE(server_, nullptr);
    server_->SetDxServer(true);
  }
  void TearDown() override {
    // The test's own hold on the wrapper goes first, so that it does not keep the server alive
    // while the client's entries are deleted.
    dxFactory_->last.Reset();
    factory_->calls.Close();
    // `machine_` and `server_` point into this list and must not be used from here on. The class
    // object is revoked only after the client's entries are gone.
    machines_.DeleteAll();
    CoRevokeClassObject(cookie_);
  }

  // Puts a record straight into the client's table without asking the server. The structure
  // borrows its texts, and `item` ends with this function, so the record has to keep copies. The
  // list is given the new record and nothing here deletes it.
  void AddSourceServer(const WCHAR* name) {
    std::u16string item = std::u16string(u"DX/SourceServers/") + name;
    OpcDxSourceServer server{};
    server.szName = const_cast<LPWSTR>(name);
    server.szItemName = item.data();
    server_->SourceServers().Add(new CSourceServer(server));
  }
  // As for source servers, but here the list builds the record from the structure itself.
  void AddConnection(const WCHAR* name) {
    std::u16string item = std::u16string(u"DX/Connections/") + name;
    OpcDxConnection connection{};
    connection.szName = const_cast<LPWSTR>(name);
    connection.szItemName = item.data();
    server_->DxConnections().AddFromStruct(connection);
  }
  // Looked up anew at each call, because starting the monitor again changes the group's handle. A
  // pointer kept by a test goes on showing the old group.
  ComPtr<FakeGroup> MonitorGroup() { return factory_->Newest()->Group(server_->GetMonitorGroup()); }

  // The order of these members matters. COM is entered before any interface pointer exists and
  // left after the last one is gone, and `services_` has to be there before the machine list that
  // is built from it.
  nx::com::testing::ComScope com_;
  ComPtr<FakeServerFactory> factory_;
  ComPtr<DxFactory> dxFactory_;
  DWORD cookie_ = 0;
  ClientServices services_;
  CMachineList machines_{services_};
  CMachine* machine_ = nullptr;
  COpcServerEntry* server_ = nullptr;
};

// Follows one monitor through its life: the start that comes with connecting, a restart after
// records were added, data changes reaching the right record, a bad server status, and finally
// stop and disconnect.
TEST_F(MonitorTest, ADxServerIsMonitoredWithOneItemPerRecord) {
  ASSERT_TRUE(server_->Connect(false, true));
  ASSERT_TRUE(server_->IsMonitoring()) << "connecting a DX server starts its monitor";
  ASSERT_TRUE(MonitorGroup());
  EXPECT_EQ(MonitorGroup()->ItemCount(), 1U) << "no source servers, no DX connections: the server's status only";

  AddSourceServer(u"Plant");
  AddConnection(u"Beta");
  AddConnection(u"Alpha");
  const OPCHANDLE first = server_->GetMonitorGroup();
  // Records added while the monitor runs get no items by themselves. Starting it again builds a
  // new group that covers them.
  server_->StartMonitor();
  EXPECT_NE(server_->GetMonitorGroup(), first);
  ASSERT_EQ(factory_->Newest()->Groups().size(), 1U) << "starting again removes the first group";
  // Kept in a pointer of its own so that the group can still be examined after StopMonitor has
  // removed it from the server.
  ComPtr<FakeGroup> group = MonitorGroup();
  ASSERT_TRUE(group);
  // One item for the server's status, one for Plant and one each for Alpha and Beta.
  EXPECT_EQ(group->ItemCount(), 4U);
  for (const WCHAR* item : {u"DX/ServerStatus", u"DX/SourceServers/Plant/Status", u"DX/Connections/Alpha/Status",
                            u"DX/Connections/Beta/Status"}) {
    // A client handle of 0 would mean that the group has no such item.
    EXPECT_NE(group->ClientOf(item), 0U) << Utf8(CString(item));
  }

  VARIANT value;
  VariantInit(&value);
  value.vt = VT_BSTR;
  value.bstrVal =
      SysAllocString(u"<DXConnectionStatus><DXConnectionState>Running</DXConnectionState></DXConnectionStatus>");
  // The data change names its item only by client handle, so this checks that the handle leads
  // back to the right record.
  EXPECT_EQ(group->SendDataChange({group->ClientOf(u"DX/Connections/Beta/Status")}, value, kGoodStatusQuality), S_OK);
  // The table is sorted by name: Alpha is at 0 and Beta at 1, although Beta was added first.
  // Status row 1 is the connection state.
  EXPECT_EQ(Utf8(server_->DxConnections().GetConnection(1)->GetStatusText(1)), "Running");
  EXPECT_TRUE(server_->DxConnections().GetConnection(0)->GetStatusText(1).IsEmpty());
  // A group handle of 0 is refused and changes nothing.
  EXPECT_EQ(group->SendDataChange({group->ClientOf(u"DX/Connections/Alpha/Status")}, value, kGoodStatusQuality, 0),
            E_INVALIDARG);
  EXPECT_TRUE(server_->DxConnections().GetConnection(0)->GetStatusText(1).IsEmpty());

  // The server's status with a bad quality fills its texts and marks it for reconnection.
  EXPECT_EQ(group->SendDataChange({group->ClientOf(u"DX/ServerStatus")}, value, 0), S_OK);
  // `value` still holds a DXConnectionStatus document, which is the wrong kind for this item. With
  // quality 0 the content does not matter, and all six rows show the bad-quality text.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Utf8(server_->GetStatusText(i)), Utf8(ClientText(kTextBadQuality))) << i;
  EXPECT_TRUE(server_->IsReconnectPending());
  // While a reconnection is pending the entry counts as not alive, even though its server pointer
  // is still there.
  EXPECT_FALSE(server_->IsAlive(server_->GetServer()));
  VariantClear(&value);

  server_->StopMonitor();
  EXPECT_FALSE(server_->IsMonitoring());
  EXPECT_TRUE(factory_->Newest()->Groups().empty());
  EXPECT_EQ(group->ItemCount(), 0U) << "the items were removed before the group";
  server_->Disconnect(false);
  EXPECT_EQ(server_->DxConnections().GetCount(), 0) << "a disconnect forgets the server's configuration";
  EXPECT_TRUE(server_->GetStatusText(0).IsEmpty()) << "no status rows while not connected";
}

// The names in table order, so that comparing the result checks content and sorting at once.
std::vector<std::string> Names(CSourceServerList& table) {
  std::vector<std::string> names;
  for (int i = 0; i < table.GetCount(); ++i) names.push_back(Utf8(CString(table.GetAt(i)->GetName())));
  return names;
}

TEST_F(MonitorTest, SourceServerChangesSendTheirMasksAndKeepTheTableSorted) {
  // Given out of order on purpose. The query connects to the server by itself, so the list has to
  // be set before it.
  dxFactory_->sourceServers = {u"Beta", u"Alpha2"};
  ASSERT_NE(server_->QuerySourceServers(), nullptr);
  EXPECT_EQ(Names(server_->SourceServers()), (std::vector<std::string>{"Alpha2", "Beta"}));
  // `last` is set only once the client has connected, so this has to come after the query.
  DxWrapper& dx = *dxFactory_->last.Get();
  CString error;
  // The cases build on each other: each starts from the item name, version and table that the one
  // before left behind.
  struct Case {
    const WCHAR* oldName;
    const WCHAR* newName;
    bool ignoreVersion;
    DWORD mask;
    std::u16string itemName;  // the record's, as the server named it last
    std::optional<std::u16string> version;
    std::vector<std::string> names;
  };
  // The first change sends "SS/Beta" and version "1" and is answered with version "2". The second
  // ignores the version, so the mask loses bit 0x4 and no version is sent; the table keeps "Beta",
  // but the item name becomes the answered "SS/beta". The third therefore sends "SS/beta" and "2",
  // and "alpha" then sorts before "Alpha2" because the order ignores case; by character code,
  // "Alpha2" would come first.
  const Case cases[] = {
      {u"Beta", u"Beta", false, 0x1C00016, u"SS/Beta", u"1", {"Alpha2", "Beta"}},
      {u"Beta", u"beta", true, 0x1C00012, u"SS/Beta", std::nullopt, {"Alpha2", "Beta"}},  // case only: name stays
      {u"Beta", u"alpha", false, 0x1C00016, u"SS/beta", u"2", {"alpha", "Alpha2"}},
  };
  for (const Case& c : cases) {
    const SourceServerAttributes attributes{c.newName, u"COM-DA2.04", u"opcda://PLANT7/Nx.Fake.1/{x}", true};
    EXPECT_EQ(server_->ModifySourceServer(c.oldName, attributes, error, c.ignoreVersion), S_OK) << Utf8(error);
    ASSERT_FALSE(dx.sent.empty());
    EXPECT_EQ(dx.sent.back().count, 1U);
    EXPECT_EQ(dx.sent.back().mask, c.mask) << Utf8(CString(c.newName));
    EXPECT_EQ(dx.sent.back().itemName, c.itemName);
    EXPECT_EQ(dx.sent.back().version, c.version) << Utf8(CString(c.newName));
    EXPECT_EQ(Names(server_->SourceServers()), c.names);
  }
  EXPECT_TRUE(error.IsEmpty());

  // The server refuses to delete a source server that DX connections use.
  dx.entryResult = OPCDX_E_CONNECTIONS_EXIST;
  // The call itself succeeds and only its entry carries the error. The client must return that
  // error, set the error text and keep the record.
  EXPECT_EQ(server_->DeleteSourceServer(u"alpha", error, false), OPCDX_E_CONNECTIONS_EXIST);
  EXPECT_FALSE(error.IsEmpty());
  EXPECT_EQ(dx.sent.back().version, u"2");
  EXPECT_EQ(server_->SourceServers().GetCount(), 2);
  dx.entryResult = S_OK;
  // Cleared because the refused delete left its text here.
  error.Empty();
  // With the version ignored the delete sends none, where the refused one sent the "2" of the last
  // answer.
  EXPECT_EQ(server_->DeleteSourceServer(u"alpha", error, true), S_OK);
  EXPECT_EQ(dx.sent.back().version, std::nullopt);
  EXPECT_EQ(Names(server_->SourceServers()), (std::vector<std::string>{"Alpha2"}));

  const SourceServerAttributes added{u"Gamma", u"COM-DA2.05", u"opcda://PLANT7/Nx.Other.1/{y}", false};
  EXPECT_EQ(server_->AddSourceServer(added, error), S_OK);
  // Compared with the 0x1C00016 of a change, bits 0x2 and 0x4 are missing: a new source server has
  // no item name or version to send yet.
  EXPECT_EQ(dx.sent.back().mask, 0x1C00010U);
  ASSERT_EQ(server_->SourceServers().GetCount(), 2);
  // Gamma sorts after Alpha2, so it is at index 1.
  EXPECT_EQ(Utf8(server_->SourceServers().GetServer(1)->GetItemName()), "SS/Gamma") << "the name the server gave it";
}

std::vector<std::string> Names(CDxConnectionList& table) {
  std::vector<std::string> names;
  for (int i = 0; i < table.GetCount(); ++i) names.push_back(Utf8(CString(table.GetAt(i)->GetName())));
  return names;
}

TEST_F(MonitorTest, DxConnectionChangesSendTheirMasksAndKeepTheTableSorted) {
  dxFactory_->connections = {u"Beta", u"Alpha2"};
  // This query connects as well. The checks below show it asks for everything: from the root path,
  // with no masks, and recursively.
  ASSERT_NE(server_->QueryDXConnections(), nullptr);
  DxWrapper& dx = *dxFactory_->last.Get();
  ASSERT_EQ(dx.queries.size(), 1U);
  EXPECT_EQ(dx.queries[0].browsePath, u"/");
  EXPECT_EQ(dx.queries[0].maskCount, 0U);
  EXPECT_TRUE(dx.queries[0].recursive);
  EXPECT_EQ(Names(server_->DxConnections()), (std::vector<std::string>{"Alpha2", "Beta"}));
  // The browse paths of the connections found are collected in a set on the server entry.
  EXPECT_EQ(server_->BrowsePaths().count(u"/Line1"), 1U);

  DxConnectionAttributes attributes;
  attributes.browsePaths = {u"/Line2"};
  attributes.sourceServerName = u"Plant";
  CString error;
  attributes.name = u"beta";
  EXPECT_EQ(server_->ModifyDXConnection(u"Beta", attributes, error, true), S_OK) << Utf8(error);
  // Sent without a version, so bit 0x4 is missing here and present in the 0x1BFF9E further down.
  EXPECT_EQ(dx.sent.back().mask, 0x1BFF9AU);
  EXPECT_EQ(dx.sent.back().version, std::nullopt);
  EXPECT_EQ(Names(server_->DxConnections()), (std::vector<std::string>{"Alpha2", "Beta"})) << "case only: Beta stays";
  attributes.name = u"alpha";
  EXPECT_EQ(server_->ModifyDXConnection(u"Beta", attributes, error, false), S_OK) << Utf8(error);
  EXPECT_EQ(dx.sent.back().mask, 0x1BFF9EU);
  // "alpha" moves to the front, since its comparison with "Alpha2" ignores case.
  EXPECT_EQ(Names(server_->DxConnections()), (std::vector<std::string>{"alpha", "Alpha2"}));

  attributes.name = u"Gamma";
  attributes.browsePaths = {u"/Line3"};
  EXPECT_EQ(server_->AddDXConnection(attributes, error), S_OK);
  // The wrapper ignores the mask and answers with its starting list, Beta and Alpha2. The table
  // checked below must nevertheless not get Beta back.
  server_->RefreshDXConnection(u"alpha");
  EXPECT_EQ(dx.queries.back().maskCount, 1U) << "one connection asked for by its item name";
  // Still the mask of the add, because a query is not recorded in `sent`. It has neither bit 0x2
  // nor 0x4, as the new connection has no item name or version yet.
  EXPECT_EQ(dx.sent.back().mask, 0x1BFF98U);
  // Adding a connection also enters its browse path into the set, without another query.
  EXPECT_EQ(server_->BrowsePaths().count(u"/Line3"), 1U);
  EXPECT_EQ(Names(server_->DxConnections()), (std::vector<std::string>{"alpha", "Alpha2", "Gamma"}));

  EXPECT_EQ(server_->DeleteDXConnection(u"Alpha2", error, false), S_OK);
  // A connection is deleted by a mask of name and version. With the version ignored, as further
  // down, only the name selects it.
  EXPECT_EQ(dx.sent.back().mask, static_cast<DWORD>(OpcDxMask_Name | OpcDxMask_Version));
  EXPECT_EQ(dx.sent.back().name, u"Alpha2");
  EXPECT_EQ(Names(server_->DxConnections()), (std::vector<std::string>{"alpha", "Gamma"}));
  // From here on the wrapper accepts the calls but fails their entries.
  dx.entryResult = E_FAIL;
  EXPECT_EQ(server_->DeleteDXConnection(u"Gamma", error, true), E_FAIL);
  EXPECT_EQ(dx.sent.back().mask, static_cast<DWORD>(OpcDxMask_Name));
  EXPECT_FALSE(error.IsEmpty());
  EXPECT_EQ(server_->DxConnections().GetCount(), 2) << "a refused delete keeps the record";
}

TEST_F(MonitorTest, ChangesNeedTheConfigurationInterface) {
  // The wrapper would still answer the configuration interface. It is this flag that keeps the
  // client from having it, so the E_NOINTERFACE below comes from the client.
  server_->SetDxServer(false);
  // Connected first, so that the errors below are about the interface and not about a missing
  // connection.
  ASSERT_TRUE(server_->Connect(false, true));
  CString error;
  EXPECT_EQ(server_->AddSourceServer({u"Gamma", u"COM-DA2.04", u"opcda://x/y/{z}", true}, error), E_NOINTERFACE);
  EXPECT_EQ(Utf8(error), Utf8(ClientText(kTextAddServerNoInterface)));
  EXPECT_EQ(server_->QuerySourceServers(), nullptr);
}

// A position is a list of branch names, each ended by the character U+0007. The cases check what
// is listed at a position and what happens when it is incomplete or unknown.
TEST_F(MonitorTest, BrowsesTheAddressSpaceAtAPosition) {
  factory_->counters.answersBrowse = true;
  // The slashes divide each path into branches and a leaf. "Channel1/Device1/Tag1" is the leaf
  // "Tag1" in "Device1" under "Channel1", and its item ID joins the parts with dots.
  factory_->counters.browsePaths = {u"Channel1/Device1/Tag1", u"Channel1/Device1/Tag2", u"Channel1/Device2/Tag3",
                                    u"Channel1/Top", u"Root"};
  // Browsing needs no configuration interface, so a plain OPC server is enough.
  server_->SetDxServer(false);
  struct Case {
    const WCHAR* position;
    std::vector<std::string> branches;
    std::vector<std::string> leaves;
    std::vector<std::string> itemIds;
  };
  // The second case lists the branches Device1 and Device2 and the leaf Top. In the third,
  // "Channel1" has no separator after it, so the position is still the root. In the fourth, the
  // first branch does not exist, and the whole position falls back to the root; the Device1 after
  // it is not tried there.
  const Case cases[] = {
      {u"Channel1\u0007Device1\u0007", {}, {"Tag1", "Tag2"}, {"Channel1.Device1.Tag1", "Channel1.Device1.Tag2"}},
      {u"Channel1\u0007", {"Device1", "Device2"}, {"Top"}, {"Channel1.Top"}},
      {u"Channel1", {"Channel1"}, {"Root"}, {"Root"}},  // text after the last separator is ignored
      {u"Nowhere\u0007Device1\u0007", {"Channel1"}, {"Root"}, {"Root"}},
  };
  for (const Case& c : cases) {
    // New vectors for each case, so that nothing from the case before can satisfy the comparison.
    std::vector<CString> branches;
    std::vector<CString> leaves;
    std::vector<CString> itemIds;
    ASSERT_TRUE(server_->BrowseAddressSpace(CString(c.position), branches, leaves, itemIds));
    auto utf8 = [](const std::vector<CString>& texts) {
      std::vector<std::string> out;
      for (const CString& text : texts) out.push_back(Utf8(text));
      return out;
    };
    EXPECT_EQ(utf8(branches), c.branches) << Utf8(CString(c.position));
    EXPECT_EQ(utf8(leaves), c.leaves) << Utf8(CString(c.position));
    EXPECT_EQ(utf8(itemIds), c.itemIds) << Utf8(CString(c.position));
  }
}

}  // namespace
}  // namespace nx::dxclient
