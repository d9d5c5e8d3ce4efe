#include "plugins/tablogger/config/config_records.h"

#include <algorithm>

namespace nx::tablogger {

CConfigLogGroup::CConfigLogGroup() {
  CConfigTableAlias internal;
  internal.Key = kInternalAliasKey;
  TableAliases.emplace(kInternalAliasKey, internal);
  Triggers.emplace_back();
}

void CConfigLogGroup::CopyFrom(const CConfigLogGroup& other) {
  if (this == &other) return;
  void* const owner = Owner;
  *this = other;
  Owner = owner;
}

bool IsNarrowDataMap(const TableAliasMap& aliases) {
  return aliases.size() == 1 && aliases.begin()->first == CString(kInternalAliasKey);
}

namespace {
bool MapsAnyColumn(const CConfigTableAlias& alias) {
  return !alias.Name.ColumnHeader.IsEmpty() || !alias.Value.ColumnHeader.IsEmpty() ||
         !alias.Quality.ColumnHeader.IsEmpty() || !alias.Timestamp.ColumnHeader.IsEmpty();
}
}  // namespace

bool IsCompleteDataMap(const TableAliasMap& aliases) {
  if (IsNarrowDataMap(aliases)) return MapsAnyColumn(aliases.begin()->second);
  return !aliases.empty() &&
         std::all_of(aliases.begin(), aliases.end(), [](const auto& entry) { return MapsAnyColumn(entry.second); });
}

CConfigLogGroup* CConfigDocument::FindGroup(const CString& name) {
  auto found =
      std::find_if(LogGroups.begin(), LogGroups.end(), [&](const CConfigLogGroup& g) { return g.Name == name; });
  return found == LogGroups.end() ? nullptr : &*found;
}

}  // namespace nx::tablogger
