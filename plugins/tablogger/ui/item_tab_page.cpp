#include "plugins/tablogger/ui/item_tab_page.h"

#include <algorithm>
#include <optional>

#include "platform/resources/string_table.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/list_view_messages.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window_messages.h"
#include "plugins/tablogger/config/data_source_kinds.h"
#include "plugins/tablogger/config/log_group_obj.h"
#include "plugins/tablogger/runtime/column_info.h"
#include "plugins/tablogger/runtime/messages.h"
#include "plugins/tablogger/ui/browse_node.h"
#include "plugins/tablogger/ui/clipboard_format.h"
#include "plugins/tablogger/ui/field_map_page.h"
#include "plugins/tablogger/ui/info_prompt.h"
#include "plugins/tablogger/ui/local_drag_data.h"
#include "plugins/tablogger/ui/opc_item_browser.h"
#include "plugins/tablogger/ui/plug_in_resources.h"
#include "plugins/tablogger/ui/server_item_dialog.h"
#include "plugins/tablogger/ui/tablogger_applet.h"

namespace nx::tablogger {
namespace {

constexpr UINT kHelpContext = 1001;
constexpr UINT kTextHeader = 52132;
constexpr UINT kTextEmptyTableName = 52229;
constexpr UINT kTextLongTableName = 52208;
constexpr UINT kTextDuplicates = 52034;
constexpr UINT kTextSwitchFormat = 52160;
constexpr UINT kTextTableNamesError = 51003;
constexpr UINT kTextNoDataSource = 52103;
constexpr UINT kColumnTitles[CItemTabPage::kColumnCount] = {52021, 52022, 52023};
constexpr int kColumnDivisors[CItemTabPage::kColumnCount] = {3, 3, 3};

constexpr nx::resources::StringEntry kStrings[] = {
    {52021, u"ItemID"},
    {52022, u"Access Path"},
    {52023, u"Data Type"},
    {kTextDuplicates, u"Rejected %d duplicate items."},
    {kTextTableNamesError, u"Get table names error %s"},
    {kTextNoDataSource, u"A DSN has not been selected."},
    {kTextSwitchFormat,
     u"You have chosen to switch table formats. Any existing column-to-item-field mapping will be reset. Do you want "
     u"to continue?"},
    {CItemTabPage::kIncompleteDataMapPrompt,
     u"You have not yet configured the links between your process items and the column header names. Until this "
     u"link is established, Tablogger Runtime will be unable to log data using this log group. After adding items, "
     u"click 'Map Fields' on the 'Data Map' page to perform this action. "},
    {CItemTabPage::kLongItemNamePrompt,
     u"At least one fully qualified log item name exceeds the narrow format 'name' column maximum length.\nThe "
     u"default length for this column has been expanded to [%d].\n\nClick 'Map Fields' to adjust this length further."},
    {kTextHeader, u"&Server Item List (group update rate is %dms, %d items defined)"},
    {kTextEmptyTableName,
     u"The table name is currently empty. This name is used to create new tables or to link to existing "
     u"ones.\n\nRevert to last valid table name?"},
    {kTextLongTableName,
     u"The maximum table name length of %d characters has been exceeded. \n\nRevert to last valid table name?"},
};
const nx::resources::StringTableRegistrar kStringTable{kStrings};

constexpr UINT kLabel = 0xFFFF;
constexpr nx::ui::ControlTemplate kControls[] = {
    {WC_BUTTON, CItemTabPage::kItemGroup, u"&Server Item List", BS_GROUPBOX, {6, 4, 420, 170}},
    {WC_LISTVIEW,
     CItemTabPage::kList,
     u"",
     LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP,
     {16, 22, 410, 132}},
    {WC_BUTTON, CItemTabPage::kAdd, u"&Add...", WS_TABSTOP, {96, 140, 166, 162}},
    {WC_BUTTON, CItemTabPage::kBrowse, u"&Browse...", WS_TABSTOP, {176, 140, 246, 162}},
    {WC_BUTTON, CItemTabPage::kModify, u"&Modify...", WS_TABSTOP, {258, 140, 328, 162}},
    {WC_BUTTON, CItemTabPage::kDelete, u"&Delete", WS_TABSTOP, {340, 140, 410, 162}},
    // The long radio labels take two lines each.
    {WC_BUTTON, 53119, u"Table Selection", BS_GROUPBOX, {6, 176, 420, 314}},
    {WC_BUTTON,
     CItemTabPage::kExistingTable,
     u"&Log to an existing table",
     BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP,
     {14, 192, 410, 208}},
    {WC_BUTTON,
     CItemTabPage::kNewTableEachStart,
     u"Create a new table &every time the log group is started (click 'Map Fields' to customize column/item map)",
     BS_AUTORADIOBUTTON,
     {14, 210, 410, 238}},
    {WC_BUTTON,
     CItemTabPage::kNewTableOnce,
     u"Create a new table &once and always attempt to append to this table (click 'Map Fields' to customize "
     u"column/item map)",
     BS_AUTORADIOBUTTON,
     {14, 240, 410, 268}},
    {WC_STATIC, kLabel, u"&Table Name (drop down queries tables)", 0, {14, 272, 250, 286}},
    {WC_COMBOBOX,
     CItemTabPage::kTableName,
     u"",
     CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP | WS_GROUP,
     {14, 286, 300, 400}},
    {WC_BUTTON, 53123, u"Table Format", BS_GROUPBOX, {6, 318, 420, 424}},
    {WC_BUTTON,
     CItemTabPage::kNarrow,
     u"&Narrow: Each insert is one item's data (i.e. 'Name, Value, Quality, Timestamp')",
     BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP,
     {14, 334, 410, 362}},
    {WC_BUTTON,
     CItemTabPage::kWide,
     u"&Wide: All items every row (i.e. 't1_value, t1_timestamp, t2_value, t2_timestamp', etc.)",
     BS_AUTORADIOBUTTON,
     {14, 364, 410, 392}},
    {WC_BUTTON, CItemTabPage::kMapFields, u"Map &Fields...", WS_TABSTOP | WS_GROUP, {330, 396, 410, 416}},
};
constexpr nx::ui::DialogTemplate kTemplates[] = {{CItemTabPage::kTemplate, u"Data Map", {430, 430}, kControls}};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace

CItemTabPage::CItemTabPage(CTabloggerApplet& applet) : CTabPage(kTemplate, kHelpContext), m_applet(applet) {
  for (UINT id : {kExistingTable, kNewTableEachStart, kNewTableOnce}) {
    HandleNotification(BN_CLICKED, id, [this, id] {
      if (m_group != nullptr && static_cast<int>(id - kExistingTable) != m_tableMode) MarkModified();
    });
  }
  HandleNotification(BN_CLICKED, kNarrow, [this] { OnFormatClicked(0); });
  HandleNotification(BN_CLICKED, kWide, [this] { OnFormatClicked(1); });
  HandleCommand(kAdd, [this] { OnAdd(); });
  HandleCommand(kModify, [this] { OnModify(); });
  HandleCommand(kBrowse, [this] { OnBrowse(); });
  HandleCommand(kDelete, [this] { OnDelete(); });
  HandleCommand(kMapFields, [this] { OnMapFields(); });
  HandleNotify(LVN_ITEMCHANGED, kList, [this](NMHDR*, LRESULT*) { UpdateButtons(); });
  HandleNotify(NM_DBLCLK, kList, [this](NMHDR*, LRESULT*) {
    if (ChosenRow() >= 0) {
      OnModify();
    } else {
      OnAdd();
    }
  });
  HandleNotification(CBN_DROPDOWN, kTableName, [this] { OnTableNamesDropDown(); });
  HandleNotification(CBN_EDITCHANGE, kTableName, [this] { MarkModified(); });
  HandleNotification(CBN_SELCHANGE, kTableName, [this] { MarkModified(); });
}

void CItemTabPage::MarkModified() {
  if (m_initialised && m_group != nullptr) m_group->SetModified(true);
}

int CItemTabPage::ChosenRow() const {
  if (m_list.m_hWnd == nullptr) return -1;
  const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
  return row >= 0 && (m_list.GetItemState(row, LVIS_FOCUSED) & LVIS_FOCUSED) != 0 ? row : -1;
}

void CItemTabPage::UpdateButtons() {
  if (m_list.m_hWnd == nullptr) return;
  const bool chosen = ChosenRow() >= 0;
  for (UINT id : {kModify, kDelete}) {
    if (CWnd* button = GetDlgItem(static_cast<int>(id))) button->EnableWindow(chosen ? TRUE : FALSE);
  }
}

void CItemTabPage::AddNodes(std::span<CBrowseNode* const> nodes) {
  if (m_group == nullptr) return;
  const E_DBMSKIND kind = GetDbmsKind(m_group->Get().DataSource);
  int duplicates = 0;
  for (const CBrowseNode* node : nodes) {
    bool held = false;
    for (int i = 0; i < m_group->Items().GetCount() && !held; ++i) {
      held = m_group->Items().At(i)->Get().ItemID.CompareNoCase(static_cast<const WCHAR*>(node->m_itemId)) == 0;
    }
    if (held) {
      ++duplicates;
      continue;
    }
    CConfigLogItem item;
    item.AccessPath = node->m_accessPath;
    item.ItemID = node->m_itemId;
    item.DataType = static_cast<uint16_t>(node->m_dataType);
    item.UpdateRateMS = m_group->Get().UpdateRateMS;
    m_group->AddItem(item, kind);
  }
  if (duplicates > 0) PostMessage(kPromptMessage, 0, duplicates);
  FillList();
  RefreshHeader();
  Invalidate();
}

bool CItemTabPage::OfferItem(const CConfigLogItem& item) {
  for (int i = 0; i < m_group->Items().GetCount(); ++i) {
    if (m_group->Items().At(i)->Get().ItemID.CompareNoCase(static_cast<const WCHAR*>(item.ItemID)) == 0) return false;
  }
  m_group->AddItem(item, GetDbmsKind(m_group->Get().DataSource));
  FillList();
  return true;
}

void CItemTabPage::OnAdd() {
  if (m_group == nullptr) return;
  CServerItemDlg dialog = WithPlugInResources([&] { return CServerItemDlg(*m_group, this); });
  if (dialog.DoModal() == IDOK) {
    CConfigLogItem item;
    item.AccessPath = dialog.m_accessPath;
    item.ItemID = dialog.m_itemId;
    item.DataType = dialog.m_dataType;
    OfferItem(item);
  }
  RefreshHeader();
  if (CWnd* button = GetDlgItem(static_cast<int>(kAdd))) button->SetFocus();
}

void CItemTabPage::OnModify() {
  const int row = ChosenRow();
  if (m_group == nullptr || row < 0) return;
  const CString itemId = m_list.GetItemText(row, 0);
  CLogItemObj* held = m_group->Items().FindKey(itemId);
  if (held == nullptr) return;
  CConfigLogItem item = held->Get();
  CServerItemDlg dialog = WithPlugInResources([&] { return CServerItemDlg(*m_group, this); });
  dialog.m_itemId = item.ItemID;
  dialog.m_accessPath = item.AccessPath;
  dialog.m_dataType = item.DataType;
  if (dialog.DoModal() == IDOK) {
    // The item goes out and comes back with its new values, at the end of the list.
    m_group->RemoveItem(itemId);
    item.AccessPath = dialog.m_accessPath;
    item.ItemID = dialog.m_itemId;
    item.DataType = dialog.m_dataType;
    item.UpdateRateMS = m_group->Get().UpdateRateMS;
    if (!OfferItem(item)) FillList();
    RefreshHeader();
  }
  if (CWnd* button = GetDlgItem(static_cast<int>(kModify))) button->SetFocus();
}

void CItemTabPage::OnBrowse() {
  COpcItemBrowserExFrame* browser = COpcItemBrowserExFrame::OpenOpcItemBrowser(
      this, u"localhost", m_applet.ServerProgId(), m_applet.ServerClassId(), false);
  if (browser != nullptr) browser->SetNotifyTarget(this, kAddNodesMessage);
}

namespace {

DROPEFFECT DragEffect(COleDataObject* data, DWORD keyState) {
  if (data == nullptr || !data->IsDataAvailable(static_cast<CLIPFORMAT>(g_cfTabloggerLocalData))) {
    return DROPEFFECT_NONE;
  }
  if ((keyState & MK_CONTROL) != 0 && (keyState & MK_SHIFT) != 0) return DROPEFFECT_NONE;
  return (keyState & MK_CONTROL) != 0 ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

}  // namespace

DROPEFFECT CItemTabPage::DropTarget::OnDragEnter(CWnd*, COleDataObject* data, DWORD keyState, CPoint) {
  return DragEffect(data, keyState);
}

DROPEFFECT CItemTabPage::DropTarget::OnDragOver(CWnd*, COleDataObject* data, DWORD keyState, CPoint) {
  return DragEffect(data, keyState);
}

BOOL CItemTabPage::DropTarget::OnDrop(CWnd*, COleDataObject* data, DROPEFFECT, CPoint) {
  if (m_page.m_group == nullptr || data == nullptr) return FALSE;
  const std::optional<std::vector<BrowseNodeKey>> keys =
      ReadLocalDragData(data->GetGlobalData(static_cast<CLIPFORMAT>(g_cfTabloggerLocalData)));
  if (!keys) return FALSE;
  m_page.m_group->SetModified(true);
  std::vector<CBrowseNode*> items;
  for (CBrowseNode* node : COpcItemBrowserExFrame::ResolveDraggedKeys(*keys)) {
    if (node->HasDataType()) items.push_back(node);
  }
  m_page.AddNodes(items);
  return TRUE;
}

void CItemTabPage::OnMapFields() {
  if (m_group == nullptr) return;
  m_dataMapPrompt = false;
  const BOOL saved = UpdateData(TRUE);
  m_dataMapPrompt = true;
  if (!saved) return;
  CFieldMapPage dialog = WithPlugInResources([&] { return CFieldMapPage(*m_group, this); });
  if (dialog.DoModal() == IDOK && dialog.IsChanged()) {
    while (m_group->Aliases().GetCount() > 0) m_group->Aliases().Delete(m_group->Aliases().At(0));
    for (const CConfigTableAlias& alias : dialog.Aliases()) m_group->Aliases().Add(new CTableAliasObj(alias));
    m_group->SetModified(true);
  }
  PostMessage(WM_SHOWWINDOW, TRUE, 0);
}

void CItemTabPage::OnTableNamesDropDown() {
  if (m_group == nullptr) return;
  const CConfigLogGroup value = m_group->Get();
  CString error;
  if (value.DataSource.IsEmpty()) {
    error.Format(PlugInText(kTextTableNamesError).c_str(), PlugInText(kTextNoDataSource).c_str());
  } else {
    DataSourceLogin login;
    login.DataSource = value.DataSource;
    login.User = value.User;
    login.Password = value.Password;
    login.ConnectTimeoutS = static_cast<uint32_t>(value.ConnectTimeoutS);
    std::vector<CString> names;
    if (GetTableNames(login, names, error)) {
      error.Empty();
      if (auto* combo = GetDlgItemAs<CComboBox>(static_cast<int>(kTableName))) {
        CString previous;
        combo->GetWindowText(previous);
        combo->ResetContent();
        for (const CString& name : names) {
          if (!name.IsEmpty()) combo->AddString(name);
        }
        const int found = combo->FindStringExact(-1, previous);
        if (found >= 0 || combo->GetCount() == 0) {
          combo->SetWindowText(previous);
          if (found >= 0) combo->SetCurSel(found);
        } else {
          combo->SetCurSel(0);
        }
      }
    }
  }
  if (!error.IsEmpty()) AfxMessageBox(static_cast<const WCHAR*>(error), MB_OK | MB_ICONEXCLAMATION);
}

void CItemTabPage::OnDelete() {
  if (m_group == nullptr || m_list.m_hWnd == nullptr) return;
  std::vector<CString> chosen;
  int last = -1;
  for (int row = m_list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_list.GetNextItem(row, LVNI_SELECTED)) {
    chosen.push_back(m_list.GetItemText(row, 0));
    last = row;
  }
  if (chosen.empty()) return;
  last -= static_cast<int>(chosen.size()) - 1;
  for (const CString& itemId : chosen) m_group->RemoveItem(itemId);
  FillList();
  const int count = m_list.GetItemCount();
  if (count > 0) {
    const int row = last < count ? last : count - 1;
    m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  }
  RefreshHeader();
  UpdateButtons();
}

void CItemTabPage::OnFormatClicked(int format) {
  if (m_group == nullptr) return;
  const int current = m_group->IsNarrow() ? 0 : 1;
  if (m_group->Aliases().GetCount() > 0 && format == current) return;
  if (AfxMessageBox(PlugInText(kTextSwitchFormat).c_str(), MB_YESNO) != IDYES) {
    const UINT previous = current == 0 ? kNarrow : kWide;
    CheckRadioButton(static_cast<int>(kNarrow), static_cast<int>(kWide), static_cast<int>(previous));
    if (CWnd* button = GetDlgItem(static_cast<int>(previous))) button->SetFocus();
    return;
  }
  m_tableFormat = format;
  m_group->SetTableFormat(format == 0 ? TableFormat::Narrow : TableFormat::Wide,
                          GetDbmsKind(m_group->Get().DataSource));
  m_group->SetModified(true);
}

void CItemTabPage::FillList() {
  if (m_list.m_hWnd == nullptr || m_group == nullptr) return;
  m_list.DeleteAllItems();
  for (int i = 0; i < m_group->Items().GetCount(); ++i) {
    CLogItemObj* item = m_group->Items().At(i);
    const CConfigLogItem value = item->Get();
    const int row = m_list.InsertItem(m_list.GetItemCount(), static_cast<const WCHAR*>(value.ItemID));
    if (row < 0) continue;
    m_list.SetItemText(row, 1, static_cast<const WCHAR*>(value.AccessPath));
    m_list.SetItemText(row, 2, DataTypeName(value.DataType));
    m_list.SetItemData(row, reinterpret_cast<DWORD_PTR>(item));
  }
}

void CItemTabPage::RefreshHeader() {
  if (m_hWnd == nullptr || m_group == nullptr) return;
  const int rows = m_list.m_hWnd != nullptr ? m_list.GetItemCount() : 0;
  CString caption;
  caption.Format(PlugInText(kTextHeader).c_str(), m_group->Get().UpdateRateMS, rows);
  SetDlgItemText(static_cast<int>(kItemGroup), static_cast<const WCHAR*>(caption));
  if (auto* combo = GetDlgItemAs<CComboBox>(static_cast<int>(kTableName)); combo != nullptr && !m_tableName.IsEmpty()) {
    int index = combo->FindStringExact(-1, static_cast<const WCHAR*>(m_tableName));
    if (index < 0) index = combo->AddString(static_cast<const WCHAR*>(m_tableName));
    combo->SetCurSel(index);
  }
  if (CWnd* map = GetDlgItem(static_cast<int>(kMapFields))) map->EnableWindow(rows > 0 ? TRUE : FALSE);
}

void CItemTabPage::SetLogGroup(CLogGroupObj* group) {
  m_group = group;
  if (group == nullptr) return;
  if (m_list.m_hWnd == nullptr && m_hWnd != nullptr) m_list.SubclassDlgItem(kList, this);
  const CConfigLogGroup value = group->Get();
  m_tableName = value.TableName;
  m_tableMode = value.AutoGenerateTable;
  m_tableFormat = group->IsNarrow() ? 0 : 1;
  FillList();
  if (m_hWnd != nullptr) UpdateData(FALSE);
  RefreshHeader();
}

void CItemTabPage::OnShow() {
  if (m_list.m_hWnd == nullptr && !m_list.SubclassDlgItem(kList, this)) return;
  if (!m_initialised) m_dropTarget.Register(this);
  if (!m_initialised) {
    InsertProfileColumns(m_list, kSection, kColumnTitles, kColumnDivisors);
    for (UINT id : {kModify, kDelete}) {
      if (CWnd* button = GetDlgItem(static_cast<int>(id))) button->EnableWindow(FALSE);
    }
    FillList();
    m_initialised = true;
  }
  RefreshHeader();
  m_list.SetFocus();
  SelectFirstRow(m_list);
}

void CItemTabPage::SaveTableName(CDataExchange* dx) {
  dx->PrepareCtrl(static_cast<int>(kTableName));
  const CConfigLogGroup value = m_group->Get();
  CString question;
  if (m_tableName.IsEmpty()) {
    question = PlugInText(kTextEmptyTableName).c_str();
  } else if (m_tableName.GetLength() > kMaxTableNameLength) {
    question.Format(PlugInText(kTextLongTableName).c_str(), kMaxTableNameLength);
  } else if (GetDbmsKind(value.DataSource) == DBMS_ORACLE) {
    m_tableName.MakeUpper();
  }
  if (!question.IsEmpty()) {
    if (AfxMessageBox(static_cast<const WCHAR*>(question), MB_YESNO) != IDYES) {
      dx->Fail();
      return;
    }
    m_tableName = value.TableName;
    SetDlgItemText(static_cast<int>(kTableName), static_cast<const WCHAR*>(m_tableName));
    return;
  }
  if (m_tableName.CompareNoCase(static_cast<const WCHAR*>(value.TableName)) != 0) {
    CConfigLogGroup changed = value;
    changed.TableName = m_tableName;
    m_group->Assign(changed);
  }
}

void CItemTabPage::DoDataExchange(CDataExchange* dx) {
  CTabPage::DoDataExchange(dx);
  DDX_Radio(dx, static_cast<int>(kExistingTable), m_tableMode);
  DDX_CBString(dx, static_cast<int>(kTableName), m_tableName);
  DDX_Radio(dx, static_cast<int>(kNarrow), m_tableFormat);
  if (!dx->m_bSaveAndValidate || m_group == nullptr) return;
  SaveTableName(dx);
  SaveDataMap();
}

void CItemTabPage::SaveDataMap() {
  const E_DBMSKIND kind = GetDbmsKind(m_group->Get().DataSource);
  CString text;
  if (const UINT result = m_group->ApplyCheck(kind, text); result != 1) {
    CInfoPromptDlg(result, static_cast<const WCHAR*>(text), this).DoModal();
  }
  const int storedMode = m_group->Get().AutoGenerateTable;
  const int storedFormat = m_group->IsNarrow() ? 0 : 1;
  // The mode goes in first: the default data map of a table the logger creates names its
  // columns, that of an existing table leaves them to the user.
  if (m_tableMode != storedMode) {
    CConfigLogGroup changed = m_group->Get();
    changed.AutoGenerateTable = m_tableMode;
    m_group->Assign(changed);
  }
  if ((storedMode == kUseExistingTable) != (m_tableMode == kUseExistingTable) || m_group->Aliases().GetCount() == 0 ||
      storedFormat != m_tableFormat) {
    m_group->SetTableFormat(m_tableFormat == 0 ? TableFormat::Narrow : TableFormat::Wide, kind);
  }
  if (IsWindowVisible() && m_dataMapPrompt && !m_group->IsDataMapComplete()) {
    CInfoPromptDlg(kIncompleteDataMapPrompt, this).DoModal();
  }
  CTableAliasObj* internal = m_group->Aliases().FindKey(kInternalAliasKey);
  if (!m_group->IsNarrow() || m_tableMode == kUseExistingTable || internal == nullptr) return;
  int longest = 0;
  for (int i = 0; i < m_group->Items().GetCount(); ++i) {
    longest = std::max(longest, m_group->Items().At(i)->Get().ItemID.GetLength());
  }
  CConfigTableAlias alias = internal->Get();
  if (longest <= alias.Name.Length) return;
  CString prompt;
  prompt.Format(PlugInText(kLongItemNamePrompt).c_str(), longest);
  if (CInfoPromptDlg(kLongItemNamePrompt, static_cast<const WCHAR*>(prompt), this).DoModal() < 0) return;
  alias.Name.Length = longest;
  internal->Assign(alias);
}

LRESULT CItemTabPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kAddNodesMessage) {
    if (const auto* nodes = reinterpret_cast<const std::vector<CBrowseNode*>*>(wParam)) AddNodes(*nodes);
    return 0;
  }
  if (message == kPromptMessage) {
    if (wParam == 0) {
      CString text;
      text.Format(PlugInText(kTextDuplicates).c_str(), static_cast<int>(lParam));
      CInfoPromptDlg(static_cast<const WCHAR*>(text), this).DoModal();
    }
    return 0;
  }
  const LRESULT result = CTabPage::WindowProc(message, wParam, lParam);
  if (message == WM_SHOWWINDOW && wParam != FALSE) OnShow();
  return result;
}

}  // namespace nx::tablogger
