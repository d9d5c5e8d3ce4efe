// The editable log group of the configuration window: the group's settings with tables of
// its log items, table aliases (the data map) and triggers. The data map operations run on
// the plain record and bring the tables up to date with it, so both forms follow one rule.
#pragma once

#include "plugins/tablogger/config/data_map.h"
#include "plugins/tablogger/config/trigger_obj.h"

namespace nx::tablogger {

class CLogGroupObj : public CTableObj {
 public:
  // Copies every field and builds one record per item, alias and trigger; everything is
  // unmodified and the group is checked again when applied.
  explicit CLogGroupObj(const CConfigLogGroup& group = CConfigLogGroup());
  CLogGroupObj(const CLogGroupObj&) = delete;
  CLogGroupObj& operator=(const CLogGroupObj&) = delete;

  // A new plain record with the same fields, items, aliases and triggers.
  CConfigLogGroup Get() const;
  // Takes the settings of `group` (not its lists) when any differs, and marks the group
  // modified; true when it changed.
  bool Assign(const CConfigLogGroup& group);

  CEditableTable<CLogItemObj>& Items() { return m_items; }
  CEditableTable<CTableAliasObj>& Aliases() { return m_aliases; }
  CEditableTable<CTriggerObj>& Triggers() { return m_triggers; }

  bool IsNarrow() const;
  bool IsDataMapComplete() const;
  // Removes every alias and builds the default data map of the format.
  void SetTableFormat(TableFormat format, E_DBMSKIND kind);
  // Adds or removes an item; in the wide format also its alias (see data_map.h).
  void AddItem(const CConfigLogItem& item, E_DBMSKIND kind);
  void RemoveItem(const CString& itemId);

  // Modified when the group or any of its items, aliases or triggers is.
  bool IsModified() override;
  // Clears the modified state of the group and of everything it holds, and has the group
  // checked again when applied.
  void ClearModified();
  // The check made when the window applies the group (apply_check.h): skipped (1) while a
  // failed check has not been followed by a save; a failure is remembered until then.
  UINT ApplyCheck(E_DBMSKIND kind, CString& text);

 private:
  TableAliasMap AliasMap() const;
  // Brings the item and alias tables up to the plain record's lists: records of the same
  // key take the new fields (modified only when they differ), others are added or deleted.
  void Update(const CConfigLogGroup& group);

  CConfigLogGroup m_settings;  // without items, aliases and triggers
  bool m_check = true;
  CEditableTable<CLogItemObj> m_items{this};
  CEditableTable<CTableAliasObj> m_aliases{this};
  CEditableTable<CTriggerObj> m_triggers{this};
};

}  // namespace nx::tablogger
