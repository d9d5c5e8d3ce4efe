// The client's start-up and shut-down: the text module, the one instance, the paths derived
// from the program path, help and the custom remote machines of the ini file.
#include "tools/dxclient/app/client_app.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "platform/com/apartment.h"
#include "platform/com/class_registry.h"
#include "platform/opc/opc_categories.h"
#include "platform/opc/opc_server_list.h"
#include "platform/paths/paths.h"
#include "platform/service/instance_lock.h"
#include "platform/text/utf.h"
#include "platform/ui/help.h"
#include "tests/support/pump_until.h"
#include "tools/dxclient/app/client_ids.h"
#include "tools/dxclient/app/main_wnd.h"
#include "tools/dxclient/app/tests/client_fixture.h"

namespace nx::dxclient {
namespace {

using testing::ClientTest;

// Copies the names into standard strings, keeping their order, so that whole lists can be compared
// and printed.
std::vector<std::u16string> Names(const CClientApp& app) {
  std::vector<CString> names;
  app.GetCustomMachines(names);
  std::vector<std::u16string> out;
  for (const CString& name : names) out.emplace_back(std::u16string_view(name));
  return out;
}

// An empty name is skipped without ending the reading: with Count=3 and Name1 empty, Name0 and
// Name2 remain. A negative count reads nothing, as does a file without the section.
TEST_F(ClientTest, TheCustomMachinesOfTheIniFile) {
  struct Case {
    const char* name;
    std::string ini;
    std::vector<std::u16string> machines;
  };
  const Case cases[] = {
      {"count 3 with the second name empty",
       "[Custom Remote Machines]\nCount=3\nName0=host1\nName1=\nName2=host3\n",
       {u"host1", u"host3"}},
      {"names past the count are not read",
       "[Custom Remote Machines]\nCount=1\nName0=host1\nName1=host2\n",
       {u"host1"}},
      {"a negative count", "[Custom Remote Machines]\nCount=-2\nName0=host1\n", {}},
      {"no section", "", {}},
  };
  for (const Case& c : cases) {
    // The file is written before Start, which reads it; Stop ends the client so that the next case
    // begins with a new one.
    folder_.WriteAll("my.client.ini", c.ini);
    ASSERT_TRUE(Start()) << c.name;
    EXPECT_EQ(Names(*app_), c.machines) << c.name;
    Stop();
  }
}

// From HOST1, a, b, c the duplicate host1 is refused, host2 goes to the end, and a and b are
// removed. That leaves HOST1, c, host2: three names in list order, which the restarted client must
// read back.
TEST_F(ClientTest, AddingAndRemovingCustomMachinesIgnoresCaseAndIsSavedAtTheEnd) {
  folder_.WriteAll("my.client.ini", "[Custom Remote Machines]\nCount=4\nName0=HOST1\nName1=a\nName2=b\nName3=c\n");
  ASSERT_TRUE(Start());
  EXPECT_FALSE(app_->AddCustomMachine(u"host1"));
  EXPECT_TRUE(app_->AddCustomMachine(u"host2"));
  EXPECT_TRUE(app_->RemoveCustomMachine(u"A"));
  EXPECT_FALSE(app_->RemoveCustomMachine(u"nowhere"));
  EXPECT_TRUE(app_->RemoveCustomMachine(u"b"));
  EXPECT_EQ(Names(*app_), (std::vector<std::u16string>{u"HOST1", u"c", u"host2"}));
  ASSERT_TRUE(Restart());
  EXPECT_EQ(Names(*app_), (std::vector<std::u16string>{u"HOST1", u"c", u"host2"}));
  // The gaps left by the removed names are closed in the file, so the count falls from 4 to 3.
  EXPECT_NE(folder_.ReadAll("my.client.ini").find("Count=3"), std::string::npos);
}

TEST_F(ClientTest, ThePathsAndTheHelpFileFollowTheProgramPath) {
  ASSERT_TRUE(Start());
  // Folder keeps the trailing separator, which is why "help/dxclient.chm" can be appended
  // directly.
  const std::u16string folder(nx::paths::Folder(program_));
  EXPECT_EQ(app_->IniPath(), program_ + u".ini");
  EXPECT_EQ(app_->ProgramFolder(), folder);
  EXPECT_EQ(app_->HelpFilePath(), folder + u"help/dxclient.chm");
  // Created before the first help call so that it catches all three requests.
  nx::ui::HelpRecorder help;
  app_->WinHelp(kHelpMachineNameDialog, HELP_CONTEXT);
  app_->OnCmdMsg(kCmdHelpContents, 0, nullptr, nullptr);
  app_->OnCmdMsg(kCmdHelpFinder, 0, nullptr, nullptr);
  const std::vector<nx::ui::HelpRequest> requests = help.Requests();
  ASSERT_EQ(requests.size(), 3u);
  // The context request carries the topic's id as its data; the two menu commands open the help
  // file without one, so their data is 0.
  EXPECT_EQ(requests[0].file, folder + u"help/dxclient.chm");
  EXPECT_EQ(requests[0].command, HH_HELP_CONTEXT);
  EXPECT_EQ(requests[0].data, kHelpMachineNameDialog);
  for (std::size_t i = 1; i < requests.size(); ++i) {
    EXPECT_EQ(requests[i].command, HH_DISPLAY_TOPIC) << i;
    EXPECT_EQ(requests[i].data, 0u) << i;
  }
}

TEST_F(ClientTest, WithoutItsTextModuleTheClientEndsQuietly) {
  // Start creates app_ before it initialises it, so the object can still be questioned after a
  // failed start. IsOtherInstance tells this failure from a start that gave way to a running
  // client.
  EXPECT_FALSE(Start(u"no_such_dxclient_text.dll"));
  EXPECT_FALSE(app_->IsOtherInstance());
  EXPECT_EQ(app_->GetMainWnd(), nullptr);
  Stop();
  // A failed start must leave no current client behind, or the next one could not run.
  EXPECT_EQ(CClientApp::Current(), nullptr);
  EXPECT_TRUE(Start()) << "a later start runs";
}

TEST_F(ClientTest, ASecondStartBringsTheRunningWindowForwardAndEnds) {
  ASSERT_TRUE(Start());
  // The lock's name comes from the text module, so it is read while the client runs and kept for
  // the second half, after Stop.
  const std::string lockName = nx::text::Utf16ToUtf8(std::u16string_view(app_->LoadText(kTextInstanceName)));
  CMainWnd* window = app_->GetMainWnd();
  ASSERT_NE(window, nullptr);
  // Minimized first, so that being brought forward makes a visible difference.
  window->ShowWindow(SW_SHOWMINIMIZED);
  ASSERT_TRUE(window->IsIconic());
  {
    // A second process finds the lock taken and asks the running one.
    nx::service::InstanceLock second(lockName);
    ASSERT_FALSE(second.IsOwner());
    EXPECT_TRUE(second.SendToOwner("show"));
  }
  // The request does not take effect within SendToOwner, so messages are pumped until the window
  // is restored, for at most 30 seconds.
  EXPECT_TRUE(nx::sync::testing::PumpMessagesUntil([window] { return !window->IsIconic(); }, std::chrono::seconds(30)));
  EXPECT_TRUE(window->IsWindowVisible());
  Stop();

  // Now the other way round: another process runs, and this start ends after asking it.
  nx::service::InstanceLock running(lockName);
  ASSERT_TRUE(running.IsOwner());
  // Atomic, so the count is right whichever thread the listener is called on.
  std::atomic<int> asked{0};
  running.Listen([&asked](std::string_view request) {
    if (request == "show") ++asked;
  });
  EXPECT_FALSE(Start());
  EXPECT_TRUE(app_->IsOtherInstance());
  EXPECT_EQ(app_->GetMainWnd(), nullptr);
  EXPECT_TRUE(nx::sync::testing::PumpMessagesUntil([&asked] { return asked.load() == 1; }, std::chrono::seconds(30)));
}

TEST_F(ClientTest, TheClientServesTheServerListOnlyWhileNothingElseDoes) {
  // Asks COM for the class object to see whether one is registered, and releases it at once so
  // that the probe holds no reference.
  auto registered = [] {
    IUnknown* list = nullptr;
    const bool found = SUCCEEDED(CoGetClassObject(CLSID_OpcServerList, CLSCTX_INPROC_SERVER, nullptr, IID_IUnknown,
                                                  reinterpret_cast<void**>(&list)));
    if (list != nullptr) list->Release();
    return found;
  };
  // The test initialises COM itself because it probes before the client starts and after it ends;
  // CoUninitialize at the bottom balances this call.
  ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
  EXPECT_FALSE(registered());
  ASSERT_TRUE(Start());
  EXPECT_TRUE(registered()) << "the client's discovery finds the computer's servers";
  Stop();
  EXPECT_FALSE(registered()) << "revoked at the end";
  DWORD cookie = 0;
  // Now the process registers the list before the client starts. The client must then neither
  // replace this registration nor revoke it when it ends, so it is still found after Stop and the
  // test revokes it by its own cookie.
  ASSERT_EQ(nx::opc::RegisterServerList(&cookie), S_OK);
  ASSERT_TRUE(Start());
  Stop();
  EXPECT_TRUE(registered()) << "the process's own registration stays";
  CoRevokeClassObject(cookie);
  CoUninitialize();
}

// The switch works with a slash or a dash and in any case. Without a prefix "nonetwork" is taken
// as the file name, and an unknown switch such as "/other" changes neither value.
TEST(ClientCommandLineTest, NonetworkClearsTheNetworkBrowsingFlag) {
  struct Case {
    std::vector<std::u16string> arguments;
    bool networkBrowsing;
    std::u16string fileName;
  };
  const Case cases[] = {
      {{}, true, u""},
      {{u"/NoNetwork"}, false, u""},
      {{u"-nonetwork", u"file.txt"}, false, u"file.txt"},
      {{u"nonetwork"}, true, u"nonetwork"},
      {{u"/other"}, true, u""},
  };
  for (const Case& c : cases) {
    // A new object for each case, so no flag or file name carries over from the one before.
    CClientCommandLineInfo info;
    info.Parse(c.arguments);
    EXPECT_EQ(info.m_networkBrowsing, c.networkBrowsing) << ::testing::PrintToString(c.arguments.size());
    EXPECT_EQ(std::u16string_view(info.m_strFileName), c.fileName);
  }
}

}  // namespace
}  // namespace nx::dxclient
