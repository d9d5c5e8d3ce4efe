/*
 * Finds a model's index by name and fills the framework's record for an index, both from
 * kModelNames, whose order must match kModel1609 and kModelGeneric.
 */
#include "drivers/ab_pccc/upsnet/models.h"

#include <string>

#include "common/contract/model_info.h"
#include "drivers/ab_pccc/upsnet/object_table.h"
#include "drivers/kit/settings/model_time_outs.h"
#include "drivers/kit/text/text_cursor.h"

namespace nx::upsnet {
namespace {

constexpr int kMaxDevices = 100;
constexpr kit::ModelTimeOuts kTimeOuts{.requestMs = {50, 9999, 1000}, .connectS = {1, 60, 3}};

}  // namespace

int ModelIndex(std::u16string_view name) {
  // Both sides are put in upper case, so "GENERIC" and "Generic" both give 1.
  const std::u16string upper = kit::UpperAscii(name);
  for (int i = 0; i < kModelCount; ++i) {
    if (kit::UpperAscii(kModelNames[static_cast<std::size_t>(i)]) == upper) return i;
  }
  return -1;
}

bool FillModelInfo(int index, CModelInfo& info) {
  // An index outside the table is refused before info is touched.
  if (index < 0 || index >= kModelCount) return false;
  const std::u16string name(kModelNames[static_cast<std::size_t>(index)]);
  info.SetName(name.c_str());
  info.SetIDType(CModelInfo::IDTYPE_STRING);
  info.SetDefStringID(u"255.255.255.255");
  info.SetMaxDevices(kMaxDevices);
  kit::SetTimeOuts(info, kTimeOuts);
  AddAddressHints(index, info);
  return true;
}

}  // namespace nx::upsnet
