// An in-process OPC client against the server module: activation, the server object's
// interfaces, status, error texts and locales.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/com/apartment.h"
#include "platform/com/class_registry.h"
#include "platform/com/com_ptr.h"
#include "platform/com/connection_points.h"
#include "platform/com/task_memory.h"
#include "platform/opc/opc_common.h"
#include "platform/opc/opc_da.h"
#include "server/opc/error_strings.h"
#include "server/opc/handle_object.h"
#include "server/opc/runtime_opc_module.h"
#include "server/opc/server_state.h"
#include "server/opc/tests/fake_tag_database.h"
#include "server/opc/tests/test_registry_file.h"

namespace nx::opc {
namespace {

using com::ComPtr;

constexpr CLSID kServer{0x5C1D0A77, 0x1234, 0x4F00, {0x9A, 0x10, 0x00, 0x11, 0x22, 0x33, 0x44, 0x55}};

class OpcServerTest : public ::testing::Test {
 protected:
  OpcServerTest() {
    ResetProcessStateForTest();  // the module is the first of a process
    file_ = testing::UseTestRegistryFile("opc_server_");
    app.strings[CRuntimeOpcModule::kVendorString] = u"Nexhost Vendor";
    app.strings[CRuntimeOpcModule::kProgIdString] = u"Nexhost.OPC.Test";
    app.strings[CRuntimeOpcModule::kDescriptionString] = u"Nexhost OPC test server";
    app.strings[10000] = u"The value of the handle is invalid.";
    app.strings[10075] = u"Last code";
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  }
  ~OpcServerTest() override {
    // The module must go while COM is still initialised, and the registry file is removed last
    // because the module may still use it.
    module.reset();
    CoUninitialize();
    std::filesystem::remove(file_);
  }

  // Kept out of the constructor so that a test can prepare app first, as the settings test does
  // with iniPath. The three version numbers come back in GetStatus.
  void Build() {
    module = std::make_unique<CRuntimeOpcModule>(kServer, false, tags, app, u"/opt/nexhost/nexhost",
                                                 ProgramVersion{3, 14, 159});
  }

  // Activates a server object through COM, as a client would. The returned pointer holds the
  // reference, so a caller that ignores the result disconnects at once.
  ComPtr<IUnknown> Connect(HRESULT expected = S_OK) {
    ComPtr<IUnknown> client;
    EXPECT_EQ(CoCreateInstance(kServer, nullptr, CLSCTX_SERVER, IID_IUnknown, client.ReceiveVoid()), expected);
    return client;
  }

  std::filesystem::path file_;
  testing::FakeTagDatabase tags;
  testing::FakeApplication app;
  // Declared after tags and app, which it is built on, so that it is also destroyed before them.
  std::unique_ptr<CRuntimeOpcModule> module;
};

TEST_F(OpcServerTest, ActivationFollowsStartAndStop) {
  Build();
  EXPECT_EQ(GetServerState(), OPC_STATUS_NOCONFIG);
  ComPtr<IUnknown> none;
  // The module exists but has not been started, so activation must fail.
  EXPECT_NE(CoCreateInstance(kServer, nullptr, CLSCTX_SERVER, IID_IUnknown, none.ReceiveVoid()), S_OK);

  ASSERT_TRUE(module->Start());
  EXPECT_TRUE(IsClassObjectRegistered());
  ComPtr<IClassFactory> factory;
  // The factory is fetched while the server runs and kept across Stop, to show what a client
  // holding an old factory gets.
  ASSERT_EQ(CoGetClassObject(kServer, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory, factory.ReceiveVoid()), S_OK);
  {
    // The inner scope releases the client, so the count falls from 1 to 0 before the server is
    // stopped.
    ComPtr<IUnknown> client = Connect();
    EXPECT_EQ(module->RuntimeServices().ClientCount(), 1);
  }
  EXPECT_EQ(module->RuntimeServices().ClientCount(), 0);

  ASSERT_TRUE(module->Stop(false));
  EXPECT_FALSE(IsClassObjectRegistered());
  ComPtr<IUnknown> refused;
  // A factory held by a client outlives its registration, but it creates nothing while the server
  // is stopped.
  EXPECT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, refused.ReceiveVoid()), E_FAIL);
  // The aggregation check comes before the check for a stopped server, otherwise this would be
  // E_FAIL as well.
  EXPECT_EQ(factory->CreateInstance(factory.Get(), IID_IUnknown, refused.ReceiveVoid()), CLASS_E_NOAGGREGATION);

