/*
 * Answers with the name a test has set, else asks the OS for the host name on each call.
 */
#include "platform/win/computer_name.h"

#include <unistd.h>

#include <climits>

#include "platform/win/last_error.h"
#include "platform/win/text_override.h"

namespace nx::win {
namespace {

TextOverride& Override() {
  // Allocated once and never destroyed, so it can still be used while other static objects are
  // torn down at exit.
  static auto* const name = new TextOverride;
  return *name;
}

// Host names are ASCII.
std::u16string HostName() {
  char name[HOST_NAME_MAX + 1] = {};
  // The last byte is held back and stays zero, so the loop below finds an end even if a long name
  // is cut.
  if (gethostname(name, sizeof(name) - 1) != 0) return {};
  std::u16string wide;
  for (const char* c = name; *c != 0; ++c) wide += static_cast<char16_t>(static_cast<unsigned char>(*c));
  return wide;
}

}  // namespace

std::u16string ComputerName() {
  const auto name = Override().Get();
  return name ? *name : HostName();
}

ScopedComputerName::ScopedComputerName(std::u16string_view name)
    : m_previous(Override().Exchange(std::u16string(name))) {}

ScopedComputerName::~ScopedComputerName() { Override().Exchange(std::move(m_previous)); }

}  // namespace nx::win

BOOL GetComputerNameW(WCHAR* buffer, DWORD* size) {
  const std::u16string name = nx::win::ComputerName();
  // Counts the terminating zero: a four-letter name needs 5, and success then reports 4.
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
