// Tags generated from the data source's schema, one generator per access method: table
// cells (fixed table), columns with the internal tags (dynamic table), result cells
// (query), parameters with Execute (stored procedure). Each fills the container and is
// true when it holds at least one tag.
#pragma once

#include <string>
#include <vector>

#include "common/contract/tag_database_container.h"
#include "common/odbc/connect_string.h"
#include "platform/mfc/cstring.h"

namespace odbc {

// The scan rate of every generated tag.
inline constexpr DWORD kGeneratedScanRateMs = 100;
// A generated tag of the group (empty: none) with the scan rate above, read only or
// read/write.
GeneratedTagEntry GeneratedTag(const std::u16string& group, const std::u16string& name, const std::u16string& address,
                               DATATYPE type, bool writable);
// Every character that is neither a letter nor a digit becomes '_'.
std::u16string SanitizedName(const std::u16string& name);
// The tag data type of an SQL type.
DATATYPE DataTypeOfSqlType(int sqlType);
// Whether a column of the SQL type can become a tag (not binary, within -10 to 12, or a
// date, time or timestamp of ODBC 3).
bool IsSupportedColumnType(int sqlType);

struct GenerationSource {
  nx::odbc::Login login;
  bool mySql = false;
  bool writeAccess = false;
};

bool GenerateFixedTable(const GenerationSource& source, const std::u16string& table, int maxRecords,
                        const std::vector<CString>& columns, CTagDatabaseContainer& container);
bool GenerateDynamicTable(const GenerationSource& source, const std::u16string& table,
                          CTagDatabaseContainer& container);
bool GenerateQuery(const GenerationSource& source, const std::u16string& query, CTagDatabaseContainer& container);
bool GenerateStoredProcedure(const GenerationSource& source, const std::u16string& procedure,
                             CTagDatabaseContainer& container);

}  // namespace odbc
