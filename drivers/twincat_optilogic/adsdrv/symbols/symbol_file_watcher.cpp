#include "drivers/twincat_optilogic/adsdrv/symbols/symbol_file_watcher.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <utility>

#include "platform/paths/paths.h"
#include "platform/sync/tick_wait.h"

namespace nx::adsdrv {
namespace {

// The file's last-write time in 100 ns units, as the upper and lower halves the comparison
// below takes apart; nothing when the file cannot be looked at.
std::optional<std::uint64_t> LastWriteTime(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return static_cast<std::uint64_t>(info.st_mtim.tv_sec) * 10'000'000u +
         static_cast<std::uint64_t>(info.st_mtim.tv_nsec) / 100u;
}

// A change counts when the time differs and did not go back in its upper half (a restored
// older copy of the file is not a change).
bool MovedForward(std::uint64_t stored, std::uint64_t now) { return now != stored && (now >> 32) >= (stored >> 32); }

}  // namespace

CSymbolFileWatcher::CSymbolFileWatcher(SymbolFileListener* listener, std::u16string path, DWORD intervalMs)
    : m_listener(listener), m_path(std::move(path)), m_intervalMs(intervalMs) {
  if (m_listener == nullptr) throw std::invalid_argument("symbol file watcher without a listener");
  if (!m_thread.Start([this] { Watch(); })) throw std::runtime_error("symbol file watcher thread");
}

CSymbolFileWatcher::~CSymbolFileWatcher() {
  {
    std::lock_guard lock(m_mutex);
    m_stop = true;
  }
  m_stopChanged.notify_all();
  m_thread.Join(m_intervalMs);
}

bool CSymbolFileWatcher::WaitForStop() {
  std::unique_lock lock(m_mutex);
  return nx::sync::WaitOnTick(m_stopChanged, lock, m_intervalMs, [this] { return m_stop; });
}

void CSymbolFileWatcher::Watch() {
  const std::string path = nx::paths::ToOs(m_path);
  const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) return;
  std::optional<std::uint64_t> stored = LastWriteTime(path);
  while (!WaitForStop()) {
    const std::optional<std::uint64_t> now = LastWriteTime(path);
    if (!now || (stored && !MovedForward(*stored, *now))) continue;
    const bool first = !stored;
    stored = now;
    if (!first) m_listener->OnSymbolFileChanged();
  }
  ::close(file);
}

}  // namespace nx::adsdrv
