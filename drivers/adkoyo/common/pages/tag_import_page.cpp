/*
 * Shows and stores a device's tag import settings, in the wizard or on a property sheet.
 * ReloadSettings copies them from the property into the page's members, DoDataExchange moves those
 * to and from the controls, and StoreSettings writes them back. The IDs passed in decide which
 * driver's templates and controls are used.
 */
#include "drivers/adkoyo/common/pages/tag_import_page.h"

#include "drivers/adkoyo/common/tag_import_prop.h"
#include "drivers/adkoyo/common/tag_import_strings.h"
#include "drivers/vallib_3/pages/file_field.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/property_sheet.h"

namespace nx::adkoyo::pages {
namespace {

constexpr FileFieldBrowse kImportBrowse{tag_import_strings::kFileTitle, tag_import_strings::kFileFilter, u"csv",
                                        u"Tag Import"};

// The cast is unchecked; AssignTagImportPage tests the type before it creates a page.
CTagImportProp& PropOfEntry(CDriverPageEntry* entry) { return *static_cast<CTagImportProp*>(entry->customProp); }

std::u16string_view View(const CString& text) {
  return {static_cast<const WCHAR*>(text), static_cast<std::size_t>(text.GetLength())};
}

}  // namespace

CTagImportPage::CTagImportPage(CDriverPageEntry* entry, const TagImportPageIds& ids)
    : CDriverSettingsPage(entry, ids.wizard, ids.sheet, ids.help),
      m_ids(ids),
      m_prop(PropOfEntry(entry)),
      m_fileEdit(IsFileFieldChar) {
  ReloadSettings();
  TrackChanges({ids.descriptionsCheck}, {ids.fileEdit});
  HandleCommand(ids.browseButton, [this] { Browse(); });
}

BOOL CTagImportPage::OnInitDialog() {
  m_fileEdit.SubclassDlgItem(static_cast<int>(m_ids.fileEdit), this);
  m_fileEdit.LimitText(kMaxFileChars);
  return CDriverSettingsPage::OnInitDialog();
}

BOOL CTagImportPage::OnSetActive() {
  AskForBackAndNext(*this);
  return CDriverSettingsPage::OnSetActive();
}

void CTagImportPage::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, static_cast<int>(m_ids.fileEdit), m_file);
  DDX_Check(dx, static_cast<int>(m_ids.descriptionsCheck), m_descriptions);
}

void CTagImportPage::Browse() {
  if (!BrowseIntoField(*this, static_cast<int>(m_ids.fileEdit), kImportBrowse)) return;
  // StoreSettings skips a sheet page that is not marked as modified, so a browsed file has to mark
  // it.
  SetModifiedFlag(TRUE);
}

LRESULT CTagImportPage::OnWizardBack() { return WizardStep(m_ids.wizardOrder, -1); }

LRESULT CTagImportPage::OnWizardNext() {
  // When the controls cannot be read, -1 keeps the wizard on this page.
  if (!UpdateData(TRUE)) return -1;
  return WizardStep(m_ids.wizardOrder, 1);
}

void CTagImportPage::ReloadSettings() {
  const TagImportSettings s = m_prop.Get();
  m_file = s.importFile.c_str();
  m_descriptions = s.DisplayDescriptions();
}

void CTagImportPage::StoreSettings() {
  // The wizard stores even untouched values; a sheet writes only after a change.
  if (!IsWizardPage() && !IsModified()) return;
  TagImportSettings s = m_prop.Get();
  s.importFile = std::u16string(View(m_file));
  // Only the one flag changes, the others keep their stored state.
  s.flags = m_descriptions ? s.flags | kDisplayDescriptions : s.flags & ~kDisplayDescriptions;
  // Derived from the file name on each store; the import uses it to decide whether to look for the
  // markers.
  s.programFile = IsProgramFileName(s.importFile) ? 1 : 0;
  m_prop.Set(s);
}

int AssignTagImportPage(CDriverPageEntry* entry, const TagImportPageIds& ids) {
  // The cast also gives null for a property of another type, so such an entry gets no page and
  // counts as 0.
  if (entry == nullptr || dynamic_cast<CTagImportProp*>(entry->customProp) == nullptr) return 0;
  new CTagImportPage(entry, ids);
  return 1;
}

int AssignDevicePage(CDriverPageEntry* entry) {
  // Only index 0 has a page, so the serial drivers show one for a device.
  return entry != nullptr && entry->index == 0 ? AssignTagImportPage(entry, kSerialImportPage) : 0;
}

// Posted: the wizard is still changing pages while this one activates.
void AskForBackAndNext(CDriverPropertyPage& page) {
  if (!page.IsWizardPage()) return;
  if (CWnd* sheet = page.GetParent()) sheet->PostMessage(PSM_SETWIZBUTTONS, 0, PSWIZB_BACK | PSWIZB_NEXT);
}

}  // namespace nx::adkoyo::pages
