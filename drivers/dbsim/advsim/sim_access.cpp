#include "drivers/dbsim/advsim/sim_access.h"

#include "drivers/dbsim/advsim/timed_table_access.h"

namespace advsim {

odbc::CAccessManager& SimAccessManager() {
  static odbc::CAccessManager manager(&CTimedTableAccess::Make);
  return manager;
}

}  // namespace advsim
