#include "drivers/weather_host_tools/common/single_model.h"

#include "common/contract/model_info.h"

namespace nx::host_tools {

void FillSingleModel(CModelInfo& info, int maxDevices, const WCHAR* defaultId, std::span<const ModelHint> hints,
                     bool hintFlag) {
  info.SetName(kModelName);
  info.SetIDType(CModelInfo::IDTYPE_STRING);
  info.SetMaxDevices(maxDevices);
  info.SetDefStringID(defaultId);
  for (const ModelHint& hint : hints) info.AddHint(hint.text, hint.type, hintFlag);
}

}  // namespace nx::host_tools
