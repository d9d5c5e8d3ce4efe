// Whether the record that owns a settings object is in use by a running driver (its
// reference count is not 0): its settings then stay as they are.
#pragma once

#include "common/contract/custom_prop.h"

namespace nx::odbc_common {

bool OwnerInUse(const CCustomProp& prop);

}  // namespace nx::odbc_common
