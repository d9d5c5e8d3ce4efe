#include "drivers/twincat_optilogic/adsdrv/generation/tag_generation.h"

#include "common/contract/device.h"
#include "drivers/twincat_optilogic/adsdrv/generation/file_generation.h"
#include "drivers/twincat_optilogic/adsdrv/generation/upload_generation.h"
#include "drivers/twincat_optilogic/adsdrv/settings/device_settings.h"
#include "drivers/twincat_optilogic/adsdrv/settings/opc_settings.h"
#include "drivers/twincat_optilogic/adsdrv/strings.h"
#include "drivers/twincat_optilogic/adsdrv/transport/ads_library.h"

namespace nx::adsdrv {

bool BuildTagDatabase(CAdsDeviceSettings& settings, CDevice& device, AdsTarget& target, nx::kit::TagBuilder& builder,
                      CString& error) {
  CString name;
  device.GetQualifiedName(name);
  GeneratedTags tags(builder, name, OpcSettingsOf(settings));
  settings.ClearSymbols();
  if (settings.GetImportMethod() == kImportOffline) {
    if (!settings.ReloadSymbolFile(error)) return false;
    if (const auto model = settings.GetModel()) GenerateFromSymbolFile(*model, tags);
    return true;
  }
  if (!target.library.IsLoaded()) {
    error.LoadString(strings::kImportNotLoaded);
    return false;
  }
  return UploadSymbols(target, tags, error);
}

}  // namespace nx::adsdrv
