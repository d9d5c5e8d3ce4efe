// Discovery and connection of the client's server records against the fake OPC server of the
// platform's tests, through the real server list, class registry and component categories.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/com/categories.h"
#include "platform/com/class_registry.h"
#include "platform/opc/opc_categories.h"
#include "platform/opc/opc_server_list.h"
#include "platform/opc/tests/fake_opc_server.h"
#include "platform/text/utf.h"
#include "platform/win/clock.h"
#include "platform/win/computer_name.h"
#include "tests/sim/call_site.h"
#include "tests/support/com_test_support.h"
#include "tools/dxclient/core/client_texts.h"
#include "tools/dxclient/core/machine.h"

namespace nx::dxclient {
namespace {

using nx::com::ComPtr;
using nx::com::testing::ClsidText;
using nx::com::testing::SetClassesRootDefault;
using nx::opc::testing::CLSID_FakeOpcServer;
using nx::opc::testing::FakeServerFactory;
using namespace std::chrono_literals;

// Registered under both the DA and the DX category but never given a class object, so tests can
// discover it and read its flag but must not connect to it.
constexpr CLSID kDxOnlyDa{0x6A1F0600, 0x1111, 0x4222, {0x83, 0x33, 0x44, 0x44, 0x55, 0x55, 0x66, 0x60}};
constexpr CLSID kSlowServer{0x6A1F0601, 0x1111, 0x4222, {0x83, 0x33, 0x44, 0x44, 0x55, 0x55, 0x66, 0x61}};

std::string Utf8(const CString& text) { return nx::text::Utf16ToUtf8(static_cast<const WCHAR*>(text)); }

// Writes the ProgID to CLSID mapping and the way back, then records the categories that discovery
// goes by. It needs the fixture's COM scope and temporary registry. A failed ASSERT leaves only
// this helper, so the test itself runs on. The categories come by value because
// RegisterClassImplCategories takes a pointer to non-const CATIDs.
void RegisterServer(REFCLSID clsid, const std::u16string& progId, std::vector<CATID> categories) {
  SetClassesRootDefault(progId + u"\\CLSID", ClsidText(clsid));
  SetClassesRootDefault(u"CLSID\\" + ClsidText(clsid), progId + u" server");
  SetClassesRootDefault(u"CLSID\\" + ClsidText(clsid) + u"\\ProgID", progId);
  ComPtr<ICatRegister> registrar;
  ASSERT_EQ(CoCreateInstance(CLSID_StdComponentCategoriesMgr, nullptr, CLSCTX_INPROC_SERVER, IID_ICatRegister,
                             registrar.ReceiveVoid()),
            S_OK);
  ASSERT_EQ(registrar->RegisterClassImplCategories(clsid, static_cast<ULONG>(categories.size()), categories.data()),
            S_OK);
}

// A class whose objects take as long to make as the test lets them ("CreateInstance" hangs
// when the plan says so), standing in for a computer or a server that does not answer.
class SlowFactory final : public nx::com::ComObject<IClassFactory> {
 public:
  explicit SlowFactory(IClassFactory* inner) : m_inner(ComPtr<IClassFactory>::Share(inner)) {}
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    return nx::com::AnswerInterface(iid == IID_IUnknown || iid == IID_IClassFactory ? this : nullptr, object);
  }
  HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
    // A planned hang holds the caller inside Enter; a planned result is returned without asking
    // the inner factory. With neither, the inner factory makes the object.
    if (auto planned = calls.Enter("CreateInstance").result) return static_cast<HRESULT>(*planned);
    return m_inner->CreateInstance(outer, iid, object);
  }
  HRESULT LockServer(BOOL) override { return S_OK; }

  sim::CallSite calls;

 private:
  ComPtr<IClassFactory> m_inner;
};

// The busy indicator as a user who cancels at once, or never.
class ScriptedBusy final : public BusyIndicator {
 public:
  // The answer is fixed when the indicator is made, so changing the fixture's cancelBusy_ affects
  // only indicators shown afterwards.
  explicit ScriptedBusy(bool cancel) : m_cancel(cancel) {}
  bool Cancelled() override { return m_cancel; }

 private:
  bool m_cancel;
};