  ASSERT_TRUE(module->Start());
  Connect();
  // Stop(false) above allowed a new start; Stop(true) is final.
  ASSERT_TRUE(module->Stop(true));
  EXPECT_TRUE(module->Start());  // suspended for good: does nothing
  // Start returned true, so the state is what shows that nothing was started.
  EXPECT_EQ(GetServerState(), OPC_STATUS_NOCONFIG);
  EXPECT_FALSE(module->Restart());
}

TEST_F(OpcServerTest, ClientStillConnectedAtStopIsReleasedOnce) {
  Build();
  module->Start();
  ComPtr<IOPCServer> client;
  ASSERT_EQ(CoCreateInstance(kServer, nullptr, CLSCTX_SERVER, IID_IOPCServer, client.ReceiveVoid()), S_OK);
  module->Stop(false);
  // Stop takes the client off the count although the client still holds its reference.
  EXPECT_EQ(module->RuntimeServices().ClientCount(), 0);
  OPCSERVERSTATUS* status = nullptr;
  EXPECT_EQ(client->GetStatus(&status), E_FAIL);  // rejected once the shutdown has finished
  client.Reset();                                 // the final release frees the object
  // The last release must not count the same client down again, which would give -1.
  EXPECT_EQ(module->RuntimeServices().ClientCount(), 0);
}

TEST_F(OpcServerTest, ClientIdsWrapToOne) {
  Build();
  // Sets the last ID handed out. From 0xFFFFFFFE the next is 0xFFFFFFFF, then the 32-bit counter
  // would reach 0, which is skipped, so 1 follows.
  SetClientCounterForTest(0xFFFFFFFE);
  EXPECT_EQ(module->NextClientId(), 0xFFFFFFFFu);
  EXPECT_EQ(module->NextClientId(), 1u);
  EXPECT_EQ(module->NextClientId(), 2u);

  app.capturing = true;
  // With the counter at its maximum before the connection, the first client gets ID 1, which the
  // trace prints with eight hexadecimal digits.
  SetClientCounterForTest(0xFFFFFFFF);
  module->Start();
  Connect();
  bool found = false;
  for (const auto& line : app.traceLines) {
    found = found || line == u"Created new server instance.  Assigning diagnostics ClientID = 00000001";
  }
  EXPECT_TRUE(found);
}

TEST_F(OpcServerTest, LockServerCountsAndRefusesBelowZero) {
  Build();
  module->Start();
  ComPtr<IClassFactory> factory;
  ASSERT_EQ(CoGetClassObject(kServer, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory, factory.ReceiveVoid()), S_OK);
  // An unlock without an outstanding lock is refused and must not change the count. If it went to
  // -1, the lock and unlock that follow would not balance.
  EXPECT_EQ(factory->LockServer(FALSE), E_UNEXPECTED);
  EXPECT_EQ(factory->LockServer(TRUE), S_OK);
  EXPECT_EQ(factory->LockServer(FALSE), S_OK);
  EXPECT_EQ(factory->LockServer(FALSE), E_UNEXPECTED);
  void* other = nullptr;
  // The factory answers for itself and does not pass the query on to a server object.
  EXPECT_EQ(factory->QueryInterface(IID_IOPCServer, &other), E_NOINTERFACE);
  EXPECT_EQ(factory->QueryInterface(IID_IClassFactory, nullptr), E_INVALIDARG);
}

