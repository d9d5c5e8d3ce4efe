#include "drivers/ge/drv_ge_egd/pages/name_resolution_page.h"

#include "drivers/ge/drv_ge_egd/pages/dialogs.h"
#include "drivers/ge/drv_ge_egd/strings.h"
#include "drivers/vallib_3/services.h"
#include "platform/ui/list_view_messages.h"
#include "platform/ui/message_box.h"

namespace nx::ge::egd::pages {

CNameResolutionPage::CNameResolutionPage(CDriverPageEntry* entry)
    : CEgdDevicePage(entry, kNamesWizard, kNamesSheet, kNamesHelp), m_aliases(prop_.CopyAliases()) {
  HandleCells(
      kAliasList, [this] { return m_aliases.size(); },
      [this](std::size_t row, int column) {
        switch (column) {
          case 0:
            return NumberText(static_cast<long long>(row) + 1);
          case 1:
            return m_aliases[row].name;
          default:
            return m_aliases[row].ipAddress;
        }
      });
  HandleNotify(LVN_ITEMCHANGED, kAliasList, [this](NMHDR*, LRESULT*) { ApplyControlRules(); });
  HandleNotify(NM_DBLCLK, kAliasList, [this](NMHDR*, LRESULT*) { Edit(); });
  HandleCommand(kAddAlias, [this] { Add(); });
  HandleCommand(kRemoveAlias, [this] { Remove(); });
}

BOOL CNameResolutionPage::OnInitDialog() {
  CEgdDevicePage::OnInitDialog();
  constexpr UINT kTitles[] = {strings::kColumnNumber, strings::kColumnAlias, strings::kColumnIpAddress};
  SetUpList(kAliasList, kTitles, 1.0 / 8);
  ShowRows(kAliasList, m_aliases.size(), -1);
  ApplyControlRules();
  return TRUE;
}

void CNameResolutionPage::ReloadSettings() {
  m_aliases = prop_.CopyAliases();
  ShowRows(kAliasList, m_aliases.size(), -1);
}

void CNameResolutionPage::StoreSettings() { prop_.SetAliases(m_aliases); }

void CNameResolutionPage::ApplyControlRules() { EnableControl(kRemoveAlias, Selected(kAliasList) >= 0); }

void CNameResolutionPage::Add() {
  if (m_aliases.size() >= kMaxAliases) {
    FwMessageBox(strings::kAliasListFull);
    return;
  }
  const DriverResources resources;
  CAliasDlg dialog({}, this);
  if (dialog.DoModal() != IDOK) return;
  m_aliases.push_back(dialog.Values());
  Changed(static_cast<int>(m_aliases.size()) - 1);
}

void CNameResolutionPage::Edit() {
  const int row = Selected(kAliasList);
  if (row < 0 || static_cast<std::size_t>(row) >= m_aliases.size()) return;
  const DriverResources resources;
  CAliasDlg dialog(m_aliases[static_cast<std::size_t>(row)], this);
  if (dialog.DoModal() != IDOK) return;
  m_aliases[static_cast<std::size_t>(row)] = dialog.Values();
  Changed(row);
}

void CNameResolutionPage::Remove() {
  const int row = Selected(kAliasList);
  if (row < 0 || static_cast<std::size_t>(row) >= m_aliases.size()) return;
  m_aliases.erase(m_aliases.begin() + row);
  Changed(-1);
}

void CNameResolutionPage::Changed(int select) {
  ShowRows(kAliasList, m_aliases.size(), select);
  SetModifiedFlag(TRUE);
  ApplyControlRules();
}

}  // namespace nx::ge::egd::pages
