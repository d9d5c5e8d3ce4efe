/*
 * Applies one ID range both to the check of an ID text and to the model record.
 */
#include "drivers/dbsim/sim_common/device_ids.h"

#include <string_view>

#include "common/contract/model_info.h"
#include "platform/text/numbers.h"

namespace nx::dbsim {

bool IsDeviceIdValid(const WCHAR* id) {
  if (id == nullptr) return false;
  // Only the leading number counts: "12ab" passes as 12, while text without a number gives 0 and
  // fails.
  const int value = nx::text::ParseLong(std::u16string_view(id)).value;
  return value >= kMinDeviceId && value <= kMaxDeviceId;
}

void FillModelRecord(CModelInfo& info, const WCHAR* modelName) {
  info.SetName(modelName);
  info.SetIDType(CModelInfo::IDTYPE_NUMERIC);
  info.SetMinID(kMinDeviceId);
  info.SetMaxID(kMaxDeviceId);
  info.SetDefID(kMinDeviceId);
  info.SetMaxDevices(kMaxDeviceId);
}

}  // namespace nx::dbsim
