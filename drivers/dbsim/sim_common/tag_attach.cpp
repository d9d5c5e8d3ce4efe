#include "drivers/dbsim/sim_common/tag_attach.h"

#include "common/contract/tag.h"
#include "common/values/datatype.h"
#include "drivers/dbsim/sim_common/tag_area.h"
#include "drivers/vallib_3/scan/scan_tag.h"

namespace nx::dbsim {
namespace {}  // namespace

void AttachRegister(CScanTag& record, AreaKind kind, const RegisterAddress& where, DWORD mask, int checkedType) {
  StoreArea(record, TagArea{.kind = kind, .number = where.number, .mask = mask});
  record.flags.blockable = false;
  if (!where.IsArray()) return;
  record.flags.isArray = true;
  record.arrayRows = static_cast<WORD>(where.rows);
  record.arrayColumns = static_cast<WORD>(where.columns);
  record.dataSize = static_cast<int>(GetDataTypeSize(static_cast<DATATYPE>(checkedType)) * where.count);
}

}  // namespace nx::dbsim
