#include "server/ui/dialogs/tech_support_dialog.h"

#include <string>

#include "platform/files/file.h"
#include "platform/files/file_exception.h"
#include "platform/paths/paths.h"
#include "platform/text/rtf_text.h"
#include "server/model/driver_host/server_strings.h"
#include "server/ui/dialogs/dialog_ids.h"

namespace nx::configui {
namespace {

// The support file is a short document; a larger one is not shown.
constexpr DWORD kMaxFileBytes = 1024 * 1024;

// The file's readable text, or nothing when it cannot be read whole.
std::optional<std::u16string> ReadSupportFile() {
  const std::u16string path = nx::paths::ProgramFolder() + CTechSupportDlg::kFileName;
  try {
    CFile file(path.c_str(), CFile::modeRead | CFile::shareDenyWrite);
    const DWORD length = file.GetLength();
    if (length > kMaxFileBytes) return std::nullopt;
    std::string bytes(length, '\0');
    if (file.Read(bytes.data(), length) != length) return std::nullopt;
    return nx::text::RtfToText(bytes);
  } catch (const CFileException&) {
    return std::nullopt;
  }
}

}  // namespace

CTechSupportDlg::CTechSupportDlg(CWnd* parent)
    : CDialog(kTechSupportDialog, parent), m_fallback(nx::model::host::ServerText(kTextSupportFallback)) {}

BOOL CTechSupportDlg::OnInitDialog() {
  if (CWnd* placeholder = GetDlgItem(kTechSupportIcon)) {
    placeholder->GetWindowRect(&m_iconRect);
    ScreenToClient(&m_iconRect);
    placeholder->DestroyWindow();
  }
  const auto text = ReadSupportFile();
  SetDlgItemText(kTechSupportText, text ? text->c_str() : static_cast<const WCHAR*>(m_fallback));
  return CDialog::OnInitDialog();
}

}  // namespace nx::configui
