/*
 * Writes the given name and the fixed ID range, device limit and time-out into the caller's
 * record; whatever differs between models is left to the caller.
 */
#include "drivers/honeywell_roc/common/wiring/model_record.h"

#include "common/contract/model_info.h"

namespace nx::roc::wiring {
namespace {

constexpr int kHighestUnit = 255;
constexpr int kMaxDevices = 32;
constexpr int kRequestTimeoutMs = 3000;

}  // namespace

void FillModelRecord(CModelInfo& info, const WCHAR* name) {
  info.SetName(name);
  info.SetIDType(CModelInfo::IDTYPE_NUMERIC);
  info.SetMinID(1);
  info.SetMaxID(kHighestUnit);
  info.SetDefID(1);
  info.SetMaxDevices(kMaxDevices);
  info.SetDefRequestTimeout(kRequestTimeoutMs);
}

}  // namespace nx::roc::wiring
