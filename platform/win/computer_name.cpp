#include "platform/win/computer_name.h"

#include <unistd.h>

#include <climits>
#include <mutex>
#include <optional>

#include "platform/win/last_error.h"

namespace nx::win {
namespace {

// A plain mutex: the lock order lives in platform/sync, which stands on this library; the
// lock is held for one copy of the name and nothing is taken under it.
std::mutex& OverrideLock() {
  static auto* const lock = new std::mutex;
  return *lock;
}

std::optional<std::u16string>& Override() {
  static auto* const name = new std::optional<std::u16string>;
  return *name;
}

// Host names are ASCII.
std::u16string HostName() {
  char name[HOST_NAME_MAX + 1] = {};
  if (gethostname(name, sizeof(name) - 1) != 0) return {};
  std::u16string wide;
  for (const char* c = name; *c != 0; ++c) wide += static_cast<char16_t>(static_cast<unsigned char>(*c));
  return wide;
}

std::u16string ComputerName() {
  std::lock_guard lock(OverrideLock());
  return Override() ? *Override() : HostName();
}

}  // namespace

ScopedComputerName::ScopedComputerName(std::u16string_view name) {
  std::lock_guard lock(OverrideLock());
  m_hadPrevious = Override().has_value();
  if (m_hadPrevious) m_previous = *Override();
  Override() = std::u16string(name);
}

ScopedComputerName::~ScopedComputerName() {
  std::lock_guard lock(OverrideLock());
  if (m_hadPrevious)
    Override() = m_previous;
  else
    Override().reset();
}

}  // namespace nx::win

BOOL GetComputerNameW(WCHAR* buffer, DWORD* size) {
  const std::u16string name = nx::win::ComputerName();
  const auto needed = static_cast<DWORD>(name.size() + 1);
  if (buffer == nullptr || size == nullptr || *size < needed) {
    if (size != nullptr) *size = needed;
    SetLastError(ERROR_BUFFER_OVERFLOW);
    return FALSE;
  }
  name.copy(buffer, name.size());
  buffer[name.size()] = 0;
  *size = needed - 1;
  return TRUE;
}
