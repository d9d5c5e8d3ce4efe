// Starting and stopping a driver with its channels, and the server's other requests to it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "drivers/test_host/fake_channel.h"
#include "drivers/test_host/fake_device.h"
#include "platform/paths/paths.h"
#include "platform/ui/beep.h"
#include "platform/ui/help.h"
#include "platform/ui/message_box.h"
#include "server/model/driver_host/driver.h"
#include "server/model/driver_host/tests/host_test_support.h"
#include "server/model/driver_host/wrapper_bindings.h"

namespace nx::model::host::test {
namespace {

constexpr const char* kSetters =
    "fn_SetLogMessageCallback fn_SetDriverGetChannelCallback fn_SetDriverShowHelpCallback "
    "fn_SetAsyncHostResolverCallback";

// One driver module, enumerated (first load done) and held by the test for its records.
class DriverCalls : public ::testing::Test {
 protected:
  explicit DriverCalls(const char* fixture = "alpha_u.dll")
      : path(folder.AddDriver(fixture)), module(path), driver(path.c_str()) {
    driver.LoadDriver();
    module.TakeCalls();
  }

  std::string Calls() { return module.TakeCalls(); }
  std::vector<LoggedEvent> Events() { return services.eventLog.Take(); }
  std::u16string Name() const { return driver.GetDriverName(); }

