/*
 * Shows and edits a device's tag file and descriptions option, in the wizard or the property
 * sheet. ReloadSettings copies the settings into m_file and m_descriptions, DoDataExchange moves
 * these to and from the controls, and StoreSettings writes them back.
 */
#include "drivers/plc_protocols/drv_idec_serial/pages/settings_page.h"

#include "drivers/plc_protocols/drv_idec_serial/pages/page_ids.h"
#include "drivers/plc_protocols/drv_idec_serial/settings.h"
#include "drivers/plc_protocols/drv_idec_serial/strings.h"
#include "drivers/vallib_3/pages/file_field.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/property_sheet.h"

namespace nx::idec::pages {
namespace {

constexpr FileFieldBrowse kImportBrowse{strings::kFileTitle, strings::kFileFilter, u"txt", u"Tag Import"};
constexpr UINT kWizardOrder[] = {kImportWizard};

// The cast is unchecked and relies on the dynamic_cast in AssignIdecDevicePage, made before a page
// is created.
CIdecDeviceProp& PropOfEntry(CDriverPageEntry* entry) { return *static_cast<CIdecDeviceProp*>(entry->customProp); }

}  // namespace

CIdecSettingsPage::CIdecSettingsPage(CDriverPageEntry* entry)
    : CDriverSettingsPage(entry, kImportWizard, kImportSheet, 0),
      m_prop(PropOfEntry(entry)),
      m_fileEdit(IsFileFieldChar) {
  ReloadSettings();
  TrackChanges({kDescriptionsCheck}, {kFileEdit});
  HandleCommand(kBrowseButton, [this] { Browse(); });
}

BOOL CIdecSettingsPage::OnInitDialog() {
  // Attached and limited before the base class's part runs, so the character filter and the length
  // limit are already in place then.
  m_fileEdit.SubclassDlgItem(static_cast<int>(kFileEdit), this);
  m_fileEdit.LimitText(kMaxFileChars);
  return CDriverSettingsPage::OnInitDialog();
}

// Posted: the wizard is still changing pages while this one activates.
BOOL CIdecSettingsPage::OnSetActive() {
  if (IsWizardPage()) {
    if (CWnd* sheet = GetParent()) sheet->PostMessage(PSM_SETWIZBUTTONS, 0, PSWIZB_BACK | PSWIZB_NEXT);
  }
  return CDriverSettingsPage::OnSetActive();
}

void CIdecSettingsPage::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, static_cast<int>(kFileEdit), m_file);
  DDX_Check(dx, static_cast<int>(kDescriptionsCheck), m_descriptions);
}

void CIdecSettingsPage::Browse() {
  // On false the page is not marked as modified.
  if (!BrowseIntoField(*this, static_cast<int>(kFileEdit), kImportBrowse)) return;
  SetModifiedFlag(TRUE);
}

LRESULT CIdecSettingsPage::OnWizardBack() { return WizardStep(kWizardOrder, -1); }

LRESULT CIdecSettingsPage::OnWizardNext() {
  // When the exchange fails, -1 keeps the wizard on this page.
  if (!UpdateData(TRUE)) return -1;
  return WizardStep(kWizardOrder, 1);
}

void CIdecSettingsPage::ReloadSettings() {
  m_file = m_prop.GetTagFile();
  m_descriptions = m_prop.GetDisplayDescriptions();
}

void CIdecSettingsPage::StoreSettings() {
  // An unchanged sheet stores nothing, while the wizard stores even values the user left as they
  // were.
  if (!IsWizardPage() && !IsModified()) return;
  m_prop.SetTagFile(m_file);
  m_prop.SetDisplayDescriptions(m_descriptions);
}

int AssignIdecDevicePage(CDriverPageEntry* entry) {
  if (entry == nullptr || entry->index != 0 || dynamic_cast<CIdecDeviceProp*>(entry->customProp) == nullptr) return 0;
  new CIdecSettingsPage(entry);
  return 1;
}

}  // namespace nx::idec::pages
