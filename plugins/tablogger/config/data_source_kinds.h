// What the data logger needs to know about a data source besides opening it: which database
// product stands behind its name (the kind decides how tables are generated and which limits
// apply), which data sources exist, which tables and columns a data source holds, and which
// SQL types the logger can handle.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

namespace nx::tablogger {

enum E_DBMSKIND : int32_t {
  DBMS_UNKNOWN = 0x1000,
  DBMS_MYSQL = 0x1001,
  DBMS_ACCESS = 0x1002,
  DBMS_SQLSERVER = 0x1003,
  DBMS_ORACLE = 0x1004,
  DBMS_POSTGRESQL = 0x1005,
  DBMS_EXCEL = 0x1006,
};

// ODBC SQL type codes the logger uses.
enum SqlType : int16_t {
  kSqlWLongVarChar = -10,
  kSqlWVarChar = -9,
  kSqlWChar = -8,
  kSqlBit = -7,
  kSqlTinyInt = -6,
  kSqlBigInt = -5,
  kSqlLongVarChar = -1,
  kSqlUnknownType = 0,
  kSqlChar = 1,
  kSqlNumeric = 2,
  kSqlDecimal = 3,
  kSqlInteger = 4,
  kSqlSmallInt = 5,
  kSqlFloat = 6,
  kSqlReal = 7,
  kSqlDouble = 8,
  kSqlDateTime = 9,
  kSqlTime = 10,
  kSqlTimestamp = 11,
  kSqlVarChar = 12,
};

// A log group's data source login: name, user, password and login time-out in seconds.
struct DataSourceLogin {
  CString DataSource;
  CString User;
  CString Password;
  uint32_t ConnectTimeoutS = 0;
};

// The kind of the data source of exactly that name (case-sensitive); DBMS_UNKNOWN when
// there is none, its driver is not recognised, or the driver manager fails.
E_DBMSKIND GetDbmsKind(const CString& dataSource);
// The driver description of the first data source of that name; E_FAIL when there is none.
HRESULT GetDsnDriverDescription(const CString& dataSource, CString& description);
// Every data source name, user ones first; true when there is at least one.
bool EnumDataSourceNames(std::vector<CString>& names);
// The data source's table names; see the error texts in the source.
bool GetTableNames(const DataSourceLogin& login, std::vector<CString>& names, CString& error);
// The columns of a table whose types the logger supports, as three lists of equal length.
bool GetColumnInfo(const DataSourceLogin& login, const CString& table, std::vector<CString>& names,
                   std::vector<int16_t>& types, std::vector<int16_t>& lengths, CString& error);

bool IsSupportedColumnType(int16_t sqlType);
// Character columns need a length, and their values are quoted as text.
bool IsCharacterColumnType(int16_t sqlType);
// The SQL type of a generated column for a server data type (DATATYPE) code.
int16_t DataTypeToSqlType(int32_t dataType);
// The same for a VARIANT type.
int16_t VarTypeToSqlType(uint16_t varType);
// Copies `source` into `target` with every character that is not a letter or a digit made an
// underscore; an empty source leaves the target unchanged.
void MakeSqlIdentifier(const CString& source, CString& target);

}  // namespace nx::tablogger
