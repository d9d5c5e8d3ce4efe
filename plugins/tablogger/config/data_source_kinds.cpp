/*
 * Answers questions about ODBC data sources and maps type codes and names for the logger. The
 * lookups by name and the name list walk the driver manager's data sources through a callback that
 * returns true to go on and false to stop. Table and column queries log in with the caller's
 * DataSourceLogin and collect rows into the caller's lists, with a text in the error argument when
 * something went wrong. The type functions need no connection, and the column query uses one of
 * them to drop rows the logger cannot handle. The only state kept between calls is a locale
 * created on first use.
 */
#include "plugins/tablogger/config/data_source_kinds.h"

#include <locale.h>
#include <wctype.h>

#include <string>

#include "common/odbc/catalog.h"
#include "common/values/datatype.h"
#include "platform/text/compare.h"
#include "plugins/tablogger/config/wide_text.h"

namespace nx::tablogger {
namespace {

odbc::Login ToLogin(const DataSourceLogin& login) {
  return {ToU16(login.DataSource), ToU16(login.User), ToU16(login.Password), login.ConnectTimeoutS};
}

// The texts searched for in a driver description, in the order that decides.
struct KindText {
  const char16_t* text;
  E_DBMSKIND kind;
};
// Matching is a case-sensitive substring search and the first entry found wins, so a description
// containing both "SQL Server" and "Access" counts as SQL Server.
constexpr KindText kKindTexts[] = {
    {u"SQL Server", DBMS_SQLSERVER}, {u"SQL Native Client", DBMS_SQLSERVER},
    {u"MySQL", DBMS_MYSQL},          {u"PostgreSQL", DBMS_POSTGRESQL},
    {u"Access", DBMS_ACCESS},        {u"Excel", DBMS_EXCEL},
    {u"Oracle", DBMS_ORACLE},
};

}  // namespace

E_DBMSKIND GetDbmsKind(const CString& dataSource) {
  const std::u16string wanted = ToU16(dataSource);
  E_DBMSKIND kind = DBMS_UNKNOWN;
  odbc::ForEachDataSource([&](const std::u16string& name, const std::u16string& description) {
    if (name != wanted) return true;
    for (const KindText& entry : kKindTexts) {
      if (description.find(entry.text) != std::u16string::npos) {
        kind = entry.kind;
        return false;
      }
    }
    return true;  // a later data source of the same name may name a known driver
  });
  return kind;
}

// When no data source has the name, the description keeps its former content, so callers must look
// at the result first.
HRESULT GetDsnDriverDescription(const CString& dataSource, CString& description) {
  const std::u16string wanted = ToU16(dataSource);
  HRESULT result = E_FAIL;
  odbc::ForEachDataSource([&](const std::u16string& name, const std::u16string& found) {
    if (name != wanted) return true;
    description = ToCString(found);
    result = S_OK;
    return false;
  });
  return result;
}

bool EnumDataSourceNames(std::vector<CString>& names) {
  names.clear();
  odbc::ForEachDataSource([&](const std::u16string& name, const std::u16string&) {
    names.push_back(ToCString(name));
    return true;
  });
  return !names.empty();
}

bool GetTableNames(const DataSourceLogin& login, std::vector<CString>& names, CString& error) {
  // An empty data source name returns before anything is touched: the list and the error text keep
  // what the caller had in them.
  if (login.DataSource.IsEmpty()) return false;
  names.clear();
  const odbc::CatalogResult result =
      odbc::ReadTables(ToLogin(login), [&](const odbc::TableRow& row) { names.push_back(ToCString(row.name)); });
  if (!result.diagnostic.empty())
    error.Format(u"Get table names error %s", result.diagnostic.c_str());
  else if (names.empty())
    error = u"Unable to retrieve table names";
  // Names read before a failure still count as success, so true can come together with an error
  // text. False means that the read was incomplete and gave no name.
  return result.complete || !names.empty();
}

bool GetColumnInfo(const DataSourceLogin& login, const CString& table, std::vector<CString>& names,
                   std::vector<int16_t>& types, std::vector<int16_t>& lengths, CString& error) {
  names.clear();
  types.clear();
  lengths.clear();
  error.Empty();
  constexpr const WCHAR* kNoTable = u"Unable to retrieve column names because the table does not exist";
  if (login.DataSource.IsEmpty() || table.IsEmpty()) {
    error = kNoTable;
    return false;
  }
  // The catalogue answers with the table's own name, without its schema.
  const std::u16string name = odbc::SplitQualifiedName(ToU16(table)).name;
  const odbc::CatalogResult result = odbc::ReadColumns(ToLogin(login), ToU16(table), [&](const odbc::ColumnRow& row) {
    // The query gets the name as the caller wrote it, but rows are compared with the bare table
    // name, ignoring case. Without this test, columns of another table in the answer would be
    // mixed into the lists.
    if (!IsSupportedColumnType(row.sqlType) || nx::text::CompareNoCase(row.table, name) != 0) return;
    names.push_back(ToCString(row.name));
    types.push_back(row.sqlType);
    lengths.push_back(row.length);
  });
  if (!result.diagnostic.empty())
    error.Format(u"Get table column names %s", result.diagnostic.c_str());
  else if (names.empty())
    error = kNoTable;
  // This is stricter than the table list: a diagnostic makes the call fail even when columns were
  // read, and the lists then still hold those columns.
  return error.IsEmpty() && !names.empty() && names.size() == types.size() && types.size() == lengths.size();
}

bool IsSupportedColumnType(int16_t sqlType) {
  // Accepts -10 to -5 and -2 to 12. The codes -4 and -3 fall in the gap between the ranges and are
  // refused, as is everything below -10 or above 12.
  return (sqlType >= -10 && sqlType <= -5) || (sqlType >= -2 && sqlType <= 12);
}

bool IsCharacterColumnType(int16_t sqlType) {
  switch (sqlType) {
    case kSqlWLongVarChar:
    case kSqlWVarChar:
    case kSqlWChar:
    case kSqlLongVarChar:
    // A column whose type the driver does not know is treated as text.
    case kSqlUnknownType:
    case kSqlChar:
    case kSqlVarChar:
      return true;
    default:
      return false;
  }
}

int16_t DataTypeToSqlType(int32_t dataType) {
  switch (dataType) {
    case DATATYPE_BOOLEAN:
      return kSqlBit;
    case DATATYPE_CHAR:
    case DATATYPE_BYTE:
      return kSqlTinyInt;
    case DATATYPE_SHORT:
    case DATATYPE_WORD:
    case DATATYPE_LONG:
    case DATATYPE_DWORD:
      return kSqlInteger;
    case DATATYPE_FLOAT:
      return kSqlReal;
    case DATATYPE_DOUBLE:
      return kSqlDouble;
    case DATATYPE_DATE:
      return kSqlDateTime;
    default:
      // Codes without a case of their own become character columns, which then need a length.
      return kSqlChar;
  }
}

// Going through the server data type keeps one mapping for both kinds of code.
int16_t VarTypeToSqlType(uint16_t varType) { return DataTypeToSqlType(VarTypeToDataType(varType)); }

void MakeSqlIdentifier(const CString& source, CString& target) {
  if (source.IsEmpty()) return;
  // Letters and digits of every script count, whatever the process's own locale.
  static const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  CString identifier = source;
  for (int i = 0; i < identifier.GetLength(); ++i) {
    const auto c = static_cast<wint_t>(identifier[i]);
    const bool keep = unicode != nullptr ? iswalnum_l(c, unicode) != 0 : iswalnum(c) != 0;
    if (!keep) identifier.SetAt(i, u'_');
  }
  target = identifier;
}

}  // namespace nx::tablogger
