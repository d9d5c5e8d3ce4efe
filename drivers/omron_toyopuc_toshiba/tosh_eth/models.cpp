/*
 * Looks up the driver's models by name or index and copies a model's record, with its address
 * hints, into the server's model information.
 */
#include "drivers/omron_toyopuc_toshiba/tosh_eth/models.h"

#include <string>

#include "common/contract/model_info.h"
#include "drivers/omron_toyopuc_toshiba/common/toshiba/hints.h"
#include "drivers/omron_toyopuc_toshiba/common/toshiba/registers.h"
#include "drivers/omron_toyopuc_toshiba/tosh_eth/device_id.h"

namespace nx::toshiba::eth {

std::optional<std::size_t> ModelOf(std::u16string_view name) { return ModelIndexOf(ToshibaDriver::Ethernet, name); }

std::optional<std::size_t> ModelAt(int index) {
  // Indexes 0 to 3 pass. The check comes before the cast, which would turn -1 into a huge index.
  if (index < 0 || index >= kModelCount) return std::nullopt;
  return static_cast<std::size_t>(index);
}

// The model is not checked here, so it has to be an index that ModelOf or ModelAt gave.
void FillModelInfo(std::size_t model, CModelInfo& info) {
  const ToshibaModel& record = ModelsOf(ToshibaDriver::Ethernet)[model];
  const std::u16string name(record.name);
  info.SetName(name.c_str());
  info.SetIDType(CModelInfo::IDTYPE_STRING);
  const std::u16string id(kDefaultDeviceId);
  info.SetDefStringID(id.c_str());
  info.SetMinID(record.minId);
  info.SetMaxID(record.maxId);
  info.SetMaxDevices(record.maxDevices);
  AddToshibaHints(ToshibaDriver::Ethernet, record, info);
}

}  // namespace nx::toshiba::eth
