// The driver manager's ini files of a test: odbcinst.ini with the PostgreSQL (psqlODBC) and
// SQLite drivers, a system odbc.ini and a user one, in a folder of the test's own, named by
// ODBCSYSINI and ODBCINI for the whole process (the driver manager reads no other).
#pragma once

#include <string>

#include "tests/support/temp_folder.h"

namespace nx::tablogger {

void UseOdbcIni(const TempFolder& folder, const std::string& systemDataSources, const std::string& userDataSources);

}  // namespace nx::tablogger
