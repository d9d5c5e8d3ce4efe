#include "plugins/tablogger/config/data_map.h"

#include <algorithm>

namespace nx::tablogger {
namespace {

constexpr int32_t kDefaultTextLength = 64;

// Oracle names carry no leading underscore.
CString Header(const CString& header, E_DBMSKIND kind) {
  return kind == DBMS_ORACLE && header.GetLength() > 0 && header[0] == u'_' ? header.Mid(1) : header;
}

int16_t TimestampType(E_DBMSKIND kind) { return kind == DBMS_SQLSERVER ? kSqlDateTime : kSqlTimestamp; }

CConfigTableAlias EmptyInternalAlias() {
  CConfigTableAlias alias;
  alias.Key = kInternalAliasKey;
  return alias;
}

CConfigTableAlias DefaultNarrowAlias(const CConfigLogGroup& group, E_DBMSKIND kind) {
  CConfigTableAlias alias = EmptyInternalAlias();
  if (group.AutoGenerateTable == kUseExistingTable) return alias;
  alias.Name = {Header(u"_NAME", kind), kSqlVarChar, kDefaultTextLength, 0};
  alias.Value = {Header(u"_VALUE", kind), kSqlVarChar, kDefaultTextLength, 0};
  alias.Quality = {Header(u"_QUALITY", kind), kSqlInteger, 0, 0};
  alias.Timestamp = {kind == DBMS_ORACLE ? CString(u"TS") : CString(u"_TIMESTAMP"), TimestampType(kind), 0, 0};
  return alias;
}

int16_t ValueType(uint16_t varType, E_DBMSKIND kind) {
  const int16_t type = VarTypeToSqlType(varType);
  if (type == kSqlChar && kind == DBMS_ACCESS) return kSqlVarChar;
  if (type == kSqlDateTime && kind != DBMS_SQLSERVER) return kSqlTimestamp;
  return type;
}

}  // namespace

CConfigTableAlias DefaultWideAlias(const CConfigLogGroup& group, const CConfigLogItem& item, E_DBMSKIND kind) {
  CConfigTableAlias alias;
  alias.Key = item.ItemID;
  if (group.AutoGenerateTable == kUseExistingTable) return alias;
  CString base;
  MakeSqlIdentifier(item.ItemID, base);
  alias.Value = {Header(base + u"_VALUE", kind), ValueType(item.DataType, kind), kDefaultTextLength, 0};
  alias.Quality = {Header(base + u"_QUALITY", kind), kSqlSmallInt, 0, 0};
  alias.Timestamp = {Header(base + u"_TIMESTAMP", kind), TimestampType(kind), 0, 0};
  return alias;
}

void SetTableFormat(CConfigLogGroup& group, TableFormat format, E_DBMSKIND kind) {
  group.TableAliases.clear();
  if (format == TableFormat::Narrow) {
    group.TableAliases.emplace(kInternalAliasKey, DefaultNarrowAlias(group, kind));
    return;
  }
  for (const CConfigLogItem& item : group.Items)
    group.TableAliases.insert_or_assign(item.ItemID, DefaultWideAlias(group, item, kind));
}

void AddLogItem(CConfigLogGroup& group, const CConfigLogItem& item, E_DBMSKIND kind) {
  const bool wide = !group.IsNarrow();
  group.Items.push_back(item);
  if (wide) group.TableAliases.insert_or_assign(item.ItemID, DefaultWideAlias(group, item, kind));
}

void RemoveLogItem(CConfigLogGroup& group, const CString& itemId) {
  const bool wide = !group.IsNarrow();
  std::erase_if(group.Items, [&](const CConfigLogItem& item) { return item.ItemID == itemId; });
  if (!wide) return;
  group.TableAliases.erase(itemId);
  if (group.TableAliases.empty()) group.TableAliases.emplace(kInternalAliasKey, EmptyInternalAlias());
}

}  // namespace nx::tablogger
