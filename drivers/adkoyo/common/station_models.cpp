#include "drivers/adkoyo/common/station_models.h"

#include <string>

#include "common/contract/model_info.h"
#include "drivers/kit/text/text_cursor.h"

namespace nx::adkoyo {
namespace {

constexpr int kDefaultStation = 1;

}  // namespace

int ModelIndexIn(std::span<const std::u16string_view> names, std::u16string_view name) {
  const std::u16string upper = kit::UpperAscii(name);
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (kit::UpperAscii(names[i]) == upper) return static_cast<int>(i);
  }
  return -1;
}

void FillStationModel(CModelInfo& info, std::u16string_view name) {
  const std::u16string text(name);
  info.SetName(text.c_str());
  info.SetIDType(CModelInfo::IDTYPE_NUMERIC);
  info.SetMinID(kMinStation);
  info.SetMaxID(kMaxStation);
  info.SetDefID(kDefaultStation);
  info.SetMaxDevices(kMaxStation);
}

}  // namespace nx::adkoyo
