// The hosts over the stand-in plug-in modules: binding, the conditions under which each
// plug-in starts, the start and stop events, and plug-ins that fail, throw or hang.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "common/xml/xml_file.h"
#include "platform/files/memory_file.h"
#include "platform/registry/registry.h"
#include "platform/sync/current_thread.h"
#include "platform/sync/message_queue.h"
#include "platform/win/computer_name.h"
#include "server/runtime/plugin_hosts/ce_deployment_library.h"
#include "server/runtime/plugin_hosts/dx_host.h"
#include "server/runtime/plugin_hosts/io_server_host.h"
#include "server/runtime/plugin_hosts/nio_host.h"
#include "server/runtime/plugin_hosts/oracle_host.h"
#include "server/runtime/plugin_hosts/plugin_manager.h"
#include "server/runtime/plugin_hosts/plugin_module.h"
#include "server/runtime/plugin_hosts/plugin_paths.h"
#include "server/runtime/plugin_hosts/plugin_texts.h"
#include "server/runtime/plugin_hosts/tests/plugin_test_support.h"
#include "server/runtime/plugin_hosts/tests/stubs/stub_script.h"
#include "server/runtime/plugin_hosts/ua_host.h"

namespace nx::plugins::test {
namespace {

using stubs::Behaviour;
using Entries = std::vector<std::string>;

// Builds the expected text from the same table the hosts use, so a change of wording does not
// break the tests. The argument fills the text's placeholder.
std::u16string EventText(UINT id, const char16_t* argument) {
  CString text;
  text.Format(PlugInText(id), argument);
  return std::u16string(text);
}

// Returns the detail of the first call to that entry; later ones stay hidden, so a test that wants
// a newer call has to reset the record before. The marker text tells an entry that was not called
// from one called with an empty detail.
std::u16string DetailOf(const std::string& entry) {
  for (const stubs::Call& call : stubs::Calls()) {
    if (call.entry == entry) return call.detail;
  }
  return u"<not called>";
}

class HostsTest : public PlugInHostTest {};

TEST_F(HostsTest, UaStartsAndStopsWithItsEventsAndAFinalStopIsFinal) {
  CUaHost host(server, counts, uaSettings);
  // Registration happens on construction, before any start.
  EXPECT_EQ(uaSettings.registered, 1);
  host.Start();
  // The second start must do nothing: the list below holds one UAInitialize for the two.
  host.Start();
  EXPECT_TRUE(host.IsStarted());
  // Not final, so the start after it works; the stop with true two lines on closes the host for
  // good.
  host.Stop(false);
  host.Start();
  host.Stop(true);
  host.Start();
  EXPECT_FALSE(host.IsStarted());
  EXPECT_EQ(stubs::Entries(), (Entries{"UAInitialize", "UAUninitialize", "UAInitialize", "UAUninitialize"}));
  const auto events = log.Events();
  // Two rounds of starting and stopping. The repeated start and the one after the final stop would
  // show up here as extra events.
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].text, EventText(kMsgPlugInStarting, u"OPC UA"));
  EXPECT_EQ(events[1].text, EventText(kMsgPlugInStopping, u"OPC UA"));
}

TEST_F(HostsTest, UaRefusalIsReportedAndRetried) {
  CUaHost host(server, counts, uaSettings);
  stubs::Plan("UAInitialize", {Behaviour::Answer, 0});
  host.Start();
  EXPECT_FALSE(host.IsStarted());
  EXPECT_EQ(log.Events().back().text, EventText(kMsgPlugInStartFailed, u"OPC UA"));
  // Must not reach the module, whose uninitialise entry would otherwise run without a successful
  // initialise before it.
  host.Stop(false);
  EXPECT_EQ(stubs::Entries(), (Entries{"UAInitialize"})) << "a plug-in that did not start is not stopped";
  stubs::Plan("UAInitialize", {Behaviour::Answer, 1});
  host.Start();
  EXPECT_TRUE(host.IsStarted());
}