TEST_F(OpcServerTest, QueryInterfaceFollowsTheEnabledVersions) {
  Build();
  module->Start();
  const IID* iids[] = {&IID_IUnknown,   &IID_IOPCServer, &IID_IOPCCommon,        &IID_IConnectionPointContainer,
                       &IID_IOPCBrowse, &IID_IOPCItemIO, &IID_IOPCItemProperties};
  // The columns of answered follow iids. DA 1.0 alone gives IUnknown and IOPCServer. DA 2.0 adds
  // IOPCCommon, the connection points and the item properties, and DA 3.0 also adds IOPCBrowse and
  // IOPCItemIO. With no version enabled even IUnknown is refused, so no client can connect.
  const struct {
    bool da10, da20, da30;
    bool answered[7];
  } cases[] = {
      {true, true, true, {true, true, true, true, true, true, true}},
      {true, false, false, {true, true, false, false, false, false, false}},
      {false, true, false, {true, true, true, true, false, false, true}},
      {false, false, true, {true, true, true, true, true, true, true}},
      {false, false, false, {false, false, false, false, false, false, false}},
  };
  for (const auto& c : cases) {
    // The settings change while the module runs, and each new activation must follow them without
    // a restart.
    module->DaSettings().da10Enabled = c.da10;
    module->DaSettings().da20Enabled = c.da20;
    module->DaSettings().da30Enabled = c.da30;
    for (std::size_t i = 0; i < std::size(iids); ++i) {
      ComPtr<IUnknown> answer;
      const HRESULT result = CoCreateInstance(kServer, nullptr, CLSCTX_SERVER, *iids[i], answer.ReceiveVoid());
      EXPECT_EQ(result, c.answered[i] ? S_OK : E_NOINTERFACE) << c.da10 << c.da20 << c.da30 << " iid " << i;
      // A refused query must also leave the pointer null.
      EXPECT_EQ(static_cast<bool>(answer), c.answered[i]);
    }
  }
  // The last case disabled every version, so one has to be enabled again before a server object
  // can be created.
  module->DaSettings().da10Enabled = true;
  ComPtr<IOPCServer> server;
  ASSERT_EQ(CoCreateInstance(kServer, nullptr, CLSCTX_SERVER, IID_IOPCServer, server.ReceiveVoid()), S_OK);
  ComPtr<IUnknown> identity;
  EXPECT_EQ(server->QueryInterface(IID_IUnknown, identity.ReceiveVoid()), S_OK);
  EXPECT_EQ(server->QueryInterface(IID_IUnknown, nullptr), E_INVALIDARG);
}

TEST_F(OpcServerTest, GetStatusReportsTheServer) {
  Build();
  module->Start();
  ComPtr<IOPCServer> server;
  ASSERT_EQ(CoCreateInstance(kServer, nullptr, CLSCTX_SERVER, IID_IOPCServer, server.ReceiveVoid()), S_OK);
  EXPECT_EQ(server->GetStatus(nullptr), E_INVALIDARG);
  OPCSERVERSTATUS* status = nullptr;
  ASSERT_EQ(server->GetStatus(&status), S_OK);
  FILETIME start;
  module->GetStartTime(&start);
  EXPECT_EQ(status->ftStartTime.dwLowDateTime, start.dwLowDateTime);
  EXPECT_EQ(status->ftStartTime.dwHighDateTime, start.dwHighDateTime);
  // The high half of a current FILETIME is never zero, so this shows that the time was filled in.
  EXPECT_NE(status->ftCurrentTime.dwHighDateTime, 0u);
  // Nothing has been sent to this client yet, so both halves of the last update time are zero; the
  // OR checks them together.
  EXPECT_EQ(status->ftLastUpdateTime.dwLowDateTime | status->ftLastUpdateTime.dwHighDateTime, 0u);
  EXPECT_EQ(status->dwServerState, OPC_STATUS_RUNNING);
  EXPECT_EQ(status->dwGroupCount, 0u);
  EXPECT_EQ(status->dwBandWidth, 0xFFFFFFFFu);
  // The three parts of the version are those that Build() passes, 3.14.159.
  EXPECT_EQ(status->wMajorVersion, 3);
  EXPECT_EQ(status->wMinorVersion, 14);
  EXPECT_EQ(status->wBuildNumber, 159);
  EXPECT_EQ(status->wReserved, 0);
  EXPECT_EQ(std::u16string(status->szVendorInfo), u"Nexhost Vendor");
  // The vendor text is an allocation of its own and must be freed before the structure that points
  // to it.
  CoTaskMemFree(status->szVendorInfo);
  CoTaskMemFree(status);
}