// Gives each test its own COM scope, registry, fake server factory and machine list. Member order
// matters: machines_ comes last, so it is built after services_ and destroyed before the queue,
// the callbacks and the COM scope it may still use.
class ServerConnectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    factory_ = ComPtr<FakeServerFactory>::Share(new FakeServerFactory);
    // Tests question Newest() after the client has disconnected, so the servers made must outlive
    // the client's references.
    factory_->keepServers = true;
    ASSERT_EQ(nx::opc::RegisterServerList(&listCookie_), S_OK);
    // Each indicator shown adds one message, which lets tests tell from the size of busyMessages_
    // whether a computer or server was contacted again.
    services_.showBusy = [this](const CString& message) {
      busyMessages_.push_back(message);
      return std::make_unique<ScriptedBusy>(cancelBusy_);
    };
    services_.showMessage = [this](const CString& message) { messages_.push_back(message); };
    services_.lostServers = &lost_;
  }
  void TearDown() override {
    // The order matters: calls still held in the factory are let go first, then the machine list
    // is emptied, and only then are the class objects revoked.
    factory_->calls.Close();
    machines_.DeleteAll();
    for (DWORD cookie : cookies_) CoRevokeClassObject(cookie);
    CoRevokeClassObject(listCookie_);
  }

  // The context decides which kind of creation request finds the class object. REGCLS_MULTIPLEUSE
  // lets one registration answer several connects, as the tests that connect again need, and the
  // cookie is kept for TearDown to revoke.
  void Serve(REFCLSID clsid, IUnknown* classObject, DWORD context) {
    DWORD cookie = 0;
    ASSERT_EQ(CoRegisterClassObject(clsid, classObject, context, REGCLS_MULTIPLEUSE, &cookie), S_OK);
    cookies_.push_back(cookie);
  }

  // Register the server before calling this: the lookup itself discovers the local servers when
  // none have been listed yet. The result is null when the machine or the ProgID is not found, and
  // the machine list keeps ownership.
  COpcServerEntry* LocalServer(const WCHAR* progId) {
    CMachine* local = machines_.FindOrCreate(ClientText(kTextLocalMachine));
    return local != nullptr ? local->FindOrCreateServer(progId, nullptr) : nullptr;
  }

  // Moves the simulated tick in steps until `done` holds or `ms` have passed on it. Each step
  // gives the threads that wait on the tick a real millisecond to see it move.
  template <typename Done>
  bool RunTick(DWORD ms, Done done) {
    // The condition is tested before each step of 10 and once more at the end, so one met by the
    // last step still counts. A limit of 6000 means at most 600 steps, and thus at least 600 real
    // milliseconds when it never holds.
    for (DWORD moved = 0; moved < ms && !done(); moved += 10) {
      tick_.Advance(10);
      std::this_thread::sleep_for(1ms);
    }
    return done();
  }

  nx::com::testing::ComScope com_;
  nx::com::testing::TemporaryRegistry registry_;
  nx::win::SimulatedTick tick_;
  ComPtr<FakeServerFactory> factory_;
  DWORD listCookie_ = 0;
  std::vector<DWORD> cookies_;
  CWorkQueue<ReconnectableServer> lost_{128};
  ClientServices services_;
  bool cancelBusy_ = false;
  std::vector<CString> busyMessages_;
  std::vector<CString> messages_;
  CMachineList machines_{services_};
};

TEST_F(ServerConnectionTest, DiscoveryListsEachServerWithItsDxFlag) {
  RegisterServer(CLSID_FakeOpcServer, u"Nx.Fake.1", {CATID_OPCDAServer20});
  RegisterServer(kDxOnlyDa, u"Nx.Dx.1", {CATID_OPCDAServer20, CATID_OPCDXServer10});
  CMachine* local = machines_.FindOrCreate(ClientText(kTextLocalMachine));
  ASSERT_NE(local, nullptr);
  EXPECT_EQ(machines_.FindOrCreate(u"local computer"), local) << "machine names ignore case";
  ASSERT_TRUE(local->EnumerateServers(false));
  ASSERT_EQ(local->Servers().GetCount(), 2);
  // The lookup spells the ProgID in lower case and must still find the entry from discovery; a
  // second entry would show in the count at the end.
  COpcServerEntry* da = local->FindOrCreateServer(u"nx.fake.1", nullptr);
  COpcServerEntry* dx = local->FindOrCreateServer(u"Nx.Dx.1", nullptr);
  ASSERT_NE(da, nullptr);
  ASSERT_NE(dx, nullptr);
  // Only the registered categories tell the two servers apart here, so the flag comes from
  // CATID_OPCDXServer10 without any connection.
  EXPECT_FALSE(da->IsDxServer());
  EXPECT_TRUE(dx->IsDxServer());
  EXPECT_EQ(Utf8(busyMessages_.at(0)), "Looking for OPC servers on Local Computer");
  EXPECT_EQ(local->FindOrCreateServer(u"Nx.Missing", nullptr), nullptr);
  EXPECT_EQ(local->Servers().GetCount(), 2);
}

