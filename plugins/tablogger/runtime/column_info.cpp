/*
 * Works out the columns of a log group's table and turns type and condition codes into texts.
 * BuildTableColumnInfo either asks the data source for an existing table's columns or builds them
 * from the group's aliases: four for a narrow group, three per item otherwise. ColumnLists appends
 * to all three lists at once, so that one index describes one column throughout.
 */
#include "plugins/tablogger/runtime/column_info.h"

#include "plugins/tablogger/config/data_source_kinds.h"
#include "plugins/tablogger/runtime/log_database.h"
#include "plugins/tablogger/runtime/messages.h"
#include "plugins/tablogger/runtime/sql_type_names.h"

namespace nx::tablogger {
namespace {

constexpr UINT kTextNarrowName = 52109;
constexpr UINT kTextNarrowValue = 52110;
constexpr UINT kTextNarrowQuality = 52111;
constexpr UINT kTextNarrowTimestamp = 52112;
constexpr UINT kTextWideValue = 52113;
constexpr UINT kTextWideQuality = 52114;
constexpr UINT kTextWideTimestamp = 52115;
constexpr UINT kTextNoTableName = 52131;
constexpr UINT kTextOracleTimestamp = 52239;
constexpr int16_t kDefaultTimestampLength = 16;

struct ColumnLists {
  std::vector<CString>& names;
  std::vector<int16_t>& types;
  std::vector<int16_t>& lengths;

  // The alias's column when it has a header, otherwise the default.
  void Add(const CConfigColumnAlias& alias, const CString& name, int16_t type, int16_t length) {
    // The header decides for all three values: an alias with a type and length but no header is
    // passed over entirely, and the defaults are used.
    const bool configured = !alias.ColumnHeader.IsEmpty();
    names.push_back(configured ? alias.ColumnHeader : name);
    types.push_back(configured ? alias.SqlDataType : type);
    lengths.push_back(configured ? static_cast<int16_t>(alias.Length) : length);
  }
};

CString Text(UINT id) { return CString(PlugInText(id).c_str()); }

struct NameAndCode {
  VARTYPE type;
  const WCHAR* name;
};

// An array's code is its element's code with the VT_ARRAY bit 0x2000 added: 3 is Long and 0x2003
// is LongArray.
constexpr NameAndCode kDataTypeNames[] = {
    {0, u"Default"},
    {2, u"Short"},
    {3, u"Long"},
    {4, u"Float"},
    {5, u"Double"},
    {7, u"Date"},
    {8, u"String"},
    {11, u"Boolean"},
    {16, u"Char"},
    {17, u"Byte"},
    {18, u"Word"},
    {19, u"DWord"},
    {0x2002, u"ShortArray"},
    {0x2003, u"LongArray"},
    {0x2004, u"FloatArray"},
    {0x2005, u"DoubleArray"},
    {0x2007, u"DateArray"},
    {0x2008, u"StringArray"},
    {0x200B, u"BooleanArray"},
    {0x2010, u"CharArray"},
    {0x2011, u"ByteArray"},
    {0x2012, u"WordArray"},
    {0x2013, u"DWordArray"},
};

struct ConditionTextId {
  int32_t condition;
  UINT textId;
};

constexpr ConditionTextId kConditionTexts[] = {
    {kConditionBadQuality, 52075}, {kConditionEqual, 52076}, {kConditionNotEqual, 52077},
    {kConditionGreater, 52078},    {kConditionLess, 52080},  {kConditionUnchanged, 52081},
    {kConditionTrue, 52079},       {kConditionFalse, 52084},
};

}  // namespace

bool BuildTableColumnInfo(const CConfigLogGroup* group, std::vector<CString>& names, std::vector<int16_t>& types,
                          std::vector<int16_t>& lengths, CString& error) {
  // Nothing is written to `error` here, so a caller can get false without a reason.
  if (group == nullptr) return false;
  const DataSourceLogin login = GroupLogin(*group);
  const E_DBMSKIND kind = GetDbmsKind(group->DataSource);
  if (group->AutoGenerateTable == kUseExistingTable) {
    if (group->TableName.IsEmpty()) {
      error = Text(kTextNoTableName);
      return false;
    }
    // Read into separate lists first, so that a failed read leaves the caller's lists as they
    // were.
    std::vector<CString> tableNames;
    std::vector<int16_t> tableTypes;
    std::vector<int16_t> tableLengths;
    if (!GetColumnInfo(login, group->TableName, tableNames, tableTypes, tableLengths, error)) return false;
    names.insert(names.end(), tableNames.begin(), tableNames.end());
    types.insert(types.end(), tableTypes.begin(), tableTypes.end());
    lengths.insert(lengths.end(), tableLengths.begin(), tableLengths.end());
    return true;
  }
  const int16_t timestampType = kind == DBMS_POSTGRESQL ? kSqlTimestamp : kSqlDateTime;
  ColumnLists lists{names, types, lengths};
  if (group->IsNarrow()) {
    // The first alias describes the whole table whatever its key is, so a narrow group must have
    // at least one.
    const CConfigTableAlias& alias = group->TableAliases.begin()->second;
    lists.Add(alias.Name, Text(kTextNarrowName), kSqlVarChar, 64);
    lists.Add(alias.Value, Text(kTextNarrowValue), kSqlVarChar, 16);
    lists.Add(alias.Quality, Text(kTextNarrowQuality), kSqlInteger, 4);
    // Oracle changes only the default header; a configured one is used as it stands.
    lists.Add(alias.Timestamp, Text(kind == DBMS_ORACLE ? kTextOracleTimestamp : kTextNarrowTimestamp), timestampType,
              kDefaultTimestampLength);
    return true;
  }
  for (const CConfigLogItem& item : group->Items) {
    const auto found = group->TableAliases.find(item.ItemID);
    // An item without an alias gets an empty one, whose empty headers make Add choose the
    // defaults. Two such items give six columns, in the order value, quality, timestamp for each
    // item.
    const CConfigTableAlias alias = found != group->TableAliases.end() ? found->second : CConfigTableAlias{};
    CString base = item.ItemID;
    MakeColumnName(base);
    lists.Add(alias.Value, base + Text(kTextWideValue), kSqlVarChar, 16);
    lists.Add(alias.Quality, base + Text(kTextWideQuality), kSqlInteger, 4);
    lists.Add(alias.Timestamp, base + Text(kTextWideTimestamp), timestampType, kDefaultTimestampLength);
  }
  return true;
}

void MakeColumnName(CString& name) {
  // Blanks must go first, or the next step would turn them into '_'. "Tank 1.Level" becomes
  // "Tank1.Level" and then "Tank1_Level".
  name.Remove(u' ');
  MakeSqlIdentifier(name, name);
}

const WCHAR* DataTypeName(VARTYPE type) {
  // The whole code must match, so one with another flag, such as 0x4003, gets the unknown name.
  // The returned text is static and must not be freed.
  for (const NameAndCode& entry : kDataTypeNames) {
    if (entry.type == type) return entry.name;
  }
  return kUnknownTypeName;
}

const CString& ConditionText(int32_t condition) {
  // Empty until the first known code is asked for. A caller that needs two texts at once must copy
  // the first before asking for the second.
  static CString buffer;
  for (const ConditionTextId& entry : kConditionTexts) {
    if (entry.condition == condition) buffer = Text(entry.textId);
  }
  return buffer;
}

}  // namespace nx::tablogger
