/*
 * Writes a test's ini files and points the ODBC environment variables at them.
 */
#include "plugins/tablogger/config/tests/odbc_ini_fixture.h"

#include <stdlib.h>

namespace nx::tablogger {

void UseOdbcIni(const TempFolder& folder, const std::string& systemDataSources, const std::string& userDataSources) {
  folder.WriteAll("odbcinst.ini",
                  "[PostgreSQL Unicode]\nDriver=/usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so\n"
                  "[SQLite3]\nDriver=/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so\n");
  // ODBCSYSINI names a folder, so this file must be called odbc.ini; ODBCINI names the user file
  // itself, whose name is free.
  folder.WriteAll("odbc.ini", systemDataSources);
  folder.WriteAll("user.ini", userDataSources);
  ::setenv("ODBCSYSINI", folder.Os("").string().c_str(), 1);
  ::setenv("ODBCINI", folder.Os("user.ini").string().c_str(), 1);
}

}  // namespace nx::tablogger
