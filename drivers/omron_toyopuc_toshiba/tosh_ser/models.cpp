/*
 * Finds the serial driver's models by name or index and copies a model's ID range, device limit
 * and address hints from the shared model table into the framework's description.
 */
#include "drivers/omron_toyopuc_toshiba/tosh_ser/models.h"

#include <string>

#include "common/contract/model_info.h"
#include "drivers/omron_toyopuc_toshiba/common/toshiba/hints.h"
#include "drivers/omron_toyopuc_toshiba/common/toshiba/registers.h"

namespace nx::toshiba::serial {

std::optional<std::size_t> ModelOf(std::u16string_view name) { return ModelIndexOf(ToshibaDriver::Serial, name); }

std::optional<std::size_t> ModelAt(int index) {
  if (index < 0 || index >= kModelCount) return std::nullopt;
  return static_cast<std::size_t>(index);
}

// The index is not checked here, so pass one from ModelOf or ModelAt. The lowest ID doubles as the
// default.
void FillModelInfo(std::size_t model, CModelInfo& info) {
  const ToshibaModel& record = ModelsOf(ToshibaDriver::Serial)[model];
  const std::u16string name(record.name);
  info.SetName(name.c_str());
  info.SetIDType(CModelInfo::IDTYPE_NUMERIC);
  info.SetMinID(record.minId);
  info.SetMaxID(record.maxId);
  info.SetDefID(record.minId);
  info.SetMaxDevices(record.maxDevices);
  AddToshibaHints(ToshibaDriver::Serial, record, info);
}

}  // namespace nx::toshiba::serial
