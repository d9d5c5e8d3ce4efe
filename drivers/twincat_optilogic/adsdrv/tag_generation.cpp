/*
 * Fills the tag builder with a device's tags, taken from a symbol file or from an upload by the
 * controller as the import method says; the symbols held so far are cleared first in both cases.
 */
#include "drivers/twincat_optilogic/adsdrv/tag_generation.h"

#include "common/contract/device.h"
#include "drivers/twincat_optilogic/adsdrv/ads_library.h"
#include "drivers/twincat_optilogic/adsdrv/device_settings.h"
#include "drivers/twincat_optilogic/adsdrv/file_generation.h"
#include "drivers/twincat_optilogic/adsdrv/opc_settings.h"
#include "drivers/twincat_optilogic/adsdrv/strings.h"
#include "drivers/twincat_optilogic/adsdrv/upload_generation.h"

namespace nx::adsdrv {

bool BuildTagDatabase(CAdsDeviceSettings& settings, CDevice& device, AdsTarget& target, nx::kit::TagBuilder& builder,
                      CString& error) {
  CString name;
  device.GetQualifiedName(name);
  GeneratedTags tags(builder, name, OpcSettingsOf(settings));
  settings.ClearSymbols();
  if (settings.GetImportMethod() == kImportOffline) {
    if (!settings.ReloadSymbolFile(error)) return false;
    // A reload that succeeds but leaves no model still counts as success: the import then ends
    // without tags from the file.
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
