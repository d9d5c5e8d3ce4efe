// The DX server pane's configuration commands against the platform's fake OPC server with a
// configuration interface whose answers the test scripts: what is asked, what is sent
// (with or without the record's version) and what the tree shows afterwards.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "platform/com/enumerators.h"
#include "platform/com/task_memory.h"
#include "platform/opc/opc_errors.h"
#include "platform/opc/tests/fake_opc_server.h"
#include "platform/ui/cmd_ui.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal.h"
#include "platform/ui/user_input.h"
#include "tools/dxclient/app/browse_view.h"
#include "tools/dxclient/app/client_ids.h"
#include "tools/dxclient/app/dx_connection_dialog.h"
#include "tools/dxclient/app/dx_server_view.h"
#include "tools/dxclient/app/main_wnd.h"
#include "tools/dxclient/app/source_server_dialog.h"
#include "tools/dxclient/app/tests/client_fixture.h"
#include "tools/dxclient/core/machine.h"

namespace nx::dxclient {
namespace {

using nx::com::ComPtr;
using nx::opc::testing::CLSID_FakeOpcServer;
using nx::opc::testing::FakeServerFactory;
using nx::ui::ScriptedDialogs;
using nx::ui::ScriptedMessageBoxes;
using nx::ui::user::Click;
using nx::ui::user::ReplaceText;

LPWSTR Out(const std::u16string& text) {
  LPWSTR slot = nullptr;
  nx::com::StringElements::HandOut(text, slot);
  return slot;
}
std::u16string In(LPCWSTR text) { return text != nullptr ? text : u""; }

// What the fake configuration holds and answers; shared by every server object it makes.
struct DxScript {
  struct Source {
    std::u16string name, url;
  };
  struct Connection {
    std::u16string name;
    std::vector<std::u16string> paths;
  };
  struct Sent {
    std::string call;
    std::u16string name;
    bool withVersion;
  };
  std::vector<Source> sources;
  std::vector<Connection> connections;
  std::deque<HRESULT> results;  // the entry results of the next changes (then S_OK)
  std::vector<Sent> sent;

