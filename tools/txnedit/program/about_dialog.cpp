/*
 * Lays out the dialog as a registered template with three empty text fields and fills them from
 * the program's version record when the dialog opens.
 */
#include "tools/txnedit/program/about_dialog.h"

#include <array>

#include "platform/resources/version.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_box.h"

namespace nx::txnedit {
namespace {

using nx::ui::ControlTemplate;

// The rectangles hold edges, not sizes: the version text runs from 34 down to 52, and the right
// edges at 300 leave 12 of the width of 312.
constexpr std::array kControls{
    ControlTemplate{WC_STATIC, CAboutDialog::kDescription, u"", 0, {52, 12, 300, 30}},
    ControlTemplate{WC_STATIC, CAboutDialog::kVersion, u"", 0, {52, 34, 300, 52}},
    ControlTemplate{WC_STATIC, CAboutDialog::kLegalRights, u"", 0, {52, 56, 300, 74}},
    ControlTemplate{WC_BUTTON, IDOK, u"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, {230, 84, 300, 108}},
};
constexpr nx::ui::DialogTemplate kTemplates[] = {
    {CAboutDialog::kTemplate, u"About User Configurable Driver", {312, 118}, kControls}};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace

BOOL CAboutDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  // When no version record comes back, the fields keep the template's empty texts and the dialog
  // opens all the same.
  if (const auto version = nx::resources::GetModuleVersion(nullptr)) {
    SetDlgItemText(kDescription, version->fileDescription.c_str());
    SetDlgItemText(kVersion, nx::resources::FormatFileVersion(nx::resources::FixedFileInfoOf(*version)).c_str());
    SetDlgItemText(kLegalRights, version->legalCopyright.c_str());
  }
  return TRUE;
}

}  // namespace nx::txnedit
