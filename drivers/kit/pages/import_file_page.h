// A device page of a tag import: the import file (typed, or chosen with "...") and whether
// imported tags get the file's descriptions, in the device property sheet and the new-device
// wizard. Each driver gives its template and control IDs, the file dialog's texts and how its
// settings object reads and stores the two values (a driver may derive more from the file name
// as it stores it). The sheet's OK stores a change, the wizard stores the page when it is left;
// in the wizard the page asks its sheet for Back and Next on activation.
//
// ImportFileWizardControls and ImportFileSheetControls lay out the page's controls for a
// driver's dialog templates: in the wizard an introduction first; then a label, the edit with
// the "..." button beside it, and the check box below.
#pragma once

#include <array>
#include <functional>

#include "drivers/kit/pages/page_controls.h"
#include "drivers/vallib_3/pages/driver_settings_page.h"
#include "drivers/vallib_3/pages/file_field.h"
#include "platform/ui/filter_edit.h"

class CDriverPageEntry;

namespace nx::kit::pages {

struct ImportFilePageIds {
  UINT wizard = 0;  // the templates
  UINT sheet = 0;
  DWORD help = 0;
  UINT fileEdit = 0;
  UINT browseButton = 0;
  UINT descriptionsCheck = 0;
  int maxFileChars = 1024;
  FileFieldBrowse browse{};
};

// What the page reads from and stores into the device's settings.
struct ImportFileSettings {
  std::function<CString()> file;
  std::function<bool()> descriptions;
  std::function<void(const CString& file, bool descriptions)> store;
};

class CImportFilePage final : public CDriverSettingsPage {
 public:
  CImportFilePage(CDriverPageEntry* entry, const ImportFilePageIds& ids, ImportFileSettings settings);
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  LRESULT OnWizardBack() override;
  LRESULT OnWizardNext() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  bool IsInUse() const override { return false; }
  void ReloadSettings() override;
  void StoreSettings() override;

 private:
  void Browse();

  const ImportFilePageIds& m_ids;
  const ImportFileSettings m_settings;
  CCharSetEdit m_fileEdit;
  CString m_file;
  bool m_descriptions = true;
};

// The label `label`, the file edit with its "..." button and the check box `check`, from `top`.
constexpr std::array<ControlTemplate, 4> ImportFileControls(const ImportFilePageIds& ids, const WCHAR* label,
                                                            const WCHAR* check, LONG top) {
  constexpr DWORD kEditStyle = ES_AUTOHSCROLL | WS_TABSTOP | WS_BORDER;
  return {
      ControlTemplate{WC_STATIC, kStaticLabel, label, 0, {10, top, 330, top + 18}},
      ControlTemplate{WC_EDIT, ids.fileEdit, u"", kEditStyle, {10, top + 20, 300, top + 42}},
      ControlTemplate{WC_BUTTON, ids.browseButton, u"...", BS_PUSHBUTTON | WS_TABSTOP, {304, top + 20, 330, top + 42}},
      ControlTemplate{WC_BUTTON, ids.descriptionsCheck, check, kCheckBox, {10, top + 52, 330, top + 70}}};
}

constexpr std::array<ControlTemplate, 5> ImportFileWizardControls(const ImportFilePageIds& ids,
                                                                  const WCHAR* introduction, const WCHAR* label,
                                                                  const WCHAR* check) {
  return Join(std::array{ControlTemplate{WC_STATIC, kStaticLabel, introduction, 0, {10, 10, 330, 46}}},
              ImportFileControls(ids, label, check, 56));
}

constexpr std::array<ControlTemplate, 4> ImportFileSheetControls(const ImportFilePageIds& ids, const WCHAR* label,
                                                                 const WCHAR* check) {
  return ImportFileControls(ids, label, check, 10);
}

}  // namespace nx::kit::pages
