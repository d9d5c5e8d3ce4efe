/*
 * Checks that installing a ServerHooks record puts each object in its slot and that leaving the
 * scope takes it out again, then checks one service slot by itself. The Quiet classes fill the
 * service interfaces with empty answers, because the first test mostly compares addresses. The
 * second test has a Greeting slot of its own, whose text shows which object answers. Both work on
 * global slots that outlive the test, and leave it to scoped installs to restore them.
 */
#include "server/composition/server_hooks.h"

#include <gtest/gtest.h>

#include <string>

namespace nx::composition {
namespace {

// Services that answer nothing: the tests only ask which object a slot hands out.
class QuietApplication final : public model::host::Application {
 public:
  HINSTANCE GetInstanceHandle() override { return nullptr; }
  HWND GetMainWindow() override { return nullptr; }
  HMODULE GetResourceModule() override { return nullptr; }
  CString GetHelpFileExtension() override { return CString(); }
  CString GetProfilePath() override { return CString(); }
  CHelpwrapBinding* GetHelpwrap() override { return nullptr; }
  CDriverTable* GetDriverTable() override { return nullptr; }
  CTable* GetChannelTable() override { return nullptr; }
  CHostResolver* GetHostResolver() override { return nullptr; }
  void BeginWaitCursor() override {}
  void EndWaitCursor() override {}
};
class QuietEventLog final : public model::host::EventLog {
 public:
  void AddEvent(int, const WCHAR*, const WCHAR*) override {}
};
class QuietSettings final : public model::host::Settings {
 public:
  DWORD GetResolverCacheSeconds() override { return 0; }
  // A semicolon, unlike the comma of the neutral settings, so that the two can be told apart by
  // value.
  WCHAR GetCsvDelimiter() override { return u';'; }
};
class QuietChannelDirectory final : public model::host::ChannelDirectory {
 public:
  std::vector<model::host::DriverChannel> ListChannels() override { return {}; }
};
class QuietRecords final : public model::RecordServices {
 public:
  DWORD GetCurrentUserRights() override { return 0; }
  std::optional<std::vector<CString>> GetNetworkAdapterNames() override { return std::nullopt; }
  DWORD FindNetworkAdapter(CString&) override { return 0; }
};
class QuietChannels final : public model::ChannelServices {
 public:
  model::ChannelDiagnosticsWindow* CreateDiagnosticsWindow(CChannel*) override { return nullptr; }
  CChannel* RunNewChannelWizard(CChannelTable*, CWnd*, CDriver*) override { return nullptr; }
  bool RunNewChannelProperties(CChannelTable*, CChannel*, CWnd*) override { return false; }
  void EditChannel(CChannelTable*, CChannel*, CWnd*) override {}
  void Pause(DWORD) override {}
};
class QuietDeviceUi final : public model::DeviceTableUi {
 public:
  int RunNewDeviceWizard(CDeviceTable*, CWnd*, CDevice*&) override { return 0; }
  int RunDevicePropertySheet(CDeviceTable*, CDevice*, bool, CWnd*) override { return 0; }
};
class QuietTags final : public model::TagServices {
 public:
  bool ResolveItem(const WCHAR*, DWORD, CItem*) override { return false; }
  bool ActivateItem(CItem*, bool) override { return false; }
  bool ReleaseItem(CItem*) override { return false; }
  CTag* FindTag(const WCHAR*) override { return nullptr; }
  void CreateInternalAliases(CTableObj*) override {}
  void RunTagPropertySheet(CTagTable*, CWnd*, CString*) override {}
  CTagGroup* RunTagGroupNameDialog(CTagGroupTable*, CTagGroup*, CWnd*) override { return nullptr; }
  void Pause(DWORD) override {}
};
class QuietDialogs final : public model::DialogServices {
 public:
  void BeginUndoEdit() override {}
  void RecordUndoObject(CTableObj*) override {}
  void CommitUndo() override {}
  void WinHelp(DWORD, UINT) override {}
};

// The editor slot takes a function, not an object, so there is no accessor whose address could be
// compared. This count shows whether a call arrived.
int g_booksEdited = 0;
void CountEdit(CPhoneBook&, CWnd*) { ++g_booksEdited; }

TEST(ServerHooks, InstallEverySlotAndRestoreThePreviousOnes) {
  // Declared outside the inner block so that they outlive the installation: the slots refer to
  // these objects until the scope ends.
  QuietApplication application;
  QuietEventLog eventLog;
  QuietSettings settings;
  QuietChannelDirectory channelDirectory;
  QuietRecords records;
  QuietChannels channels;
  QuietDeviceUi deviceUi;
  QuietTags tags;
  QuietDialogs dialogs;
  CPhoneBook book;
  {
    // Designated initializers must follow the order in which ServerHooks declares its fields. The
    // runtime slot is itself a record of three pointers: application, event log and settings.
    ScopedServerHooks installed(ServerHooks{.runtime = {&application, &eventLog, &settings},
                                            .channelDirectory = &channelDirectory,
                                            .records = &records,
                                            .channels = &channels,
                                            .deviceTableUi = &deviceUi,
                                            .tags = &tags,
                                            .dialogs = &dialogs,
                                            .phoneBookEditor = CountEdit});
    EXPECT_EQ(&model::host::App(), &application);
    EXPECT_EQ(&model::host::Log(), &eventLog);
    EXPECT_EQ(&model::host::ServerSettings(), &settings);
    EXPECT_EQ(&model::host::ProjectChannels(), &channelDirectory);
    EXPECT_EQ(&model::Records(), &records);
    EXPECT_EQ(&model::Channels(), &channels);
    EXPECT_EQ(&model::DeviceUi(), &deviceUi);
    EXPECT_EQ(&model::Tags(), &tags);
    EXPECT_EQ(&model::Dialogs(), &dialogs);
    // Goes through the installed CountEdit, which takes the count from 0 to 1.
    CPhoneBook::Edit(book);
    EXPECT_EQ(g_booksEdited, 1);
  }
  // Back to the neutral stand-ins.
  EXPECT_NE(&model::host::App(), &application);
  EXPECT_NE(&model::host::Log(), &eventLog);
  EXPECT_NE(&model::host::ServerSettings(), &settings);
  EXPECT_NE(&model::host::ProjectChannels(), &channelDirectory);
  EXPECT_NE(&model::Records(), &records);
  EXPECT_NE(&model::Channels(), &channels);
  EXPECT_NE(&model::DeviceUi(), &deviceUi);
  EXPECT_NE(&model::Tags(), &tags);
  EXPECT_EQ(model::host::ServerSettings().GetCsvDelimiter(), u',');
  EXPECT_NE(&model::Dialogs(), &dialogs);
  // With the scope gone this edit must not reach CountEdit, so the count stays at 1.
  CPhoneBook::Edit(book);
  EXPECT_EQ(g_booksEdited, 1);
}

// A small service made for the slot test; its text identifies the object that answers.
class Greeting {
 public:
  virtual ~Greeting() = default;
  virtual std::string Text() = 0;
};
class FixedGreeting final : public Greeting {
 public:
  explicit FixedGreeting(std::string text) : m_text(std::move(text)) {}
  std::string Text() override { return m_text; }

