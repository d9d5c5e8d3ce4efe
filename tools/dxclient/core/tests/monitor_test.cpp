// The status monitor of a DX server against the fake OPC server of the platform's tests,
// which a thin wrapper makes answer the OPC DX configuration interface.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/com/bstr.h"
#include "platform/com/class_registry.h"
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
  explicit DxWrapper(IUnknown* inner) : m_inner(ComPtr<IUnknown>::Share(inner)) {}
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IOPCConfiguration) return nx::com::AnswerInterface(this, object);
    return m_inner->QueryInterface(iid, object);
  }
  HRESULT GetServers(DWORD*, OpcDxSourceServer**) override { return E_NOTIMPL; }
  HRESULT AddServers(DWORD, OpcDxSourceServer*, OpcDxGeneralResponse*) override { return E_NOTIMPL; }
  HRESULT ModifyServers(DWORD, OpcDxSourceServer*, OpcDxGeneralResponse*) override { return E_NOTIMPL; }
  HRESULT DeleteServers(DWORD, OpcDxItemIdentifier*, OpcDxGeneralResponse*) override { return E_NOTIMPL; }
  HRESULT CopyDefaultServerAttributes(BOOL, DWORD, OpcDxItemIdentifier*, OpcDxGeneralResponse*) override {
    return E_NOTIMPL;
  }
  HRESULT QueryDXConnections(LPWSTR, DWORD, OpcDxConnection*, BOOL, HRESULT**, DWORD*, OpcDxConnection**) override {
    return E_NOTIMPL;
  }
  HRESULT AddDXConnections(DWORD, OpcDxConnection*, OpcDxGeneralResponse*) override { return E_NOTIMPL; }
  HRESULT UpdateDXConnections(LPWSTR, DWORD, OpcDxConnection*, BOOL, OpcDxConnection*, HRESULT**,
                              OpcDxGeneralResponse*) override {
    return E_NOTIMPL;
  }
  HRESULT ModifyDXConnections(DWORD, OpcDxConnection*, OpcDxGeneralResponse*) override { return E_NOTIMPL; }
  HRESULT DeleteDXConnections(LPWSTR, DWORD, OpcDxConnection*, BOOL, HRESULT**, OpcDxGeneralResponse*) override {
    return E_NOTIMPL;
  }
  HRESULT CopyDXConnectionDefaultAttributes(BOOL, LPWSTR, DWORD, OpcDxConnection*, BOOL, HRESULT**,
                                            OpcDxGeneralResponse*) override {
    return E_NOTIMPL;
  }
  HRESULT ResetConfiguration(LPWSTR, LPWSTR*) override { return E_NOTIMPL; }

 private:
  ComPtr<IUnknown> m_inner;
};

class DxFactory final : public nx::com::ComObject<IClassFactory> {
 public:
  explicit DxFactory(FakeServerFactory& inner) : m_inner(inner) {}
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    return nx::com::AnswerInterface(iid == IID_IUnknown || iid == IID_IClassFactory ? this : nullptr, object);
  }
  HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
    ComPtr<IUnknown> inner;
    if (const HRESULT made = m_inner.CreateInstance(outer, IID_IUnknown, inner.ReceiveVoid()); FAILED(made))
      return made;
    auto wrapper = ComPtr<DxWrapper>::Share(new DxWrapper(inner.Get()));
    return wrapper->QueryInterface(iid, object);
  }
  HRESULT LockServer(BOOL) override { return S_OK; }

 private:
  FakeServerFactory& m_inner;
};

class MonitorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    factory_ = ComPtr<FakeServerFactory>::Share(new FakeServerFactory);
    factory_->keepServers = true;
    dxFactory_ = ComPtr<DxFactory>::Share(new DxFactory(*factory_.Get()));
    ASSERT_EQ(CoRegisterClassObject(CLSID_FakeOpcServer, static_cast<IClassFactory*>(dxFactory_.Get()),
                                    CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie_),
              S_OK);
    machine_ = machines_.FindOrCreate(ClientText(kTextLocalMachine));
    ASSERT_NE(machine_, nullptr);
    server_ = machine_->FindOrCreateServer(u"Nx.Dx.1", &CLSID_FakeOpcServer);
    ASSERT_NE(server_, nullptr);
    server_->SetDxServer(true);
  }
  void TearDown() override {
    factory_->calls.Close();
    machines_.DeleteAll();
    CoRevokeClassObject(cookie_);
  }

  void AddSourceServer(const WCHAR* name) {
    std::u16string item = std::u16string(u"DX/SourceServers/") + name;
    OpcDxSourceServer server{};
    server.szName = const_cast<LPWSTR>(name);
    server.szItemName = item.data();
    server_->SourceServers().Add(new CSourceServer(server));
  }
  void AddConnection(const WCHAR* name) {
    std::u16string item = std::u16string(u"DX/Connections/") + name;
    OpcDxConnection connection{};
    connection.szName = const_cast<LPWSTR>(name);
    connection.szItemName = item.data();
    server_->DxConnections().AddFromStruct(connection);
  }
  ComPtr<FakeGroup> MonitorGroup() { return factory_->Newest()->Group(server_->GetMonitorGroup()); }

  nx::com::testing::ComScope com_;
  ComPtr<FakeServerFactory> factory_;
  ComPtr<DxFactory> dxFactory_;
  DWORD cookie_ = 0;
  ClientServices services_;
  CMachineList machines_{services_};
  CMachine* machine_ = nullptr;
  COpcServerEntry* server_ = nullptr;
};

TEST_F(MonitorTest, ADxServerIsMonitoredWithOneItemPerRecord) {
  ASSERT_TRUE(server_->Connect(false, true));
  ASSERT_TRUE(server_->IsMonitoring()) << "connecting a DX server starts its monitor";
  ASSERT_TRUE(MonitorGroup());
  EXPECT_EQ(MonitorGroup()->ItemCount(), 1U) << "no source servers, no DX connections: the server's status only";

  AddSourceServer(u"Plant");
  AddConnection(u"Beta");
  AddConnection(u"Alpha");
  const OPCHANDLE first = server_->GetMonitorGroup();
  server_->StartMonitor();
  EXPECT_NE(server_->GetMonitorGroup(), first);
  ASSERT_EQ(factory_->Newest()->Groups().size(), 1U) << "starting again removes the first group";
  ComPtr<FakeGroup> group = MonitorGroup();
  ASSERT_TRUE(group);
  EXPECT_EQ(group->ItemCount(), 4U);
  for (const WCHAR* item : {u"DX/ServerStatus", u"DX/SourceServers/Plant/Status", u"DX/Connections/Alpha/Status",
                            u"DX/Connections/Beta/Status"}) {
    EXPECT_NE(group->ClientOf(item), 0U) << Utf8(CString(item));
  }

  VARIANT value;
  VariantInit(&value);
  value.vt = VT_BSTR;
  value.bstrVal =
      SysAllocString(u"<DXConnectionStatus><DXConnectionState>Running</DXConnectionState></DXConnectionStatus>");
  EXPECT_EQ(group->SendDataChange({group->ClientOf(u"DX/Connections/Beta/Status")}, value, kGoodStatusQuality), S_OK);
  EXPECT_EQ(Utf8(server_->DxConnections().GetConnection(1)->GetStatusText(1)), "Running");
  EXPECT_TRUE(server_->DxConnections().GetConnection(0)->GetStatusText(1).IsEmpty());
  // A group handle of 0 is refused and changes nothing.
  EXPECT_EQ(group->SendDataChange({group->ClientOf(u"DX/Connections/Alpha/Status")}, value, kGoodStatusQuality, 0),
            E_INVALIDARG);
  EXPECT_TRUE(server_->DxConnections().GetConnection(0)->GetStatusText(1).IsEmpty());

  // The server's status with a bad quality fills its texts and marks it for reconnection.
  EXPECT_EQ(group->SendDataChange({group->ClientOf(u"DX/ServerStatus")}, value, 0), S_OK);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Utf8(server_->GetStatusText(i)), Utf8(ClientText(kTextBadQuality))) << i;
  EXPECT_TRUE(server_->IsReconnectPending());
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

}  // namespace
}  // namespace nx::dxclient