  HRESULT Next() {
    if (results.empty()) return S_OK;
    const HRESULT result = results.front();
    results.pop_front();
    return result;
  }
};

// The fake OPC server answering the OPC DX configuration interface from a DxScript.
class DxConfiguration final : public nx::com::ComObject<IOPCConfiguration> {
 public:
  DxConfiguration(IUnknown* inner, DxScript& script) : m_inner(ComPtr<IUnknown>::Share(inner)), m_script(script) {}
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IOPCConfiguration) return nx::com::AnswerInterface(this, object);
    return m_inner->QueryInterface(iid, object);
  }
  HRESULT GetServers(DWORD* count, OpcDxSourceServer** servers) override {
    *count = static_cast<DWORD>(m_script.sources.size());
    *servers = static_cast<OpcDxSourceServer*>(CoTaskMemAlloc(sizeof(OpcDxSourceServer) * (*count + 1)));
    for (std::size_t i = 0; i < m_script.sources.size(); ++i) {
      OpcDxSourceServer& server = (*servers)[i] = OpcDxSourceServer{};
      server.szName = Out(m_script.sources[i].name);
      server.szItemName = Out(u"DX/SourceServers/" + m_script.sources[i].name);
      server.szVersion = Out(u"1");
      server.szServerURL = Out(m_script.sources[i].url);
    }
    return S_OK;
  }
  HRESULT AddServers(DWORD, OpcDxSourceServer* servers, OpcDxGeneralResponse* response) override {
    const HRESULT result = Record("AddServers", servers[0].szName, servers[0].szVersion, response);
    if (SUCCEEDED(result)) m_script.sources.push_back({In(servers[0].szName), In(servers[0].szServerURL)});
    return S_OK;
  }
  HRESULT ModifyServers(DWORD, OpcDxSourceServer* servers, OpcDxGeneralResponse* response) override {
    Record("ModifyServers", servers[0].szName, servers[0].szVersion, response);
    return S_OK;
  }
  HRESULT DeleteServers(DWORD, OpcDxItemIdentifier* servers, OpcDxGeneralResponse* response) override {
    Record("DeleteServers", servers[0].szItemName, servers[0].szVersion, response);
    return S_OK;
  }
  HRESULT CopyDefaultServerAttributes(BOOL, DWORD, OpcDxItemIdentifier*, OpcDxGeneralResponse*) override {
    return E_NOTIMPL;
  }
  HRESULT QueryDXConnections(LPWSTR, DWORD, OpcDxConnection*, BOOL, HRESULT** errors, DWORD* count,
                             OpcDxConnection** found) override {
    *errors = nullptr;
    *count = static_cast<DWORD>(m_script.connections.size());
    *found = static_cast<OpcDxConnection*>(CoTaskMemAlloc(sizeof(OpcDxConnection) * (*count + 1)));
    for (std::size_t i = 0; i < m_script.connections.size(); ++i) {
      const DxScript::Connection& stored = m_script.connections[i];
      OpcDxConnection& connection = (*found)[i] = OpcDxConnection{};
      connection.szName = Out(stored.name);
      connection.szItemName = Out(u"DX/" + stored.name);
      connection.szVersion = Out(u"1");
      connection.dwBrowsePathCount = static_cast<DWORD>(stored.paths.size());
      connection.pszBrowsePaths = static_cast<LPWSTR*>(CoTaskMemAlloc(sizeof(LPWSTR) * (stored.paths.size() + 1)));
      for (std::size_t p = 0; p < stored.paths.size(); ++p) connection.pszBrowsePaths[p] = Out(stored.paths[p]);
    }
    return S_OK;
  }
  HRESULT AddDXConnections(DWORD, OpcDxConnection* added, OpcDxGeneralResponse* response) override {
    const HRESULT result = Record("AddDXConnections", added[0].szName, added[0].szVersion, response);
    if (SUCCEEDED(result)) {
      DxScript::Connection connection{In(added[0].szName), {}};
      for (DWORD p = 0; p < added[0].dwBrowsePathCount; ++p) connection.paths.push_back(In(added[0].pszBrowsePaths[p]));
      m_script.connections.push_back(connection);
      lastSourceItem = In(added[0].szSourceItemName);
      lastTargetItem = In(added[0].szTargetItemName);
      lastSourceServer = In(added[0].szSourceServerName);
    }
    return S_OK;
  }
  HRESULT UpdateDXConnections(LPWSTR, DWORD, OpcDxConnection*, BOOL, OpcDxConnection*, HRESULT**,
                              OpcDxGeneralResponse*) override {
    return E_NOTIMPL;
  }
  HRESULT ModifyDXConnections(DWORD, OpcDxConnection* changed, OpcDxGeneralResponse* response) override {
    Record("ModifyDXConnections", changed[0].szName, changed[0].szVersion, response);
    return S_OK;
  }
  HRESULT DeleteDXConnections(LPWSTR, DWORD, OpcDxConnection* masks, BOOL, HRESULT** errors,
                              OpcDxGeneralResponse* response) override {
    *errors = nullptr;
    Record("DeleteDXConnections", masks[0].szName, masks[0].szVersion, response);
    return S_OK;
  }
  HRESULT CopyDXConnectionDefaultAttributes(BOOL, LPWSTR, DWORD, OpcDxConnection*, BOOL, HRESULT**,
                                            OpcDxGeneralResponse*) override {
    return E_NOTIMPL;
  }
  HRESULT ResetConfiguration(LPWSTR, LPWSTR*) override { return E_NOTIMPL; }

  inline static std::u16string lastSourceItem, lastTargetItem, lastSourceServer;

