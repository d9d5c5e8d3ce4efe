// The OPC DA client driver against the server's own OPC DA server: the application object in
// the test's process serves the default project's memory tags, registered a second time under
// a test ProgID whose program lies outside the program folder (so that the driver's refusal of
// its own server lets it through), and the driver runs in the driver test host beside it.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "common/values/datatype.h"
#include "drivers/kit/settings/tests/settings_files.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/tick_pacer.h"
#include "platform/com/class_registry.h"
#include "platform/com/com_object.h"
#include "platform/com/com_ptr.h"
#include "platform/com/connection_points.h"
#include "platform/com/guid.h"
#include "platform/opc/opc_da.h"
#include "platform/paths/paths.h"
#include "tests/end_to_end/nexhost_fixture.h"
#include "tests/support/com_test_support.h"
#include "tests/support/pump_until.h"

namespace nx::app::test {
namespace {

using namespace std::chrono_literals;
using nx::driver_test::DriverHost;
using nx::driver_test::FakeTag;
using nx::driver_test::TagReport;
using nx::sync::testing::PumpMessagesUntil;

constexpr CLSID kTestClsid{0x6A1F0600, 0x1111, 0x4222, {0x83, 0x33, 0x44, 0x44, 0x55, 0x55, 0x66, 0x60}};
constexpr CLSID kDa10Clsid{0x6A1F0601, 0x1111, 0x4222, {0x83, 0x33, 0x44, 0x44, 0x55, 0x55, 0x66, 0x61}};

// A group of the server without its OPC DA 2.0 connection point: a client takes the OPC DA 1.0
// path, the group's own interfaces otherwise.
class Da10Group final : public com::ComObject<IUnknown> {
 public:
  explicit Da10Group(com::ComPtr<IUnknown> inner) : m_inner(std::move(inner)) {}
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (iid == IID_IUnknown) return com::AnswerInterface(this, object);
    if (iid == IID_IConnectionPointContainer) return com::AnswerInterface(nullptr, object);
    return m_inner->QueryInterface(iid, object);
  }

 private:
  com::ComPtr<IUnknown> m_inner;
};

// The server with every group it adds handed out as a Da10Group.
class Da10Server final : public com::ComObject<IOPCServer> {
 public:
  explicit Da10Server(com::ComPtr<IOPCServer> inner) : m_inner(std::move(inner)) {}
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IOPCServer) return com::AnswerInterface(this, object);
    return m_inner->QueryInterface(iid, object);
  }
  HRESULT AddGroup(LPCWSTR name, BOOL active, DWORD rate, OPCHANDLE client, LONG* bias, FLOAT* deadband, DWORD lcid,
                   OPCHANDLE* server, DWORD* revised, REFIID iid, LPUNKNOWN* group) override {
    if (group == nullptr) return E_POINTER;
    *group = nullptr;
    com::ComPtr<IUnknown> inner;
    const HRESULT result = m_inner->AddGroup(name, active, rate, client, bias, deadband, lcid, server, revised,
                                             IID_IUnknown, inner.Receive());
    if (FAILED(result)) return result;
    auto wrapped = com::ComPtr<Da10Group>::Share(new Da10Group(inner));
    const HRESULT answer = wrapped->QueryInterface(iid, reinterpret_cast<void**>(group));
    return FAILED(answer) ? answer : result;
  }
  HRESULT GetErrorString(HRESULT error, LCID locale, LPWSTR* text) override {
    return m_inner->GetErrorString(error, locale, text);
  }
  HRESULT GetGroupByName(LPCWSTR name, REFIID iid, LPUNKNOWN* group) override {
    return m_inner->GetGroupByName(name, iid, group);
  }
  HRESULT GetStatus(OPCSERVERSTATUS** status) override { return m_inner->GetStatus(status); }
  HRESULT RemoveGroup(OPCHANDLE server, BOOL force) override { return m_inner->RemoveGroup(server, force); }
  HRESULT CreateGroupEnumerator(OPCENUMSCOPE scope, REFIID iid, LPUNKNOWN* enumerator) override {
    return m_inner->CreateGroupEnumerator(scope, iid, enumerator);
  }

 private:
  com::ComPtr<IOPCServer> m_inner;
};

class Da10Factory final : public com::ComObject<IClassFactory> {
 public:
  explicit Da10Factory(const CLSID& server) : m_server(server) {}
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    return com::AnswerInterface(iid == IID_IUnknown || iid == IID_IClassFactory ? this : nullptr, object);
  }
  HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    com::ComPtr<IOPCServer> inner;
    const HRESULT result =
        CoCreateInstance(m_server, nullptr, CLSCTX_LOCAL_SERVER, IID_IOPCServer, inner.ReceiveVoid());
    if (FAILED(result)) return result;
    auto wrapped = com::ComPtr<Da10Server>::Share(new Da10Server(inner));
    return wrapped->QueryInterface(iid, object);
  }
  HRESULT LockServer(BOOL) override { return S_OK; }

 private:
  const CLSID m_server;
};