  TestServices services;
  ProgramFolder folder;
  std::u16string path;
  FixtureDriver module;
  CDriver driver;
  nx::driver_test::FakeChannel channel1Object{u"Channel1", u"Alpha Driver"};
  nx::driver_test::FakeChannel channel2Object{u"Channel2", u"Alpha Driver"};
  CChannel* const channel1 = &channel1Object;
  CChannel* const channel2 = &channel2Object;
};

class KeptDriverCalls : public DriverCalls {
 protected:
  KeptDriverCalls() : DriverCalls("keep_u.dll") {}
};

class LeanDriverCalls : public DriverCalls {
 protected:
  LeanDriverCalls() : DriverCalls("lean_u.dll") {}
};

TEST_F(DriverCalls, TwoChannelsLoadAndStartTheDriverOnceAndTheLastStopUnloadsIt) {
  EXPECT_EQ(driver.Start(channel1), 1);
  EXPECT_EQ(driver.Start(channel2), 1);
  EXPECT_EQ(driver.GetUseCount(), 2);
  EXPECT_EQ(Calls(), std::string(kSetters) + " fn_Start fn_CreateContext fn_CreateContext");
  EXPECT_EQ(Events(), (std::vector<LoggedEvent>{ServerEvent(kMsgDriverLoaded, Name().c_str()),
                                                ServerEvent(kMsgDriverStarting, Name().c_str())}));

  driver.Stop(channel1);
  EXPECT_EQ(Calls(), "fn_DeleteContext");
  EXPECT_TRUE(Events().empty());
  EXPECT_TRUE(driver.IsLoaded());

  driver.Stop(channel2);
  EXPECT_EQ(Calls(), "fn_DeleteContext fn_Stop");
  EXPECT_EQ(Events(), (std::vector<LoggedEvent>{ServerEvent(kMsgDriverStopping, Name().c_str()),
                                                ServerEvent(kMsgDriverUnloaded, Name().c_str())}));
  EXPECT_FALSE(driver.IsLoaded());
  EXPECT_EQ(driver.GetUseCount(), 0);

  // A stop without a start changes nothing.
  driver.Stop(channel1);
  EXPECT_EQ(Calls(), "");
}

TEST_F(KeptDriverCalls, ADriverWithCustomChannelPropertiesStaysLoaded) {
  ASSERT_EQ(driver.Start(channel1), 1);
  Events();
  Calls();
  driver.Stop(channel1);
  EXPECT_EQ(Calls(), "fn_DeleteContext fn_Stop");
  EXPECT_EQ(Events(), std::vector<LoggedEvent>{ServerEvent(kMsgDriverStopping, Name().c_str())});
  EXPECT_TRUE(driver.IsLoaded());

  ASSERT_EQ(driver.Start(channel1), 1);
  EXPECT_EQ(Calls(), "fn_Start fn_CreateContext");
  EXPECT_EQ(Events(), std::vector<LoggedEvent>{ServerEvent(kMsgDriverStarting, Name().c_str())});
  driver.Stop(channel1);
}

TEST_F(DriverCalls, ADriverThatRefusesToStartGetsNoContext) {
  module.SetStartResult(0);
  EXPECT_EQ(driver.Start(channel1), 0);
  EXPECT_EQ(driver.GetUseCount(), 0);
  EXPECT_TRUE(driver.IsLoaded());
  EXPECT_EQ(Calls(), std::string(kSetters) + " fn_Start");
  EXPECT_EQ(Events(), (std::vector<LoggedEvent>{ServerEvent(kMsgDriverLoaded, Name().c_str()),
                                                ServerEvent(kMsgDriverStarting, Name().c_str())}));
}

TEST_F(DriverCalls, AContextThatCannotBeMadeStopsTheDriverAgain) {
  module.SetCreateContextThrows(true);
  EXPECT_EQ(driver.Start(channel1), 0);
  EXPECT_EQ(driver.GetUseCount(), 0);
  EXPECT_TRUE(driver.IsLoaded());
  EXPECT_EQ(Calls(), std::string(kSetters) + " fn_Start fn_CreateContext fn_Stop");
  EXPECT_EQ(Events(), (std::vector<LoggedEvent>{ServerEvent(kMsgDriverLoaded, Name().c_str()),
                                                ServerEvent(kMsgDriverStarting, Name().c_str()),
                                                ServerEvent(kMsgDriverStopping, Name().c_str())}));
}

// A module that went away after the server read its block: every request fails cleanly.
TEST(UnloadableDriver, AnswersEveryRequestWithItsFailure) {
  TestServices services;
  ProgramFolder folder;
  const std::u16string path = folder.AddDriver("alpha_u.dll");
  CDriver driver(path.c_str());
  driver.LoadDriver();
  std::filesystem::remove(nx::paths::ToOs(path));
  nx::driver_test::FakeChannel channel(u"Channel1", u"Alpha Driver");
  nx::ui::ScriptedMessageBoxes boxes;
  CString address(u"R1");
  int dataType = 0;
  int access = 0;
  CString deviceId;

  EXPECT_EQ(driver.Start(&channel), 0);
  EXPECT_FALSE(driver.IsAddressValid(nullptr, address, dataType, access, false, false));
  EXPECT_TRUE(boxes.Boxes().empty());
  EXPECT_FALSE(driver.IsAddressValid(nullptr, address, dataType, access, true, false));
  EXPECT_EQ(driver.IsDeviceIDValid(&channel, nullptr, u"Model One", deviceId, nullptr), 0);
  EXPECT_EQ(driver.CreateCustomProp(nullptr, nullptr), nullptr);
  EXPECT_EQ(driver.LoadSaveGlobalData(1, nullptr), 0);
  EXPECT_EQ(driver.ShowModelHelp(u"Model One"), 0);
  EXPECT_FALSE(driver.IsLoaded());
  EXPECT_EQ(driver.GetUseCount(), 0);
  EXPECT_TRUE(services.eventLog.Take().empty());

  const std::u16string noDriverText = MessageText(kMsgAddressCheckNoDriver, u"Alpha Driver");
  EXPECT_EQ(std::u16string(driver.GetLastAddressError()), noDriverText);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, noDriverText);
  EXPECT_EQ(boxes.Boxes()[0].style & MB_ICONMASK, MB_ICONEXCLAMATION);
}

TEST_F(DriverCalls, AddressChecksLoadTheModuleOnDemandAndLeaveItLoaded) {
  CString address(u"R1");
  int dataType = 0;
  int access = -1;
  EXPECT_TRUE(driver.IsAddressValid(nullptr, address, dataType, access, false, false));
  EXPECT_TRUE(driver.IsLoaded());
  address = u"R2";
  EXPECT_FALSE(driver.IsAddressValid(nullptr, address, dataType, access, false, false));
  EXPECT_EQ(CString(driver.GetLastAddressError()), CString(u"fixture address error"));
  EXPECT_EQ(Calls(), std::string(kSetters) + " fn_IsAddressValid fn_IsAddressValid");
  EXPECT_EQ(Events(), std::vector<LoggedEvent>{ServerEvent(kMsgDriverLoaded, Name().c_str())});
}

// A refusal asked with help: the driver offers its help when the help file is there; without it
// the server tells the refusal itself and says the file is missing, offering nothing.
TEST_F(DriverCalls, ARefusalOffersHelpOnlyWhenTheHelpFileIsThere) {
  nx::ui::ScriptedMessageBoxes boxes;
  CString address(u"R2");
  int dataType = 0;
  int access = -1;
  EXPECT_FALSE(driver.HasHelpFile());
  EXPECT_FALSE(driver.IsAddressValid(nullptr, address, dataType, access, true, false));
  EXPECT_EQ(Calls(), std::string(kSetters) + " fn_IsAddressValid");
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, u"fixture address error\n\n" + MessageText(kMsgNoHelpFile, driver.GetHelpPath()));
  EXPECT_EQ(boxes.Boxes()[0].style & MB_TYPEMASK, static_cast<UINT>(MB_OK));