 private:
  std::string m_text;
};

// Must stand before g_greeting, which is built from it: globals of one source file are initialized
// in the order of their definitions.
FixedGreeting g_neutralGreeting{"neutral"};
model::host::ServiceSlot<Greeting> g_greeting{"the greeting", g_neutralGreeting};
// Wraps the member call in a free function, because ScopedInstall takes the installer as a
// template argument.
Greeting* InstallGreeting(Greeting* greeting) { return g_greeting.Install(greeting); }

// Takes one slot through empty, installed, nested and empty again. The order matters: the error
// comes only with the first use of the empty slot, so the capture has to start before anything
// else reads g_greeting.
TEST(ServiceSlot, AnEmptySlotAnswersNeutrallyAndLogsAnErrorOnItsFirstUseOnly) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(g_greeting.Get().Text(), "neutral");
  EXPECT_EQ(g_greeting.Get().Text(), "neutral");
  const std::string logged = testing::internal::GetCapturedStderr();
  // The text covers both reads above, so a second error line would make the comparison fail.
  EXPECT_EQ(logged, "nexhost: error: the greeting used before anything installed it; a neutral stand-in answers\n");

  FixedGreeting installed("installed");
  {
    model::host::ScopedInstall<Greeting*, InstallGreeting> scoped(&installed);
    EXPECT_EQ(g_greeting.Get().Text(), "installed");
    FixedGreeting inner("inner");
    {
      // The nested install remembers the object it displaced. Its end therefore brings back
      // "installed" and not the neutral greeting.
      model::host::ScopedInstall<Greeting*, InstallGreeting> nested(&inner);
      EXPECT_EQ(g_greeting.Get().Text(), "inner");
    }
    EXPECT_EQ(g_greeting.Get().Text(), "installed");
  }
  // The slot is empty once more but has already reported it, so it answers neutrally and the
  // captured text must be empty.
  testing::internal::CaptureStderr();
  EXPECT_EQ(g_greeting.Get().Text(), "neutral");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
}  // namespace nx::composition
