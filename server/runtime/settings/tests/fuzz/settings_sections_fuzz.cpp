// The settings categories on any ini file: loading never crashes, every value it keeps lies
// in its range, the lookups of the "OPC UA" endpoints agree with each other, and what the
// categories save loads back to the same values.
//
// The input is the whole ini file.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/paths/paths.h"
#include "server/runtime/settings/general_settings.h"
#include "server/runtime/settings/settings_category_list.h"
#include "server/runtime/settings/ua_settings.h"
#include "server/runtime/settings/view_settings.h"

namespace {

using nx::settings::CGeneralSettings;
using nx::settings::CSettingsCategoryList;
using nx::settings::CUaSettings;
using nx::settings::CViewSettings;

void Check(bool holds) {
  if (!holds) std::abort();
}

void CheckGeneral(const CGeneralSettings& general) {
  Check(general.exitOption >= 0 && general.exitOption < CGeneralSettings::kExitOptionCount);
  Check(general.exitTimeoutSeconds >= CGeneralSettings::kMinExitTimeout &&
        general.exitTimeoutSeconds <= CGeneralSettings::kMaxExitTimeout);
  Check(general.mruCount >= CGeneralSettings::kMinMruCount && general.mruCount <= CGeneralSettings::kMaxMruCount);
  Check(general.csvDelimiter == u',' || general.csvDelimiter == u';');
  Check(general.defaultProject.GetLength() <= 254);
}

// Checks the limits and the endpoints; the limits' values, in the table's order.
std::array<DWORD, CUaSettings::kLimitCount> CheckUa(CUaSettings& ua) {
  std::array<DWORD, CUaSettings::kLimitCount> values{};
  std::size_t at = 0;
  for (const nx::settings::UaLimit& limit : CUaSettings::Limits()) {
    const DWORD value = ua.GetLimit(limit.key);
    Check(value >= limit.low && value <= limit.high);
    values[at++] = value;
  }
  Check(ua.GetEndpointCount() >= 1);
  for (int endpoint = 0; endpoint < ua.GetEndpointCount(); ++endpoint) {
    const CString url = ua.GetEndpointUrl(endpoint);
    Check(!url.IsEmpty());
    for (int policy = 0; policy < ua.GetSecurityPolicyCount(url); ++policy) {
      const CString name = ua.GetSecurityPolicy(url, policy);
      Check(!name.IsEmpty() && ua.GetSecurityModeCount(url, name) >= 1);
    }
    Check(ua.GetSecurityPolicy(url, ua.GetSecurityPolicyCount(url)).IsEmpty());
  }
  return values;
}

bool SameGeneral(const CGeneralSettings& a, const CGeneralSettings& b) {
  return a.confirmDelete == b.confirmDelete && a.confirmDisconnect == b.confirmDisconnect &&
         a.promptSaveChanges == b.promptSaveChanges && a.backupProjectOnSave == b.backupProjectOnSave &&
         a.exitOption == b.exitOption && a.exitTimeoutSeconds == b.exitTimeoutSeconds && a.mruCount == b.mruCount &&
         a.csvDelimiter == b.csvDelimiter;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path =
      (std::filesystem::temp_directory_path() / ("nx-settings-fuzz-" + std::to_string(::getpid()) + ".ini")).string();
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  CSettingsCategoryList list;
  list.SetIniPath(nx::paths::FromOs(path).c_str());
  CGeneralSettings general;
  CViewSettings view;
  CUaSettings ua(list);
  list.Register(&general);
  list.Register(&view);
  ua.Register();
  CheckGeneral(general);
  const auto limits = CheckUa(ua);

  general.Save();
  view.Save();
  ua.Save();
  CGeneralSettings generalAgain;
  CViewSettings viewAgain;
  CUaSettings uaAgain(list);
  list.Register(&generalAgain);
  list.Register(&viewAgain);
  uaAgain.Register();
  Check(SameGeneral(general, generalAgain));
  Check(view.hideOnClientStart == viewAgain.hideOnClientStart && view.hideOnMinimize == viewAgain.hideOnMinimize);
  // The platform reads integers as 32-bit signed numbers: a limit above 2147483647 is saved
  // unsigned and comes back as 2147483647, still in its range.
  std::size_t at = 0;
  for (const nx::settings::UaLimit& limit : CUaSettings::Limits()) {
    Check(uaAgain.GetLimit(limit.key) == std::min<DWORD>(limits[at++], 2147483647u));
  }
  return 0;
}
