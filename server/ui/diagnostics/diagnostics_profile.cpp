#include "server/ui/diagnostics/diagnostics_profile.h"

#include <vector>

#include "platform/registry/profile.h"
#include "server/model/driver_host/runtime_services.h"

namespace nx::diagnostics {
namespace {

constexpr const WCHAR* kSection = u"Diagnostics";
// Room for a folder path and a face name.
constexpr DWORD kLongestText = 1024;

CString ProfilePath() { return nx::model::host::App().GetProfilePath(); }

}  // namespace

int ReadProfileInt(const WCHAR* key, int defaultValue) {
  return static_cast<int>(GetPrivateProfileInt(kSection, key, defaultValue, ProfilePath()));
}

void WriteProfileInt(const WCHAR* key, int value) {
  nx::registry::WriteProfileInt(kSection, key, value, ProfilePath());
}

CString ReadProfileString(const WCHAR* key, const WCHAR* defaultValue) {
  std::vector<WCHAR> buffer(kLongestText);
  GetPrivateProfileString(kSection, key, defaultValue, buffer.data(), kLongestText, ProfilePath());
  return CString(buffer.data());
}

void WriteProfileString(const WCHAR* key, const WCHAR* value) {
  WritePrivateProfileString(kSection, key, value, ProfilePath());
}

}  // namespace nx::diagnostics
