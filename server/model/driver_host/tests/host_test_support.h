// Test doubles of the runtime services the driver host calls, and program folders made of
// the stand-in modules (fixtures/) for the driver host's tests.
#pragma once

#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "platform/mfc/cstring.h"
#include "platform/resources/library.h"
#include "platform/win/types.h"
#include "server/model/driver_host/runtime_services.h"
#include "server/model/driver_host/server_messages.h"
#include "server/model/driver_host/server_strings.h"
#include "tests/support/server_resources.h"

namespace nx::model::host::test {

struct LoggedEvent {
  int type = 0;
  std::u16string text;
  std::u16string source;  // empty: the server itself
  bool operator==(const LoggedEvent&) const = default;
};

class RecordingEventLog final : public EventLog {
 public:
  void AddEvent(int eventType, const WCHAR* text, const WCHAR* source) override;
  // The events so far, and forgets them.
  std::vector<LoggedEvent> Take();

 private:
  std::mutex m_lock;
  std::vector<LoggedEvent> m_events;
};

class TestApplication final : public Application {
 public:
  HINSTANCE GetInstanceHandle() override { return nullptr; }
  HWND GetMainWindow() override { return nullptr; }
  HMODULE GetResourceModule() override { return nx::test::ServerResources(); }
  CString GetHelpFileExtension() override { return helpExtension; }
  CString GetProfilePath() override { return profilePath; }
  CHelpwrapBinding* GetHelpwrap() override { return helpwrap; }
  CDriverTable* GetDriverTable() override { return driverTable; }
  CTable* GetChannelTable() override { return channelTable; }
  CHostResolver* GetHostResolver() override { return hostResolver; }
  void BeginWaitCursor() override { ++waitCursorsBegun; }
  void EndWaitCursor() override { ++waitCursorsEnded; }

  CString helpExtension{u".chm"};
  CString profilePath;
  CHelpwrapBinding* helpwrap = nullptr;
  CDriverTable* driverTable = nullptr;
  CTable* channelTable = nullptr;
  CHostResolver* hostResolver = nullptr;
  int waitCursorsBegun = 0;
  int waitCursorsEnded = 0;
};

class TestSettings final : public Settings {
 public:
  DWORD GetResolverCacheSeconds() override { return cacheSeconds.load(); }
  WCHAR GetCsvDelimiter() override { return u','; }
  std::atomic<DWORD> cacheSeconds{30};
};

// The three doubles, installed for the object's lifetime.
struct TestServices {
  TestApplication application;
  RecordingEventLog eventLog;
  TestSettings settings;
  ScopedRuntimeServices installed{RuntimeServices{&application, &eventLog, &settings}};
};

// The server's text of a message formatted with text arguments, as the host logs it.
template <typename... Texts>
std::u16string MessageText(UINT messageId, const Texts*... arguments) {
  CString text;
  text.Format(ServerText(messageId), arguments...);
  return std::u16string(static_cast<const WCHAR*>(text));
}

// A server event (no source) of a message with text arguments, typed by the ID's range.
template <typename... Texts>
LoggedEvent ServerEvent(UINT messageId, const Texts*... arguments) {
  return LoggedEvent{EventTypeOfMessage(messageId), MessageText(messageId, arguments...), u""};
}

// A fresh folder with a "drivers" folder in it, removed with the object.
class ProgramFolder {
 public:
  ProgramFolder();
  ~ProgramFolder();
  ProgramFolder(const ProgramFolder&) = delete;
  ProgramFolder& operator=(const ProgramFolder&) = delete;

  // The folder and its drivers folder, each ending with '/'.
  std::u16string Root() const;
  std::u16string Drivers() const;
  // Copies a stand-in module ("alpha_u.dll") or any built file (a full path) into drivers/.
  std::u16string AddDriver(const std::string& fixtureFileOrPath);
  // Copies a built file into the folder itself, under `name`.
  void AddFile(const std::filesystem::path& source, const std::string& name);

 private:
  std::filesystem::path m_root;
};

// A stand-in driver module held loaded by the test, so that what it records survives the
// host's unloads.
class FixtureDriver {
 public:
  explicit FixtureDriver(const std::u16string& path);
  ~FixtureDriver();
  FixtureDriver(const FixtureDriver&) = delete;
  FixtureDriver& operator=(const FixtureDriver&) = delete;

  // The entry points called since the last time, space-separated.
  std::string TakeCalls();
  void SetStartResult(int result);
  void SetCreateContextThrows(bool throws);
  // Logs through the server callback the module was handed.
  int Log(const WCHAR* text);

 private:
  template <typename Function>
  Function Export(const char* name) const {
    return reinterpret_cast<Function>(GetProcAddress(m_module, name));
  }

  HMODULE m_module = nullptr;
};

std::filesystem::path FixtureFile(const std::string& name);

}  // namespace nx::model::host::test
