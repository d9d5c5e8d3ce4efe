/*
 * Walks the server's driver table and keeps the loaded drivers that a channel of the given table
 * points to, then can narrow that list to the drivers exporting one form of the global data entry.
 * Going by driver rather than by channel lists a driver once even when several channels share it.
 */
#include "server/project/files/used_drivers.h"

#include <algorithm>

#include "common/contract/channel.h"
#include "server/model/channels/channel_table.h"
#include "server/model/driver_host/driver.h"
#include "server/model/driver_host/driver_table.h"
#include "server/model/driver_host/runtime_services.h"

namespace nx::project::files {
namespace {

bool UsedByAChannel(CChannelTable& channels, const CDriver* driver) {
  for (int i = 0; i < channels.GetCount(); ++i) {
    const auto* channel = static_cast<CChannel*>(channels.GetAt(i));
    if (channel != nullptr && channel->GetDriver() == driver) return true;
  }
  return false;
}

bool ExportsEntry(const CDriver& driver, GlobalDataForm form) {
  const auto& entry = driver.Entry();
  return form == GlobalDataForm::Binary ? entry.LoadSaveGlobalData != nullptr : entry.LoadSaveGlobalDataXml != nullptr;
}

}  // namespace

std::vector<CDriver*> LoadedDriversInUse(CChannelTable& channels) {
  std::vector<CDriver*> drivers;
  const CDriverTable* table = model::host::App().GetDriverTable();
  // No driver table gives an empty list, which callers cannot tell from a project that uses no
  // drivers.
  if (table == nullptr) return drivers;
  for (int i = 0; i < table->GetCount(); ++i) {
    CDriver* driver = table->GetAt(i);
    // The cheap loaded test comes first, so an unloaded driver costs no scan of the channels.
    if (driver->IsLoaded() && UsedByAChannel(channels, driver)) drivers.push_back(driver);
  }
  return drivers;
}

std::vector<CDriver*> DriversWithGlobalData(CChannelTable& channels, GlobalDataForm form) {
  std::vector<CDriver*> drivers = LoadedDriversInUse(channels);
  std::erase_if(drivers, [form](const CDriver* driver) { return !ExportsEntry(*driver, form); });
  return drivers;
}

}  // namespace nx::project::files
