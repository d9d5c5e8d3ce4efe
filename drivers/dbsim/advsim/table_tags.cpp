/*
 * Turns the columns of one table into tags in a container. The column names come from the data
 * source's catalog, their types from the opened table, and a column must be found in both. Input
 * checks and running out of memory are handled around that work, and each failure comes back as
 * plain false.
 */
#include "drivers/dbsim/advsim/table_tags.h"

#include <new>
#include <vector>

#include "common/odbc/connection.h"
#include "common/odbc/recordset.h"
#include "drivers/dbsim/advsim/addresses.h"
#include "drivers/dbsim/odbc_common/data_sources.h"
#include "drivers/dbsim/odbc_common/tag_generation.h"
#include "drivers/dbsim/odbc_common/wide_text.h"

namespace nx::advsim {
namespace {

bool AddColumnTags(const nx::odbc::Login& login, const std::u16string& table, bool mySql,
                   nx::odbc_common::GeneratedTags& tags) {
  std::vector<CString> columns;
  CString error;
  if (!nx::odbc_common::ListColumns(login, table, columns, error)) return false;
  nx::odbc::Connection connection;
  // Declared after the connection it is built on, so it is destroyed first.
  nx::odbc::Recordset rows(connection);
  if (!nx::odbc_common::OpenTable(connection, rows, {login, mySql, false}, table)) return false;
  bool added = false;
  for (const CString& listed : columns) {
    const int index = rows.FindColumn(nx::odbc_common::WideText(listed));
    if (index < 0) continue;
    const std::u16string address = table + u"." + nx::odbc_common::WideText(listed);
    const int sqlType = rows.Columns()[static_cast<size_t>(index)].description.sqlType;
    // The address keeps the table's spelling while the name is made plain: 'My Table.Id' is named
    // My_Table_Id.
    tags.Add(u"", nx::odbc_common::SanitizedName(address), address, nx::odbc_common::DataTypeOfSqlType(sqlType), false);
    added = true;
  }
  return added;
}

}  // namespace

bool GenerateTableTags(const nx::odbc::Login& login, const std::u16string& table, bool mySql,
                       CTagDatabaseContainer& container) {
  if (login.dataSource.empty() || table.empty()) return false;
  try {
    nx::odbc_common::GeneratedTags tags(container);
    // Without a column tag, MoveTo is not added either.
    if (!AddColumnTags(login, table, mySql, tags)) return false;
    tags.Add(u"", kMoveToName, kMoveToAddress, DATATYPE_LONG, true);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace nx::advsim
