// The DDE client driver against the server's own DDE service: the application object in the
// test's process serves the memory tags of a project that gives their device an alias, and
// the driver runs in the driver test host beside it, reading and writing "nexdde|alias!tag".
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "common/values/datatype.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/tick_pacer.h"
#include "platform/paths/paths.h"
#include "tests/end_to_end/nexhost_fixture.h"
#include "tests/support/pump_until.h"

namespace nx::app::test {
namespace {

using namespace std::chrono_literals;
using nx::driver_test::DriverHost;
using nx::driver_test::FakeTag;
using nx::driver_test::LogLine;
using nx::driver_test::TagReport;
using nx::sync::testing::PumpMessagesUntil;

// The default project with the alias "Plant" for its memory device.
std::filesystem::path PlantProject(const ProgramFolder& folder) {
  std::ifstream source(NX_DEFAULT_PROJECT_SOURCE);
  std::stringstream text;
  text << source.rdbuf();
  std::string xml = text.str();
  const std::string list = "<nexhost:AliasList>";
  const std::size_t at = xml.find(list);
  EXPECT_NE(at, std::string::npos);
  xml.insert(at + list.size(),
             "<nexhost:Alias><nexhost:Name>Plant</nexhost:Name><nexhost:MappedTo>Memory.Setpoints</nexhost:MappedTo>"
             "<nexhost:ScanRateMilliseconds>0</nexhost:ScanRateMilliseconds></nexhost:Alias>");
  const std::filesystem::path project = folder.Path() / "projects/plant.xml";
  std::ofstream(project) << xml;
  return project;
}

bool Reads(const FakeTag& tag, double value) {
  return tag.reports.CountIf([&](const TagReport& r) { return r.good && r.number == value; }) > 0;
}

VARIANT Number(VARTYPE type, double value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = type;
  if (type == VT_R4) v.fltVal = static_cast<float>(value);
  if (type == VT_UI2) v.uiVal = static_cast<USHORT>(value);
  if (type == VT_BOOL) v.boolVal = value != 0 ? VARIANT_TRUE : VARIANT_FALSE;
  return v;
}

TEST(DdelinkEndToEnd, AChannelReadsAndWritesTheServersMemoryTagsThroughItsDdeService) {
  ProgramFolder folder;
  const std::filesystem::path project = PlantProject(folder);
  paths::ScopedProgramFolder programFolder(paths::FromOs(folder.Path().string()));
  InProcessServer server({project.string()});
  ASSERT_TRUE(server.started);

  DriverHost host(DDELINK_MODULE);
  auto& channel = host.AddChannel(u"Remote");
  auto& device = channel.AddDevice(u"Plant", u"Default", 0);
  // The server answers a poke once the memory tag has taken the value: a second of real time.
  device.requestTimeoutMs = 10000;
  FakeTag& setpoint = device.AddTag(u"Setpoint", u"nexdde|Plant!Setpoint", DATATYPE_FLOAT, 100);
  FakeTag& mode = device.AddTag(u"Mode", u"=NEXDDE|plant!mode", DATATYPE_WORD, 100);
  FakeTag& reinitialize = device.AddTag(u"Reinitialize", u"ReinitializeDDE", DATATYPE_BOOLEAN, 100);
  ASSERT_TRUE(host.Start());
  host.StartChannel(channel);
  // The driver's tick moves on 10 ms every real millisecond, until the test ends however it does.
  nx::driver_test::TickPacer pacer(host, 10);
  for (FakeTag* tag : {&setpoint, &mode, &reinitialize}) {
    ASSERT_TRUE(host.AddTag(*tag));
    host.StartScan(*tag);
  }
  ASSERT_TRUE(PumpMessagesUntil([&] { return Reads(setpoint, 0) && Reads(mode, 0); }, 20s));
  EXPECT_FALSE(setpoint.reports.Events().front().good) << "the first read comes before the link is ready";

  ASSERT_TRUE(host.WriteValue(setpoint, Number(VT_R4, 12.5), 1));
  ASSERT_TRUE(host.WriteValue(mode, Number(VT_UI2, 7), 2));
  ASSERT_TRUE(PumpMessagesUntil([&] { return setpoint.writes.Count() == 1 && mode.writes.Count() == 1; }, 10s));
  EXPECT_EQ(setpoint.writes.Events()[0].result, 1);
  EXPECT_EQ(mode.writes.Events()[0].result, 1);
  // The memory tags took the values: their advise loops bring them back.
  EXPECT_TRUE(PumpMessagesUntil([&] { return Reads(setpoint, 12.5) && Reads(mode, 7); }, 10s));

  ASSERT_TRUE(host.WriteValue(reinitialize, Number(VT_BOOL, 1), 3));
  EXPECT_TRUE(PumpMessagesUntil(
      [&] {
        return host.Log().CountIf([](const LogLine& l) { return l.text == u"Successful reinitialization."; }) == 1;
      },
      10s));
  const std::size_t good = mode.reports.CountIf([](const TagReport& r) { return r.good; });
  ASSERT_TRUE(PumpMessagesUntil(
      [&] { return mode.reports.CountIf([](const TagReport& r) { return r.good; }) > good + 2; }, 10s));
  ASSERT_TRUE(host.WriteValue(mode, Number(VT_UI2, 9), 4));
  EXPECT_TRUE(PumpMessagesUntil([&] { return Reads(mode, 9); }, 10s)) << "the advise loop is back";
}

}  // namespace
}  // namespace nx::app::test
