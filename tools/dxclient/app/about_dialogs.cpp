/*
 * Fills the controls of two dialogs as each one opens, from texts the application object loads,
 * the version record of its version module and a file in the program folder. Both OnInitDialog
 * overrides set their controls first and hand over to CDialog last.
 */
#include "tools/dxclient/app/about_dialogs.h"

#include <optional>
#include <string>

#include "platform/ui/file_version.h"
#include "platform/ui/rtf_file.h"
#include "tools/dxclient/app/client_app.h"
#include "tools/dxclient/app/client_ids.h"

namespace nx::dxclient {
namespace {

constexpr DWORD kDebugFlag = 0x1;  // VS_FF_DEBUG
constexpr std::size_t kMaxSupportFileBytes = 4 * 1024 * 1024;

}  // namespace

CString FormatAboutVersion(const VS_FIXEDFILEINFO& fixed) {
  CString text;
  text.Format(u"V%d.%d%d.%d", static_cast<int>(fixed.dwFileVersionMS >> 16),
              static_cast<int>(fixed.dwFileVersionMS & 0xFFFF), static_cast<int>(fixed.dwFileVersionLS >> 16),
              static_cast<int>(fixed.dwFileVersionLS & 0xFFFF));
  text += u" - U";
  if ((fixed.dwFileFlags & kDebugFlag) != 0) text += u" (Debug)";
  return text;
}

CAboutDialog::CAboutDialog(CClientApp& app, CWnd* parent) : CClientDialog(app, kTemplate, parent) {}

BOOL CAboutDialog::OnInitDialog() {
  const nx::ui::CFileVersion version(m_app.GetVersionModule());
  SetWindowText(m_app.LoadText(kTextAbout) + u" " + m_app.LoadText(kTextAppTitle));
  SetDlgItemText(kFirstText, m_app.LoadText(kTextAboutFirst));
  SetDlgItemText(kSecondText, m_app.LoadText(kTextAboutSecond));
  SetDlgItemText(kThirdText, m_app.LoadText(kTextAboutThird));
  SetDlgItemText(kVersion, FormatAboutVersion(version.GetFixedInfo()));
  return CDialog::OnInitDialog();
}

CTechSupportDialog::CTechSupportDialog(CClientApp& app, CWnd* parent)
    : CClientDialog(app, kTemplate, parent), m_fallback(app.LoadText(kTextNoSupportFile)) {}

BOOL CTechSupportDialog::OnInitDialog() {
  // The control only marks a position: its rectangle has to be taken before the window is
  // destroyed, and it comes in screen coordinates.
  if (CWnd* place = GetDlgItem(kIconPlace)) {
    place->GetWindowRect(&m_iconPlace);
    ScreenToClient(&m_iconPlace);
    place->DestroyWindow();
  }
  // The fallback stands in only when no text comes back at all; a file that reads as an empty text
  // leaves the control empty.
  const std::optional<std::u16string> text =
      nx::ui::ReadRtfFileText(m_app.ProgramFolder() + kFileName, kMaxSupportFileBytes);
  SetDlgItemText(kText, text ? text->c_str() : static_cast<const WCHAR*>(m_fallback));
  return CDialog::OnInitDialog();
}

}  // namespace nx::dxclient