TEST_F(HostsTest, MissingEntryStopsThatPlugInOnlyAndNamesTheFirstMissing) {
  {
    // Points the hosts at modules that lack some entries. The scope ends before the complete host
    // is built, which puts the previous folder back.
    ScopedFolder partial(PartialFolder());
    EXPECT_THROW(CUaHost(server, counts, uaSettings), PlugInAbsent);
    EXPECT_THROW(CDXHost(server, CLSID{}), PlugInAbsent);
    EXPECT_THROW(COracleHost(server, u"Valdora.Plexaro.V4"), PlugInAbsent);
  }
  // Each module is reported with the first entry it lacks; the negative checks show that binding
  // stops there and does not list the later ones.
  EXPECT_TRUE(log.Contains(u"'UAUninitialize'"));
  EXPECT_TRUE(log.Contains(u"'DXUnregisterServer'")) << "bound in order: the second entry is missed first";
  EXPECT_FALSE(log.Contains(u"'DXOnConfigurationFileChange'"));
  EXPECT_TRUE(log.Contains(u"'OracleUninitialize'"));
  EXPECT_FALSE(log.Contains(u"'OracleStop'"));
  CUaHost complete(server, counts, uaSettings);  // the complete module still loads
  complete.Start();
  EXPECT_TRUE(complete.IsStarted());
}

TEST_F(HostsTest, AbsentModuleIsSilentAndAnInvalidOneIsReported) {
  // The plugins folder exists but is empty, so the first attempt tests an absent module and not an
  // absent folder.
  std::filesystem::create_directories(TempFolder() / "plugins");
  ScopedFolder own(nx::paths::FromOs(TempFolder().string()));
  EXPECT_THROW(CUaHost(server, counts, uaSettings), PlugInAbsent);
  EXPECT_TRUE(log.Events().empty());
  // Now a file of the right name exists and cannot be loaded. The host throws the same exception
  // as before, but this time one event names the file.
  std::ofstream(TempFolder() / "plugins" / "uabridge.dll") << "this is not a module";
  EXPECT_THROW(CUaHost(server, counts, uaSettings), PlugInAbsent);
  ASSERT_EQ(log.Events().size(), 1u);
  EXPECT_NE(log.Events()[0].text.find(u"uabridge.dll"), std::u16string::npos);
  EXPECT_EQ(log.Events()[0].type, 2);
}

TEST_F(HostsTest, ThrowingPlugInCostsOnlyItsOwnHost) {
  CUaHost ua(server, counts, uaSettings);
  COracleHost oracle(server, u"Valdora.Plexaro.V4");
  stubs::Plan("UAInitialize", {Behaviour::Throw, 1});
  ua.Start();
  // The Oracle host starts after the other plug-in threw, which shows that the exception was
  // caught inside the first host. The "0" in the detail below is the argument given here.
  oracle.Start(0);
  EXPECT_FALSE(ua.IsStarted());
  EXPECT_TRUE(log.Contains(u"failed in 'UAInitialize'"));
  EXPECT_TRUE(log.Contains(EventText(kMsgPlugInStartFailed, u"OPC UA")));
  EXPECT_EQ(DetailOf("OracleStart"), u"0");
}

TEST_F(HostsTest, HungStopIsLoggedAndDoesNotHoldTheServer) {
  CUaHost ua(server, counts, uaSettings);
  ua.Start();
  // Planned after the start, so that only the stop hangs.
  stubs::Plan("UAUninitialize", {Behaviour::Hang, 1});
  const auto before = std::chrono::steady_clock::now();
  ua.Stop(true);
  const auto waited = std::chrono::steady_clock::now() - before;
  // The plan never lets the call return by itself, so coming back within five seconds means that
  // the host stopped waiting for it.
  EXPECT_LT(waited, std::chrono::seconds(5));
  EXPECT_TRUE(log.Contains(u"did not return from 'UAUninitialize'"));
  EXPECT_FALSE(ua.IsStarted());
  ua.Start();  // stopped for good, and the hung module is never called again
  // One initialise and one uninitialise; the start after the hang added no call.
  EXPECT_EQ(stubs::Entries().size(), 2u);
  // Lets the blocked call finish before the test ends, and the wait below makes sure that it did,
  // so it does not run on into the next test.
  stubs::ReleaseHung();
  EXPECT_TRUE(stubs::WaitForEntry("UAUninitialize.released", 1, std::chrono::seconds(5)));
}

