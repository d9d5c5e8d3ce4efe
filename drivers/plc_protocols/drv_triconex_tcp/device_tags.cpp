#include "drivers/plc_protocols/drv_triconex_tcp/device_tags.h"

#include "common/contract/device.h"
#include "drivers/kit/jobs/tag_builder.h"
#include "drivers/plc_protocols/drv_triconex_tcp/alias_import.h"
#include "drivers/plc_protocols/drv_triconex_tcp/device_prop.h"
#include "drivers/vallib_3/services.h"

namespace nx::triconex {

bool GenerateDeviceTags(CDevice& device, CTagDatabaseContainer& tags) {
  auto* prop = dynamic_cast<CTriconexDeviceProp*>(device.GetCustomProp());
  if (prop == nullptr) return true;
  const TriconexDeviceSettings settings = prop->Get();
  GenerationRequest request;
  request.file = settings.importFile;
  request.node = settings.importNode;
  request.deviceSystemTags = settings.deviceSystemTags;
  request.driverSystemTags = settings.driverSystemTags;
  request.model = prop->Node() != nullptr && prop->Node()->IsTrident() ? Model::Trident : Model::Tricon;
  kit::TagBuilder builder(tags);
  for (const ImportNote& note : GenerateTags(request, builder)) {
    if (note.text.empty()) {
      FwLogMessage(note.id);
    } else {
      FwLogMessage(note.id, note.text.c_str());
    }
  }
  return true;
}

}  // namespace nx::triconex