  const std::filesystem::path help = nx::paths::ToOs(std::u16string_view(driver.GetHelpPath()));
  std::filesystem::create_directories(help.parent_path());
  std::ofstream(help) << "help";
  EXPECT_TRUE(driver.HasHelpFile());
  EXPECT_FALSE(driver.IsAddressValid(nullptr, address, dataType, access, true, false));
  EXPECT_EQ(Calls(), "fn_IsAddressValid(help)");
  EXPECT_EQ(boxes.Boxes().size(), 1u) << "the driver's own box offers its help";
}

TEST_F(DriverCalls, DeviceIdChecksPreferTheCallWithTheDevice) {
  CString id(u"1");
  EXPECT_EQ(driver.IsDeviceIDValid(nullptr, nullptr, u"Model One", id, nullptr), 1);
  EXPECT_EQ(Calls(), std::string(kSetters) + " fn_IsDeviceIDValidEx");
}

TEST_F(LeanDriverCalls, DeviceIdChecksFallBackToTheCallWithoutTheDevice) {
  CString id(u"1");
  EXPECT_EQ(driver.IsDeviceIDValid(nullptr, nullptr, u"Model One", id, nullptr), 1);
  EXPECT_EQ(Calls(),
            "fn_SetLogMessageCallback fn_SetDriverGetChannelCallback fn_SetDriverShowHelpCallback "
            "fn_IsDeviceIDValid");
}

TEST_F(LeanDriverCalls, MissingOptionalEntryPointsAnswerZero) {
  CString id;
  EXPECT_EQ(driver.LoadSaveGlobalData(1, nullptr), 0);
  EXPECT_TRUE(driver.IsLoaded());
  EXPECT_EQ(driver.LoadSaveGlobalDataXml(0, nullptr, nullptr, u"x"), 0);
  EXPECT_EQ(driver.OnDeviceIDWizard(nullptr, nullptr, nullptr, id), 0);
  driver.OnDeviceEnableStateChanged(nullptr, nullptr, true);
}

TEST_F(DriverCalls, GuardedCallsSwallowTheDriversExceptions) {
  CString id;
  driver.LoadDriver();
  Calls();
  driver.OnDeviceEnableStateChanged(nullptr, nullptr, false);
  EXPECT_EQ(driver.OnDeviceIDWizard(nullptr, nullptr, nullptr, id), 0);
  EXPECT_EQ(driver.LoadSaveGlobalData(1, nullptr), 1);
  EXPECT_EQ(driver.LoadSaveGlobalDataXml(1, nullptr, nullptr, u"x"), 1);
  EXPECT_EQ(Calls(),
            "fn_OnDeviceEnableStateChanged fn_OnDeviceIDWizard fn_LoadSaveGlobalData fn_LoadSaveGlobalDataXml");
}

TEST_F(DriverCalls, TagCallsGoStraightToTheDriver) {
  ASSERT_EQ(driver.Start(channel1), 1);
  Calls();
  VARIANT value{};
  EXPECT_EQ(driver.AddTag(nullptr), 1);
  driver.StartScan(nullptr);
  driver.Rescan(nullptr);
  EXPECT_EQ(driver.WriteTag(nullptr, &value, 7), 1);
  driver.StopScan(nullptr);
  EXPECT_EQ(driver.RemoveTag(nullptr), 1);
  EXPECT_EQ(driver.CreateCustomProp(nullptr, nullptr), nullptr);
  driver.AssignChannelPropSheet(nullptr);
  driver.AssignDevicePropSheet(nullptr);
  EXPECT_EQ(Calls(),
            "fn_AddTag fn_StartScan fn_Rescan fn_WriteTag fn_StopScan fn_RemoveTag fn_CreateCustomProp "
            "fn_AssignChannelPropSheet fn_AssignDevicePropSheet");
  driver.Stop(channel1);
}

