#include "drivers/kit/pages/import_file_page.h"

#include <utility>

#include "platform/ui/data_exchange.h"
#include "platform/ui/property_sheet.h"

namespace nx::kit::pages {

CImportFilePage::CImportFilePage(CDriverPageEntry* entry, const ImportFilePageIds& ids, ImportFileSettings settings)
    : CDriverSettingsPage(entry, ids.wizard, ids.sheet, ids.help),
      m_ids(ids),
      m_settings(std::move(settings)),
      m_fileEdit(IsFileFieldChar) {
  ReloadSettings();
  TrackChanges({ids.descriptionsCheck}, {ids.fileEdit});
  HandleCommand(ids.browseButton, [this] { Browse(); });
}

BOOL CImportFilePage::OnInitDialog() {
  m_fileEdit.SubclassDlgItem(static_cast<int>(m_ids.fileEdit), this);
  m_fileEdit.LimitText(m_ids.maxFileChars);
  return CDriverSettingsPage::OnInitDialog();
}

// Posted: the wizard is still changing pages while this one activates.
BOOL CImportFilePage::OnSetActive() {
  if (IsWizardPage()) {
    if (CWnd* sheet = GetParent()) sheet->PostMessage(PSM_SETWIZBUTTONS, 0, PSWIZB_BACK | PSWIZB_NEXT);
  }
  return CDriverSettingsPage::OnSetActive();
}

void CImportFilePage::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, static_cast<int>(m_ids.fileEdit), m_file);
  DDX_Check(dx, static_cast<int>(m_ids.descriptionsCheck), m_descriptions);
}

void CImportFilePage::Browse() {
  if (!BrowseIntoField(*this, static_cast<int>(m_ids.fileEdit), m_ids.browse)) return;
  SetModifiedFlag(TRUE);
}

LRESULT CImportFilePage::OnWizardBack() {
  const UINT order[] = {m_ids.wizard};
  return WizardStep(order, -1);
}

LRESULT CImportFilePage::OnWizardNext() {
  if (!UpdateData(TRUE)) return -1;
  const UINT order[] = {m_ids.wizard};
  return WizardStep(order, 1);
}

void CImportFilePage::ReloadSettings() {
  m_file = m_settings.file();
  m_descriptions = m_settings.descriptions();
}

void CImportFilePage::StoreSettings() {
  if (!IsWizardPage() && !IsModified()) return;
  m_settings.store(m_file, m_descriptions);
}

}  // namespace nx::kit::pages
