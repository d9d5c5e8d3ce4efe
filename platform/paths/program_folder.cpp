/*
 * Finds the running executable's folder and the user's runtime folder as UTF-16 text. The first
 * comes from /proc/self/exe unless an override is in force. Overrides share one value under one
 * lock, and each scope puts back what it found, so nested scopes must end in reverse order.
 */
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>

#include "platform/paths/paths.h"
#include "platform/sync/ordered_mutex.h"

namespace nx::paths {
namespace {

nx::sync::OrderedMutex g_overrideLock{nx::sync::LockLevel::kPlatformState};
std::optional<std::u16string> g_override;

}  // namespace

std::u16string ProgramPath() {
  std::error_code error;
  // A failed read leaves an empty path, and so an empty folder.
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::u16string{} : FromOs(exe.string());
}

std::u16string ProgramFolder() {
  {
    std::lock_guard lock(g_overrideLock);
    if (g_override) return *g_override;
  }
  return ToNative(Folder(ProgramPath()));
}

std::u16string UserRuntimeFolder() {
  const char* folder = std::getenv("XDG_RUNTIME_DIR");
  // Joining an empty name only adds the slash: "/tmp" becomes "/tmp/".
  return Join(FromOs(folder != nullptr && *folder != '\0' ? folder : "/tmp"), u"");
}

ScopedProgramFolder::ScopedProgramFolder(std::u16string_view folder) {
  std::lock_guard lock(g_overrideLock);
  m_hadPrevious = g_override.has_value();
  if (m_hadPrevious) m_previous = *g_override;
  g_override = Join(ToNative(folder), u"");
}

ScopedProgramFolder::~ScopedProgramFolder() {
  std::lock_guard lock(g_overrideLock);
  if (m_hadPrevious) {
    g_override = m_previous;
  } else {
    g_override.reset();
  }
}

}  // namespace nx::paths
