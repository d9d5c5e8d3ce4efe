#include "drivers/plc_protocols/common/westronics/models.h"

#include <array>

#include "common/contract/device.h"
#include "platform/text/compare.h"

namespace nx::westronics {
namespace {

constexpr std::array<const WCHAR*, kModelCount> kNames = {u"Series 1200", u"Series 1600", u"Series 3000", u"SM100",
                                                          u"SV100",       u"SV180",       u"SV180 (2.0)"};

}  // namespace

std::optional<Model> ModelAt(Grammar grammar, int index) {
  if (index < 0 || index >= ModelCount(grammar)) return std::nullopt;
  return static_cast<Model>(index + FirstModelOf(grammar));
}

int ModelIndex(Grammar grammar, const WCHAR* name) {
  if (name == nullptr) return -1;
  for (int i = 0; i < ModelCount(grammar); ++i) {
    if (nx::text::CompareNoCase(name, kNames[static_cast<std::size_t>(i + FirstModelOf(grammar))]) == 0) return i;
  }
  return -1;
}

const WCHAR* ModelName(Model model) { return kNames[static_cast<std::size_t>(model)]; }

Model DeviceModel(Grammar grammar, int modelIndex) {
  return ModelAt(grammar, modelIndex).value_or(static_cast<Model>(FirstModelOf(grammar)));
}

Model DeviceModelOf(Grammar grammar, CDevice* device) {
  return DeviceModel(grammar, device != nullptr ? ModelIndex(grammar, device->GetModel()) : 0);
}

int OwnerModelIndex(Grammar grammar, CTableObj* owner) {
  if (owner == nullptr || owner->GetType() != kRecordDevice) return -1;
  return ModelIndex(grammar, static_cast<CDevice*>(owner)->GetModel());
}

}  // namespace nx::westronics