TEST(OpcErrorStrings, SeventySixCodesHaveTexts) {
  int count = 0;
  // The two bases are the success and the failure codes of the interface facility. The loops try
  // 4096 low values on each, 8192 codes in all, and has_value() adds 1 for each code with a text.
  for (DWORD high : {0x00040000u, 0xC0040000u}) {
    for (DWORD low = 0; low < 0x1000; ++low) count += ErrorStringId(static_cast<HRESULT>(high | low)).has_value();
  }
  // The string IDs run from 10000 to 10075 without a gap, which gives 76.
  EXPECT_EQ(count, 76);
  const struct {
    DWORD code;
    UINT id;
  } cases[] = {{0xC0040001, 10000}, {0xC0040004, 10001}, {0xC004000C, 10009}, {0x0004000F, 10012},
               {0xC0040203, 10015}, {0xC004072C, 10060}, {0x00040782, 10063}, {0xC0040400, 10064},
               {0x00040404, 10068}, {0xC004040A, 10074}, {0x0004040B, 10075}};
  for (const auto& c : cases) EXPECT_EQ(ErrorStringId(static_cast<HRESULT>(c.code)), c.id) << std::hex << c.code;
  // The codes themselves do have gaps: 0xC0040002 lies between two known ones and must give no ID
  // rather than a neighbour's.
  EXPECT_FALSE(ErrorStringId(static_cast<HRESULT>(0xC0040002)).has_value());
}

