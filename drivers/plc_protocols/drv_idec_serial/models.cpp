/*
 * Ties a model's name, link family and server record together. A Model value, its place in
 * kModelNames and the index given to FillModelInfo are one number, so the enum and the name array
 * must keep the same order.
 */
#include "drivers/plc_protocols/drv_idec_serial/models.h"

#include <string>

#include "common/contract/model_info.h"
#include "drivers/kit/text/device_id.h"
#include "drivers/kit/text/text_cursor.h"
#include "drivers/plc_protocols/drv_idec_serial/hints.h"

namespace nx::idec {
namespace {

constexpr int kMaxDevices = 32;
constexpr int kHighestId = 255;

}  // namespace

Family FamilyOf(Model model) {
  switch (model) {
    case Model::Micro3:
    case Model::MicroSmart:
    case Model::OpenNet:
      return Family::Enq;
    case Model::Fa3sCp11:
    case Model::Fa3sCp12:
      return Family::Fa3s;
    // Covers the Micro1, Fa2 and Fa2j, and would also take a new model that has no case here.
    default:
      return Family::Echo;
  }
}

int ModelIndex(std::u16string_view name) {
  const std::u16string upper = kit::UpperAscii(name);
  for (std::size_t i = 0; i < kModelNames.size(); ++i) {
    if (kit::UpperAscii(kModelNames[i]) == upper) return static_cast<int>(i);
  }
  return -1;
}

bool IsDeviceIdValid(std::u16string_view text) { return kit::ParseStation(text, 0, kHighestId).has_value(); }

bool FillModelInfo(int index, CModelInfo& info) {
  // Checked before the casts below, which would turn -1 into a huge array index.
  if (index < 0 || index >= kModelCount) return false;
  const std::u16string name(kModelNames[static_cast<std::size_t>(index)]);
  info.SetName(name.c_str());
  info.SetIDType(CModelInfo::IDTYPE_NUMERIC);
  info.SetMinID(0);
  info.SetMaxID(kHighestId);
  info.SetDefID(0);
  info.SetMaxDevices(kMaxDevices);
  AddModelHints(static_cast<Model>(index), info);
  return true;
}

}  // namespace nx::idec
