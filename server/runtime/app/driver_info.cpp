#include "server/runtime/app/driver_info.h"

#include <algorithm>
#include <fstream>
#include <vector>

#include "platform/paths/paths.h"
#include "platform/resources/library.h"
#include "server/model/driver_host/driver.h"
#include "server/model/driver_host/driver_table.h"
#include "server/runtime/dialogs/about_dialog.h"

namespace nx::app {
namespace {

CString DriverVersion(const CDriver& driver) {
  HMODULE module = LoadLibrary(driver.GetPath());
  if (module == nullptr) return CString();
  CString version = dialogs::FormatModuleVersion(module);
  FreeLibrary(module);
  return version;
}

}  // namespace

bool WriteDriverInfo(const CDriverTable& drivers, const std::u16string& programFolder) {
  if (drivers.GetCount() == 0) return true;
  std::vector<const CDriver*> sorted;
  for (int index = 0; index < drivers.GetCount(); ++index) sorted.push_back(drivers.GetAt(index));
  std::stable_sort(sorted.begin(), sorted.end(), [](const CDriver* a, const CDriver* b) {
    return CString(a->GetDriverName()).CompareNoCase(b->GetDriverName()) < 0;
  });
  std::u16string text;
  for (const CDriver* driver : sorted) {
    CString line;
    line.Format(u"%-32s\t,%s, (%s)\r\n", CString(driver->GetDriverName()), DriverVersion(*driver),
                driver->GetFileName());
    text += static_cast<const WCHAR*>(line);
  }
  std::ofstream file(paths::ToOs(programFolder + u"driverinfo.txt"), std::ios::binary | std::ios::trunc);
  for (const char16_t unit : text) {
    file.put(static_cast<char>(unit & 0xFF));
    file.put(static_cast<char>(unit >> 8));
  }
  return static_cast<bool>(file);
}

}  // namespace nx::app