TEST_F(OpcServerTest, ErrorStringsAndLocales) {
  Build();
  module->Start();
  ComPtr<IOPCServer> server;
  ASSERT_EQ(CoCreateInstance(kServer, nullptr, CLSCTX_SERVER, IID_IOPCServer, server.ReceiveVoid()), S_OK);
  // A second interface of the same server object. Its GetErrorString takes no locale argument.
  ComPtr<IOPCCommon> common;
  ASSERT_EQ(server->QueryInterface(IID_IOPCCommon, common.ReceiveVoid()), S_OK);

  LPWSTR text = nullptr;
  ASSERT_EQ(server->GetErrorString(static_cast<HRESULT>(0xC0040001), 0x409, &text), S_OK);
  EXPECT_EQ(std::u16string(text), u"The value of the handle is invalid.");
  CoTaskMemFree(text);
  ASSERT_EQ(common->GetErrorString(static_cast<HRESULT>(0x0004040B), &text), S_OK);
  EXPECT_EQ(std::u16string(text), u"Last code");
  CoTaskMemFree(text);
  // A pointer that is not null shows that the failing call itself resets the output, so that a
  // client cannot free a leftover value.
  text = reinterpret_cast<LPWSTR>(1);
  EXPECT_EQ(server->GetErrorString(static_cast<HRESULT>(0xC0040002), 0, &text), E_FAIL);
  EXPECT_EQ(text, nullptr);
  EXPECT_EQ(common->GetErrorString(static_cast<HRESULT>(0xC0040002), &text), E_FAIL);
  EXPECT_EQ(server->GetErrorString(S_OK, 0, nullptr), E_INVALIDARG);
  // The common COM results have the system's texts.
  const struct {
    HRESULT code;
    const char16_t* text;
  } cases[] = {
      {S_OK, u"The operation completed successfully."},
      {E_FAIL, u"Unspecified error"},
      {E_INVALIDARG, u"The parameter is incorrect."},
      {E_OUTOFMEMORY, u"Not enough memory resources are available to complete this operation."},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(server->GetErrorString(c.code, 0x409, &text), S_OK) << std::hex << c.code;
    EXPECT_EQ(std::u16string(text), c.text);
    CoTaskMemFree(text);
    ASSERT_EQ(common->GetErrorString(c.code, &text), S_OK) << std::hex << c.code;
    EXPECT_EQ(std::u16string(text), c.text);
    CoTaskMemFree(text);
  }

  LCID locale = 0;
  EXPECT_EQ(common->GetLocaleID(&locale), S_OK);
  // The locale of a client that has not set one.
  EXPECT_EQ(locale, 0x800u);
  EXPECT_EQ(common->SetLocaleID(0x407), S_OK);  // every locale while unsupported ones are accepted
  EXPECT_EQ(common->GetLocaleID(&locale), S_OK);
  EXPECT_EQ(locale, 0x407u);

  // The option takes effect on a client that is already connected: 0x407 was accepted a few lines
  // above and is now refused, both as the client's locale and as an argument of GetErrorString.
  module->ComplianceSettings().Set(ComplianceOption::kRejectUnsupportedLanguageIds, true);
  EXPECT_EQ(common->SetLocaleID(0x407), E_INVALIDARG);
  EXPECT_EQ(server->GetErrorString(static_cast<HRESULT>(0xC0040001), 0x407, &text), E_INVALIDARG);
  // These are the same five locales, in the same order, that QueryAvailableLocaleIDs returns
  // below.
  for (LCID supported : {0x0u, 0x800u, 0x409u, 0x9u, 0x400u}) EXPECT_EQ(common->SetLocaleID(supported), S_OK);

  DWORD count = 0;
  LCID* list = nullptr;
  ASSERT_EQ(common->QueryAvailableLocaleIDs(&count, &list), S_OK);
  ASSERT_EQ(count, 5u);
  EXPECT_EQ(list[0], 0x0u);
  EXPECT_EQ(list[1], 0x800u);
  EXPECT_EQ(list[2], 0x409u);
  EXPECT_EQ(list[3], 0x9u);
  EXPECT_EQ(list[4], 0x400u);
  CoTaskMemFree(list);
  EXPECT_EQ(common->QueryAvailableLocaleIDs(nullptr, &list), E_INVALIDARG);
  EXPECT_EQ(common->SetClientName(nullptr), E_INVALIDARG);
  EXPECT_EQ(common->SetClientName(u"Test client"), S_OK);
}

TEST_F(OpcServerTest, GroupCallsWithoutGroups) {
  Build();
  module->Start();
  ComPtr<IOPCServer> server;
  ASSERT_EQ(CoCreateInstance(kServer, nullptr, CLSCTX_SERVER, IID_IOPCServer, server.ReceiveVoid()), S_OK);
  ComPtr<IUnknown> enumerator;
  // Having nothing to enumerate is not an error: the result is S_FALSE and the enumerator stays
  // null.
  EXPECT_EQ(server->CreateGroupEnumerator(OPC_ENUM_PUBLIC, IID_IEnumUnknown, enumerator.Receive()), S_FALSE);
  EXPECT_FALSE(enumerator);
  // No group has been added, so no group handle can be valid.
  EXPECT_EQ(server->RemoveGroup(0x12345, FALSE), E_INVALIDARG);
  ComPtr<IUnknown> group;
  EXPECT_EQ(server->GetGroupByName(u"Group0", IID_IUnknown, group.Receive()), E_INVALIDARG);
  OPCHANDLE handle = 0;
  DWORD revised = 0;
  // The deadband is a percentage from 0 to 100. 100.1 and -0.1 lie just outside either end, and
  // both are refused before a group is created.
  FLOAT deadband = 100.1f;
  EXPECT_EQ(server->AddGroup(u"", TRUE, 0, 0, nullptr, &deadband, 0, &handle, &revised, IID_IUnknown, group.Receive()),
            E_INVALIDARG);
  deadband = -0.1f;
  EXPECT_EQ(server->AddGroup(u"", TRUE, 0, 0, nullptr, &deadband, 0, &handle, &revised, IID_IUnknown, group.Receive()),
            E_INVALIDARG);
  // Here the refused argument is the null output for the server handle; the deadband is left out
  // by passing null.
  EXPECT_EQ(server->AddGroup(u"", TRUE, 0, 0, nullptr, nullptr, 0, nullptr, &revised, IID_IUnknown, group.Receive()),
            E_INVALIDARG);
}

