#include "drivers/ge/common/serial/pages/settings_page.h"

#include <string>

#include "drivers/ge/common/serial/device_prop.h"
#include "drivers/ge/common/serial/pages/page_ids.h"
#include "drivers/vallib_3/pages/file_field.h"
#include "platform/text/compare.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/property_sheet.h"

namespace nx::ge::pages {
namespace {

constexpr FileFieldBrowse kImportBrowse{kFileTitle, kFileFilter, u"snf", u"Variable Import"};
constexpr UINT kWizardOrder[] = {kImportWizard};

CGeSerialDeviceProp& PropOfEntry(CDriverPageEntry* entry) {
  return *static_cast<CGeSerialDeviceProp*>(entry->customProp);
}

bool Holds(std::u16string_view upper, std::u16string_view part) {
  return upper.find(part) != std::u16string_view::npos;
}

}  // namespace

int ImportFileTypeOf(std::u16string_view fileName) {
  std::u16string upper(fileName);
  for (char16_t& c : upper) c = (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - u'a' + u'A') : c;
  if (Holds(upper, u".SNF")) return 0;
  return Holds(upper, u".CSV") ? 2 : 1;
}

CGeSerialSettingsPage::CGeSerialSettingsPage(CDriverPageEntry* entry)
    : CDriverSettingsPage(entry, kImportWizard, kImportSheet, kImportHelp),
      m_prop(PropOfEntry(entry)),
      m_fileEdit(IsFileFieldChar) {
  ReloadSettings();
  TrackChanges({kDescriptionsCheck}, {kFileEdit});
  HandleCommand(kBrowseButton, [this] { Browse(); });
}

BOOL CGeSerialSettingsPage::OnInitDialog() {
  m_fileEdit.SubclassDlgItem(static_cast<int>(kFileEdit), this);
  m_fileEdit.LimitText(kMaxFileChars);
  return CDriverSettingsPage::OnInitDialog();
}

// Posted: the wizard is still changing pages while this one activates.
BOOL CGeSerialSettingsPage::OnSetActive() {
  if (IsWizardPage()) {
    if (CWnd* sheet = GetParent()) sheet->PostMessage(PSM_SETWIZBUTTONS, 0, PSWIZB_BACK | PSWIZB_NEXT);
  }
  return CDriverSettingsPage::OnSetActive();
}

void CGeSerialSettingsPage::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, static_cast<int>(kFileEdit), m_file);
  DDX_Check(dx, static_cast<int>(kDescriptionsCheck), m_descriptions);
}

void CGeSerialSettingsPage::Browse() {
  if (!BrowseIntoField(*this, static_cast<int>(kFileEdit), kImportBrowse)) return;
  SetModifiedFlag(TRUE);
}

LRESULT CGeSerialSettingsPage::OnWizardBack() { return WizardStep(kWizardOrder, -1); }

LRESULT CGeSerialSettingsPage::OnWizardNext() {
  if (!UpdateData(TRUE)) return -1;
  return WizardStep(kWizardOrder, 1);
}

void CGeSerialSettingsPage::ReloadSettings() {
  m_file = m_prop.GetVariableImportFile();
  m_descriptions = m_prop.GetDisplayDescriptions();
}

void CGeSerialSettingsPage::StoreSettings() {
  if (!IsWizardPage() && !IsModified()) return;
  m_prop.SetVariableImportFileType(
      ImportFileTypeOf({static_cast<const WCHAR*>(m_file), static_cast<std::size_t>(m_file.GetLength())}));
  m_prop.SetVariableImportFile(m_file);
  m_prop.SetDisplayDescriptions(m_descriptions);
}

int AssignGeSerialDevicePage(CDriverPageEntry* entry) {
  if (entry == nullptr || entry->index != 0 || dynamic_cast<CGeSerialDeviceProp*>(entry->customProp) == nullptr)
    return 0;
  new CGeSerialSettingsPage(entry);
  return 1;
}

}  // namespace nx::ge::pages
