// Finding driver modules, binding their entry points and reading what they tell of themselves.
#include <gtest/gtest.h>

#include "platform/mfc/cstring_array.h"
#include "server/model/driver_host/driver.h"
#include "server/model/driver_host/driver_table.h"
#include "server/model/driver_host/server_strings.h"
#include "server/model/driver_host/tests/host_test_support.h"

namespace nx::model::host::test {
namespace {

constexpr const char* kSetters =
    "fn_SetLogMessageCallback fn_SetDriverGetChannelCallback fn_SetDriverShowHelpCallback "
    "fn_SetAsyncHostResolverCallback";
const std::string kFirstLoadCalls = std::string(kSetters) + " fn_GetDriverInfo fn_GetModelInfo fn_GetModelInfo";

class DriverEnumeration : public ::testing::Test {
 protected:
  TestServices services;
  ProgramFolder folder;
  CDriverTable table;
};

TEST(DriverNames, HelpPathAndShortNameComeFromTheFileName) {
  TestServices services;
  CDriver driver(u"/opt/app/drivers/Two Words_u.dll");
  EXPECT_EQ(CString(driver.GetFileName()), CString(u"Two Words_u.dll"));
  EXPECT_EQ(CString(driver.GetHelpPath()), CString(u"/opt/app/Help/Two Words.chm"));
  EXPECT_EQ(CString(driver.GetShortName()), CString(u"twowords"));
  EXPECT_FALSE(driver.IsLoaded());
  EXPECT_EQ(driver.GetDriverInfo().dwSize, kDriverInfoSize);
  EXPECT_EQ(driver.GetModelCount(), 0);
  EXPECT_EQ(driver.FindModel(u"any"), nullptr);
}

TEST_F(DriverEnumeration, AFolderWithoutDriverModulesFindsNothing) {
  folder.AddFile(FixtureFile("alpha_u.dll"), "drivers/alpha.dll");
  EXPECT_FALSE(table.EnumerateDrivers(folder.Drivers().c_str()));
  EXPECT_EQ(table.GetCount(), 0);
  EXPECT_EQ(services.application.waitCursorsBegun, 0);
  EXPECT_TRUE(services.eventLog.Take().empty());
}

TEST_F(DriverEnumeration, FirstLoadReadsTheBlockAndModelsThenUnloads) {
  FixtureDriver module(folder.AddDriver("alpha_u.dll"));
  ASSERT_TRUE(table.EnumerateDrivers(folder.Drivers().c_str()));
  ASSERT_EQ(table.GetCount(), 1);
  EXPECT_EQ(module.TakeCalls(), kFirstLoadCalls);
  EXPECT_EQ(services.application.waitCursorsBegun, 1);
  EXPECT_EQ(services.application.waitCursorsEnded, 1);
  EXPECT_TRUE(services.eventLog.Take().empty());

  CDriver* driver = table.GetAt(0);
  EXPECT_FALSE(driver->IsLoaded());
  EXPECT_EQ(driver->Entry().AddTag, nullptr);
  EXPECT_EQ(CString(driver->GetDriverName()), CString(u"Alpha Driver"));
  EXPECT_EQ(CString(driver->GetFamilyName()), CString(u"Fixture Family"));
  EXPECT_EQ(driver->GetDriverInfo().dwMaxChannels, 16u);
  ASSERT_EQ(driver->GetModelCount(), 2);
  EXPECT_EQ(CString(driver->GetModel(1)->GetName()), CString(u"Model Two"));
  EXPECT_EQ(driver->FindModel(u"MODEL two"), driver->GetModel(1));
  EXPECT_EQ(driver->FindModel(u"Model Three"), driver->GetModel(0));
  EXPECT_EQ(table.GetAt(1), nullptr);
  EXPECT_EQ(table.GetAt(-1), nullptr);
}

TEST_F(DriverEnumeration, ModulesThatCannotBeBoundAreSkippedWithTheirPath) {
  FixtureDriver alpha(folder.AddDriver("alpha_u.dll"));
  const std::u16string noHelpSetterPath = folder.AddDriver("nohelpsetter_u.dll");
  const std::u16string noInfoPath = folder.AddDriver("noinfo_u.dll");
  const std::u16string noRescanPath = folder.AddDriver("norescan_u.dll");
  FixtureDriver noHelpSetter(noHelpSetterPath);
  FixtureDriver noRescan(noRescanPath);

  ASSERT_TRUE(table.EnumerateDrivers(folder.Drivers().c_str()));
  ASSERT_EQ(table.GetCount(), 1);
  EXPECT_EQ(CString(table.GetAt(0)->GetDriverName()), CString(u"Alpha Driver"));
  const std::vector<LoggedEvent> expected = {ServerEvent(kMsgDriverNotLoaded, noHelpSetterPath.c_str()),
                                             ServerEvent(kMsgDriverNotLoaded, noInfoPath.c_str()),
                                             ServerEvent(kMsgDriverNotLoaded, noRescanPath.c_str())};
  EXPECT_EQ(services.eventLog.Take(), expected);
  EXPECT_EQ(expected[0].type, kEventWarning);
  // Each setter is called as soon as it is found; the lookup stops at the first missing one.
  EXPECT_EQ(noHelpSetter.TakeCalls(), "fn_SetLogMessageCallback fn_SetDriverGetChannelCallback");
  EXPECT_EQ(noRescan.TakeCalls(), "");
}

TEST_F(DriverEnumeration, OptionalEntryPointsMayBeMissing) {
  FixtureDriver lean(folder.AddDriver("lean_u.dll"));
  ASSERT_TRUE(table.EnumerateDrivers(folder.Drivers().c_str()));
  EXPECT_EQ(lean.TakeCalls(),
            "fn_SetLogMessageCallback fn_SetDriverGetChannelCallback fn_SetDriverShowHelpCallback "
            "fn_GetDriverInfo fn_GetModelInfo fn_GetModelInfo");
  CDriver* driver = table.FindDriver(u"lean driver");
  ASSERT_NE(driver, nullptr);
  driver->LoadDriver();
  EXPECT_EQ(driver->Entry().IsDeviceIDValidEx, nullptr);
  EXPECT_EQ(driver->Entry().LoadSaveGlobalDataXml, nullptr);
  EXPECT_NE(driver->Entry().Rescan, nullptr);
  EXPECT_EQ(CString(driver->GetNewModelName(u"Old Model")), CString(u"Old Model"));
}

TEST_F(DriverEnumeration, TwoModulesWithOneDriverNameEmptyTheTable) {
  folder.AddDriver("alpha_u.dll");
  folder.AddDriver("serial1_u.dll");
  folder.AddDriver("serial2_u.dll");
  EXPECT_FALSE(table.EnumerateDrivers(folder.Drivers().c_str()));
  EXPECT_EQ(table.GetCount(), 0);
  const std::vector<LoggedEvent> expected = {
      ServerEvent(kMsgDuplicateDriverName, u"MODBUS serial", u"serial2_u.dll", u"serial1_u.dll")};
  EXPECT_EQ(services.eventLog.Take(), expected);
  EXPECT_EQ(expected[0].type, kEventError);
  EXPECT_EQ(services.application.waitCursorsEnded, 1);
}

TEST_F(DriverEnumeration, FindDriverTakesTheFamilyNameOnlyWhenAsked) {
  folder.AddDriver("alpha_u.dll");
  folder.AddDriver("keep_u.dll");
  ASSERT_TRUE(table.EnumerateDrivers(folder.Drivers().c_str()));
  EXPECT_EQ(table.FindDriver(u"KEEP DRIVER"), table.GetAt(1));
  EXPECT_EQ(table.FindDriver(u"Fixture Family"), nullptr);
  EXPECT_EQ(table.FindDriver(u"fixture family", true), table.GetAt(0));
  EXPECT_EQ(table.FindDriver(u"Nobody", true), nullptr);
}

TEST_F(DriverEnumeration, LaterLoadsBindAgainAndLogTheLoad) {
  FixtureDriver module(folder.AddDriver("alpha_u.dll"));
  ASSERT_TRUE(table.EnumerateDrivers(folder.Drivers().c_str()));
  module.TakeCalls();
  CDriver* driver = table.GetAt(0);
  driver->LoadDriver();
  EXPECT_TRUE(driver->IsLoaded());
  EXPECT_NE(driver->Entry().LoadSaveGlobalDataXml, nullptr);
  EXPECT_EQ(module.TakeCalls(), kSetters);
  EXPECT_EQ(services.eventLog.Take(), std::vector<LoggedEvent>{ServerEvent(kMsgDriverLoaded, u"Alpha Driver")});
  EXPECT_EQ(CString(driver->GetNewModelName(u"Old Model")), CString(u"Model Two"));

  // The callbacks handed over are the server's: a driver's text reaches the log unchanged.
  EXPECT_EQ(module.Log(u"100% done, %s"), 1);
  EXPECT_EQ(services.eventLog.Take(), (std::vector<LoggedEvent>{LoggedEvent{0, u"100% done, %s", u"Alpha Driver"}}));

  driver->UnloadDriver();
  EXPECT_FALSE(driver->IsLoaded());
  EXPECT_EQ(driver->Entry().Start, nullptr);
  EXPECT_EQ(driver->GetModelCount(), 2);
}

TEST_F(DriverEnumeration, RuntimeFilesNameTheSocketWrapperForEncapsulationDrivers) {
  folder.AddDriver("alpha_u.dll");
  folder.AddDriver("lean_u.dll");
  ASSERT_TRUE(table.EnumerateDrivers(folder.Drivers().c_str()));
  CStringArray files;
  EXPECT_FALSE(table.FindDriver(u"Alpha Driver")->GetRuntimeFileDependencies(files));
  EXPECT_TRUE(table.FindDriver(u"Lean Driver")->GetRuntimeFileDependencies(files));
  ASSERT_EQ(files.GetSize(), 1);
  EXPECT_EQ(files[0], CString(u"socket_shim.edl"));
}

}  // namespace
}  // namespace nx::model::host::test
