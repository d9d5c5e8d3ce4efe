/*
 * Asks for a device password in modal dialogs and compares what was typed in upper case. An Ask
 * function builds its dialog and runs it; OK calls the dialog's Accept, which either lets it close
 * or shows a message and keeps it open. The caller's password is overwritten only after the dialog
 * ended with OK. Nothing is stored on the device here.
 */
#include "drivers/usercfg/txndrv/pages/password_dialogs.h"

#include <span>

#include "drivers/usercfg/txndrv/device_settings.h"
#include "drivers/usercfg/txndrv/pages/page_ids.h"
#include "drivers/usercfg/txndrv/strings.h"
#include "drivers/vallib_3/services.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/help.h"
#include "platform/ui/message_box.h"
#include "platform/ui/resource_module.h"

namespace nx::txndrv::pages {
namespace {

// A dialog of password fields whose OK is checked by `Accept` on the texts read upper case.
class CPasswordDialog : public CDialog {
 public:
  // The span does not own the IDs, so the array behind it must outlive the dialog; the arrays
  // passed below have static storage.
  CPasswordDialog(UINT templateId, CWnd* parent, std::span<const UINT> fields, UINT helpButton)
      : CDialog(templateId, parent), m_fields(fields) {
    HandleCommand(helpButton, [] { FwShowHelp(HELP_CONTEXT, kPasswordHelp); });
  }

  BOOL OnInitDialog() override {
    for (const UINT id : m_fields) {
      if (auto* edit = GetDlgItemAs<CEdit>(static_cast<int>(id))) edit->LimitText(kLongestPassword);
    }
    return CDialog::OnInitDialog();
  }

  // When Accept refuses, the base OnOK is not called, so the dialog stays open for another try.
  void OnOK() override {
    if (Accept()) CDialog::OnOK();
  }

 protected:
  CString Field(UINT id) const {
    CString text;
    GetDlgItemText(static_cast<int>(id), text);
    text.MakeUpper();
    return text;
  }
  virtual bool Accept() = 0;

 private:
  std::span<const UINT> m_fields;
};

constexpr UINT kAddFields[] = {kNewPasswordEdit, kConfirmPasswordEdit};
constexpr UINT kChangeFields[] = {kCurrentPasswordEdit, kChangedPasswordEdit, kConfirmChangedEdit};
constexpr UINT kLogInFields[] = {kLogInPasswordEdit};

class CAddPasswordDialog final : public CPasswordDialog {
 public:
  explicit CAddPasswordDialog(CWnd* parent)
      : CPasswordDialog(kAddPasswordDialog, parent, kAddFields, kAddPasswordHelp) {}
  CString password;

 private:
  bool Accept() override {
    password = Field(kNewPasswordEdit);
    if (password == Field(kConfirmPasswordEdit)) return true;
    FwMessageBox(strings::kPasswordsDiffer);
    return false;
  }
};

// `password` holds the current password until Accept succeeds and the new one afterwards.
class CChangePasswordDialog final : public CPasswordDialog {
 public:
  CChangePasswordDialog(CWnd* parent, const CString& current)
      : CPasswordDialog(kChangePasswordDialog, parent, kChangeFields, kChangePasswordHelp), password(current) {}
  CString password;

 private:
  bool Accept() override {
    // Only the typed side is raised to upper case, so the password passed in must already be upper
    // case to match.
    if (Field(kCurrentPasswordEdit) != password) {
      FwMessageBox(strings::kPasswordNotAccepted);
      return false;
    }
    // The checks run before `password` is overwritten, so a refused try leaves the current one in
    // place for the next.
    if (Field(kChangedPasswordEdit) != Field(kConfirmChangedEdit)) {
      FwMessageBox(strings::kPasswordsDiffer);
      return false;
    }
    password = Field(kChangedPasswordEdit);
    return true;
  }
};

class CLogInDialog final : public CPasswordDialog {
 public:
  CLogInDialog(CWnd* parent, const CString& password)
      : CPasswordDialog(kLogInDialog, parent, kLogInFields, kLogInHelp), m_password(password) {}

 private:
  bool Accept() override {
    if (Field(kLogInPasswordEdit) == m_password) return true;
    FwMessageBox(strings::kPasswordNotAccepted);
    return false;
  }
  CString m_password;
};

}  // namespace

// Each dialog takes its template from the driver module.
bool AskNewPassword(CWnd* parent, CString& password) {
  // Declared before the dialog so that the driver's resources stay selected while it is built,
  // shown and destroyed.
  const nx::ui::ScopedResourceModule driverResources{FwGetResourceHandle()};
  CAddPasswordDialog dialog(parent);
  if (dialog.DoModal() != IDOK) return false;
  password = dialog.password;
  return true;
}

bool AskChangedPassword(CWnd* parent, CString& password) {
  const nx::ui::ScopedResourceModule driverResources{FwGetResourceHandle()};
  CChangePasswordDialog dialog(parent, password);
  if (dialog.DoModal() != IDOK) return false;
  password = dialog.password;
  return true;
}

bool AskLogIn(CWnd* parent, const CString& password) {
  // The result alone tells of the login; marking the device as logged in is left to the caller.
  const nx::ui::ScopedResourceModule driverResources{FwGetResourceHandle()};
  CLogInDialog dialog(parent, password);
  return dialog.DoModal() == IDOK;
}

}  // namespace nx::txndrv::pages
