/*
 * Maps the driver's one model name to index 0 and describes that model to the framework; other
 * names and indexes are refused.
 */
#include "drivers/dbsim/memtags/models.h"

#include "common/contract/model_info.h"
#include "drivers/dbsim/sim_common/device_ids.h"
#include "drivers/dbsim/sim_common/register_hints.h"
#include "platform/text/compare.h"

namespace nx::memtags {
namespace {

constexpr const WCHAR* kModelName = u"N/A";

}  // namespace

// The null test comes first, so a missing name gives -1.
int MemModelIndex(const WCHAR* name) { return name != nullptr && lstrcmpiW(name, kModelName) == 0 ? 0 : -1; }

bool FillMemModelInfo(int index, CModelInfo& info) {
  if (index != 0) return false;
  nx::dbsim::FillModelRecord(info, kModelName);
  nx::dbsim::AddRegisterHints(info, u'D', 1, true, true);
  nx::dbsim::AddStringHint(info);
  return true;
}

}  // namespace nx::memtags
