#include "server/ui/dialogs/tech_support_dialog.h"

#include <string>

#include "platform/paths/paths.h"
#include "platform/ui/rtf_file.h"
#include "server/model/driver_host/server_strings.h"
#include "server/ui/dialogs/dialog_ids.h"

namespace nx::configui {
namespace {

// The support file is a short document; a larger one is not shown.
constexpr std::size_t kMaxFileBytes = 1024 * 1024;

}  // namespace

CTechSupportDlg::CTechSupportDlg(CWnd* parent)
    : CDialog(kTechSupportDialog, parent), m_fallback(nx::model::host::ServerText(kTextSupportFallback)) {}

BOOL CTechSupportDlg::OnInitDialog() {
  if (CWnd* placeholder = GetDlgItem(kTechSupportIcon)) {
    placeholder->GetWindowRect(&m_iconRect);
    ScreenToClient(&m_iconRect);
    placeholder->DestroyWindow();
  }
  const auto text = nx::ui::ReadRtfFileText(nx::paths::ProgramFolder() + kFileName, kMaxFileBytes);
  SetDlgItemText(kTechSupportText, text ? text->c_str() : static_cast<const WCHAR*>(m_fallback));
  return CDialog::OnInitDialog();
}

}  // namespace nx::configui