 private:
  HRESULT Record(const char* call, LPCWSTR name, LPCWSTR version, OpcDxGeneralResponse* response) {
    m_script.sent.push_back({call, In(name), version != nullptr});
    const HRESULT result = m_script.Next();
    *response = OpcDxGeneralResponse{};
    response->dwCount = 1;
    response->pIdentifiedResults = static_cast<OpcDxIdentifiedResult*>(CoTaskMemAlloc(sizeof(OpcDxIdentifiedResult)));
    response->pIdentifiedResults[0] = OpcDxIdentifiedResult{};
    response->pIdentifiedResults[0].hResultCode = result;
    response->pIdentifiedResults[0].szItemName = Out(u"DX/" + In(name));
    response->pIdentifiedResults[0].szVersion = Out(u"2");
    return result;
  }

  ComPtr<IUnknown> m_inner;
  DxScript& m_script;
};

class DxFactory final : public nx::com::ComObject<IClassFactory> {
 public:
  DxFactory(FakeServerFactory& inner, DxScript& script) : m_inner(inner), m_script(script) {}
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    return nx::com::AnswerInterface(iid == IID_IUnknown || iid == IID_IClassFactory ? this : nullptr, object);
  }
  HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
    ComPtr<IUnknown> inner;
    if (const HRESULT made = m_inner.CreateInstance(outer, IID_IUnknown, inner.ReceiveVoid()); FAILED(made))
      return made;
    auto wrapper = ComPtr<DxConfiguration>::Share(new DxConfiguration(inner.Get(), m_script));
    return wrapper->QueryInterface(iid, object);
  }
  HRESULT LockServer(BOOL) override { return S_OK; }

 private:
  FakeServerFactory& m_inner;
  DxScript& m_script;
};

class DxCommandsTest : public testing::ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    ASSERT_TRUE(Start());
    factory_ = ComPtr<FakeServerFactory>::Share(new FakeServerFactory);
    dxFactory_ = ComPtr<DxFactory>::Share(new DxFactory(*factory_.Get(), script_));
    ASSERT_EQ(CoRegisterClassObject(CLSID_FakeOpcServer, static_cast<IClassFactory*>(dxFactory_.Get()),
                                    CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie_),
              S_OK);
    CMachine* local = app_->FindOrCreateMachine(GetLocalMachineLabel());
    ASSERT_NE(local, nullptr);
    server_ = local->FindOrCreateServer(u"Nx.Dx.1", &CLSID_FakeOpcServer);
    ASSERT_NE(server_, nullptr);
    server_->SetDxServer(true);
  }
  void TearDown() override {
    Stop();
    factory_->calls.Close();
    CoRevokeClassObject(cookie_);
    ClientTest::TearDown();
  }
  CDxServerView& Pane() const {
    return static_cast<CDxServerView&>(app_->GetMainWnd()->GetPane(CMainWnd::kDxServerPane)->PaneView());
  }
  CTreeCtrl& Tree() const { return Pane().GetTreeCtrl(); }
  // Expands the computer and the server, and the server's folder of `folderKind`.
  HTREEITEM OpenFolder(int folderKind) {
    HTREEITEM computer = Tree().GetRootItem();
    Tree().Expand(computer, TVE_EXPAND);
    HTREEITEM server = Pane().FindChild(computer, u"Nx.Dx.1");
    if (server == nullptr) return nullptr;
    Tree().Expand(server, TVE_EXPAND);
    for (HTREEITEM child = Tree().GetChildItem(server); child != nullptr; child = Tree().GetNextSiblingItem(child)) {
      if (NodeOf(Tree(), child)->GetKind() == folderKind) {
        Tree().Expand(child, TVE_EXPAND);
        return child;
      }
    }
    return nullptr;
  }
  std::vector<std::string> Calls() const {
    std::vector<std::string> calls;
    for (const DxScript::Sent& sent : script_.sent) calls.push_back(sent.call + (sent.withVersion ? "+version" : ""));
    return calls;
  }

  DxScript script_;
  ComPtr<FakeServerFactory> factory_;
  ComPtr<DxFactory> dxFactory_;
  DWORD cookie_ = 0;
  COpcServerEntry* server_ = nullptr;
};

