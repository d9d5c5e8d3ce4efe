#include "drivers/dbsim/advsim/table_tags.h"

#include <new>
#include <vector>

#include "common/odbc/connection.h"
#include "common/odbc/recordset.h"
#include "drivers/dbsim/advsim/addresses.h"
#include "drivers/dbsim/odbc_common/data_sources.h"
#include "drivers/dbsim/odbc_common/sql_names.h"
#include "drivers/dbsim/odbc_common/tag_generation.h"
#include "drivers/dbsim/odbc_common/wide_text.h"

namespace advsim {
namespace {

bool AddColumnTags(const nx::odbc::Login& login, const std::u16string& table, bool mySql,
                   CTagDatabaseContainer& container) {
  std::vector<CString> columns;
  CString error;
  if (!odbc::ListColumns(login, table, columns, error)) return false;
  nx::odbc::Connection connection;
  if (!connection.Open(login)) return false;
  const auto name = odbc::TableNameInSql(table, mySql, connection.IdentifierQuote());
  nx::odbc::Recordset rows(connection);
  if (!name || !rows.Open(u"SELECT * FROM " + *name)) return false;
  bool added = false;
  for (const CString& listed : columns) {
    const int index = rows.FindColumn(odbc::WideText(listed));
    if (index < 0) continue;
    const std::u16string address = table + u"." + odbc::WideText(listed);
    const int sqlType = rows.Columns()[static_cast<size_t>(index)].description.sqlType;
    container.AddTag(
        odbc::GeneratedTag(u"", odbc::SanitizedName(address), address, odbc::DataTypeOfSqlType(sqlType), false));
    added = true;
  }
  return added;
}

}  // namespace

bool GenerateTableTags(const nx::odbc::Login& login, const std::u16string& table, bool mySql,
                       CTagDatabaseContainer& container) {
  if (login.dataSource.empty() || table.empty()) return false;
  try {
    if (!AddColumnTags(login, table, mySql, container)) return false;
    container.AddTag(odbc::GeneratedTag(u"", kMoveToName, kMoveToAddress, DATATYPE_LONG, true));
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace advsim
