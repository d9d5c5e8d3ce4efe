#include "drivers/adkoyo/common/pages/tag_import_page.h"

#include <array>

#include "drivers/adkoyo/common/tag_import_prop.h"
#include "drivers/adkoyo/common/tag_import_strings.h"
#include "drivers/vallib_3/pages/file_field.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/property_sheet.h"

namespace nx::adkoyo::pages {
namespace {

constexpr std::array<UINT, 1> kWizardOrder{kImportWizard};
constexpr FileFieldBrowse kImportBrowse{tag_import_strings::kFileTitle, tag_import_strings::kFileFilter, u"csv",
                                        u"Tag Import"};

CTagImportProp& PropOfEntry(CDriverPageEntry* entry) { return *static_cast<CTagImportProp*>(entry->customProp); }

std::u16string_view View(const CString& text) {
  return {static_cast<const WCHAR*>(text), static_cast<std::size_t>(text.GetLength())};
}

}  // namespace

CTagImportPage::CTagImportPage(CDriverPageEntry* entry)
    : CDriverSettingsPage(entry, kImportWizard, kImportSheet, kImportHelp),
      m_prop(PropOfEntry(entry)),
      m_fileEdit(IsFileFieldChar) {
  ReloadSettings();
  TrackChanges({kDescriptionsCheck}, {kFileEdit});
  HandleCommand(kBrowseButton, [this] { Browse(); });
}

BOOL CTagImportPage::OnInitDialog() {
  m_fileEdit.SubclassDlgItem(static_cast<int>(kFileEdit), this);
  m_fileEdit.LimitText(kMaxFileChars);
  return CDriverSettingsPage::OnInitDialog();
}

// Posted: the wizard is still changing pages while this one activates.
BOOL CTagImportPage::OnSetActive() {
  if (IsWizardPage()) {
    if (CWnd* sheet = GetParent()) sheet->PostMessage(PSM_SETWIZBUTTONS, 0, PSWIZB_BACK | PSWIZB_NEXT);
  }
  return CDriverSettingsPage::OnSetActive();
}

void CTagImportPage::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, static_cast<int>(kFileEdit), m_file);
  DDX_Check(dx, static_cast<int>(kDescriptionsCheck), m_descriptions);
}

void CTagImportPage::Browse() {
  if (!BrowseIntoField(*this, static_cast<int>(kFileEdit), kImportBrowse)) return;
  SetModifiedFlag(TRUE);
}

LRESULT CTagImportPage::OnWizardBack() { return WizardStep(kWizardOrder, -1); }

LRESULT CTagImportPage::OnWizardNext() {
  if (!UpdateData(TRUE)) return -1;
  return WizardStep(kWizardOrder, 1);
}

void CTagImportPage::ReloadSettings() {
  const TagImportSettings s = m_prop.Get();
  m_file = s.importFile.c_str();
  m_descriptions = s.DisplayDescriptions();
}

void CTagImportPage::StoreSettings() {
  if (!IsWizardPage() && !IsModified()) return;
  TagImportSettings s = m_prop.Get();
  s.importFile = std::u16string(View(m_file));
  s.flags = m_descriptions ? s.flags | kDisplayDescriptions : s.flags & ~kDisplayDescriptions;
  s.programFile = IsProgramFileName(s.importFile) ? 1 : 0;
  m_prop.Set(s);
}

int AssignDevicePage(CDriverPageEntry* entry) {
  if (entry == nullptr || dynamic_cast<CTagImportProp*>(entry->customProp) == nullptr || entry->index != 0) return 0;
  new CTagImportPage(entry);
  return 1;
}

}  // namespace nx::adkoyo::pages
