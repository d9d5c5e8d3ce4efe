#include "server/runtime/plugin_hosts/plugin_module.h"

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "platform/paths/paths.h"
#include "platform/sync/kernel_api.h"
#include "platform/sync/message_queue.h"
#include "platform/sync/ordered_mutex.h"
#include "server/model/driver_host/server_messages.h"
#include "server/runtime/plugin_hosts/plugin_texts.h"

namespace nx::plugins {
namespace {

std::atomic<DWORD> g_callTimeLimitMs{30000};

// Whether the loader's failure means a file that is there but is no module: a path names
// its file, a bare name the file in the program folder.
bool ModuleFileExists(const WCHAR* fileName) {
  const std::u16string_view name(fileName);
  const std::u16string path = nx::paths::FileName(name).size() == name.size()
                                  ? nx::paths::Join(nx::paths::ProgramFolder(), name)
                                  : std::u16string(name);
  std::error_code error;
  return std::filesystem::is_regular_file(nx::paths::ToOs(path), error);
}

struct BoundedCallState {
  BoundedCallState() : finishedEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
  ~BoundedCallState() {
    if (finishedEvent != nullptr) CloseHandle(finishedEvent);
  }
  BoundedCallState(const BoundedCallState&) = delete;
  BoundedCallState& operator=(const BoundedCallState&) = delete;

  nx::sync::OrderedMutex lock{nx::sync::LockLevel::kServerState};
  std::condition_variable_any done;
  bool finished = false;
  bool threw = false;
  // Set once `finished` is.
  HANDLE finishedEvent;
};

// Waits for the worker to finish, at most `limitMs`, serving the messages other threads send
// to the calling thread's windows meanwhile: a call that has to reach one of them (a plug-in
// closing its window on stopping) is served rather than left waiting for the thread that
// waits for the call. Posted messages stay queued. False on time-out.
bool WaitServingSentMessages(BoundedCallState& state, DWORD limitMs) {
  if (state.finishedEvent == nullptr) {
    std::unique_lock lock(state.lock);
    return state.done.wait_for(lock, std::chrono::milliseconds(limitMs), [&state] { return state.finished; });
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    const DWORD wait = left.count() > 0 ? static_cast<DWORD>(left.count()) : 0;
    const DWORD woke = MsgWaitForMultipleObjects(1, &state.finishedEvent, FALSE, wait, QS_SENDMESSAGE);
    if (woke == WAIT_OBJECT_0 + 1) {
      MSG ignored{};
      PeekMessageW(&ignored, nullptr, 0, 0, PM_NOREMOVE);
      continue;
    }
    std::lock_guard lock(state.lock);
    return state.finished;
  }
}

}  // namespace

DWORD GetCallTimeLimitMs() { return g_callTimeLimitMs.load(); }
void SetCallTimeLimitMs(DWORD limitMs) { g_callTimeLimitMs.store(limitMs); }

PlugInModule::PlugInModule(const WCHAR* displayName)
    : m_displayName(displayName), m_library(std::make_shared<CDynamicLibrary>()) {}

PlugInModule::~PlugInModule() { Free(); }

bool PlugInModule::Load(const WCHAR* fileName) {
  if (m_library->Load(fileName)) return true;
  if (ModuleFileExists(fileName))
    LogEventById(kMsgPlugInNotLoadable, static_cast<const WCHAR*>(m_displayName), fileName);
  return false;
}

void PlugInModule::Free() {
  if (!m_hung.load()) m_library->Free();
}

PlugInModule::Outcome PlugInModule::RunBounded(std::function<void()> call, std::shared_ptr<void> keepAlive) {
  auto state = std::make_shared<BoundedCallState>();
  // The worker holds the module and the caller's objects until the call returns, however
  // long that takes.
  std::thread worker([state, call = std::move(call), library = m_library, keepAlive = std::move(keepAlive)] {
    bool threw = false;
    try {
      call();
    } catch (...) {
      threw = true;
    }
    {
      std::lock_guard lock(state->lock);
      state->finished = true;
      state->threw = threw;
      state->done.notify_all();
    }
    if (state->finishedEvent != nullptr) SetEvent(state->finishedEvent);
  });
  if (!WaitServingSentMessages(*state, GetCallTimeLimitMs())) {
    m_hung.store(true);
    worker.detach();
    return Outcome::Hung;
  }
  worker.join();
  std::lock_guard lock(state->lock);
  return state->threw ? Outcome::Threw : Outcome::Returned;
}

void PlugInModule::ReportMissingEntry(const char* entry) const {
  LogEventById(kMsgPlugInEntryMissing, static_cast<const WCHAR*>(m_displayName),
               static_cast<const WCHAR*>(CString(entry)));
}

void PlugInModule::ReportFailure(const char* entry) const {
  LogEventById(kMsgPlugInCallFailed, static_cast<const WCHAR*>(m_displayName),
               static_cast<const WCHAR*>(CString(entry)));
}

void PlugInModule::ReportHung(const char* entry) {
  LogEventById(kMsgPlugInCallHung, static_cast<const WCHAR*>(m_displayName), static_cast<const WCHAR*>(CString(entry)),
               static_cast<unsigned>(GetCallTimeLimitMs() / 1000));
}

}  // namespace nx::plugins
