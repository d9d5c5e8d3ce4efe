#include "drivers/ge/drv_focas_tcp/server_monitor.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <system_error>
#include <vector>

#include "drivers/ge/drv_focas_tcp/strings.h"
#include "drivers/kit/transport/blocking_request.h"
#include "drivers/vallib_3/services.h"
#include "platform/paths/paths.h"
#include "platform/sync/critical_section.h"
#include "platform/sync/kernel_api.h"
#include "platform/sync/kernel_object.h"
#include "platform/sync/message_queue.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/sync/scoped_lock.h"
#include "platform/sync/waitable.h"
#include "platform/ui/shell_execute.h"

namespace nx::focas_tcp {
namespace {

using Lock = nx::sync::ScopedLock<CCriticalSection>;

constexpr DWORD kWatchMs = 5000;
constexpr DWORD kLaunchPauseMs = 1000;
constexpr int kLaunchTries = 5;
// A launch awaits no reply: it looks whether the program runs.
constexpr std::uint32_t kNoReplyAwaited = 0;
// A channel's thread handles a notification at once unless it is stopping; a bound keeps a
// stopping channel from holding the monitor.
constexpr UINT kNotifyBoundMs = 5000;
constexpr DWORD kStopBoundMs = 10000;
constexpr std::size_t kProcessNameBytes = 15;
constexpr INT_PTR kServerNotRunning = 2;

// The running program's path: the driver's registry value, else the program folder's file.
std::string ServerPath() {
  const std::u16string fallback = nx::paths::ProgramFolder() + kMessageServerFile;
  CString path;
  FwReadRegistryString(kMessageServerValue, fallback.c_str(), path);
  const std::u16string chosen = path.IsEmpty() ? fallback : std::u16string(static_cast<const WCHAR*>(path));
  return nx::paths::ToOs(chosen);
}

// The name and state of a process from its stat line: "pid (name) S ...".
bool LiveProcessNamed(const std::filesystem::path& stat, const std::string& name) {
  std::ifstream in(stat);
  std::string line;
  if (!std::getline(in, line)) return false;
  const std::size_t open = line.find('(');
  const std::size_t close = line.rfind(')');
  if (open == std::string::npos || close == std::string::npos || close < open || close + 2 >= line.size()) {
    return false;
  }
  const char state = line[close + 2];
  return state != 'Z' && state != 'X' && line.compare(open + 1, close - open - 1, name) == 0;
}

struct MonitorRegistry {
  nx::sync::OrderedMutex mutex{nx::sync::LockLevel::kDriverObject};
  std::weak_ptr<CFocasServerMonitor> monitor;  // guarded by mutex
};

MonitorRegistry& Registry() {
  static MonitorRegistry registry;
  return registry;
}

}  // namespace

bool IsProgramRunning(const std::string& fileName) {
  const std::string name = fileName.substr(0, kProcessNameBytes);
  if (name.empty()) return false;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string pid = entry.path().filename().string();
    if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) continue;
    if (LiveProcessNamed(entry.path() / "stat", name)) return true;
  }
  return false;
}

struct CFocasServerMonitor::State {
  State() = default;
  ~State() {
    CloseHandle(stop);
    CloseHandle(launch);
  }
  State(const State&) = delete;
  State& operator=(const State&) = delete;

  void Run();
  void LaunchServer();
  void Report(UINT id);
  // False when the stop came during the pause.
  bool Pause(DWORD ms) { return WaitForSingleObjectOnTick(stop, ms) == WAIT_TIMEOUT; }
  bool Stopping() { return WaitForSingleObject(stop, 0) == WAIT_OBJECT_0; }

  HANDLE stop = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  HANDLE launch = CreateEvent(nullptr, FALSE, FALSE, nullptr);
  CCriticalSection lock{nx::sync::LockLevel::kDriverLeaf};
  std::array<HWND, kMonitorSlots> windows{};  // guarded by lock
  bool launchPending = false;                 // guarded by lock
  bool knownRunning = true;                   // the thread's own
};

CFocasServerMonitor::CFocasServerMonitor() : m_state(std::make_shared<State>()) {}