TEST_F(DxCommandsTest, AddingAConnectionWithoutSourceServersAndCancellingTheSourceServerAddsNothing) {
  HTREEITEM folder = OpenFolder(kNodeConnectionsFolder);
  ASSERT_NE(folder, nullptr);
  Tree().SelectItem(folder);
  ScriptedMessageBoxes boxes{IDYES};
  ScriptedDialogs dialogs{[](CWnd& confirm) { Click(confirm, IDYES); },
                          [](CWnd& sourceServer) { Click(sourceServer, IDCANCEL); }};
  Pane().OnAddDxConnection();
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(std::u16string_view(boxes.Boxes()[0].text), std::u16string_view(app_->LoadText(10028)));
  EXPECT_FALSE(app_->LoadText(10028).IsEmpty());
  EXPECT_EQ(dialogs.Shown().size(), 2u) << "no DX connection dialog";
  EXPECT_TRUE(script_.sent.empty());
  EXPECT_EQ(Tree().GetChildItem(folder), nullptr);
}

TEST_F(DxCommandsTest, AChangedSourceServerIsModifiedAgainWithoutItsVersionOnlyWhenConfirmed) {
  script_.sources.push_back({u"Plant", u"opcda://host/Sim/{x}"});
  struct Case {
    const char* name;
    int answer;
    std::vector<std::string> calls;
  };
  for (const Case& c :
       {Case{"yes", IDYES, {"ModifyServers+version", "ModifyServers"}}, Case{"no", IDNO, {"ModifyServers+version"}}}) {
    script_.sent.clear();
    script_.results = {OPCDX_E_VERSION_MISMATCH};
    HTREEITEM folder = OpenFolder(kNodeSourceServersFolder);
    ASSERT_NE(folder, nullptr);
    Tree().SelectItem(Tree().GetChildItem(folder));
    ASSERT_EQ(Pane().GetSelectionKind(), kNodeSourceServer);
    ScriptedMessageBoxes boxes{c.answer};
    ScriptedDialogs dialogs{[](CWnd& dialog) {
      ReplaceText(dialog, CSourceServerDialog::kServerUrl, u"opcda://host/Sim/{y}");
      Click(dialog, IDOK);
    }};
    Pane().EditSourceServer();
    EXPECT_EQ(Calls(), c.calls) << c.name;
    ASSERT_EQ(boxes.Boxes().size(), 1u) << c.name;
    EXPECT_EQ(std::u16string_view(boxes.Boxes()[0].text), std::u16string_view(app_->LoadText(10008)));
    EXPECT_FALSE(app_->LoadText(10008).IsEmpty());
    EXPECT_NE(boxes.Boxes()[0].style & MB_DEFBUTTON2, 0u) << "No is the default";
  }
}

TEST_F(DxCommandsTest, AConnectionAnotherClientDeletedLosesItsNodesWithoutAMessage) {
  script_.connections.push_back({u"Feed", {u"/", u"/Line1/Pumps"}});
  HTREEITEM folder = OpenFolder(kNodeConnectionsFolder);
  ASSERT_NE(folder, nullptr);
  std::vector<std::u16string> shown = testing::TreeChildren(Tree(), folder);
  EXPECT_EQ(shown, (std::vector<std::u16string>{u"Line1", u"Feed"}));
  ASSERT_NE(Pane().SelectConnection(folder, u"/Line1/Pumps/Feed"), nullptr);
  script_.results = {OPCDX_E_UNKNOWN_ITEM_NAME};
  ScriptedMessageBoxes boxes;
  Pane().DeleteDxConnection();
  EXPECT_TRUE(boxes.Boxes().empty());
  EXPECT_EQ(Calls(), std::vector<std::string>{"DeleteDXConnections+version"});
  EXPECT_EQ(Tree().GetChildItem(folder), nullptr) << "both nodes and the emptied folders are gone";
  EXPECT_EQ(server_->DxConnections().Find(u"Feed"), nullptr);
}