TEST_F(ServerConnectionTest, OnlyTheLocalLabelIsContactedWithoutAComputerName) {
  nx::win::ScopedComputerName computer{u"PLANT7"};
  RegisterServer(CLSID_FakeOpcServer, u"Nx.Fake.1", {CATID_OPCDAServer20});
  // The computer's own name goes out as a name, and this COM reaches no other computer.
  CMachine* byName = machines_.FindOrCreate(u"PLANT7");
  ASSERT_NE(byName, nullptr);
  EXPECT_TRUE(byName->IsLocal(true));
  EXPECT_FALSE(byName->IsLocal(false));
  // True does not mean that servers were found: a computer that cannot be reached gives true and
  // an empty list. The server registered above must not appear, which shows that the name did not
  // fall back to the local registry.
  EXPECT_TRUE(byName->EnumerateServers(false));
  EXPECT_EQ(byName->Servers().GetCount(), 0);
  // Served there, the same computer lists its servers by name.
  nx::com::ScopedRemoteMachine remote(u"PLANT7");
  remote.Register(CLSID_OpcServerList, nx::opc::ServerListClassObject());
  EXPECT_TRUE(byName->EnumerateServers(false));
  EXPECT_EQ(byName->Servers().GetCount(), 1);
  COpcServerEntry* server = byName->FindOrCreateServer(u"Nx.Fake.1", nullptr);
  ASSERT_NE(server, nullptr);
  EXPECT_EQ(Utf8(server->GetItemUrl()),
            "opcda://PLANT7/Nx.Fake.1/" + nx::text::Utf16ToUtf8(ClsidText(CLSID_FakeOpcServer)));
}

TEST_F(ServerConnectionTest, CancellingDiscoveryReturnsAtOnceAndAsksNoMore) {
  nx::com::ScopedRemoteMachine remote(u"FARAWAY");
  IUnknown* listObject = nx::opc::ServerListClassObject();
  ComPtr<IClassFactory> listFactory;
  ASSERT_EQ(listObject->QueryInterface(IID_IClassFactory, listFactory.ReceiveVoid()), S_OK);
  auto slow = ComPtr<SlowFactory>::Share(new SlowFactory(listFactory.Get()));
  slow->calls.SetPlan(sim::CallPlan().From("CreateInstance", 1, {.kind = sim::CallFaultKind::Hang}));
  remote.Register(CLSID_OpcServerList, static_cast<IClassFactory*>(slow.Get()));
  RegisterServer(CLSID_FakeOpcServer, u"Nx.Fake.1", {CATID_OPCDAServer20});

  CMachine* far = machines_.FindOrCreate(u"FARAWAY");
  ASSERT_NE(far, nullptr);
  cancelBusy_ = true;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(far->EnumerateServers(false));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 100ms);
  EXPECT_TRUE(far->IsDiscoveryCancelled());
  // Looking up a server now does not ask the computer again.
  const std::size_t shown = busyMessages_.size();
  EXPECT_EQ(far->FindOrCreateServer(u"Nx.Fake.1", nullptr), nullptr);
  EXPECT_EQ(busyMessages_.size(), shown);
  // The call that was given up comes back later; what it found is dropped.
  ASSERT_TRUE(slow->calls.WaitForHung("CreateInstance", 1));
  // Close must follow WaitForHung, otherwise the call might not have reached the hang yet and
  // nothing late would come back.
  slow->calls.Close();
  cancelBusy_ = false;
  // An explicit enumeration asks again after a cancel and clears the flag, unlike the lookup
  // above. One entry at the end, not two, shows that the late result was not added as well.
  EXPECT_TRUE(far->EnumerateServers(false));
  EXPECT_FALSE(far->IsDiscoveryCancelled());
  EXPECT_EQ(far->Servers().GetCount(), 1);
}

