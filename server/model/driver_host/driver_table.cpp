#include "server/model/driver_host/driver_table.h"

#include <string>

#include "platform/mfc/cstring.h"
#include "platform/paths/paths.h"
#include "server/model/driver_host/driver.h"
#include "server/model/driver_host/runtime_services.h"
#include "server/model/driver_host/server_messages.h"
#include "server/model/driver_host/server_strings.h"

namespace {

class ScopedWaitCursor {
 public:
  ScopedWaitCursor() { nx::model::host::App().BeginWaitCursor(); }
  ~ScopedWaitCursor() { nx::model::host::App().EndWaitCursor(); }
  ScopedWaitCursor(const ScopedWaitCursor&) = delete;
  ScopedWaitCursor& operator=(const ScopedWaitCursor&) = delete;
};

bool SameNameNoCase(const WCHAR* a, const WCHAR* b) { return CString(a).CompareNoCase(b) == 0; }

}  // namespace

CDriverTable::~CDriverTable() = default;

bool CDriverTable::EnumerateDrivers(const WCHAR* folder) {
  const std::vector<std::u16string> files = nx::paths::ListFiles(folder, u"*_u.dll");
  if (files.empty()) return false;

  ScopedWaitCursor waitCursor;
  for (const std::u16string& file : files) {
    const CString path = CString(folder) + file.c_str();
    std::unique_ptr<CDriver> driver;
    try {
      driver = std::make_unique<CDriver>(path);
      driver->LoadDriver();
    } catch (...) {
      LogEventById(nx::model::host::kMsgDriverNotLoaded, static_cast<const WCHAR*>(path));
      continue;
    }
    if (const CDriver* listed = FindDriver(driver->GetDriverName())) {
      LogEventById(nx::model::host::kMsgDuplicateDriverName, driver->GetDriverName(),
                   static_cast<const WCHAR*>(driver->GetFileName()), static_cast<const WCHAR*>(listed->GetFileName()));
      DeleteAll();
      return false;
    }
    Add(driver.release());
  }
  return GetCount() > 0;
}

CDriver* CDriverTable::FindDriver(const WCHAR* name, bool alsoFamilyName) const {
  for (const auto& driver : m_drivers) {
    if (SameNameNoCase(driver->GetDriverName(), name)) return driver.get();
  }
  if (!alsoFamilyName) return nullptr;
  for (const auto& driver : m_drivers) {
    if (SameNameNoCase(driver->GetFamilyName(), name)) return driver.get();
  }
  return nullptr;
}

CDriver* CDriverTable::GetAt(int index) const {
  return index >= 0 && index < GetCount() ? m_drivers[static_cast<std::size_t>(index)].get() : nullptr;
}

void CDriverTable::Add(CDriver* driver) { m_drivers.emplace_back(driver); }

void CDriverTable::DeleteAll() { m_drivers.clear(); }
