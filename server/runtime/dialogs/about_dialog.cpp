#include "server/runtime/dialogs/about_dialog.h"

#include <utility>

#include "platform/resources/version.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_box.h"
#include "server/model/driver_host/server_strings.h"
#include "server/runtime/dialogs/dialog_texts.h"

namespace nx::dialogs {
namespace {

constexpr nx::ui::ControlTemplate kControls[] = {
    {WC_STATIC, CAboutDlg::kIcon, u"", 0, {10, 10, 42, 42}},
    {WC_STATIC, CAboutDlg::kDescription, u"", 0, {55, 10, 330, 26}},
    {WC_STATIC, CAboutDlg::kVersion, u"", 0, {55, 30, 330, 46}},
    {WC_STATIC, CAboutDlg::kCopyright, u"", 0, {55, 50, 330, 66}},
    {WC_STATIC, CAboutDlg::kContact, u"", 0, {55, 70, 330, 86}},
    {WC_BUTTON, CAboutDlg::kVersionsButton, u"&Versions...", BS_PUSHBUTTON | WS_TABSTOP, {10, 100, 110, 122}},
    {WC_BUTTON, IDOK, u"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, {260, 100, 330, 122}},
};
constexpr nx::ui::DialogTemplate kTemplates[] = {{CAboutDlg::kTemplate, u"About", {340, 132}, kControls}};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace

CString FormatModuleVersion(HMODULE module) {
  const auto version = nx::resources::GetModuleVersion(module);
  if (!version) return CString();
  return nx::resources::FormatFileVersion(nx::resources::FixedFileInfoOf(*version)).c_str();
}

CAboutDlg::CAboutDlg(HMODULE module, std::function<void(CWnd*)> showVersions, CWnd* parent)
    : CDialog(kTemplate, parent), m_module(module), m_showVersions(std::move(showVersions)) {
  HandleCommand(kVersionsButton, [this] {
    if (m_showVersions) m_showVersions(this);
  });
}

BOOL CAboutDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  using nx::model::host::LoadServerText;
  using nx::model::host::ServerText;
  SetWindowText(ServerText(kTextAboutTitle) + u" " + ServerText(kTextApplicationName));
  SetDlgItemText(kDescription, LoadServerText(kTextEditionDescription).value_or(ServerText(kTextDescription)));
  SetDlgItemText(kCopyright, ServerText(kTextCopyright));
  SetDlgItemText(kVersion, LoadServerText(kTextEditionVersion).value_or(FormatModuleVersion(m_module)));
  SetDlgItemText(kContact, ServerText(kTextContact));
  return TRUE;
}

}  // namespace nx::dialogs
