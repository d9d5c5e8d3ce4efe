// The module's one registry of access objects, which makes CTimedTableAccess objects.
#pragma once

#include "drivers/dbsim/odbc_common/access_manager.h"

namespace nx::advsim {

nx::odbc_common::CAccessManager& SimAccessManager();

}  // namespace nx::advsim
