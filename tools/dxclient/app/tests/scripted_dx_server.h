// A client whose local computer has one DX server, "Nx.Dx.1": the platform's fake OPC server
// (groups, items and data changes) with an OPC DX configuration interface whose answers a
// DxScript holds: what it lists, what each change answers and what was sent.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "platform/com/enumerators.h"
#include "platform/com/task_memory.h"
#include "platform/opc/tests/fake_opc_server.h"
#include "tools/dxclient/app/dx_server_view.h"
#include "tools/dxclient/app/main_wnd.h"
#include "tools/dxclient/app/tests/client_fixture.h"
#include "tools/dxclient/core/machine.h"

namespace nx::dxclient::testing {

using nx::com::ComPtr;
using nx::opc::testing::CLSID_FakeOpcServer;
using nx::opc::testing::FakeServerFactory;

inline LPWSTR Out(const std::u16string& text) {
  LPWSTR slot = nullptr;
  nx::com::StringElements::HandOut(text, slot);
  return slot;
}
inline std::u16string In(LPCWSTR text) { return text != nullptr ? text : u""; }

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

class ScriptedDxServerTest : public ClientTest {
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
  DxScript script_;
  ComPtr<FakeServerFactory> factory_;
  ComPtr<DxFactory> dxFactory_;
  DWORD cookie_ = 0;
  COpcServerEntry* server_ = nullptr;
};

}  // namespace nx::dxclient::testing
