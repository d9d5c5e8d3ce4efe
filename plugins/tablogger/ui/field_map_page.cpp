/*
 * Links the fields of a log group's items to table columns, working on copies of the group's
 * aliases. The constructor copies the aliases and OnInitDialog collects the columns in m_columns;
 * the rows of both lists then carry pointers into these containers, and the handlers reach their
 * data through the rows. Linking copies a column's definition into a field's slot, clearing
 * empties the slot, and modifying a column carries the new definition into the aliases linked to
 * it. Each edit sets m_changed, which enables OK.
 */
#include "plugins/tablogger/ui/field_map_page.h"

#include <array>
#include <iterator>
#include <string>

#include "common/contract/plugin_host_callbacks.h"
#include "platform/resources/string_table.h"
#include "platform/text/compare.h"
#include "platform/ui/app_profile.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/list_view_messages.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window_messages.h"
#include "plugins/tablogger/config/data_source_kinds.h"
#include "plugins/tablogger/config/log_group_obj.h"
#include "plugins/tablogger/runtime/column_info.h"
#include "plugins/tablogger/runtime/host_connection.h"
#include "plugins/tablogger/runtime/messages.h"
#include "plugins/tablogger/runtime/sql_type_names.h"
#include "plugins/tablogger/ui/column_def_dialog.h"
#include "plugins/tablogger/ui/info_prompt.h"
#include "plugins/tablogger/ui/plug_in_resources.h"
#include "plugins/tablogger/ui/tab_page.h"