CFocasServerMonitor::~CFocasServerMonitor() {
  SetEvent(m_state->stop);
  if (!m_thread.Owned() || m_thread.Join(kStopBoundMs)) return;
  FwLogFormatted(u"The message server monitor of the Focas driver did not end within %d ms and was let go.",
                 static_cast<int>(kStopBoundMs));
  m_thread.JoinOrRetire(0);
}

std::shared_ptr<CFocasServerMonitor> CFocasServerMonitor::Acquire() {
  MonitorRegistry& registry = Registry();
  std::lock_guard lock(registry.mutex);
  if (auto monitor = registry.monitor.lock()) return monitor;
  auto monitor = std::make_shared<CFocasServerMonitor>();
  if (!monitor->m_thread.Start([state = monitor->m_state] { state->Run(); })) return nullptr;
  registry.monitor = monitor;
  return monitor;
}

void CFocasServerMonitor::RegisterWindow(int slot, HWND window) {
  if (slot < 0 || slot >= kMonitorSlots) return;
  Lock lock(m_state->lock);
  m_state->windows[static_cast<std::size_t>(slot)] = window;
}

void CFocasServerMonitor::RequestLaunch() {
  Lock lock(m_state->lock);
  if (m_state->launchPending) return;
  m_state->launchPending = true;
  SetEvent(m_state->launch);
}

void CFocasServerMonitor::State::Run() {
  const HANDLE events[] = {stop, launch};
  for (;;) {
    const DWORD woken = WaitForMultipleObjectsOnTick(2, events, FALSE, kWatchMs);
    if (woken == WAIT_OBJECT_0 + 1) {
      LaunchServer();
      continue;
    }
    if (woken != WAIT_TIMEOUT) return;
    std::vector<std::pair<int, HWND>> registered;
    {
      Lock held(lock);
      if (launchPending) continue;
      for (int slot = 0; slot < kMonitorSlots; ++slot) {
        if (HWND window = windows[static_cast<std::size_t>(slot)]) registered.emplace_back(slot, window);
      }
    }
    if (IsProgramRunning(std::filesystem::path(ServerPath()).filename().string())) continue;
    Report(strings::kServerNotRunning);
    for (const auto& [slot, window] : registered) {
      if (Stopping()) return;
      DWORD_PTR result = 0;
      SendMessageTimeoutW(window, WM_APP + static_cast<UINT>(slot), static_cast<WPARAM>(kServerNotRunning), 0,
                          SMTO_NORMAL, kNotifyBoundMs, &result);
    }
  }
}

void CFocasServerMonitor::State::LaunchServer() {
  {
    Lock held(lock);
    launchPending = true;
  }
  const auto finish = [this] {
    Lock held(lock);
    launchPending = false;
  };
  if (!Pause(kLaunchPauseMs)) return finish();
  const std::string path = ServerPath();
  const std::string name = std::filesystem::path(path).filename().string();
  // A start that fails is tried again at once; one that starts looks after a pause whether the
  // program runs.
  using AttemptEnd = kit::BlockingRequest::AttemptEnd;
  kit::BlockingRequest launches(nx::sync::FindHandleAs<nx::sync::WaitableObject>(stop));
  const kit::BlockingRequest::Outcome outcome = launches.Run(kit::RequestAttempts(kLaunchTries), kNoReplyAwaited, [&] {
    if (!nx::ui::LaunchProgram({path})) return AttemptEnd::NoReply();
    if (!launches.Pause(kLaunchPauseMs)) return AttemptEnd::Stopped();
    return IsProgramRunning(name) ? AttemptEnd::Finished() : AttemptEnd::NoReply();
  });
  if (outcome == kit::BlockingRequest::Outcome::Stopped) return finish();
  Report(outcome == kit::BlockingRequest::Outcome::Finished ? strings::kServerLaunched : strings::kServerLaunchFailed);
  finish();
}

void CFocasServerMonitor::State::Report(UINT id) {
  if (id == strings::kServerLaunched) {
    knownRunning = true;
    FwLogMessage(id);
    return;
  }
  if (!knownRunning) return;
  knownRunning = false;
  FwLogMessage(id);
}

}  // namespace nx::focas_tcp