TEST(OpclinkEndToEnd, AChannelServesTheServersMemoryTagsAsItsOwn) {
  ProgramFolder folder;
  const std::filesystem::path plant = CopyDefaultProject(folder, "plant.opf");
  paths::ScopedProgramFolder programFolder(paths::FromOs(folder.Path().string()));
  InProcessServer server({plant.string()});
  ASSERT_TRUE(server.started);

  com::ComPtr<IUnknown> classObject;
  ASSERT_EQ(
      CoGetClassObject(server.app.GetAppClsid(), CLSCTX_LOCAL_SERVER, nullptr, IID_IUnknown, classObject.ReceiveVoid()),
      S_OK);
  DWORD cookie = 0;
  ASSERT_EQ(CoRegisterClassObject(kTestClsid, classObject.Get(), CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie),
            S_OK);
  OLECHAR clsid[kGuidStringLength];
  StringFromGUID2(kTestClsid, clsid, kGuidStringLength);
  com::testing::SetClassesRootDefault(u"Nx.TestNexhost.1\\CLSID", clsid);
  com::testing::SetClassesRootDefault(u"CLSID\\" + std::u16string(clsid) + u"\\LocalServer32",
                                      u"/opt/elsewhere/nexhost");
  auto da10 = com::ComPtr<Da10Factory>::Share(new Da10Factory(server.app.GetAppClsid()));
  DWORD da10Cookie = 0;
  ASSERT_EQ(CoRegisterClassObject(kDa10Clsid, da10.Get(), CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &da10Cookie), S_OK);
  com::testing::SetClassesRootDefault(u"Nx.TestNexhost10.1\\CLSID", com::testing::ClsidText(kDa10Clsid));

  {
    DriverHost host(OPCLINK_MODULE);
    auto& channel = host.AddChannel(u"Remote");
    kit::test::LoadDeviceXml(*channel.CustomProp(), u"<OPCServer><ProgID>Nx.TestNexhost.1</ProgID></OPCServer>");
    auto& device = channel.AddDevice(u"Memory", u"OPC DA", 0);
    kit::test::LoadDeviceXml(*device.CustomProp(), u"<OPCGroup><UpdateRate>100</UpdateRate></OPCGroup>");
    FakeTag& setpoint = device.AddTag(u"Setpoint", u"Memory.Setpoints.Setpoint", DATATYPE_FLOAT, 100);
    FakeTag& mode = device.AddTag(u"Mode", u"Memory.Setpoints.Mode", DATATYPE_WORD, 100);
    // The same server through OPC DA 1.0.
    auto& old = host.AddChannel(u"Old");
    kit::test::LoadDeviceXml(*old.CustomProp(), u"<OPCServer><ProgID>Nx.TestNexhost10.1</ProgID></OPCServer>");
    FakeTag& oldMode =
        old.AddDevice(u"Memory", u"OPC DA", 0).AddTag(u"Mode", u"Memory.Setpoints.Mode", DATATYPE_WORD, 100);
    ASSERT_TRUE(host.Start());
    host.StartChannel(channel);
    host.StartChannel(old);
    // The driver's tick moves on 10 ms every real millisecond, until the block ends however it does.
    nx::driver_test::TickPacer pacer(host);
    for (FakeTag* tag : {&setpoint, &mode, &oldMode}) {
      ASSERT_TRUE(host.AddTag(*tag));
      host.StartScan(*tag);
    }
    EXPECT_TRUE(PumpMessagesUntil(
        [&] { return setpoint.reports.CountIf([](const TagReport& r) { return r.good; }) > 0; }, 10s));
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_R4;
    value.fltVal = 12.5f;
    ASSERT_TRUE(host.WriteValue(setpoint, value, 1));
    ASSERT_TRUE(PumpMessagesUntil([&] { return setpoint.writes.Count() == 1; }, 10s));
    EXPECT_EQ(setpoint.writes.Events()[0].result, 1);
    EXPECT_TRUE(PumpMessagesUntil(
        [&] { return setpoint.reports.CountIf([](const TagReport& r) { return r.good && r.number == 12.5; }) > 0; },
        10s));
    // Each scan of the 100 ms tags hands over the value last received, changed or not.
    EXPECT_TRUE(PumpMessagesUntil(
        [&] { return setpoint.reports.CountIf([](const TagReport& r) { return r.good && r.number == 12.5; }) >= 5; },
        10s));
    EXPECT_TRUE(
        PumpMessagesUntil([&] { return mode.reports.CountIf([](const TagReport& r) { return r.good; }) >= 5; }, 10s));
    // Written through OPC DA 1.0, seen through both.
    VARIANT word;
    VariantInit(&word);
    word.vt = VT_I4;
    word.lVal = 7;
    ASSERT_TRUE(host.WriteValue(oldMode, word, 2));
    ASSERT_TRUE(PumpMessagesUntil([&] { return oldMode.writes.Count() == 1; }, 10s));
    EXPECT_EQ(oldMode.writes.Events()[0].result, 1);
    const auto sevens = [](const FakeTag& tag) {
      return tag.reports.CountIf([](const TagReport& r) { return r.good && r.number == 7; }) > 0;
    };
    EXPECT_TRUE(PumpMessagesUntil([&] { return sevens(oldMode) && sevens(mode); }, 10s));
    host.Stop();
  }
  CoRevokeClassObject(da10Cookie);
  CoRevokeClassObject(cookie);
}

}  // namespace
}  // namespace nx::app::test
