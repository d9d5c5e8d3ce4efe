// The dialogs of the Tag Import page: a file to add, and the import options.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/dialog.h"
#include "platform/ui/filter_edit.h"

namespace nx::hc900::pages {

// A path typed (only the characters a file field takes) or browsed for.
class CAddImportFileDlg final : public CDialog {
 public:
  explicit CAddImportFileDlg(CWnd* parent);

  BOOL OnInitDialog() override;
  void OnOK() override;
  const std::u16string& Path() const { return m_path; }

 private:
  CCharSetEdit m_pathEdit;
  std::u16string m_path;
};

struct ImportOptions {
  bool displayDescriptions = true;
  bool regenerate = false;  // the imported tags are made again on OK of the page
  std::int32_t namingStyle = 0;
};

// The options; the regenerate choice only outside the wizard.
class CImportOptionsDlg final : public CDialog {
 public:
  CImportOptionsDlg(CWnd* parent, ImportOptions& options, bool inWizard);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;

 private:
  ImportOptions& m_options;
  const bool m_inWizard;
};

}  // namespace nx::hc900::pages
