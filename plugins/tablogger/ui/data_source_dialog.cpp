/*
 * Loads a user data source into the controls and writes it back on OK. OnInitDialog reads the
 * entry named m_name, if there is one, and sets its stored password aside. OnOK collects the
 * fields, seals a newly typed password with the key file, and writes the entry. Every failure
 * shows a message and leaves the dialog open, so the user can correct the input and try again.
 */
#include "plugins/tablogger/ui/data_source_dialog.h"

#include <utility>

#include "common/odbc/password_protection.h"
#include "common/odbc/user_data_sources.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_box.h"

namespace nx::tablogger {
namespace {

constexpr UINT kLabel = 0xFFFF;
constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
constexpr nx::ui::ControlTemplate kControls[] = {
    {WC_STATIC, kLabel, u"Data source &name:", 0, {10, 12, 130, 28}},
    {WC_EDIT, CDataSourceDlg::kName, u"", kEdit, {135, 10, 400, 30}},
    {WC_STATIC, kLabel, u"&Driver:", 0, {10, 42, 130, 58}},
    {WC_COMBOBOX, CDataSourceDlg::kDriver, u"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, {135, 40, 400, 160}},
    {WC_STATIC, kLabel, u"Data&base or file:", 0, {10, 72, 130, 88}},
    {WC_EDIT, CDataSourceDlg::kDatabase, u"", kEdit, {135, 70, 400, 90}},
    {WC_STATIC, kLabel, u"&Server:", 0, {10, 102, 130, 118}},
    {WC_EDIT, CDataSourceDlg::kServer, u"", kEdit, {135, 100, 400, 120}},
    {WC_STATIC, kLabel, u"&User name:", 0, {10, 132, 130, 148}},
    {WC_EDIT, CDataSourceDlg::kUser, u"", kEdit, {135, 130, 400, 150}},
    {WC_STATIC, kLabel, u"&Password:", 0, {10, 162, 130, 178}},
    {WC_EDIT, CDataSourceDlg::kPassword, u"", kEdit | ES_PASSWORD, {135, 160, 400, 180}},
    {WC_STATIC, kLabel, u"(left empty, a stored password stays)", 0, {135, 184, 400, 200}},
    {WC_BUTTON, IDOK, u"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, {240, 212, 315, 236}},
    {WC_BUTTON, IDCANCEL, u"Cancel", BS_PUSHBUTTON | WS_TABSTOP, {325, 212, 400, 236}},
};
constexpr nx::ui::DialogTemplate kTemplates[] = {
    {CDataSourceDlg::kTemplate, u"Configure Data Source", {410, 246}, kControls}};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

}  // namespace

CDataSourceDlg::CDataSourceDlg(std::u16string name, std::u16string keyPath, CWnd* parent)
    : CDialog(kTemplate, parent), m_name(std::move(name)), m_keyPath(std::move(keyPath)) {}

// Returns the control's text without leading or trailing blanks. The password does not go through
// here, because blanks may belong to it.
std::u16string CDataSourceDlg::Text(UINT id) const {
  CString text;
  GetDlgItemText(static_cast<int>(id), text);
  text.Trim();
  return static_cast<const WCHAR*>(text);
}

BOOL CDataSourceDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  auto* drivers = GetDlgItemAs<CComboBox>(static_cast<int>(kDriver));
  for (const std::u16string& driver : nx::odbc::InstalledDrivers()) drivers->AddString(driver.c_str());
  nx::odbc::UserDataSource stored;
  if (nx::odbc::ReadUserDataSource(m_name, stored)) {
    drivers->SelectString(-1, stored.driver.c_str());
    SetDlgItemText(static_cast<int>(kDatabase), stored.database.c_str());
    SetDlgItemText(static_cast<int>(kServer), stored.server.c_str());
    SetDlgItemText(static_cast<int>(kUser), stored.user.c_str());
    // Not shown in the password field, which therefore starts empty; OnOK uses this value again
    // unless something is typed.
    m_storedPassword = stored.password;
  }
  SetDlgItemText(static_cast<int>(kName), m_name.c_str());
  // Falls back to the first driver for a new data source, or when the stored driver is not in the
  // list.
  if (drivers->GetCurSel() < 0) drivers->SetCurSel(0);
  return TRUE;
}

void CDataSourceDlg::OnOK() {
  // Starts with the stored password, which is already in the form the file holds and must not be
  // sealed again. The driver is filled in below from the list.
  nx::odbc::UserDataSource source{Text(kName), {}, Text(kDatabase), Text(kServer), Text(kUser), m_storedPassword};
  auto* drivers = GetDlgItemAs<CComboBox>(static_cast<int>(kDriver));
  if (drivers->GetCurSel() >= 0) {
    CString driver;
    drivers->GetLBText(drivers->GetCurSel(), driver);
    source.driver = static_cast<const WCHAR*>(driver);
  }
  // OnInitDialog selects a row whenever the list has one, so this is reached when there are no
  // drivers to list.
  if (source.driver.empty()) {
    AfxMessageBox(u"Driver: no ODBC driver is installed to choose.", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  CString typed;
  GetDlgItemText(static_cast<int>(kPassword), typed);
  if (!typed.IsEmpty()) {
    // Sealing comes before the write, so when it fails the data source file has not been touched.
    const std::optional<CString> sealed = nx::odbc::PasswordProtection(m_keyPath).Protect(typed);
    if (!sealed) {
      AfxMessageBox(u"Password: the password cannot be sealed (the logger's key file cannot be read or made).",
                    MB_OK | MB_ICONSTOP);
      return;
    }
    source.password = static_cast<const WCHAR*>(*sealed);
  }
  std::u16string error;
  if (!nx::odbc::WriteUserDataSource(source, error)) {
    AfxMessageBox((u"The data source '" + source.name + u"' cannot be written: " + error + u".").c_str(),
                  MB_OK | MB_ICONSTOP);
    // Puts the focus back on the name field, with everything typed still in place.
    GotoDlgCtrl(GetDlgItem(static_cast<int>(kName)));
    return;
  }
  // Taken over only after a successful write, so Name() still gives the old name if the user
  // cancels after a failed attempt.
  m_name = source.name;
  EndDialog(IDOK);
}

}  // namespace nx::tablogger
