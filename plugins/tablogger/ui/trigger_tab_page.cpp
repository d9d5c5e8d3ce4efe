#include "plugins/tablogger/ui/trigger_tab_page.h"

#include "platform/resources/string_table.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/list_view_messages.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window_messages.h"
#include "plugins/tablogger/config/log_group_obj.h"
#include "plugins/tablogger/runtime/messages.h"
#include "plugins/tablogger/ui/plug_in_resources.h"
#include "plugins/tablogger/ui/trigger_wizard.h"

namespace nx::tablogger {
namespace {

constexpr UINT kHelpContext = 1002;
constexpr UINT kTextNo = 52049;
constexpr UINT kTextYes = 52050;
constexpr UINT kTextAlways = 52046;
constexpr UINT kTextAbsolute = 52048;
constexpr UINT kTextStartAndStop = 52211;
constexpr UINT kTextStartOnly = 52213;
constexpr UINT kTextLastTrigger = 52053;
constexpr UINT kTextUntitled = 52195;
constexpr UINT kColumnTitles[CTriggerTabPage::kColumnCount] = {52036, 52038, 52040, 52041, 52045};
// The description takes a quarter of the list, the other columns an eighth.
constexpr int kColumnDivisors[CTriggerTabPage::kColumnCount] = {8, 4, 8, 8, 8};

constexpr nx::resources::StringEntry kStrings[] = {
    {52036, u"Name"},
    {52038, u"Description"},
    {52040, u"Interval (ms)"},
    {52041, u"Log on Data Change"},
    {52045, u"Type"},
    {kTextAlways, u"Always Triggered"},
    {kTextAbsolute, u"Absolute"},
    {kTextNo, u"No"},
    {kTextYes, u"Yes"},
    {kTextStartAndStop, u"Start and stop expressions defined"},
    {kTextStartOnly, u"Start expression only"},
    {kTextLastTrigger,
     u"Log groups require that at least one trigger must be configured. You can not delete the last trigger. "},
    {kTextUntitled, u"Untitled"},
};
const nx::resources::StringTableRegistrar kStringTable{kStrings};

constexpr nx::ui::ControlTemplate kControls[] = {
    {WC_BUTTON, CTriggerTabPage::kGroupBox, u"&Logging Triggers", BS_GROUPBOX, {6, 4, 420, 300}},
    {WC_LISTVIEW,
     CTriggerTabPage::kList,
     u"",
     LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP,
     {16, 22, 410, 260}},
    {WC_BUTTON, CTriggerTabPage::kAdd, u"&Add", WS_TABSTOP, {176, 268, 246, 290}},
    {WC_BUTTON, CTriggerTabPage::kModify, u"&Modify...", WS_TABSTOP, {258, 268, 328, 290}},
    {WC_BUTTON, CTriggerTabPage::kDelete, u"De&lete", WS_TABSTOP, {340, 268, 410, 290}},
};
constexpr nx::ui::DialogTemplate kTemplates[] = {{CTriggerTabPage::kTemplate, u"Triggers", {430, 310}, kControls}};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

CString TypeText(CTriggerObj& trigger) {
  switch (trigger.GetTriggerType()) {
    case kTriggerAlways:
      return PlugInText(kTextAlways).c_str();
    case kTriggerAbsolute:
      return PlugInText(kTextAbsolute).c_str();
    default: {
      const CConfigTrigger value = trigger.Get();
      const bool stop = !value.Expressions.empty() && !value.Expressions.front().Stop.ItemID.IsEmpty();
      return PlugInText(stop ? kTextStartAndStop : kTextStartOnly).c_str();
    }
  }
}

}  // namespace

CTriggerTabPage::CTriggerTabPage() : CTabPage(kTemplate, kHelpContext) {
  HandleCommand(kAdd, [this] { OnAdd(); });
  HandleCommand(kModify, [this] { OnModify(); });
  HandleCommand(kDelete, [this] { OnDelete(); });
  HandleNotify(NM_DBLCLK, kList, [this](NMHDR*, LRESULT*) {
    if (m_list.GetNextItem(-1, LVNI_SELECTED) >= 0) {
      OnModify();
    } else {
      OnAdd();
    }
  });
  HandleNotify(LVN_ITEMCHANGED, kList, [this](NMHDR*, LRESULT*) { UpdateButtons(); });
}

CString CTriggerTabPage::UniqueTriggerName(CLogGroupObj& group) {
  CString name = PlugInText(kTextUntitled).c_str();
  for (int counter = 0; group.Triggers().FindKey(name) != nullptr; ++counter) {
    CString number;
    number.Format(u"%d", counter);
    name += number;
  }
  return name;
}

void CTriggerTabPage::AppendRow(CTriggerObj* trigger) {
  const CConfigTrigger value = trigger->Get();
  const int row = m_list.InsertItem(m_list.GetItemCount(), static_cast<const WCHAR*>(value.Name));
  if (row < 0) return;
  m_list.SetItemText(row, 1, static_cast<const WCHAR*>(value.Description));
  CString interval;
  if (value.LogOnIntervalMS >= 0) {
    interval.Format(u"%d", value.LogOnIntervalMS);
  } else {
    interval = PlugInText(kTextNo).c_str();
  }
  m_list.SetItemText(row, 2, static_cast<const WCHAR*>(interval));
  m_list.SetItemText(row, 3, PlugInText(value.LogOnEvent ? kTextYes : kTextNo).c_str());
  m_list.SetItemText(row, 4, static_cast<const WCHAR*>(TypeText(*trigger)));
  m_list.SetItemData(row, reinterpret_cast<DWORD_PTR>(trigger));
}

void CTriggerTabPage::SetLogGroup(CLogGroupObj* group) {
  m_group = group;
  if (group == nullptr) return;
  if (m_list.m_hWnd == nullptr && m_hWnd != nullptr) m_list.SubclassDlgItem(kList, this);
  if (m_list.m_hWnd != nullptr) {
    m_list.DeleteAllItems();
    for (int i = 0; i < group->Triggers().GetCount(); ++i) AppendRow(group->Triggers().At(i));
  }
  if (m_hWnd != nullptr) UpdateData(FALSE);
  UpdateButtons();
}

void CTriggerTabPage::OnShow() {
  if (m_list.m_hWnd == nullptr && !m_list.SubclassDlgItem(kList, this)) return;
  if (!m_initialised) {
    InsertProfileColumns(m_list, kSection, kColumnTitles, kColumnDivisors);
    if (m_group != nullptr) SetLogGroup(m_group);
    m_initialised = true;
  }
  m_list.SetFocus();
  SelectFirstRow(m_list);
  UpdateButtons();
}

void CTriggerTabPage::UpdateButtons() {
  if (m_list.m_hWnd == nullptr) return;
  const bool selected = m_list.GetNextItem(-1, LVNI_SELECTED) >= 0;
  if (CWnd* modify = GetDlgItem(static_cast<int>(kModify))) modify->EnableWindow(selected ? TRUE : FALSE);
  if (CWnd* remove = GetDlgItem(static_cast<int>(kDelete))) {
    remove->EnableWindow(selected && m_list.GetItemCount() > 1 ? TRUE : FALSE);
  }
}

void CTriggerTabPage::OnAdd() {
  if (m_group == nullptr) return;
  CConfigTrigger named;
  named.Name = UniqueTriggerName(*m_group);
  auto* trigger = new CTriggerObj(named);
  CTriggerSheet sheet =
      WithPlugInResources([&] { return CTriggerSheet(*m_group, *trigger, CTriggerSheet::kAdd, this); });
  const INT_PTR result = sheet.DoModal();
  if (result != -1 && result != IDCANCEL) {
    TakeWizardResult(sheet, *trigger);
    if (m_group->Triggers().Add(trigger) >= 0) {
      m_group->SetModified(true);
      if (m_list.m_hWnd != nullptr) AppendRow(trigger);
      UpdateButtons();
      return;
    }
  }
  delete trigger;
}

void CTriggerTabPage::OnModify() {
  if (m_group == nullptr || m_list.m_hWnd == nullptr) return;
  const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
  if (row < 0) return;
  auto* trigger = reinterpret_cast<CTriggerObj*>(m_list.GetItemData(row));
  CTriggerSheet sheet =
      WithPlugInResources([&] { return CTriggerSheet(*m_group, *trigger, CTriggerSheet::kModify, this); });
  const INT_PTR result = sheet.DoModal();
  if (result != -1 && result != IDCANCEL) TakeWizardResult(sheet, *trigger);
  SetLogGroup(m_group);
}

void CTriggerTabPage::OnDelete() {
  if (m_group == nullptr || m_list.m_hWnd == nullptr) return;
  if (m_list.GetItemCount() < 2) {
    AfxMessageBox(PlugInText(kTextLastTrigger).c_str());
    return;
  }
  const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
  if (row < 0) return;
  auto* trigger = reinterpret_cast<CTriggerObj*>(m_list.GetItemData(row));
  m_list.DeleteItem(row);
  m_group->Triggers().Delete(trigger);
  const int next = row < m_list.GetItemCount() ? row : m_list.GetItemCount() - 1;
  m_list.SetItemState(next, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  if (CWnd* remove = GetDlgItem(static_cast<int>(kDelete))) remove->SetFocus();
  UpdateButtons();
}

void CTriggerTabPage::LayOut() {
  CWnd* box = GetDlgItem(static_cast<int>(kGroupBox));
  CWnd* list = GetDlgItem(static_cast<int>(kList));
  CWnd* buttons[] = {GetDlgItem(static_cast<int>(kDelete)), GetDlgItem(static_cast<int>(kModify)),
                     GetDlgItem(static_cast<int>(kAdd))};
  if (box == nullptr || list == nullptr || buttons[0] == nullptr || buttons[1] == nullptr || buttons[2] == nullptr) {
    return;
  }
  const auto rectOf = [this](CWnd* control) {
    CRect rect;
    control->GetWindowRect(&rect);
    ScreenToClient(&rect);
    return rect;
  };
  CRect client;
  GetClientRect(&client);
  CRect boxRect = rectOf(box);
  boxRect.right = client.right - 10;
  CRect listRect = rectOf(list);
  listRect.left = boxRect.left + 10;
  listRect.right = boxRect.right - 10;
  CRect placed[3];
  int right = listRect.right;
  for (int i = 0; i < 3; ++i) {
    const CRect rect = rectOf(buttons[i]);
    placed[i] = CRect(right - rect.Width(), rect.top, right, rect.bottom);
    right = placed[i].left - 20;
  }
  if (placed[2].left <= listRect.left) return;
  box->MoveWindow(boxRect.left, boxRect.top, boxRect.Width(), boxRect.Height());
  list->MoveWindow(listRect.left, listRect.top, listRect.Width(), listRect.Height());
  for (int i = 0; i < 3; ++i)
    buttons[i]->MoveWindow(placed[i].left, placed[i].top, placed[i].Width(), placed[i].Height());
}

LRESULT CTriggerTabPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY && m_initialised && m_list.m_hWnd != nullptr) {
    StoreColumnWidths(m_list, kSection, kColumnCount);
  }
  const LRESULT result = CTabPage::WindowProc(message, wParam, lParam);
  if (message == WM_SHOWWINDOW && wParam != FALSE) OnShow();
  if (message == WM_WINDOWPOSCHANGED) LayOut();
  return result;
}

}  // namespace nx::tablogger
