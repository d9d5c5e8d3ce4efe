#include "drivers/dbsim/sim_common/models.h"

#include "common/contract/model_info.h"
#include "drivers/dbsim/sim_common/device_ids.h"
#include "drivers/dbsim/sim_common/register_hints.h"
#include "platform/text/compare.h"

namespace nx::dbsim {
namespace {

constexpr const WCHAR* kModelNames[kModelCount] = {u"16 Bit Device", u"8 Bit Device"};

}  // namespace

int SimModelIndex(const WCHAR* name) {
  if (name == nullptr) return -1;
  for (int index = 0; index < kModelCount; ++index) {
    if (lstrcmpiW(name, kModelNames[index]) == 0) return index;
  }
  return -1;
}

int RegisterWidth(int model) { return model == kModel8Bit ? 1 : 2; }

bool FillSimModelInfo(int index, CModelInfo& info) {
  if (index < 0 || index >= kModelCount) return false;
  FillModelRecord(info, kModelNames[index]);
  const int width = RegisterWidth(index);
  const bool withByteTypes = index == kModel8Bit;
  AddRegisterHints(info, u'K', width, withByteTypes, false);
  AddRegisterHints(info, u'R', width, withByteTypes, true);
  AddStringHint(info);
  return true;
}

}  // namespace nx::dbsim
