#include "plugins/tablogger/runtime/sql_type_names.h"

#include "platform/text/compare.h"

namespace nx::tablogger {
namespace {

struct SqlTypeNames {
  int16_t code;
  const WCHAR* name;
  const WCHAR* shortName;
};

constexpr SqlTypeNames kNames[] = {
    {-10, u"SQL_WLONGVARCHAR", u"WLONGVARCHAR"},
    {-9, u"SQL_WVARCHAR", u"WVARCHAR"},
    {-8, u"SQL_WCHAR", u"SQL_WCHAR"},
    {-7, u"SQL_BIT", u"BIT"},
    {-6, u"SQL_TINYINT", u"TINYINT"},
    {-5, u"SQL_BIGINT", u"BIGINT"},
    {-1, u"SQL_LONGVARCHAR", u"LONGVARCHAR"},
    {0, u"SQL_UNKNOWN_TYPE", u"SQL_UNKNOWN_TYPE"},
    {1, u"SQL_CHAR", u"CHAR"},
    {2, u"SQL_NUMERIC", u"NUMERIC"},
    {3, u"SQL_DECIMAL", u"DECIMAL"},
    {4, u"SQL_INTEGER", u"INTEGER"},
    {5, u"SQL_SMALLINT", u"SMALLINT"},
    {6, u"SQL_FLOAT", u"FLOAT"},
    {7, u"SQL_REAL", u"REAL"},
    {8, u"SQL_DOUBLE", u"DOUBLE"},
    {9, u"SQL_DATE", u"DATETIME"},
    {10, u"SQL_TIME", u"TIME"},
    {11, u"SQL_TIMESTAMP", u"TIMESTAMP"},
    {12, u"SQL_VARCHAR", u"VARCHAR"},
};

const SqlTypeNames* Find(int16_t sqlType) {
  for (const SqlTypeNames& entry : kNames) {
    if (entry.code == sqlType) return &entry;
  }
  return nullptr;
}

}  // namespace

const WCHAR* SqlTypeName(int16_t sqlType) {
  const SqlTypeNames* entry = Find(sqlType);
  return entry != nullptr ? entry->name : kUnknownTypeName;
}

const WCHAR* SqlTypeShortName(int16_t sqlType) {
  const SqlTypeNames* entry = Find(sqlType);
  return entry != nullptr ? entry->shortName : kUnknownTypeName;
}

int16_t SqlTypeFromName(const CString& name) {
  for (const SqlTypeNames& entry : kNames) {
    if (nx::text::CompareNoCase(entry.name, static_cast<const WCHAR*>(name)) == 0) return entry.code;
  }
  return 0;
}

}  // namespace nx::tablogger