TEST_F(ServerConnectionTest, UserConnectsAndDisconnectsAndAutomaticRequestsRespectIt) {
  RegisterServer(CLSID_FakeOpcServer, u"Nx.Fake.1", {CATID_OPCDAServer20});
  Serve(CLSID_FakeOpcServer, static_cast<IClassFactory*>(factory_.Get()), CLSCTX_LOCAL_SERVER);
  COpcServerEntry* server = LocalServer(u"Nx.Fake.1");
  ASSERT_NE(server, nullptr);
  // The second argument marks a request by the user, the first an automatic reconnection. A user's
  // request is carried out even after the user disconnected; the others are refused then.
  ASSERT_TRUE(server->Connect(false, true));
  EXPECT_TRUE(server->IsConnected());
  EXPECT_NE(server->GetServer(), nullptr);
  ASSERT_EQ(factory_->Made(), 1U);
  // One listener shows that Connect subscribed to the server's shutdown notice; Disconnect must
  // take the subscription back.
  EXPECT_EQ(factory_->Newest()->ShutdownListeners(), 1U);
  EXPECT_EQ(Utf8(busyMessages_.back()), "Connecting to " + Utf8(server->GetItemUrl()));

  server->Disconnect(true);
  EXPECT_FALSE(server->IsConnected());
  EXPECT_EQ(factory_->Newest()->ShutdownListeners(), 0U);
  EXPECT_FALSE(server->Connect(false, false)) << "the user disconnected it";
  EXPECT_FALSE(server->Connect(true, false));
  EXPECT_EQ(factory_->Made(), 1U);

  ASSERT_TRUE(server->Connect(false, true));
  // Lost and disconnected by the reconnection, it may be connected again automatically.
  server->Disconnect(false);
  EXPECT_TRUE(server->Connect(true, false));
  // Three objects: the first connect, the user's second connect and the automatic one after
  // Disconnect(false).
  EXPECT_EQ(factory_->Made(), 3U);
  EXPECT_TRUE(messages_.empty());
}

TEST_F(ServerConnectionTest, ADxServerWithoutConfigurationInterfaceIsRefusedToTheUser) {
  RegisterServer(CLSID_FakeOpcServer, u"Nx.Fake.1", {CATID_OPCDAServer20, CATID_OPCDXServer10});
  Serve(CLSID_FakeOpcServer, static_cast<IClassFactory*>(factory_.Get()), CLSCTX_LOCAL_SERVER);
  COpcServerEntry* server = LocalServer(u"Nx.Fake.1");
  ASSERT_NE(server, nullptr);
  ASSERT_TRUE(server->IsDxServer());
  EXPECT_FALSE(server->Connect(false, true));
  EXPECT_FALSE(server->IsConnected());
  ASSERT_EQ(messages_.size(), 1U);
  EXPECT_EQ(Utf8(messages_[0]), Utf8(ClientText(kTextNoConfiguration)));
  // The refusal counts as a disconnection by the user, so automatic requests do not repeat the
  // attempt and its message.
  EXPECT_TRUE(server->IsUserDisconnected());
  // The object had been created before the refusal, so no listener may stay behind on it.
  EXPECT_EQ(factory_->Newest()->ShutdownListeners(), 0U);
}

TEST_F(ServerConnectionTest, AServerOnlyRegisteredInProcessIsStillCreated) {
  RegisterServer(CLSID_FakeOpcServer, u"Nx.Fake.1", {CATID_OPCDAServer20});
  // Under this context alone, a request limited to local servers finds no class object, so Connect
  // must also ask for an in-process one.
  Serve(CLSID_FakeOpcServer, static_cast<IClassFactory*>(factory_.Get()), CLSCTX_INPROC_SERVER);
  COpcServerEntry* server = LocalServer(u"Nx.Fake.1");
  ASSERT_NE(server, nullptr);
  EXPECT_TRUE(server->Connect(false, true));
}

