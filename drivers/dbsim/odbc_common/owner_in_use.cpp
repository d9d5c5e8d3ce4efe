#include "drivers/dbsim/odbc_common/owner_in_use.h"

#include "common/tables/table_obj.h"

namespace odbc {

bool OwnerInUse(const CCustomProp& prop) {
  CTableObj* owner = prop.GetOwner();
  return owner != nullptr && owner->GetRefCount() != 0;
}

}  // namespace odbc
