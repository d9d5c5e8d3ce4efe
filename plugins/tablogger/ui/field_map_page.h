// The "Map Item Fields" dialog: links the fields of a log group's items (narrow format: the
// name, value, quality and timestamp shared by every item; wide format: each item's value,
// quality and timestamp) to the columns of the group's table. It works on a copy of the
// group's data map, which the caller takes back only after OK with a change; a table the
// logger creates may also have its columns renamed and retyped here.
#pragma once

#include <map>
#include <vector>

#include "platform/ui/dialog.h"
#include "platform/ui/list_ctrl.h"
#include "plugins/tablogger/config/config_records.h"

namespace nx::tablogger {

class CLogGroupObj;

class CFieldMapPage final : public CDialog {
 public:
  static constexpr UINT kTemplate = 1017;
  static constexpr UINT kFilter = 53136;
  static constexpr UINT kFilterLabel = 53141;
  static constexpr UINT kMapList = 53124;
  static constexpr UINT kColumnList = 53127;
  static constexpr UINT kLink = 53134;
  static constexpr UINT kClear = 53135;
  static constexpr UINT kModify = 53131;
  static constexpr UINT kHelp = 53133;
  static constexpr const char16_t* kFieldSection = u"FieldListSection";
  static constexpr const char16_t* kMapSection = u"MapListSection";

  explicit CFieldMapPage(CLogGroupObj& group, CWnd* parent = nullptr);

  // Adds a column of the table; false (and nothing added) for a name held already.
  bool AddColumnInfo(const CString& name, int16_t sqlType, int32_t length);
  bool IsChanged() const { return m_changed; }
  // The edited copy of the group's data map, in the group's order.
  const std::vector<CConfigTableAlias>& Aliases() const { return m_aliases; }
  CListCtrl& GetMapList() { return m_mapList; }
  CListCtrl& GetColumnList() { return m_columnList; }

 protected:
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  bool InsertColumnInfo(CConfigColumnAlias* column);
  void InsertFieldMapInfo(CConfigTableAlias& alias);
  void FillLists();
  void FillMapList();
  void UpdateButtons();
  void OnLink();
  void OnClear();
  void OnModify();
  void OnFilterChanged();
  void StoreColumnWidths();
  // The column selected and focused in the column list, or null.
  CConfigColumnAlias* ChosenColumn(int* row = nullptr) const;
  bool IsNarrow() const;

  CLogGroupObj& m_group;
  std::vector<CConfigTableAlias> m_aliases;
  std::map<CString, CConfigColumnAlias> m_columns;
  CListCtrl m_mapList;
  CListCtrl m_columnList;
  bool m_creates = false;
  bool m_changed = false;
  bool m_initialised = false;
};

}  // namespace nx::tablogger
