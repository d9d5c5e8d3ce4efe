/*
 * Lets the user edit a project's title and comments in a modal dialog that also shows its tag
 * count. The constructor copies both texts into members, DoDataExchange moves them between members
 * and controls in either direction, and OnOK hands them to the project, so cancelling leaves it
 * unchanged. The count is taken once, as the dialog opens, by walking the channels and devices and
 * then the tree of advanced tag groups.
 */
#include "server/project/project_properties_dialog.h"

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/help.h"
#include "platform/ui/message_box.h"
#include "server/model/dialogs/dialog_services.h"
#include "server/project/project.h"
#include "server/project/project_lock.h"

namespace {

// ES_WANTRETURN lets Enter start a new line in the comments instead of pressing OK, the default
// button. A label's mnemonic moves the focus to the next tab stop, so each label stays just before
// its edit field.
constexpr nx::ui::ControlTemplate kControls[] = {
    {WC_STATIC, 0xFFFF, u"&Title:", 0, {10, 12, 80, 28}},
    {WC_EDIT, CProjectPropertiesDlg::kTitleEdit, u"", WS_TABSTOP | ES_AUTOHSCROLL, {85, 10, 380, 30}},
    {WC_STATIC, 0xFFFF, u"&Comments:", 0, {10, 40, 80, 56}},
    {WC_EDIT, CProjectPropertiesDlg::kCommentsEdit, u"", WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN, {85, 38, 380, 140}},
    {WC_STATIC, 0xFFFF, u"Configured tags:", 0, {10, 150, 120, 166}},
    {WC_STATIC, CProjectPropertiesDlg::kTagCount, u"0", 0, {125, 150, 380, 166}},
    {WC_BUTTON, IDOK, u"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, {150, 178, 220, 200}},
    {WC_BUTTON, IDCANCEL, u"Cancel", BS_PUSHBUTTON | WS_TABSTOP, {230, 178, 300, 200}},
    {WC_BUTTON, IDHELP, u"Help", BS_PUSHBUTTON | WS_TABSTOP, {310, 178, 380, 200}},
};
constexpr nx::ui::DialogTemplate kTemplates[] = {
    {CProjectPropertiesDlg::kDialogId, u"Project Properties", {390, 210}, kControls}};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

DWORD AdvancedTagCount(CAdvancedTagGroup& group) {
  DWORD count = static_cast<DWORD>(group.GetTags().GetCount());
  CAdvancedTagGroupTable& groups = group.GetGroups();
  for (int i = 0; i < groups.GetCount(); ++i) {
    if (auto* child = static_cast<CAdvancedTagGroup*>(groups.GetAt(i))) count += AdvancedTagCount(*child);
  }
  return count;
}

}  // namespace

namespace nx::project {

DWORD ConfiguredTagCount(CProject& project) {
  // Held until the return expression is evaluated, so the advanced tags are counted under the same
  // lock as the device tags.
  ProjectLock lock(project);
  DWORD count = 0;
  CChannelTable& channels = project.GetChannelTable();
  for (int c = 0; c < channels.GetCount(); ++c) {
    auto* channel = static_cast<CChannel*>(channels.GetAt(c));
    for (int d = 0; channel != nullptr && d < channel->GetDeviceCount(); ++d) {
      if (CDevice* device = channel->GetDevice(d)) count += static_cast<DWORD>(device->GetTagCount());
    }
  }
  return count + AdvancedTagCount(project.GetAdvancedTagRoot());
}

}  // namespace nx::project

CProjectPropertiesDlg::CProjectPropertiesDlg(CProject& project, CWnd* parent)
    : CDialog(kDialogId, parent), m_project(project), m_title(project.GetTitle()), m_comments(project.GetComments()) {
  HandleCommand(IDHELP, [] { nx::model::Dialogs().WinHelp(kHelpContext, HELP_CONTEXT); });
}

BOOL CProjectPropertiesDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // EM_LIMITTEXT bounds what the user enters, not text set by the program, so a longer stored
  // title is not cut here.
  GetDlgItem(kTitleEdit)->SendMessage(EM_LIMITTEXT, kMaxTitleLength);
  GetDlgItem(kCommentsEdit)->SendMessage(EM_LIMITTEXT, kMaxCommentsLength);
  SetDlgItemInt(kTagCount, nx::project::ConfiguredTagCount(m_project), FALSE);
  return TRUE;
}

void CProjectPropertiesDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, kTitleEdit, m_title);
  DDX_Text(dx, kCommentsEdit, m_comments);
}

void CProjectPropertiesDlg::OnOK() {
  // A failed exchange keeps the dialog open and the project untouched.
  if (!UpdateData(TRUE)) return;
  m_project.SetTitle(m_title);
  m_project.SetComments(m_comments);
  EndDialog(IDOK);
}
