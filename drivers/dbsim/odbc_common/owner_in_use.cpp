/*
 * Settings without an owner count as free, so a null owner gives false.
 */
#include "drivers/dbsim/odbc_common/owner_in_use.h"

#include "common/tables/table_obj.h"

namespace nx::odbc_common {

bool OwnerInUse(const CCustomProp& prop) {
  CTableObj* owner = prop.GetOwner();
  return owner != nullptr && owner->GetRefCount() != 0;
}

}  // namespace nx::odbc_common
