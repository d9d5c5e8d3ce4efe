// The system directory, as GetSystemDirectoryW gives it: the folder "system" beside the running
// program, where system libraries of this server (icmp.dll) are built, or the folder a test has
// set.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/win/types.h"

// Copies the folder, without a trailing separator and with its terminating zero, into `buffer`
// of `size` characters and returns its length. A buffer too small returns the characters needed,
// zero included, and copies nothing; 0 when the program's own path cannot be read.
UINT GetSystemDirectoryW(WCHAR* buffer, UINT size);

namespace nx::win {

// Makes GetSystemDirectoryW answer `folder` until destroyed. For tests.
class ScopedSystemDirectory {
 public:
  explicit ScopedSystemDirectory(std::u16string_view folder);
  ~ScopedSystemDirectory();
  ScopedSystemDirectory(const ScopedSystemDirectory&) = delete;
  ScopedSystemDirectory& operator=(const ScopedSystemDirectory&) = delete;

 private:
  std::optional<std::u16string> m_previous;
};

}  // namespace nx::win
