#include "server/runtime/plugin_hosts/plugin_paths.h"

#include "platform/paths/paths.h"

namespace nx::plugins {

CString ProgramFilePath(const WCHAR* relativePath) {
  return CString(nx::paths::Join(nx::paths::ProgramFolder(), nx::paths::ToNative(relativePath)).c_str());
}

}  // namespace nx::plugins
