#include "drivers/dbsim/odbc_common/data_sources.h"

#include "common/odbc/catalog.h"
#include "common/odbc/connection.h"
#include "drivers/dbsim/odbc_common/module_text.h"
#include "drivers/dbsim/odbc_common/strings.h"

namespace odbc {

bool ListDataSources(std::vector<CString>& names) {
  nx::odbc::ForEachDataSource([&](const std::u16string& name, const std::u16string&) {
    names.emplace_back(name.c_str());
    return true;
  });
  return !names.empty();
}

bool GetAccessMethods(const nx::odbc::Login& login, bool& tables, bool& procedures, CString& error) {
  tables = false;
  procedures = false;
  if (login.dataSource.empty()) {
    error = ModuleText(strings::kDataSourceNotConfigured);
    return false;
  }
  tables = true;
  nx::odbc::Connection connection;
  if (!connection.Open(login)) {
    error.Format(ModuleText(strings::kAccessMethodsUnavailable), connection.LastError().c_str());
    return false;
  }
  procedures = connection.SupportsProcedures();
  return true;
}

}  // namespace odbc
