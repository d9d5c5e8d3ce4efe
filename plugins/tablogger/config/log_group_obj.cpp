/*
 * Keeps a log group as settings plus three tables of records, and converts between that form and
 * the plain CConfigLogGroup. Operations on items and the data map take a plain copy with Get,
 * change it with the shared functions, and write the result back through Update, which matches
 * records by key. Modified marks build up in the group and its tables until ClearModified resets
 * them, which also lets a failed apply check run again.
 */
#include "plugins/tablogger/config/log_group_obj.h"

#include <algorithm>

#include "plugins/tablogger/config/apply_check.h"

namespace nx::tablogger {
namespace {

// Emptying the three lists makes the comparison in Assign depend on the settings alone.
CConfigLogGroup SettingsOf(const CConfigLogGroup& group) {
  CConfigLogGroup settings = group;
  settings.TableAliases.clear();
  settings.Items.clear();
  settings.Triggers.clear();
  return settings;
}

// Makes the table hold exactly the values, by key.
template <class Object, class Container>
void UpdateTable(CEditableTable<Object>& table, const Container& values) {
  // Runs from the end so that deleting a record does not shift the ones still to be visited.
  for (int i = table.GetCount() - 1; i >= 0; --i) {
    const CString key = RecordKey(table.At(i)->Get());
    const bool kept =
        std::any_of(values.begin(), values.end(), [&](const auto& value) { return RecordKey(value) == key; });
    if (!kept) table.Delete(table.At(i));
  }
  for (const auto& value : values) {
    // Records that stay keep their identity and are marked only if a field differs. If two values
    // share a key, the second is assigned to the record of the first.
    if (Object* record = table.FindKey(RecordKey(value)))
      record->Assign(value);
    else
      table.Add(new Object(value));
  }
}

}  // namespace

CLogGroupObj::CLogGroupObj(const CConfigLogGroup& group)
    : CTableObj(kRecordLogGroup, true, 1), m_settings(SettingsOf(group)) {
  m_items.AddAll(group.Items);
  for (const auto& [key, alias] : group.TableAliases) m_aliases.Add(new CTableAliasObj(alias));
  m_triggers.AddAll(group.Triggers);
  CTableObj::SetName(group.Name);
  // Must come last, since filling the tables and setting the name can leave modified marks behind.
  ClearModified();
}

TableAliasMap CLogGroupObj::AliasMap() const {
  TableAliasMap aliases;
  for (int i = 0; i < m_aliases.GetCount(); ++i) {
    const CConfigTableAlias& alias = m_aliases.At(i)->Get();
    // The key is taken from the alias itself. If two records have the same key, the later one
    // wins.
    aliases.insert_or_assign(alias.Key, alias);
  }
  return aliases;
}

CConfigLogGroup CLogGroupObj::Get() const {
  CConfigLogGroup group = m_settings;
  m_items.CopyTo(group.Items);
  group.TableAliases = AliasMap();
  m_triggers.CopyTo(group.Triggers);
  return group;
}

bool CLogGroupObj::Assign(const CConfigLogGroup& group) {
  CConfigLogGroup settings = SettingsOf(group);
  if (settings == m_settings) return false;
  m_settings = std::move(settings);
  if (m_settings.Name != GetName()) CTableObj::SetName(m_settings.Name);
  SetModified(true);
  return true;
}

bool CLogGroupObj::IsNarrow() const { return IsNarrowDataMap(AliasMap()); }
bool CLogGroupObj::IsDataMapComplete() const { return IsCompleteDataMap(AliasMap()); }

void CLogGroupObj::Update(const CConfigLogGroup& group) {
  UpdateTable(m_items, group.Items);
  // UpdateTable needs values that RecordKey accepts, so the aliases are taken out of the map's
  // pairs first.
  std::list<CConfigTableAlias> aliases;
  for (const auto& [key, alias] : group.TableAliases) aliases.push_back(alias);
  UpdateTable(m_aliases, aliases);
  // The group counts as modified even if no record changed. Triggers are not written back here.
  SetModified(true);
}

void CLogGroupObj::SetTableFormat(TableFormat format, E_DBMSKIND kind) {
  CConfigLogGroup group = Get();
  nx::tablogger::SetTableFormat(group, format, kind);
  // Dropping the old records first means that the new format starts with fresh ones, even where a
  // key such as "__internal" occurs again. The plain copy was taken before, so nothing needed is
  // lost.
  m_aliases.DeleteAll();
  Update(group);
}

void CLogGroupObj::AddItem(const CConfigLogItem& item, E_DBMSKIND kind) {
  CConfigLogGroup group = Get();
  AddLogItem(group, item, kind);
  Update(group);
}

void CLogGroupObj::RemoveItem(const CString& itemId) {
  CConfigLogGroup group = Get();
  RemoveLogItem(group, itemId);
  Update(group);
}

bool CLogGroupObj::IsModified() {
  return CTableObj::IsModified() || m_items.IsModified() || m_aliases.IsModified() || m_triggers.IsModified();
}

void CLogGroupObj::ClearModified() {
  m_items.ClearModified();
  m_aliases.ClearModified();
  m_triggers.ClearModified();
  SetModified(false);
  m_check = true;
}

UINT CLogGroupObj::ApplyCheck(E_DBMSKIND kind, CString& text) {
  // A result of 1 means passed. After a failure the next call returns 1 at once and leaves the
  // text alone, so the same group can be applied on a second try; ClearModified arms the check
  // again.
  if (!m_check) return 1;
  const UINT result = nx::tablogger::ApplyCheck(Get(), kind, text);
  if (result != 1) m_check = false;
  return result;
}

}  // namespace nx::tablogger
