// "Configure DSN" of a log group's General page: a dialog that adds or changes a data source
// of the user's data source file, with its driver (one of those installed), its database (or
// database file), server and user, and a password sealed as the logger seals its own (its
// key file beside the logger's configuration file), so that no password is kept in the clear.
#pragma once

#include <string>

#include "platform/ui/dialog.h"

namespace nx::tablogger {

class CDataSourceDlg final : public CDialog {
 public:
  static constexpr UINT kTemplate = 1100;
  static constexpr UINT kName = 53200;
  static constexpr UINT kDriver = 53201;
  static constexpr UINT kDatabase = 53202;
  static constexpr UINT kServer = 53203;
  static constexpr UINT kUser = 53204;
  static constexpr UINT kPassword = 53205;

  // `name`: the data source to change, or empty for a new one; `keyPath`: the password key
  // file.
  CDataSourceDlg(std::u16string name, std::u16string keyPath, CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;

  // After OK: the data source's name.
  const std::u16string& Name() const { return m_name; }

 private:
  std::u16string Text(UINT id) const;

  std::u16string m_name;
  std::u16string m_keyPath;
  // The stored password, kept when the password field is left empty.
  std::u16string m_storedPassword;
};

}  // namespace nx::tablogger