namespace nx::tablogger {
namespace {

constexpr UINT kHelpContext = 1021;
constexpr UINT kTextValueSuffix = 52113;
constexpr UINT kTextQualitySuffix = 52114;
constexpr UINT kTextTimestampSuffix = 52115;
constexpr UINT kTextAll = 52121;
constexpr UINT kTextValue = 52122;
constexpr UINT kTextTimestamp = 52123;
constexpr UINT kTextQuality = 52124;
constexpr UINT kTextName = 52133;
constexpr UINT kTextDefaultLength = 52127;
constexpr UINT kColumnTitles[] = {52117, 52119, 52120};
constexpr int kColumnDivisors[] = {3, 3, 3};
constexpr UINT kMapTitles[] = {52116, 52117};
constexpr int kMapDivisors[] = {2, 2};
constexpr UINT kFilters[] = {kTextAll, kTextValue, kTextQuality, kTextTimestamp};

constexpr nx::resources::StringEntry kStrings[] = {
    {52116, u"Server Item Parameter"},
    {52117, u"Database Field Name"},
    {52119, u"Data Type"},
    {52120, u"Length"},
    {kTextAll, u"ALL"},
    {kTextValue, u"VALUE"},
    {kTextTimestamp, u"TIMESTAMP"},
    {kTextQuality, u"QUALITY"},
    {kTextDefaultLength, u"Default"},
    {kTextName, u"NAME"},
};
const nx::resources::StringTableRegistrar kStringTable{kStrings};

constexpr nx::ui::ControlTemplate kControls[] = {
    {WC_STATIC, CFieldMapPage::kFilterLabel, u"&Filter field types:", 0, {10, 12, 110, 26}},
    {WC_COMBOBOX, CFieldMapPage::kFilter, u"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, {116, 10, 240, 120}},
    {WC_LISTVIEW,
     CFieldMapPage::kMapList,
     u"",
     LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP,
     {10, 36, 300, 300}},
    {WC_LISTVIEW,
     CFieldMapPage::kColumnList,
     u"",
     LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL | WS_BORDER | WS_TABSTOP,
     {390, 36, 680, 300}},
    {WC_BUTTON, CFieldMapPage::kLink, u"&Link", WS_TABSTOP, {310, 60, 380, 82}},
    {WC_BUTTON, CFieldMapPage::kClear, u"Clea&r", WS_TABSTOP, {310, 90, 380, 112}},
    {WC_BUTTON, CFieldMapPage::kModify, u"&Modify...", WS_TABSTOP, {310, 120, 380, 142}},
    {WC_BUTTON, IDOK, u"&OK", BS_DEFPUSHBUTTON | WS_TABSTOP, {450, 310, 520, 332}},
    {WC_BUTTON, IDCANCEL, u"&Cancel", WS_TABSTOP, {530, 310, 600, 332}},
    {WC_BUTTON, CFieldMapPage::kHelp, u"&Help", WS_TABSTOP, {610, 310, 680, 332}},
};
constexpr nx::ui::DialogTemplate kTemplates[] = {{CFieldMapPage::kTemplate, u"Map Item Fields", {690, 342}, kControls}};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

bool IsInternal(const CConfigTableAlias& alias) { return alias.Key.CompareNoCase(kInternalAliasKey) == 0; }

// An empty column name is what marks a slot as unlinked; OnClear relies on this when it empties
// the name.
bool IsLinked(const CConfigColumnAlias* slot) { return slot != nullptr && !slot->ColumnHeader.IsEmpty(); }

// The returned pointer refers to `buffer`, so the caller has to keep the buffer alive and
// unchanged while it uses the text. A character column of length 50 shows "50"; other types show
// the default text whatever their length holds.
const WCHAR* LengthText(const CConfigColumnAlias& column, CString& buffer) {
  if (!IsCharacterColumnType(column.SqlDataType)) {
    buffer = PlugInText(kTextDefaultLength).c_str();
  } else {
    buffer.Format(u"%d", column.Length);
  }
  return buffer;
}

void ShowHostHelp() {
  if (ILoggerHostCallback* host = AppletCallback()) host->ShowHelp(nullptr, 1, kHelpContext);
}

}  // namespace

CFieldMapPage::CFieldMapPage(CLogGroupObj& group, CWnd* parent) : CDialog(kTemplate, parent), m_group(group) {
  // Rows of the field list will point at members of these elements, so m_aliases must not grow,
  // shrink or be reassigned once the lists are filled.
  for (int i = 0; i < group.Aliases().GetCount(); ++i) m_aliases.push_back(group.Aliases().At(i)->Get());
  // Column definitions can be modified only when the table is to be generated; the columns of an
  // existing table can be linked but not changed.
  m_creates = group.Get().AutoGenerateTable != kUseExistingTable;
  HandleNotification(CBN_SELCHANGE, kFilter, [this] { OnFilterChanged(); });
  HandleNotify(LVN_ITEMCHANGED, kMapList, [this](NMHDR*, LRESULT*) { UpdateButtons(); });
  HandleNotify(LVN_ITEMCHANGED, kColumnList, [this](NMHDR*, LRESULT*) { UpdateButtons(); });
  HandleNotify(NM_DBLCLK, kColumnList, [this](NMHDR*, LRESULT*) { OnLink(); });
  HandleCommand(kLink, [this] { OnLink(); });
  HandleCommand(kClear, [this] { OnClear(); });
  HandleCommand(kModify, [this] { OnModify(); });
  HandleCommand(kHelp, [] { ShowHostHelp(); });
}

// True when the group's sole alias is the internal one. InsertFieldMapInfo does not consult the
// filter for that alias, so OnInitDialog disables the filter controls in this case.
bool CFieldMapPage::IsNarrow() const { return m_aliases.size() == 1 && IsInternal(m_aliases.front()); }

// A name that is already present keeps its first definition, and the result is then false.
bool CFieldMapPage::AddColumnInfo(const CString& name, int16_t sqlType, int32_t length) {
  CConfigColumnAlias column;
  column.ColumnHeader = name;
  column.SqlDataType = sqlType;
  column.Length = length;
  return m_columns.emplace(name, column).second;
}

bool CFieldMapPage::InsertColumnInfo(CConfigColumnAlias* column) {
  const int row = m_columnList.InsertItem(m_columnList.GetItemCount(), column->ColumnHeader);
  if (row < 0) return false;
  CString length;
  m_columnList.SetItemText(row, 1, SqlTypeName(column->SqlDataType));
  m_columnList.SetItemText(row, 2, LengthText(*column, length));
  // The row keeps the address of the element in m_columns, not a copy. The container is
  // node-based, so adding further columns does not move it.
  m_columnList.SetItemData(row, reinterpret_cast<DWORD_PTR>(column));
  // The column list allows a single selection, so each insertion takes it over and the last column
  // added ends up chosen and in view.
  m_columnList.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  m_columnList.EnsureVisible(row, FALSE);
  return true;
}

// Appends one alias's fields to the field list. The internal alias gives four rows with fixed
// names, the name field among them; another alias gives up to three, each titled with the item's
// key and a suffix, and the filter decides which of them appear.
void CFieldMapPage::InsertFieldMapInfo(CConfigTableAlias& alias) {
  struct Field {
    CString name;
    CConfigColumnAlias* slot;
  };
  std::vector<Field> fields;
  if (IsInternal(alias)) {
    fields = {{PlugInText(kTextName).c_str(), &alias.Name},
              {PlugInText(kTextValue).c_str(), &alias.Value},
              {PlugInText(kTextQuality).c_str(), &alias.Quality},
              {PlugInText(kTextTimestamp).c_str(), &alias.Timestamp}};
  } else {
    CString filter;
    GetDlgItemText(static_cast<int>(kFilter), filter);
    // The filter is recognised by its displayed text, so the combo box has to be filled from the
    // same strings that are compared here.
    const auto shown = [&filter](UINT kind) {
      return filter.CompareNoCase(PlugInText(kTextAll).c_str()) == 0 ||
             filter.CompareNoCase(PlugInText(kind).c_str()) == 0;
    };
    const std::array<std::pair<UINT, CConfigColumnAlias*>, 3> wide{
        {{kTextValue, &alias.Value}, {kTextQuality, &alias.Quality}, {kTextTimestamp, &alias.Timestamp}}};
    const UINT suffixes[] = {kTextValueSuffix, kTextQualitySuffix, kTextTimestampSuffix};
    for (size_t i = 0; i < wide.size(); ++i) {
      if (!shown(wide[i].first)) continue;
      CString name;
      name.Format(u"%s%s", static_cast<const WCHAR*>(alias.Key), PlugInText(suffixes[i]).c_str());
      fields.push_back({name, wide[i].second});
    }
  }
  for (const Field& field : fields) {
    const int row = m_mapList.InsertItem(m_mapList.GetItemCount(), field.name);
    // A row that could not be inserted is passed over, since there is no index to attach its slot
    // to.
    if (row < 0) continue;
    if (!field.slot->ColumnHeader.IsEmpty()) m_mapList.SetItemText(row, 1, field.slot->ColumnHeader);
    m_mapList.SetItemData(row, reinterpret_cast<DWORD_PTR>(field.slot));
  }
  // Runs once for each alias and picks row 0 every time, so a refilled list starts with its first
  // field chosen.
  if (m_mapList.GetItemCount() > 0)
    m_mapList.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// Dropping the rows loses no links: the slots live in m_aliases, and the rows only point at them.
void CFieldMapPage::FillMapList() {
  m_mapList.DeleteAllItems();
  for (CConfigTableAlias& alias : m_aliases) InsertFieldMapInfo(alias);
}

void CFieldMapPage::FillLists() {
  m_columnList.DeleteAllItems();
  for (auto& [name, column] : m_columns) InsertColumnInfo(&column);
  FillMapList();
}

BOOL CFieldMapPage::OnInitDialog() {
  CDialog::OnInitDialog();
  // The list members have to be attached to their controls before columns or rows can be added
  // through them.
  m_columnList.SubclassDlgItem(kColumnList, this);
  m_mapList.SubclassDlgItem(kMapList, this);
  CTabPage::InsertProfileColumns(m_columnList, kFieldSection, kColumnTitles, kColumnDivisors);
  CTabPage::InsertProfileColumns(m_mapList, kMapSection, kMapTitles, kMapDivisors);

  if (auto* filter = GetDlgItemAs<CComboBox>(static_cast<int>(kFilter))) {
    CString previous;
    if (filter->GetCurSel() >= 0) filter->GetLBText(filter->GetCurSel(), previous);
    // A choice already made in the combo box comes first, then the one saved in the profile, with
    // ALL as the profile's default. A text that matches none of the filters selects the first
    // entry, which is ALL as well.
    if (previous.IsEmpty()) {
      previous = nx::ui::GetAppProfileString(kFieldSection, u"filter", PlugInText(kTextAll)).c_str();
    }
    filter->ResetContent();
    for (UINT text : kFilters) filter->AddString(PlugInText(text).c_str());
    const int found = filter->FindStringExact(-1, previous);
    filter->SetCurSel(found < 0 ? 0 : found);
  }

  std::vector<CString> names;
  std::vector<int16_t> types;
  std::vector<int16_t> lengths;
  CString error;
  const CConfigLogGroup group = m_group.Get();
  if (!BuildTableColumnInfo(&group, names, types, lengths, error)) {
    // A negative answer leaves both lists unfilled and m_initialised false, so UpdateButtons stays
    // inactive. With another answer the page opens without the table's columns, and existing links
    // are still shown and can be cleared.
    if (CInfoPromptDlg(static_cast<const WCHAR*>(error), this).DoModal() < 0) return TRUE;
  } else {
    // Names, types and lengths are parallel arrays, and the shortest one sets how many columns are
    // taken.
    for (size_t i = 0; i < names.size() && i < types.size() && i < lengths.size(); ++i) {
      AddColumnInfo(names[i], types[i], lengths[i]);
    }
  }
  for (UINT id : {kFilter, kFilterLabel}) {
    if (CWnd* control = GetDlgItem(static_cast<int>(id))) control->EnableWindow(IsNarrow() ? FALSE : TRUE);
  }
  FillLists();
  // Set only after filling, because inserting and selecting rows sends LVN_ITEMCHANGED, which
  // would call UpdateButtons while the lists are incomplete.
  m_initialised = true;
  UpdateButtons();
  return TRUE;
}

CConfigColumnAlias* CFieldMapPage::ChosenColumn(int* row) const {
  // The row must be both selected and focused; a focused row without selection does not count as
  // chosen. Without such a row, `row` receives -1 and the result is null.
  const int chosen = m_columnList.GetNextItem(-1, LVNI_SELECTED | LVNI_FOCUSED);
  if (row != nullptr) *row = chosen;
  return chosen < 0 ? nullptr : reinterpret_cast<CConfigColumnAlias*>(m_columnList.GetItemData(chosen));
}

void CFieldMapPage::UpdateButtons() {
  if (!m_initialised) return;
  const CConfigColumnAlias* column = ChosenColumn();
  const int field = m_mapList.GetNextItem(-1, LVNI_SELECTED);
  const auto* slot = field < 0 ? nullptr : reinterpret_cast<const CConfigColumnAlias*>(m_mapList.GetItemData(field));
  const auto enable = [this](UINT id, bool on) {
    if (CWnd* button = GetDlgItem(static_cast<int>(id))) button->EnableWindow(on ? TRUE : FALSE);
  };
  enable(kModify, m_creates && column != nullptr);
  enable(kClear, IsLinked(slot));
  // Link is offered for a single field and a column whose name differs from the one already
  // linked, so repeating an existing link is not possible from the button.
  enable(kLink, slot != nullptr && column != nullptr && column->ColumnHeader != slot->ColumnHeader &&
                    m_mapList.GetSelectedCount() <= 1);
  enable(IDOK, m_changed);
}

// A double-click on a column also ends up here and does not depend on the Link button being
// enabled, so the selection is checked again.
void CFieldMapPage::OnLink() {
  const int field = m_mapList.GetNextItem(-1, LVNI_SELECTED | LVNI_FOCUSED);
  CConfigColumnAlias* column = ChosenColumn();
  if (field < 0 || column == nullptr || m_mapList.GetSelectedCount() > 1) return;
  // The slot receives a full copy of the definition, not a reference to the column. A later change
  // of the column therefore reaches it only through OnModify.
  auto* slot = reinterpret_cast<CConfigColumnAlias*>(m_mapList.GetItemData(field));
  *slot = *column;
  m_mapList.SetItemText(field, 1, slot->ColumnHeader);
  m_changed = true;
  UpdateButtons();
}

void CFieldMapPage::OnClear() {
  // Unlike linking, clearing takes several selected fields at once. Emptying the cell does not
  // alter the selection, so the search can go on from the current row.
  for (int row = m_mapList.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_mapList.GetNextItem(row, LVNI_SELECTED)) {
    auto* slot = reinterpret_cast<CConfigColumnAlias*>(m_mapList.GetItemData(row));
    slot->ColumnHeader.Empty();
    slot->SqlDataType = 0;
    slot->Length = 0;
    m_mapList.SetItemText(row, 1, u"");
    m_changed = true;
  }
  UpdateButtons();
}

void CFieldMapPage::OnModify() {
  int row = -1;
  CConfigColumnAlias* column = ChosenColumn(&row);
  if (!m_creates || column == nullptr) return;
  CColumnDefDlg dialog = WithPlugInResources([&] { return CColumnDefDlg(*column, this); });
  if (dialog.DoModal() != IDOK) return;
  CConfigColumnAlias changed = dialog.m_column;
  // The ordinal is carried over from the column being edited, so the comparison that follows is
  // decided by the other fields and an unedited definition ends here.
  changed.Ordinal = column->Ordinal;
  if (changed == *column) return;
  // Saved before the entry is replaced; both the map lookup and the search for linked slots need
  // the former name.
  const CString oldName = column->ColumnHeader;
  // Column names are the keys of m_columns, so a rename to a name already taken is dropped and
  // nothing changes.
  if (changed.ColumnHeader != oldName && m_columns.contains(changed.ColumnHeader)) return;
  // A key cannot be altered while its element is in the map, so the node is taken out, given the
  // new name and definition, and put back. Renaming "Val" to "Reading" moves that one node from
  // the first key to the second and copies no other column.
  auto node = m_columns.extract(oldName);
  node.key() = changed.ColumnHeader;
  node.mapped() = changed;
  column = &m_columns.insert(std::move(node)).position->second;
  m_columnList.SetItemText(row, 0, column->ColumnHeader);
  m_columnList.SetItemText(row, 1, dialog.m_typeName);
  CString length;
  m_columnList.SetItemText(row, 2, LengthText(*column, length));
  // The row is pointed at the element as it now stands in the map, so ChosenColumn goes on finding
  // it after the rename.
  m_columnList.SetItemData(row, reinterpret_cast<DWORD_PTR>(column));
  m_mapList.DeleteAllItems();
  // Slots hold copies, so the changed definition has to be written into the aliases that name the
  // old column. Each alias is updated before its rows are inserted, which lets the rebuilt list
  // show the new name.
  for (CConfigTableAlias& alias : m_aliases) {
    for (CConfigColumnAlias* slot : {&alias.Name, &alias.Value, &alias.Quality, &alias.Timestamp}) {
      if (slot->ColumnHeader != oldName) continue;
      if (!(*slot == *column)) *slot = *column;
      break;
    }
    InsertFieldMapInfo(alias);
  }
  m_changed = true;
  UpdateButtons();
}

void CFieldMapPage::OnFilterChanged() {
  // Only the rows are rebuilt; a field hidden by the filter keeps its link and returns with it
  // when the filter allows.
  FillMapList();
  CString filter;
  GetDlgItemText(static_cast<int>(kFilter), filter);
  // Saved at once, under the entry OnInitDialog reads when the combo box has no selection of its
  // own.
  nx::ui::WriteAppProfileString(kFieldSection, u"filter", static_cast<const WCHAR*>(filter));
  UpdateButtons();
}

void CFieldMapPage::StoreColumnWidths() {
  // A list that was never attached to its control has no window and no widths to store, as when
  // the page goes away before OnInitDialog has run.
  if (m_mapList.m_hWnd != nullptr) CTabPage::StoreColumnWidths(m_mapList, kMapSection, 2);
  if (m_columnList.m_hWnd != nullptr) CTabPage::StoreColumnWidths(m_columnList, kFieldSection, 3);
}

LRESULT CFieldMapPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KEYDOWN && wParam == VK_F1) {
    ShowHostHelp();
    return 0;
  }
  // A parent receives WM_DESTROY before its child windows are destroyed, so the lists can still
  // report their column widths here.
  if (message == WM_DESTROY) StoreColumnWidths();
  return CDialog::WindowProc(message, wParam, lParam);
}

}  // namespace nx::tablogger
