#include "drivers/honeywell_roc/hw_hc900_eth/pages/import_dialogs.h"

#include "drivers/honeywell_roc/hw_hc900_eth/pages/page_ids.h"
#include "drivers/honeywell_roc/hw_hc900_eth/strings.h"
#include "drivers/kit/pages/page_controls.h"
#include "drivers/vallib_3/pages/file_field.h"
#include "drivers/vallib_3/services.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"

namespace nx::hc900::pages {
namespace {

constexpr FileFieldBrowse kImportBrowse{strings::kImportFileTitle, strings::kImportFileFilter, u"csv", u"Tag Import"};
constexpr UINT kShowHelp = 1;

}  // namespace

CAddImportFileDlg::CAddImportFileDlg(CWnd* parent) : CDialog(kAddFileDialog, parent), m_pathEdit(IsFileFieldChar) {
  HandleCommand(kBrowse, [this] { BrowseIntoField(*this, static_cast<int>(kFilePath), kImportBrowse); });
  HandleCommand(kAddFileHelpButton, [] { FwShowHelp(kShowHelp, kAddFileHelp); });
}

BOOL CAddImportFileDlg::OnInitDialog() {
  m_pathEdit.SubclassDlgItem(static_cast<int>(kFilePath), this);
  return CDialog::OnInitDialog();
}

void CAddImportFileDlg::OnOK() {
  CString text;
  GetDlgItemText(static_cast<int>(kFilePath), text);
  m_path.assign(static_cast<const WCHAR*>(text), static_cast<std::size_t>(text.GetLength()));
  CDialog::OnOK();
}

CImportOptionsDlg::CImportOptionsDlg(CWnd* parent, ImportOptions& options, bool inWizard)
    : CDialog(kImportOptionsDialog, parent), m_options(options), m_inWizard(inWizard) {}

BOOL CImportOptionsDlg::OnInitDialog() {
  kit::pages::FillList(*this, kNamingStyle, strings::kLegacyNaming, 2);
  const BOOL result = CDialog::OnInitDialog();
  if (CWnd* regenerate = GetDlgItem(static_cast<int>(kRegenerate))) regenerate->EnableWindow(m_inWizard ? FALSE : TRUE);
  return result;
}

void CImportOptionsDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Check(dx, static_cast<int>(kDescriptionsCheck), m_options.displayDescriptions);
  DDX_Check(dx, static_cast<int>(kRegenerate), m_options.regenerate);
  int style = m_options.namingStyle;
  DDX_CBIndex(dx, static_cast<int>(kNamingStyle), style);
  if (style >= 0) m_options.namingStyle = style;
}

}  // namespace nx::hc900::pages
