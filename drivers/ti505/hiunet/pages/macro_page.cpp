#include "drivers/ti505/hiunet/pages/macro_page.h"

#include <algorithm>
#include <string>

#include "common/tables/table_obj.h"
#include "drivers/ti505/common/addressing/tiway_memory_types.h"
#include "drivers/ti505/hiunet/macro_edits.h"
#include "drivers/ti505/hiunet/pages/macro_dialogs.h"
#include "drivers/ti505/hiunet/pages/page_exchange.h"
#include "drivers/ti505/hiunet/pages/page_ids.h"
#include "drivers/ti505/hiunet/pages/wizard_flow.h"
#include "drivers/ti505/hiunet/strings.h"
#include "drivers/vallib_3/services.h"
#include "platform/ui/list_view_messages.h"
#include "platform/ui/message_box.h"
#include "platform/ui/resource_module.h"

namespace nx::ti505::tiway_pages {
namespace {

namespace strings = tiway_strings;

// The columns: a read macro's re-issue delay or a link's trigger in the fourth.
constexpr UINT kReadColumns[] = {strings::kColumnMacro, strings::kColumnSourceId, strings::kColumnSecondary,
                                 strings::kColumnReissue, strings::kColumnAddress};
constexpr UINT kLinkColumns[] = {strings::kColumnMacro, strings::kColumnSourceId, strings::kColumnSecondary,
                                 strings::kColumnTrigger, strings::kColumnAddress};
constexpr int kColumnParts[] = {6, 6, 7, 5, 3};

constexpr MacroListControls kReads{false, kReadMacroList, kAddReadMacro, kEditReadMacro, kRemoveReadMacro};
constexpr MacroListControls kLinks{true, kLinkMacroList, kAddLinkMacro, kEditLinkMacro, kRemoveLinkMacro};

std::u16string CellText(const TiwayMacro& m, int column) {
  CString text;
  switch (column) {
    case 0:
      text.Format(u"%d", static_cast<int>(m.number));
      break;
    case 1:
      text.Format(u"%d", static_cast<int>(m.sourceId));
      break;
    case 2:
      text.Format(u"%d", static_cast<int>(m.secondary));
      break;
    case 3:
      text.Format(u"%d", static_cast<int>(m.IsRead() ? m.reissueDelay : m.trigger));
      break;
    default: {
      const std::u16string name(m.addressType < kTiwayMemoryTypeCount ? TiwayMemoryTypes()[m.addressType].name : u"");
      text.Format(u"%s%d - %s%d", name.c_str(), static_cast<int>(m.start), name.c_str(), static_cast<int>(m.end));
      break;
    }
  }
  return std::u16string(static_cast<const WCHAR*>(text), static_cast<std::size_t>(text.GetLength()));
}

}  // namespace

CTiwayMacroPage::CTiwayMacroPage(CDriverPageEntry* entry, UINT templateId)
    : CDriverSettingsPage(entry, templateId, templateId, kMacroHelp),
      m_prop(*static_cast<CTiwayChannelProp*>(entry->customProp)),
      m_template(templateId),
      m_lists(m_prop.Macros().List().Lists()) {
  for (const MacroListControls* controls : {&kReads, &kLinks}) {
    const MacroListControls c = *controls;
    HandleNotify(LVN_GETDISPINFOW, c.list, [this, c](NMHDR* header, LRESULT*) { OnDisplayInfo(c, header); });
    HandleNotify(LVN_ITEMCHANGED, c.list, [this](NMHDR*, LRESULT*) { ApplyControlRules(); });
    HandleNotify(NM_CLICK, c.list, [this](NMHDR*, LRESULT*) { ApplyControlRules(); });
    HandleNotify(NM_DBLCLK, c.list, [this, c](NMHDR*, LRESULT*) { Edit(c); });
    HandleCommand(c.add, [this, c] { Add(c); });
    HandleCommand(c.edit, [this, c] { Edit(c); });
    HandleCommand(c.remove, [this, c] { Remove(c); });
  }
}

CTiwayMacroPage::~CTiwayMacroPage() {
  if (!IsWizardPage()) return;
  const TiwayMacroLists lists = m_prop.Macros().List().Lists();
  const bool any = m_template == kWizardReadMacros ? !lists.reads.empty() : !lists.links.empty();
  if (any) m_prop.Macros().List().RebuildSecondaryList(true);
}

bool CTiwayMacroPage::Shows(const MacroListControls& controls) const {
  if (m_template == kSheetMacros) return true;
  return controls.link ? m_template == kWizardLinkMacros : m_template == kWizardReadMacros;
}

BOOL CTiwayMacroPage::OnInitDialog() {
  CDriverSettingsPage::OnInitDialog();
  if (Shows(kReads)) SetUp(kReads, m_readList);
  if (Shows(kLinks)) SetUp(kLinks, m_linkList);
  ApplyControlRules();
  return TRUE;
}

void CTiwayMacroPage::SetUp(const MacroListControls& controls, CListCtrl& list) {
  list.SubclassDlgItem(Id(controls.list), this);
  list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  CRect area;
  list.GetClientRect(&area);
  const UINT* titles = controls.link ? kLinkColumns : kReadColumns;
  for (int column = 0; column < 5; ++column) {
    CString title;
    title.LoadString(titles[column]);
    list.InsertColumn(column, title, LVCFMT_LEFT, area.Width() / kColumnParts[column] - 1);
  }
  list.SetItemCount(static_cast<int>((controls.link ? m_lists.links : m_lists.reads).size()));
}

void CTiwayMacroPage::OnDisplayInfo(const MacroListControls& controls, NMHDR* header) {
  auto* info = reinterpret_cast<NMLVDISPINFOW*>(header);
  const auto& macros = controls.link ? m_lists.links : m_lists.reads;
  const auto row = static_cast<std::size_t>(info->item.iItem);
  if ((info->item.mask & LVIF_TEXT) == 0 || row >= macros.size() || info->item.pszText == nullptr) return;
  const std::u16string text = CellText(macros[row], info->item.iSubItem);
  const std::size_t room = static_cast<std::size_t>(std::max(info->item.cchTextMax, 1)) - 1;
  const std::size_t length = std::min(text.size(), room);
  std::copy_n(text.begin(), length, info->item.pszText);
  info->item.pszText[length] = 0;
}

BOOL CTiwayMacroPage::OnSetActive() {
  // The sheet's page is there only for a UNILINK adapter.
  if (!IsWizardPage() && m_prop.Adapter().Value(&TiwayAdapterSettings::adapterType) != kAdapterUnilink) return FALSE;
  if (IsWizardPage() && m_prop.Adapter().Value(&TiwayAdapterSettings::adapterType) == kAdapterTiway1) return FALSE;
  return CDriverSettingsPage::OnSetActive();
}

LRESULT CTiwayMacroPage::OnWizardBack() {
  const LRESULT page =
      WizardBack(m_template, {.hiuOnDefaults = m_prop.Hiu().Value(&TiwayHiuSettings::useDefaultConfiguration) != 0});
  return static_cast<LRESULT>(page);
}

LRESULT CTiwayMacroPage::OnWizardNext() {
  const UINT page = WizardNext(m_template, {});
  return static_cast<LRESULT>(page != kServerPage ? page : Entry().nextTemplate);
}

void CTiwayMacroPage::ReloadSettings() {
  if (IsWizardPage()) m_lists = m_prop.Macros().List().Lists();
  if (m_readList.GetSafeHwnd() != nullptr) m_readList.SetItemCount(static_cast<int>(m_lists.reads.size()));
  if (m_linkList.GetSafeHwnd() != nullptr) m_linkList.SetItemCount(static_cast<int>(m_lists.links.size()));
}

void CTiwayMacroPage::StoreSettings() {
  if (IsWizardPage()) return;  // the wizard's pages store each change as it is made
  TiwayMacroLists lists = m_lists;
  TiwayMacroList& target = m_prop.Macros().List();
  target.Commit(std::move(lists.reads), std::move(lists.links));
  target.RebuildSecondaryList(true);
  m_prop.Macros().SetModified(false);
}

void CTiwayMacroPage::ApplyControlRules() {
  for (const MacroListControls* controls : {&kReads, &kLinks}) {
    if (!Shows(*controls)) continue;
    const bool selected = Selected(*controls) >= 0;
    EnableControl(controls->add, true);
    EnableControl(controls->edit, selected);
    EnableControl(controls->remove, selected);
  }
}

int CTiwayMacroPage::Selected(const MacroListControls& controls) {
  CListCtrl& list = controls.link ? m_linkList : m_readList;
  return list.GetSafeHwnd() != nullptr ? list.GetNextItem(-1, LVNI_SELECTED) : -1;
}

bool CTiwayMacroPage::ChannelInUse() const {
  CTableObj* channel = m_prop.GetOwner();
  return !IsWizardPage() && channel != nullptr && channel->GetRefCount() != 0;
}

void CTiwayMacroPage::Add(const MacroListControls& controls) {
  const MacroVerdict allowed = CanAddMacro(m_lists, controls.link);
  if (!allowed.accepted) {
    FwMessageBox(static_cast<UINT>(allowed.message));
    return;
  }
  // The dialog's template is the driver's.
  const nx::ui::ScopedResourceModule driverResources{FwGetResourceHandle()};
  CTiwayMacroDialog dialog(controls.link, m_lists, NewMacro(m_lists, controls.link), false, false, this);
  if (dialog.DoModal() == IDOK) Changed();
}

void CTiwayMacroPage::Edit(const MacroListControls& controls) {
  const int row = Selected(controls);
  const auto& macros = controls.link ? m_lists.links : m_lists.reads;
  if (row < 0 || static_cast<std::size_t>(row) >= macros.size()) return;
  const TiwayMacro macro = macros[static_cast<std::size_t>(row)];
  const bool inUse = ChannelInUse();
  const bool triggers = !controls.link && std::ranges::any_of(m_lists.links, [&](const TiwayMacro& l) {
    return l.trigger == macro.number;
  });
  const nx::ui::ScopedResourceModule driverResources{FwGetResourceHandle()};
  CTiwayMacroDialog dialog(controls.link, m_lists, macro, inUse || triggers, inUse && !controls.link, this);
  if (dialog.DoModal() == IDOK) Changed();
}

void CTiwayMacroPage::Remove(const MacroListControls& controls) {
  const int row = Selected(controls);
  auto& macros = controls.link ? m_lists.links : m_lists.reads;
  if (row < 0 || static_cast<std::size_t>(row) >= macros.size()) return;
  macros.erase(macros.begin() + row);
  Changed();
}

void CTiwayMacroPage::Changed() {
  if (m_readList.GetSafeHwnd() != nullptr) {
    m_readList.SetItemCount(static_cast<int>(m_lists.reads.size()));
    m_readList.Invalidate();
  }
  if (m_linkList.GetSafeHwnd() != nullptr) {
    m_linkList.SetItemCount(static_cast<int>(m_lists.links.size()));
    m_linkList.Invalidate();
  }
  SetModifiedFlag(TRUE);
  m_prop.Macros().SetModified(true);
  if (IsWizardPage()) {
    TiwayMacroLists lists = m_lists;
    m_prop.Macros().List().Commit(std::move(lists.reads), std::move(lists.links));
  }
  ApplyControlRules();
}

CTiwayMacroPage* NewMacroPage(CDriverPageEntry* entry, UINT templateId) {
  if (entry == nullptr || dynamic_cast<CTiwayChannelProp*>(entry->customProp) == nullptr) return nullptr;
  // The page stores itself in the entry.
  return new CTiwayMacroPage(entry, templateId);
}

}  // namespace nx::ti505::tiway_pages