TEST_F(DxCommandsTest, TheServerCommandsAreOfferedByTheSelectedServersConnection) {
  CMainWnd& frame = *app_->GetMainWnd();
  frame.SetActiveView(&Pane());
  HTREEITEM computer = Tree().GetRootItem();
  Tree().Expand(computer, TVE_EXPAND);
  HTREEITEM server = Pane().FindChild(computer, u"Nx.Dx.1");
  ASSERT_NE(server, nullptr);
  Tree().SelectItem(server);
  struct Expected {
    UINT command;
    bool whileConnected;
    bool whileDisconnected;
  };
  const Expected commands[] = {
      {40002, true, false}, {40003, true, false}, {40005, true, false}, {40006, false, true}, {40011, true, false}};
  for (const bool connected : {false, true}) {
    if (connected) {
      ASSERT_TRUE(server_->Connect(false, true));
    }
    for (const Expected& e : commands) {
      EXPECT_EQ(nx::ui::IsCommandEnabled(frame, e.command), connected ? e.whileConnected : e.whileDisconnected)
          << e.command << (connected ? " connected" : " not connected");
    }
  }
  frame.ShowMonitorView();
  EXPECT_FALSE(nx::ui::IsCommandEnabled(frame, 40002)) << "only in the configuration view";
  EXPECT_TRUE(nx::ui::IsCommandEnabled(frame, 40005));
}

TEST_F(DxCommandsTest, RefreshingAConnectionMovesItToItsNewBrowsePaths) {
  script_.connections.push_back({u"Feed", {u"/Line1"}});
  HTREEITEM folder = OpenFolder(kNodeConnectionsFolder);
  ASSERT_NE(folder, nullptr);
  ASSERT_NE(Pane().SelectConnection(folder, u"/Line1/Feed"), nullptr);
  script_.connections[0].paths = {u"/Line2", u"/"};
  Pane().SendMessage(WM_COMMAND, 40004, 0);
  std::vector<std::u16string> lines;
  for (HTREEITEM child = Tree().GetChildItem(folder); child != nullptr; child = Tree().GetNextSiblingItem(child)) {
    lines.emplace_back(std::u16string_view(Tree().GetItemText(child)));
    for (const std::u16string& below : testing::TreeChildren(Tree(), child)) lines.push_back(u"  " + below);
  }
  EXPECT_EQ(lines, (std::vector<std::u16string>{u"Line2", u"  Feed", u"Feed"}));
  CTreeNodeData* selected = NodeOf(Tree(), Tree().GetSelectedItem());
  ASSERT_NE(selected, nullptr);
  EXPECT_EQ(std::u16string_view(selected->GetItemId()), u"/Line2/Feed");
}

TEST_F(DxCommandsTest, ARenamedConnectionMovesItsNodesAfterTheForcedChange) {
  script_.connections.push_back({u"Feed", {u"/Line1"}});
  HTREEITEM folder = OpenFolder(kNodeConnectionsFolder);
  ASSERT_NE(folder, nullptr);
  ASSERT_NE(Pane().SelectConnection(folder, u"/Line1/Feed"), nullptr);
  script_.results = {OPCDX_E_VERSION_MISMATCH};
  ScriptedMessageBoxes boxes{IDYES};
  ScriptedDialogs dialogs{[](CWnd& connection) {
    ReplaceText(connection, CDxConnectionDialog::kName, u"Drain");
    Click(connection, IDOK);
  }};
  Pane().SendMessage(WM_COMMAND, kCmdEditRecord, 0);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"ModifyDXConnections+version", "ModifyDXConnections"}));
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(std::u16string_view(boxes.Boxes()[0].text), std::u16string_view(app_->LoadText(10016)));
  HTREEITEM line1 = Tree().GetChildItem(folder);
  ASSERT_NE(line1, nullptr);
  EXPECT_EQ(testing::TreeChildren(Tree(), line1), std::vector<std::u16string>{u"Drain"});
}

