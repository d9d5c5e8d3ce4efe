/*
 * Keeps the registry in a function-local static, built at the first call with
 * CTimedTableAccess::Make as its factory.
 */
#include "drivers/dbsim/advsim/sim_access.h"

#include "drivers/dbsim/advsim/timed_table_access.h"

namespace nx::advsim {

nx::odbc_common::CAccessManager& SimAccessManager() {
  static nx::odbc_common::CAccessManager manager(&CTimedTableAccess::Make);
  return manager;
}

}  // namespace nx::advsim
