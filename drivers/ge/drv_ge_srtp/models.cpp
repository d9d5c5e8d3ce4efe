#include "drivers/ge/drv_ge_srtp/models.h"

#include <string>

#include "common/contract/model_info.h"
#include "drivers/ge/common/addressing/hints.h"
#include "drivers/ge/common/addressing/memory_types.h"
#include "drivers/kit/settings/model_time_outs.h"

namespace nx::ge::srtp {
namespace {

constexpr int kMaxDevices = 1024;
constexpr kit::ModelTimeOuts kTimeOuts{.requestMs = {50, 30000, 1000}, .connectS = {1, 60, 3}};

}  // namespace

int GeEthernetModelIndex(std::u16string_view name) { return GeModelIndex(GeEthernetModels(), name); }

bool FillGeEthernetModelInfo(int index, CModelInfo& info) {
  const auto models = GeEthernetModels();
  if (index < 0 || static_cast<std::size_t>(index) >= models.size()) return false;
  const GeModel& model = models[static_cast<std::size_t>(index)];
  const std::u16string name(model.name);
  info.SetName(name.c_str());
  info.SetIDType(CModelInfo::IDTYPE_STRING);
  info.SetDefStringID(u"255.255.255.255");
  info.SetMaxDevices(kMaxDevices);
  kit::SetTimeOuts(info, kTimeOuts);
  AddGeAddressHints(info, model);
  if (index == kGeModelPacSystems) AddGeSymbolicHints(info);
  AddGeSystemVariableTags(info);
  return true;
}

}  // namespace nx::ge::srtp