TEST_F(DxCommandsTest, ADropAddsTheDraggedServerAsSourceServerAndConnectsTheTwoItems) {
  HTREEITEM folder = OpenFolder(kNodeConnectionsFolder);
  ASSERT_NE(folder, nullptr);
  CMachine* local = app_->FindOrCreateMachine(GetLocalMachineLabel());
  const CLSID simulator{0x44444444, 0, 0, {0, 0, 0, 0, 0, 0, 0, 4}};
  COpcServerEntry* source = local->FindOrCreateServer(u"Sim.Source", &simulator);
  auto& browse = static_cast<CBrowseServerItemView&>(app_->GetMainWnd()->GetPane(CMainWnd::kSourcePane)->PaneView());
  HTREEITEM ramp = browse.InsertNode(nullptr, u"Ramp", u"Sim.Ramp", kNodeLeaf, source, false);
  // The target leaf as the target pane makes it: below the server's node of that path.
  auto& target = static_cast<CBrowseServerItemView&>(app_->GetMainWnd()->GetPane(CMainWnd::kTargetPane)->PaneView());
  HTREEITEM computer =
      target.InsertNode(nullptr, GetLocalMachineLabel(), CString(), kNodeLocalComputer, nullptr, false);
  HTREEITEM serverNode = target.InsertNode(computer, u"Nx.Dx.1", CString(), kNodeOpcServer, server_, false);
  HTREEITEM memory = target.InsertNode(serverNode, u"Memory1", u"Mem.Memory1", kNodeLeaf, server_, false);

  ScriptedMessageBoxes boxes{IDYES};
  ScriptedDialogs dialogs{[](CWnd& sourceServer) {
                            ReplaceText(sourceServer, CSourceServerDialog::kName, u"Simulator");
                            Click(sourceServer, IDOK);
                          },
                          [](CWnd& connection) {
                            ReplaceText(connection, CDxConnectionDialog::kName, u"Follow");
                            Click(connection, IDOK);
                          }};
  const DropPair pair{NodeOf(browse.GetTreeCtrl(), ramp), NodeOf(target.GetTreeCtrl(), memory)};
  app_->GetMainWnd()->SendMessage(kDropPairMessage, 0, reinterpret_cast<LPARAM>(&pair));
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(std::u16string_view(boxes.Boxes()[0].text), std::u16string_view(app_->LoadText(10027)));
  EXPECT_FALSE(app_->LoadText(10027).IsEmpty());
  EXPECT_EQ(Calls(), (std::vector<std::string>{"AddServers", "AddDXConnections"}));
  ASSERT_EQ(script_.sources.size(), 1u);
  EXPECT_EQ(script_.sources[0].url, std::u16string_view(source->GetItemUrl()));
  EXPECT_EQ(DxConfiguration::lastSourceServer, u"Simulator");
  EXPECT_EQ(DxConfiguration::lastSourceItem, u"Sim.Ramp");
  EXPECT_EQ(DxConfiguration::lastTargetItem, u"Mem.Memory1");
  EXPECT_FALSE(testing::TreeChildren(Tree(), folder).empty()) << "the new connection is shown";

  // Dropping again: the server already is a source server, so no question is asked.
  ScriptedMessageBoxes none;
  ScriptedDialogs again{[](CWnd& connection) {
    ReplaceText(connection, CDxConnectionDialog::kName, u"Follow2");
    Click(connection, IDOK);
  }};
  app_->GetMainWnd()->SendMessage(kDropPairMessage, 0, reinterpret_cast<LPARAM>(&pair));
  EXPECT_TRUE(none.Boxes().empty());
  EXPECT_EQ(again.Shown().size(), 1u);
}

}  // namespace
}  // namespace nx::dxclient
