// The hooks the DirectLOGIC serial drivers answer alike, built into each driver module: a
// device ID is a station number 1-90, and the one device page is the tag import page.
#include "drivers/adkoyo/common/pages/tag_import_page.h"
#include "drivers/adkoyo/common/station_models.h"
#include "drivers/kit/text/device_id.h"
#include "drivers/vallib_3/driver_hooks.h"

int drv_IsDeviceIDValid(CChannel*, const WCHAR*, CString& deviceId, CString*) {
  const std::u16string_view text(static_cast<const WCHAR*>(deviceId), static_cast<std::size_t>(deviceId.GetLength()));
  return nx::kit::ParseStation(text, nx::adkoyo::kMinStation, nx::adkoyo::kMaxStation) ? 1 : 0;
}

int drv_AssignDevicePropSheet(CDriverPageEntry* entry) { return nx::adkoyo::pages::AssignDevicePage(entry); }
