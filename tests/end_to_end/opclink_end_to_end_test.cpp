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
#include "platform/com/class_registry.h"
#include "platform/com/com_ptr.h"
#include "platform/com/guid.h"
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

  {
    DriverHost host(OPCLINK_MODULE);
    auto& channel = host.AddChannel(u"Remote");
    kit::test::LoadDeviceXml(*channel.CustomProp(), u"<OPCServer><ProgID>Nx.TestNexhost.1</ProgID></OPCServer>");
    auto& device = channel.AddDevice(u"Memory", u"OPC DA", 0);
    kit::test::LoadDeviceXml(*device.CustomProp(), u"<OPCGroup><UpdateRate>100</UpdateRate></OPCGroup>");
    FakeTag& setpoint = device.AddTag(u"Setpoint", u"Memory.Setpoints.Setpoint", DATATYPE_FLOAT, 100);
    FakeTag& mode = device.AddTag(u"Mode", u"Memory.Setpoints.Mode", DATATYPE_WORD, 100);
    ASSERT_TRUE(host.Start());
    host.StartChannel(channel);
    // The driver's tick moves on 10 ms every real millisecond, until the block ends however it does.
    struct Pacer {
      explicit Pacer(DriverHost& host)
          : thread([this, &host] {
              while (pacing) {
                host.Tick().Advance(10);
                std::this_thread::sleep_for(1ms);
              }
            }) {}
      ~Pacer() {
        pacing = false;
        thread.join();
      }
      std::atomic<bool> pacing{true};
      std::thread thread;
    } pacer(host);
    for (FakeTag* tag : {&setpoint, &mode}) {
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
    host.Stop();
  }
  CoRevokeClassObject(cookie);
}

}  // namespace
}  // namespace nx::app::test
