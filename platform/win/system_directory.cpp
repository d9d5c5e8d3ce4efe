#include "platform/win/system_directory.h"

#include <unistd.h>

#include <climits>
#include <mutex>
#include <optional>

namespace nx::win {
namespace {

// A plain mutex: the lock order lives in platform/sync, which stands on this library; the
// lock is held for one copy of the folder and nothing is taken under it.
std::mutex& OverrideLock() {
  static auto* const lock = new std::mutex;
  return *lock;
}

std::optional<std::u16string>& Override() {
  static auto* const folder = new std::optional<std::u16string>;
  return *folder;
}

// "<folder of the program>/system"; empty when the program's path cannot be read. Paths are
// taken byte by byte, as the program folder's are ASCII in every installation.
std::u16string ProgramSystemFolder() {
  char path[PATH_MAX + 1] = {};
  const ssize_t length = readlink("/proc/self/exe", path, PATH_MAX);
  if (length <= 0) return {};
  std::u16string folder(path, path + length);
  const std::size_t slash = folder.rfind(u'/');
  if (slash == std::u16string::npos) return {};
  folder.resize(slash);
  return folder + u"/system";
}

std::u16string SystemFolder() {
  std::lock_guard lock(OverrideLock());
  return Override() ? *Override() : ProgramSystemFolder();
}

}  // namespace

ScopedSystemDirectory::ScopedSystemDirectory(std::u16string_view folder) {
  std::lock_guard lock(OverrideLock());
  m_hadPrevious = Override().has_value();
  if (m_hadPrevious) m_previous = *Override();
  Override() = std::u16string(folder);
}

ScopedSystemDirectory::~ScopedSystemDirectory() {
  std::lock_guard lock(OverrideLock());
  if (m_hadPrevious)
    Override() = m_previous;
  else
    Override().reset();
}

}  // namespace nx::win

UINT GetSystemDirectoryW(WCHAR* buffer, UINT size) {
  const std::u16string folder = nx::win::SystemFolder();
  if (folder.empty()) return 0;
  const auto needed = static_cast<UINT>(folder.size() + 1);
  if (buffer == nullptr || size < needed) return needed;
  folder.copy(buffer, folder.size());
  buffer[folder.size()] = 0;
  return needed - 1;
}