TEST_F(OpcServerTest, SecurityIsSetOnceWhenTheDcomConfigurationIsNotUsed) {
  Build();
  // Has to be set before InitializeSecurity, which reads it to decide whether the process sets its
  // own security.
  module->DaSettings().useDcomSecurity = false;
  module->InitializeSecurity();
  EXPECT_EQ(app.registered, 2);
  const auto recorded = com::RecordedSecurity();
  ASSERT_TRUE(recorded.has_value());
  EXPECT_EQ(recorded->authnLevel, RPC_C_AUTHN_LEVEL_NONE);
  EXPECT_EQ(recorded->impLevel, RPC_C_IMP_LEVEL_IMPERSONATE);
  // With -1 COM chooses the authentication services itself.
  EXPECT_EQ(recorded->authServiceCount, -1);
  module->InitializeSecurity();
  // The second call changes nothing. COM accepts the security settings of a process just once, so
  // repeating the step has to be harmless.
  EXPECT_EQ(app.registered, 2);
}

TEST_F(OpcServerTest, ServerHandlesLiveAsLongAsTheirObjects) {
  Build();
  struct Item final : COpcHandleObject {};
  auto first = std::make_unique<Item>();
  auto second = std::make_unique<Item>();
  const OPCHANDLE handle = first->ServerHandle();
  EXPECT_NE(handle, 0u);
  EXPECT_NE(handle, second->ServerHandle());
  EXPECT_TRUE(COpcHandleObject::IsValidHandle(handle));
  EXPECT_EQ(COpcHandleObject::Find(handle), first.get());
  // Flipping one bit gives a value that differs from the handle, so the check must compare more
  // than the slot.
  EXPECT_FALSE(COpcHandleObject::IsValidHandle(handle ^ 0x00100000u));  // never issued
  first.reset();
  EXPECT_FALSE(COpcHandleObject::IsValidHandle(handle));
  // The old handle must stay invalid even when its slot is in use again, otherwise a client with
  // an outdated handle would reach a different object.
  auto reused = std::make_unique<Item>();  // takes a freed slot with a new generation
  EXPECT_FALSE(COpcHandleObject::IsValidHandle(handle));
  EXPECT_TRUE(COpcHandleObject::IsValidHandle(reused->ServerHandle()));
}

TEST_F(OpcServerTest, SettingsAreLoadedWithSecurityAndSavedWithTheModule) {
  const auto ini = ProcessTempPath("opc_server_settings_test.ini");
  std::filesystem::remove(ini);
  const std::string narrow = ini.string();
  app.iniPath = std::u16string(narrow.begin(), narrow.end());
  Build();
  module->InitializeSecurity();
  module->DaSettings().SetShutdownWaitPeriod(7000);
  // Destroying the module writes the settings, so this must come before the file is read back.
  module.reset();
  // A separate settings object reads the same file, so 7000 has to have travelled through it and
  // not through memory.
  COpcDaSettings loaded(kServer);
  loaded.SetIniPath(app.iniPath);
  loaded.Load();
  EXPECT_EQ(loaded.GetShutdownWaitPeriod(), 7000u);
  std::filesystem::remove(ini);
}

TEST_F(OpcServerTest, FirstStartRegistersTheServer) {
  Build();
  module->Start();
  // Starts as zeros, so a match with kServer shows that the lookup filled it in from the
  // registered ProgID.
  CLSID found{};
  EXPECT_EQ(CLSIDFromProgID(u"Nexhost.OPC.Test", &found), S_OK);
  EXPECT_TRUE(found == kServer);
  EXPECT_TRUE(module->UnregisterServer());
}

}  // namespace
}  // namespace nx::opc
