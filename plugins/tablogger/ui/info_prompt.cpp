#include "plugins/tablogger/ui/info_prompt.h"

#include <optional>
#include <string>

#include "platform/registry/registry.h"
#include "platform/resources/host_registry_key.h"
#include "platform/text/utf.h"
#include "platform/ui/app_profile.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_box.h"
#include "platform/ui/resource_module.h"
#include "plugins/tablogger/runtime/host_connection.h"
#include "plugins/tablogger/runtime/messages.h"

namespace nx::tablogger {
namespace {

constexpr nx::ui::ControlTemplate kControls[] = {
    {WC_STATIC, kInfoPromptPicture, u"", 0, {10, 10, 42, 42}},
    {WC_STATIC, kInfoPromptText, u"", 0, {52, 10, 330, 70}},
    {WC_BUTTON,
     kInfoPromptDontShow,
     u"In the future, do not show this dialog",
     BS_AUTOCHECKBOX | WS_TABSTOP,
     {52, 78, 260, 94}},
    {WC_BUTTON, IDOK, u"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, {260, 100, 330, 122}},
};
constexpr nx::ui::DialogTemplate kTemplates[] = {{kInfoPromptDialog, u"", {340, 132}, kControls}};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

std::u16string Entry(UINT messageId) { return text::Utf8ToUtf16(std::to_string(messageId)); }

}  // namespace

CInfoPromptDlg::CInfoPromptDlg(UINT messageId, CWnd* parent)
    : CDialog(kInfoPromptDialog, parent), m_messageId(messageId) {}

CInfoPromptDlg::CInfoPromptDlg(const WCHAR* text, CWnd* parent) : CInfoPromptDlg(0, text, parent) {}

CInfoPromptDlg::CInfoPromptDlg(UINT messageId, const WCHAR* text, CWnd* parent)
    : CDialog(kInfoPromptDialog, parent), m_messageId(messageId), m_text(text != nullptr ? text : u"") {}

int CInfoPromptDlg::IsPromptSuppressed(UINT messageId) {
  return nx::ui::GetAppProfileInt(kInfoPromptSection, Entry(messageId), 0);
}

void CInfoPromptDlg::ResetPrompts() {
  const std::optional<std::u16string> path = nx::resources::HostApplicationKeyPath();
  if (!path) return;
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CURRENT_USER, path->c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
  RegDeleteKey(key, kInfoPromptSection);
  RegCloseKey(key);
}

INT_PTR CInfoPromptDlg::DoModal() {
  if (IsPromptSuppressed(m_messageId) != 0) return IDOK;
  const nx::ui::ScopedResourceModule plugIn(ResourceModule());
  return CDialog::DoModal();
}

BOOL CInfoPromptDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(PlugInText(kTextConfiguratorTitle).c_str());
  if (!m_text.IsEmpty()) {
    SetDlgItemText(kInfoPromptText, m_text);
  } else if (m_messageId != 0) {
    SetDlgItemText(kInfoPromptText, PlugInText(m_messageId).c_str());
  }
  return TRUE;
}

void CInfoPromptDlg::OnOK() {
  if (IsDlgButtonChecked(static_cast<int>(kInfoPromptDontShow)) != 0)
    nx::ui::WriteAppProfileInt(kInfoPromptSection, Entry(m_messageId), 1);
  CDialog::OnOK();
}

}  // namespace nx::tablogger
