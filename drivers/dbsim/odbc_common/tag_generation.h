// Tags generated from the data source's schema, one generator per access method: table
// cells (fixed table), columns with the internal tags (dynamic table), result cells
// (query), parameters with Execute (stored procedure). Each fills the container and is
// true when it holds at least one tag.
#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "common/contract/tag_database_container.h"
#include "common/odbc/connect_string.h"
#include "common/odbc/connection.h"
#include "common/odbc/recordset.h"
#include "platform/mfc/cstring.h"

namespace nx::odbc_common {

struct GenerationSource {
  nx::odbc::Login login;
  bool mySql = false;
  bool writeAccess = false;
};

// The scan rate of every generated tag.
inline constexpr DWORD kGeneratedScanRateMs = 100;
// The longest tag and group name the server keeps.
inline constexpr std::size_t kMaxGeneratedNameLength = 256;

// The tags of one generation, added to the container with the scan rate above. Group and tag
// names are cut to the server's length, and tag names made unique within their group (letter
// case ignored, as the server finds tags) by a suffix "_2", "_3", ...: names that differ only
// in what sanitising replaced ('A-1', 'A_1') or beyond the length would otherwise overwrite
// each other's tag.
class GeneratedTags {
 public:
  explicit GeneratedTags(CTagDatabaseContainer& container);
  // A tag of the group (empty: none), read only or read/write.
  void Add(const std::u16string& group, const std::u16string& name, const std::u16string& address, DATATYPE type,
           bool writable);
  int Count() const;

 private:
  std::u16string UniqueName(const std::u16string& group, const std::u16string& name);
  static std::u16string Key(const std::u16string& group, const std::u16string& name);

  CTagDatabaseContainer& m_container;
  std::set<std::u16string> m_taken;
};

// Connects and reads "SELECT * FROM" the table into `rows` (made on `connection`).
bool OpenTable(nx::odbc::Connection& connection, nx::odbc::Recordset& rows, const GenerationSource& source,
               const std::u16string& table);

// Every character that is neither a letter nor a digit becomes '_'.
std::u16string SanitizedName(const std::u16string& name);
// The tag data type of an SQL type.
DATATYPE DataTypeOfSqlType(int sqlType);
// Whether a column of the SQL type can become a tag (not binary, within -10 to 12, or a
// date, time or timestamp of ODBC 3).
bool IsSupportedColumnType(int sqlType);

bool GenerateFixedTable(const GenerationSource& source, const std::u16string& table, int maxRecords,
                        const std::vector<CString>& columns, CTagDatabaseContainer& container);
bool GenerateDynamicTable(const GenerationSource& source, const std::u16string& table,
                          CTagDatabaseContainer& container);
bool GenerateQuery(const GenerationSource& source, const std::u16string& query, CTagDatabaseContainer& container);
bool GenerateStoredProcedure(const GenerationSource& source, const std::u16string& procedure,
                             CTagDatabaseContainer& container);

}  // namespace nx::odbc_common
