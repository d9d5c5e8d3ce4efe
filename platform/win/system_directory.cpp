#include "platform/win/system_directory.h"

#include <unistd.h>

#include <climits>

#include "platform/win/text_override.h"

namespace nx::win {
namespace {

TextOverride& Override() {
  static auto* const folder = new TextOverride;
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
  const auto folder = Override().Get();
  return folder ? *folder : ProgramSystemFolder();
}

}  // namespace

ScopedSystemDirectory::ScopedSystemDirectory(std::u16string_view folder)
    : m_previous(Override().Exchange(std::u16string(folder))) {}

ScopedSystemDirectory::~ScopedSystemDirectory() { Override().Exchange(std::move(m_previous)); }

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
