// The computer's name, as GetComputerNameW gives it: the host name the OS reports, or the
// name a test has set.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/win/types.h"

inline constexpr DWORD ERROR_BUFFER_OVERFLOW = 111;

// Copies the name with its terminating zero into `buffer` of *size characters and sets
// *size to the name's length. A buffer too small fails with ERROR_BUFFER_OVERFLOW and sets
// *size to the characters needed, zero included.
BOOL GetComputerNameW(WCHAR* buffer, DWORD* size);

namespace nx::win {

// The name GetComputerNameW gives, whatever its length; empty when the OS cannot tell.
std::u16string ComputerName();

// Makes GetComputerNameW answer `name` until destroyed. For tests.
class ScopedComputerName {
 public:
  explicit ScopedComputerName(std::u16string_view name);
  ~ScopedComputerName();
  ScopedComputerName(const ScopedComputerName&) = delete;
  ScopedComputerName& operator=(const ScopedComputerName&) = delete;

 private:
  std::optional<std::u16string> m_previous;
};

}  // namespace nx::win