// A bounded call that has to reach a window of the thread waiting for it (a plug-in closing
// the window it opened there) is served by that thread and does not count as hung.
TEST_F(HostsTest, TheThreadWaitingForABoundedCallServesTheMessagesTheCallSendsIt) {
  PlugInModule module(u"OPC UA");
  ASSERT_TRUE(module.Load(ProgramFilePath(u"plugins\\uabridge.dll")));
  DWORD servedOn = 0;
  // The window belongs to this thread, so its procedure runs here and nowhere else. It writes to a
  // local variable, which is why the window is destroyed before the function ends.
  HWND window = nx::sync::CreateMessageWindow([&servedOn](HWND, UINT message, WPARAM, LPARAM) -> LRESULT {
    if (message != WM_APP) return 0;
    servedOn = GetCurrentThreadId();
    return 7;
  });
  ASSERT_NE(window, nullptr);
  // SendMessageW blocks the call's thread until this thread has run the window procedure. If this
  // thread just waited, both would stand still until the limit ran out; the 7 arrives because
  // messages are served during the wait.
  const auto answer = module.InvokeBounded(
      "Stop", [window] { return static_cast<int>(SendMessageW(window, WM_APP, 0, 0)); }, nullptr);
  EXPECT_EQ(answer, std::optional<int>(7));
  EXPECT_EQ(servedOn, GetCurrentThreadId());
  EXPECT_FALSE(module.IsHung());
  nx::sync::DestroyMessageWindow(window);
}

TEST_F(HostsTest, HostDeletedWhileItsCallHangsKeepsTheCallsObjects) {
  {
    CUaHost ua(server, counts, uaSettings);
    stubs::Plan("UAInitialize", {Behaviour::Hang, 1});
    // Gives up on the hanging call and logs it, leaving the call blocked inside the module while
    // the host is destroyed at the end of the scope.
    ua.Start();
    EXPECT_TRUE(log.Contains(u"did not return from 'UAInitialize'"));
  }
  // The call returns after its host is gone; its callback and module are still there.
  stubs::ReleaseHung();
  EXPECT_TRUE(stubs::WaitForEntry("UAInitialize.released", 1, std::chrono::seconds(5)));
}

TEST_F(HostsTest, DxStartsOnlyWhenEnabledAndTheProjectHasAFile) {
  const CLSID clsid{0x12345678, 1, 2, {1, 2, 3, 4, 5, 6, 7, 8}};
  {
    // Without the ini setting the host counts as disabled. It can be built and asked, but it
    // answers QueryInterface itself with E_NOINTERFACE and leaves the module alone.
    CDXHost disabled(server, clsid);
    disabled.Start();
    EXPECT_FALSE(disabled.IsStarted());
    void* object = nullptr;
    EXPECT_EQ(disabled.QueryInterface(IID_NULL, &object), E_NOINTERFACE);
  }
  EXPECT_TRUE(stubs::Entries().empty()) << "a disabled DX host registers nothing";

  // Written before the host is built, because an enabled host registers its server in the
  // constructor.
  WriteIni("[OPC DX]\nEnabled=1\n");
  server.projectPath = u"";
  CDXHost host(server, clsid);
  EXPECT_EQ(stubs::Entries(), (Entries{"DXRegisterServer"}));
  host.Start();
  EXPECT_FALSE(host.IsStarted()) << "an untitled project has no configuration file";
  EXPECT_EQ(host.GetRunningTagTree(), nullptr);
  host.OnProjectRenamed(u"/projects/new.opf");  // not started: the rename starts it
  // The server's own path follows the rename here, and the checks come after the second call, when
  // both name the same file.
  server.projectPath = u"/projects/new.opf";
  host.OnProjectRenamed(u"/projects/new.opf");
  EXPECT_TRUE(host.IsStarted());
  // The configuration file is named after the whole project path with ".dxconfig" added, extension
  // included.
  EXPECT_EQ(DetailOf("DXInitialize"), u"/projects/new.opf.dxconfig|-1");
  EXPECT_NE(host.GetRunningTagTree(), nullptr);
  host.OnProjectRenamed(u"/projects/other.opf");
  // DetailOf gives the first such call, so this also shows that the two renames to new.opf made
  // none: a started plug-in is told when the file changes, not when the same name comes again.
  EXPECT_EQ(DetailOf("DXOnConfigurationFileChange"), u"/projects/other.opf.dxconfig");
  void* object = nullptr;
  EXPECT_EQ(host.QueryInterface(IID_NULL, &object), 1) << "the plug-in's own answer";

  host.ApplyEnabled(false);
  EXPECT_FALSE(host.IsStarted());
  // No Start() is needed here, in contrast to a host that was stopped for good.
  host.ApplyEnabled(true);
  EXPECT_TRUE(host.IsStarted()) << "switched off without final: switching on starts at once";
  EXPECT_TRUE(log.Contains(EventText(kMsgPlugInStarting, u"OPC DX")));
  EXPECT_TRUE(log.Contains(EventText(kMsgPlugInStopping, u"OPC DX")));
}

