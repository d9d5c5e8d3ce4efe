/*
 * Registers the version record and the About box's template through static objects, before any
 * dialog is built. ShowAboutBox then makes the plug-in's module current, constructs the dialog,
 * which takes its template from that module, and runs it modally. OnInitDialog fills the controls
 * whose template text is empty, apart from the picture and the two further texts.
 */
#include "plugins/tablogger/ui/about_dialog.h"

#include "platform/resources/version.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/file_version.h"
#include "platform/ui/message_box.h"
#include "platform/ui/resource_module.h"
#include "plugins/tablogger/runtime/host_connection.h"
#include "plugins/tablogger/runtime/messages.h"

namespace nx::tablogger {
namespace {

#ifdef NDEBUG
constexpr DWORD kBuildFlags = 0;
#else
constexpr DWORD kBuildFlags = nx::resources::VS_FF_DEBUG;
#endif

constexpr nx::resources::ModuleVersionRecord kVersion{
    .fileVersion = {1, 0, 0, 0},
    .productVersion = {1, 0, 0, 0},
    .fileFlags = kBuildFlags,
    .productName = u"Tablogger",
    .fileDescription = u"Tablogger Server Plug-In",
    .internalName = u"tablogger",
    .fileVersionText = u"1.0.0.0",
};
const nx::resources::ModuleVersionRegistrar kVersionRegistrar{kVersion};

// The two further texts (53112, 53111) have no strings and stay empty.
constexpr nx::ui::ControlTemplate kControls[] = {
    {WC_STATIC, kAboutPicture, u"", 0, {10, 10, 42, 42}},
    {WC_STATIC, kAboutPlugInName, u"", 0, {52, 10, 330, 26}},
    {WC_STATIC, kAboutFirstText, u"", 0, {52, 30, 330, 46}},
    {WC_STATIC, kAboutSecondText, u"", 0, {52, 50, 330, 66}},
    {WC_STATIC, kAboutVersion, u"", 0, {52, 70, 330, 86}},
    {WC_BUTTON, IDOK, u"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, {260, 96, 330, 118}},
};
constexpr nx::ui::DialogTemplate kTemplates[] = {{kAboutDialog, u"About", {340, 128}, kControls}};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace

CTabloggerAboutDlg::CTabloggerAboutDlg(CWnd* parent) : CDialog(kAboutDialog, parent) {}

INT_PTR ShowAboutBox(CWnd* parent) {
  // Declared before the dialog, and so destroyed after it: the plug-in's module stays current
  // while the template is looked up and for the whole modal loop.
  const nx::ui::ScopedResourceModule plugIn(ResourceModule());
  CTabloggerAboutDlg dialog(parent);
  return dialog.DoModal();
}

BOOL CTabloggerAboutDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Replaces the template's plain "About" caption with two plug-in texts joined by a space.
  SetWindowText((PlugInText(kTextAbout) + u" " + PlugInText(kTextConfiguratorTitle)).c_str());
  SetDlgItemText(kAboutPlugInName, PlugInText(kTextPlugInName).c_str());
  CString version;
  // The version is read through the module handle rather than from kVersion, so the box reports
  // what the module itself carries.
  nx::ui::CFileVersion(ResourceModule()).Format(version);
  SetDlgItemText(kAboutVersion, version);
  return TRUE;
}

}  // namespace nx::tablogger