TEST_F(DriverCalls, TagGenerationIsLoggedWithTheDevicesQualifiedName) {
  nx::driver_test::FakeChannel channel(u"Channel1", u"Alpha Driver");
  nx::driver_test::FakeDevice& device = channel.AddDevice(u"Device1", u"Model One", 1);
  CString qualifiedName;
  device.GetQualifiedName(qualifiedName);
  ASSERT_EQ(driver.Start(&channel), 1);
  Events();
  Calls();
  driver.AutoGenerateTagDatabase(&channel, &device);
  EXPECT_EQ(Calls(), "fn_AutoGenerateTagDatabase");
  EXPECT_EQ(Events(),
            std::vector<LoggedEvent>{ServerEvent(kMsgGeneratingTags, static_cast<const WCHAR*>(qualifiedName))});
  driver.Stop(&channel);
}

TEST_F(DriverCalls, HelpWithoutTheHelpWrapperExplainsInABox) {
  nx::ui::ScriptedMessageBoxes boxes;
  EXPECT_EQ(driver.ShowHelp(3, 0), 1);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, MessageText(kMsgHelpFileNotOpened, driver.GetHelpPath()));
  EXPECT_EQ(boxes.Boxes()[0].style & MB_ICONMASK, MB_ICONEXCLAMATION);
}

TEST_F(DriverCalls, HtmlHelpGetsTheContextOfAModelOrTheDefaultTopic) {
  const std::filesystem::path wrapperFolder = FixtureFile("fake_helpwrap");
  std::unique_ptr<CHelpwrapBinding> helpwrap;
  {
    nx::paths::ScopedProgramFolder programFolder(nx::paths::FromOs(wrapperFolder.string()));
    helpwrap = std::make_unique<CHelpwrapBinding>();
  }
  ASSERT_TRUE(helpwrap->IsBound());
  services.application.helpwrap = helpwrap.get();
  const HMODULE wrapper = LoadLibrary(nx::paths::FromOs((wrapperFolder / "helpwrap.dll").string()).c_str());
  const auto last =
      reinterpret_cast<int (*)(WCHAR*, int, UINT*, DWORD_PTR*)>(GetProcAddress(wrapper, "FakeHelpwrapLast"));
  WCHAR file[512];
  UINT command = 0;
  DWORD_PTR data = 0;

  EXPECT_EQ(driver.ShowModelHelp(u"Model Two"), 1);
  EXPECT_EQ(last(file, 512, &command, &data), 1);
  EXPECT_EQ(std::u16string(file), std::u16string(driver.GetHelpPath()));
  EXPECT_EQ(std::u16string(driver.GetHelpPath()), folder.Root() + u"Help/alpha.chm");
  EXPECT_EQ(command, HH_HELP_CONTEXT);
  EXPECT_EQ(data, 1001u);

  EXPECT_EQ(driver.ShowHelp(3, 77), 1);
  EXPECT_EQ(last(file, 512, &command, &data), 2);
  EXPECT_EQ(command, HH_DISPLAY_TOPIC);
  EXPECT_EQ(data, 0u);
  FreeLibrary(wrapper);
}

TEST(DriverHelpFiles, OldHelpFilesGoToWinHelpAndOtherFilesOnlyBeep) {
  TestServices services;
  services.application.helpExtension = u".hlp";
  CDriver oldHelp(u"/opt/app/drivers/old_u.dll");
  services.application.helpExtension = u".txt";
  CDriver noHelp(u"/opt/app/drivers/none_u.dll");

  nx::ui::HelpRecorder help;
  nx::ui::BeepRecorder beeps;
  EXPECT_EQ(oldHelp.ShowHelp(1, 1005), 1);
  ASSERT_EQ(help.Requests().size(), 1u);
  EXPECT_EQ(help.Requests()[0].file, u"/opt/app/Help/old.hlp");
  EXPECT_EQ(help.Requests()[0].command, 1u);
  EXPECT_EQ(help.Requests()[0].data, 1005u);
  EXPECT_EQ(beeps.Count(), 0u);

  EXPECT_EQ(noHelp.ShowHelp(1, 1005), 1);
  EXPECT_EQ(help.Requests().size(), 1u);
  EXPECT_EQ(beeps.Beeps(), std::vector<UINT>{0xFFFFFFFFu});
}

}  // namespace
}  // namespace nx::model::host::test
