#include "drivers/adkoyo/drv_ad_ebc/model_info.h"

#include <string>

#include "common/contract/model_info.h"
#include "drivers/adkoyo/common/ethernet_device_id.h"
#include "drivers/adkoyo/drv_ad_ebc/hints.h"
#include "drivers/adkoyo/drv_ad_ebc/models.h"
#include "platform/mfc/cstring.h"

namespace nx::ebc {

namespace {
constexpr int kMaxDevices = 1024;
}  // namespace

bool FillModelInfo(int index, CModelInfo& info) {
  if (index < 0 || index >= kModelCount) return false;
  const std::u16string name(kModelNames[static_cast<std::size_t>(index)]);
  info.SetName(name.c_str());
  info.SetIDType(CModelInfo::IDTYPE_STRING);
  info.SetMaxDevices(kMaxDevices);
  info.SetDefStringID(adkoyo::kDefaultEthernetDeviceId);
  for (const AddressHint& hint : ModelHints(index)) {
    info.AddHint(hint.text.c_str(), static_cast<DATATYPE>(hint.type), hint.writable);
  }
  return true;
}

}  // namespace nx::ebc