TEST_F(ServerConnectionTest, ACancelledConnectIsNotRetriedAutomatically) {
  RegisterServer(kSlowServer, u"Nx.Slow.1", {CATID_OPCDAServer20});
  auto slow = ComPtr<SlowFactory>::Share(new SlowFactory(factory_.Get()));
  slow->calls.SetPlan(sim::CallPlan().On("CreateInstance", 1, {.kind = sim::CallFaultKind::Hang}));
  Serve(kSlowServer, static_cast<IClassFactory*>(slow.Get()), CLSCTX_LOCAL_SERVER);
  COpcServerEntry* server = LocalServer(u"Nx.Slow.1");
  ASSERT_NE(server, nullptr);
  cancelBusy_ = true;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(server->Connect(false, true));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 100ms);
  EXPECT_TRUE(server->IsCancelled());
  const std::size_t shown = busyMessages_.size();
  // Disconnect was never called here, so it is the cancel that makes this request fail.
  EXPECT_FALSE(server->Connect(true, false));
  EXPECT_EQ(busyMessages_.size(), shown) << "no busy indicator for a retry that is not made";
  ASSERT_TRUE(slow->calls.WaitForHung("CreateInstance", 1));
  slow->calls.Close();
  // The user may connect it again; the object the given-up call made was dropped.
  cancelBusy_ = false;
  EXPECT_TRUE(server->Connect(false, true));
  EXPECT_FALSE(server->IsCancelled());
}

TEST_F(ServerConnectionTest, AServerThatStopsAnsweringIsQueuedAsLostWithinFiveSeconds) {
  // Installed before Connect so that the watch on the server is timed by the simulated tick from
  // its start.
  nx::win::ScopedTickSource tickScope(tick_);
  RegisterServer(CLSID_FakeOpcServer, u"Nx.Fake.1", {CATID_OPCDAServer20});
  Serve(CLSID_FakeOpcServer, static_cast<IClassFactory*>(factory_.Get()), CLSCTX_LOCAL_SERVER);
  COpcServerEntry* server = LocalServer(u"Nx.Fake.1");
  ASSERT_NE(server, nullptr);
  ASSERT_TRUE(server->Connect(false, true));
  // Answering, it is asked every five seconds and stays.
  const DWORD connected = GetTickCount();
  ASSERT_TRUE(RunTick(6000, [this] { return factory_->calls.Count("GetStatus") >= 1; }));
  EXPECT_GE(GetTickCount() - connected, 5000U);
  EXPECT_EQ(lost_.GetCount(), 0);

  factory_->calls.SetPlan(sim::CallPlan().From("GetStatus", 1, {.kind = sim::CallFaultKind::Result, .result = E_FAIL}));
  const DWORD failing = GetTickCount();
  // RunTick may go to 6000 although the check below allows 5500, so a late queueing fails there
  // with its measured time instead of as a timeout here.
  ASSERT_TRUE(RunTick(6000, [this] { return lost_.GetCount() == 1; }));
  // Five quiet seconds at most, and the few steps a busy machine (or ThreadSanitizer's pace)
  // lets the watchdog lag.
  EXPECT_LE(GetTickCount() - failing, 5000U + 500U);
  ReconnectableServer* queued = nullptr;
  ASSERT_TRUE(lost_.Pop(queued));
  EXPECT_EQ(queued, server);
  // Disconnect while tickScope is still in force; it ends with the test body, before TearDown
  // empties the machine list.
  server->Disconnect(false);
}

TEST_F(ServerConnectionTest, AShutdownNoticeQueuesTheServerAtOnce) {
  RegisterServer(CLSID_FakeOpcServer, u"Nx.Fake.1", {CATID_OPCDAServer20});
  Serve(CLSID_FakeOpcServer, static_cast<IClassFactory*>(factory_.Get()), CLSCTX_LOCAL_SERVER);
  COpcServerEntry* server = LocalServer(u"Nx.Fake.1");
  ASSERT_NE(server, nullptr);
  ASSERT_TRUE(server->Connect(false, true));
  factory_->Newest()->SendShutdownNotice();
  // No tick is moved first: the notice itself queues the server, without waiting for the watchdog.
  EXPECT_EQ(lost_.GetCount(), 1);
  EXPECT_TRUE(server->IsAlive(server->GetServer())) << "queued already: the watchdog adds nothing";
  // The status monitor's bad quality: the next automatic request only clears it.
  server->Disconnect(false);
  ASSERT_TRUE(server->Connect(false, true));
  server->SetReconnectPending();
  // A pending reconnection makes IsAlive false although the server still answers.
  EXPECT_FALSE(server->IsAlive(server->GetServer()));
  EXPECT_TRUE(server->Connect(true, false));
  EXPECT_FALSE(server->IsReconnectPending());
}

}  // namespace
}  // namespace nx::dxclient
