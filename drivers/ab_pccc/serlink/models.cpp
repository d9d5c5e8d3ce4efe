/*
 * Maps model names to indexes and fills the server's record for a model from the name table, the
 * shared ID limits and the address hints.
 */
#include "drivers/ab_pccc/serlink/models.h"

#include <string>

#include "common/contract/model_info.h"
#include "drivers/ab_pccc/serlink/model_hints.h"
#include "drivers/kit/text/text_cursor.h"

namespace nx::serlink {

int ModelIndex(std::u16string_view name) {
  const std::u16string upper = kit::UpperAscii(name);
  for (int i = 0; i < kModelCount; ++i) {
    // Both sides are upper-cased, so "plc-5" finds index 7; spaces and punctuation must match
    // exactly.
    if (kit::UpperAscii(kModelNames[static_cast<std::size_t>(i)]) == upper) return i;
  }
  return -1;
}

bool FillModelInfo(int index, CModelInfo& info) {
  // A bad index returns before `info` is touched.
  if (index < 0 || index >= kModelCount) return false;
  const std::u16string name(kModelNames[static_cast<std::size_t>(index)]);
  info.SetName(name.c_str());
  info.SetIDType(CModelInfo::IDTYPE_NUMERIC);
  info.SetNumIDFormat(CModelInfo::IDFORMAT_DECIMAL);
  info.SetMinID(0);
  info.SetMaxID(kMaxDeviceId);
  info.SetDefID(0);
  info.SetMaxDevices(kMaxDevicesPerModel);
  for (const AddressHint& hint : ModelHints(index)) info.AddHint(hint.text.c_str(), hint.type, hint.readWrite);
  return true;
}

}  // namespace nx::serlink