TEST_F(HostsTest, DxRefusingToInitialiseIsNotCountedAsStarted) {
  WriteIni("[OPC DX]\nEnabled=1\n");
  CDXHost host(server, CLSID{});
  stubs::Plan("DXInitialize", {Behaviour::Answer, 0});
  host.Start();
  EXPECT_FALSE(host.IsStarted());
  EXPECT_TRUE(log.Contains(EventText(kMsgPlugInStartFailed, u"OPC DX")));
}

TEST_F(HostsTest, NioNeedsTheScadaHostUnlessBranded) {
  ScopedFolder bare(nx::paths::FromOs(NX_PLUGIN_STUBS_DIR "/plugins/"));
  // The module is in place and still the host refuses, since neither the edition nor the registry
  // key allows it; the module must not have been called by then.
  EXPECT_THROW(CNioHost(server, counts), PlugInAbsent);
  EXPECT_TRUE(stubs::Entries().empty());

  // This edition needs no registry key and is passed to the module as "brand".
  server.editionCode = 12;
  {
    CNioHost branded(server, counts);
    EXPECT_EQ(DetailOf("NIOInitialize"), u"brand|NexhostMainWindow|nexhost");
  }
  server.editionCode = 0;
  HKEY key = nullptr;
  // The existence of the key is what counts, so it is closed at once and no value is written.
  ASSERT_EQ(RegCreateKeyEx(HKEY_CLASSES_ROOT, u"Fix32", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegCloseKey(key);
  // Drops the branded call; otherwise DetailOf would still find that one and not the plain one.
  stubs::Reset();
  CNioHost host(server, counts);
  EXPECT_EQ(DetailOf("NIOInitialize"), u"plain|NexhostMainWindow|nexhost");
  host.Start();
  host.Stop(false);
  // Logged while the bridge is stopped, so forwarding does not depend on a start. As DetailOf
  // gives the first call, it also shows that the start and stop before forwarded nothing.
  log.AddEvent(0, u"a server event", nullptr);
  EXPECT_EQ(DetailOf("NIOLogMsg"), u"a server event");
  stubs::Plan("NIOStart", {Behaviour::Answer, 0});
  host.Start();
  EXPECT_FALSE(host.IsStarted());
  EXPECT_TRUE(log.Contains(EventText(kMsgPlugInStartFailed, u"niohost")));
  // A successful start is silent for this plug-in too; the refused one is the one that leaves an
  // event.
  EXPECT_FALSE(log.Contains(EventText(kMsgPlugInStarting, u"niohost")));
}

TEST_F(HostsTest, NioRefusingToInitialiseLeavesNoHost) {
  ScopedFolder bare(nx::paths::FromOs(NX_PLUGIN_STUBS_DIR "/plugins/"));
  server.editionCode = 12;
  // The edition is allowed, so the refusal comes from the module's own answer, and it ends the
  // construction the same way an absent module does.
  stubs::Plan("NIOInitialize", {Behaviour::Answer, 0});
  EXPECT_THROW(CNioHost(server, counts), PlugInAbsent);
}

TEST_F(HostsTest, NioLogForwardingSurvivesAThrowingBridge) {
  ScopedFolder bare(nx::paths::FromOs(NX_PLUGIN_STUBS_DIR "/plugins/"));
  server.editionCode = 12;
  CNioHost host(server, counts);
  stubs::Plan("NIOLogMsg", {Behaviour::Throw, 0});
  // The report of the throw is a log event itself, while the bridge is still planned to throw.
  // Forwarding must therefore not feed on its own reports, or this call would not return.
  log.AddEvent(0, u"first", nullptr);
  EXPECT_TRUE(log.Contains(u"failed in 'NIOLogMsg'"));
}

TEST_F(HostsTest, FastDdeSettingsDecideWhetherAndHowTheInterfaceRuns) {
  ScopedFolder bare(nx::paths::FromOs(NX_PLUGIN_STUBS_DIR "/plugins/"));
  struct Case {
    const char* ini;
    std::u16string initialized;
  };
  // The bounds 20 and 32000 are accepted; one step outside either of them, at 19 and 32001, the
  // default of 100 applies, as it does without a setting. Values are not clamped to the nearest
  // bound.
  const Case cases[] = {
      {"", u"nexhost|100"},
      {"[FastDDE/SuiteLink]\nClient Update (ms)=19\n", u"nexhost|100"},
      {"[FastDDE/SuiteLink]\nClient Update (ms)=20\n", u"nexhost|20"},
      {"[FastDDE/SuiteLink]\nClient Update (ms)=32000\n", u"nexhost|32000"},
      {"[FastDDE/SuiteLink]\nClient Update (ms)=32001\n", u"nexhost|100"},
  };
  for (const Case& c : cases) {
    // Needed in each round, because DetailOf returns the first initialise call on record.
    stubs::Reset();
    WriteIni(c.ini);
    CIoServerHost host(server, counts);
    EXPECT_EQ(DetailOf("WWInitialize"), c.initialized) << c.ini;
  }
  stubs::Reset();
  WriteIni("[FastDDE/SuiteLink]\nEnabled=0\n");
  CIoServerHost disabled(server, counts);
  // Switched off is not an error: construction does not throw, and the host stays as a shell whose
  // Start() has no effect.
  EXPECT_FALSE(disabled.HasPlugIn());
  disabled.Start();
  EXPECT_TRUE(stubs::Entries().empty());
}

TEST_F(HostsTest, FastDdeStartsStopsAndReportsARefusal) {
  ScopedFolder bare(nx::paths::FromOs(NX_PLUGIN_STUBS_DIR "/plugins/"));
  {
    CIoServerHost host(server, counts);
    host.Start();
    EXPECT_TRUE(host.IsStarted());
    host.Stop(true);
    // Ignored after the final stop. The list below also shows that the destructor uninitialises
    // the module without stopping it a second time.
    host.Start();
    EXPECT_FALSE(host.IsStarted());
  }
  EXPECT_EQ(stubs::Entries(), (Entries{"WWInitialize", "WWStart", "WWStop", "WWUninitialize"}));
  stubs::Plan("WWStart", {Behaviour::Answer, 0});
  CIoServerHost refusing(server, counts);
  refusing.Start();
  EXPECT_FALSE(refusing.IsStarted());
  EXPECT_TRUE(log.Contains(EventText(kMsgPlugInStartFailed, u"wwbridge")));
}

TEST_F(HostsTest, OraclePrefixCarriesTheWholeComputerName) {
  // 24 characters, more than the 15 a NetBIOS name can have, so a prefix built from the short form
  // of the name would come out cut off.
  nx::win::ScopedComputerName name(u"PACKAGING-LINE-SERVER-07");
  COracleHost host(server, u"Valdora.Plexaro.V4");
  EXPECT_EQ(DetailOf("OracleInitialize"), u"\\\\PACKAGING-LINE-SERVER-07\\Valdora.Plexaro.V4\\");
  // Overrides the first name until the end of the test; the two are undone in reverse order.
  nx::win::ScopedComputerName shortName(u"PLC");
  EXPECT_EQ(std::u16string(OracleItemPrefix(u"X")), u"\\\\PLC\\X\\");
}

TEST_F(HostsTest, OracleRefusingThePrefixLeavesNoHost) {
  stubs::Plan("OracleInitialize", {Behaviour::Answer, 0});
  EXPECT_THROW(COracleHost(server, u"Valdora.Plexaro.V4"), PlugInAbsent);
}

TEST_F(HostsTest, OracleStopsAlwaysAndConfiguresUntilAFinalStop) {
  {
    COracleHost host(server, u"Valdora.Plexaro.V4");
    // Reaches the plug-in even though nothing was started, unlike the OPC UA host, which stays
    // quiet in that case.
    host.Stop(false);
    host.Start(1);
    host.Configure(nullptr);
    host.Stop(true);
    // The configure and the start after the final stop add nothing to the list below. The
    // uninitialise at its end comes from the destructor.
    host.Configure(nullptr);
    host.Start(0);
  }
  EXPECT_EQ(stubs::Entries(), (Entries{"OracleInitialize", "OracleStop", "OracleStart", "OracleConfigure", "OracleStop",
                                       "OracleUninitialize"}));
  EXPECT_EQ(DetailOf("OracleStart"), u"1");
  EXPECT_TRUE(log.Events().empty()) << "the connector's start and stop log nothing";
}

TEST_F(HostsTest, OracleDataTravelsThroughTheBinarySection) {
  COracleHost host(server, u"Valdora.Plexaro.V4");
  CPlugInManager manager;
  manager.Add(&host);
  // The manager has one host here, so its answer must be the one the connector gives.
  stubs::Plan("OracleModified", {Behaviour::Answer, 1});
  EXPECT_TRUE(manager.IsModified());
  CMemFile file;
  ASSERT_TRUE(manager.SaveBinary(&file));
  // The bytes are read through a second file over this vector, which has to stay alive until the
  // load is done.
  std::vector<BYTE> bytes = file.Detach();
  CMemFile in(bytes.data(), static_cast<UINT>(bytes.size()));
  ASSERT_TRUE(manager.LoadBinary(&in));
  EXPECT_EQ(DetailOf("OracleLoadBinary"), u"ORA1");
  stubs::Plan("OracleIsConfigured", {Behaviour::Answer, 0});
  CMemFile none;
  ASSERT_TRUE(manager.SaveBinary(&none));
  // Eight bytes are the section's header alone: version, project word and an entry count of zero.
  EXPECT_EQ(none.GetLength(), 8u) << "a connector without configuration writes no entry";
}

TEST_F(HostsTest, OracleDataTravelsThroughTheXmlSection) {
  COracleHost host(server, u"Valdora.Plexaro.V4");
  CPlugInManager manager;
  manager.Add(&host);
  const std::filesystem::path path = TempFolder() / "project.xml";
  ASSERT_TRUE(SaveProjectXml(manager, path));
  // The host hands its own prefix on to the connector, the same one the project is loaded with
  // below.
  EXPECT_EQ(DetailOf("OracleSaveXml"), u"oralink");
  ASSERT_TRUE(LoadProjectXml(manager, path, u"oralink"));
  EXPECT_EQ(DetailOf("OracleLoadXml"), u"on");
}

TEST_F(HostsTest, WindowsCeProbeAnswersOnlyWithTheLibrary) {
  // Without the library the answer is a plain no. The temporary object is gone before the folder
  // changes, so the probe below looks for the library afresh.
  EXPECT_FALSE(CCeDeploymentLibrary().IsWindowsCeSupported(u"Modbus RTU Serial"));
  ScopedFolder bare(nx::paths::FromOs(NX_PLUGIN_STUBS_DIR "/plugins/"));
  CCeDeploymentLibrary probe;
  EXPECT_TRUE(probe.IsWindowsCeSupported(u"Modbus RTU Serial"));
  EXPECT_EQ(DetailOf("IsWindowsCeSupported"), u"Modbus RTU Serial");
  // Covers both probes: neither the absent library nor the successful question leaves an event.
  EXPECT_TRUE(log.Events().empty());
}

}  // namespace
}  // namespace nx::plugins::test
