/*
 * Turns model names and indexes into UdcModel values, with nothing for those outside kModelNames,
 * and tells how many coils a read asks for.
 */
#include "drivers/honeywell_roc/hw_udc_eth/models.h"

#include "platform/text/compare.h"

namespace nx::udc {

std::optional<UdcModel> FindModel(const WCHAR* name) {
  if (name == nullptr) return std::nullopt;
  for (std::size_t i = 0; i < kModelNames.size(); ++i) {
    // The position is cast to the model, so kModelNames must stay in UdcModel order.
    if (nx::text::CompareNoCase(name, kModelNames[i]) == 0) return static_cast<UdcModel>(i);
  }
  return std::nullopt;
}

std::optional<UdcModel> ModelAt(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= kModelNames.size()) return std::nullopt;
  return static_cast<UdcModel>(index);
}

std::uint16_t CoilReadCount(UdcModel model, bool outputCoils) {
  if (model == UdcModel::Udc3500) return 4;
  return outputCoils ? 8 : 2;
}

}  // namespace nx::udc
