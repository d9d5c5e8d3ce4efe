// The settings of a channel of the ODBC client driver: the data source it names and the
// login to it. Every accessor takes the property's lock; a change marks it modified. A load
// into a channel in use reads the record through and keeps the settings as they are.
//
// The project record holds the password sealed (version 2); records of versions 0 and 1
// hold it as plain text and still load.
#pragma once

#include <cstdint>

#include "common/contract/custom_prop.h"
#include "common/odbc/connect_string.h"
#include "platform/mfc/cstring.h"

namespace nx::odbc_common {

class COdbcChannelProp final : public CCustomProp {
 public:
  static constexpr WORD kVersion = 2;
  static constexpr DWORD kDefaultLoginTimeout = 5;

  // `keyPath` names the file of the key that seals the stored password.
  COdbcChannelProp(CTableObj* owner, std::u16string keyPath);

  CString GetDataSource();
  CString GetUserName();
  CString GetPassword();
  DWORD GetLoginTimeout();
  void SetDataSource(const CString& value);
  void SetUserName(const CString& value);
  void SetPassword(const CString& value);
  void SetLoginTimeout(DWORD seconds);
  // The four values together, for a connection.
  nx::odbc::Login GetSettings();

  // Devices of the channel whose tag generation is pending (not stored).
  void BeginGeneration();
  void EndGeneration();
  int GetPendingGenerations();

  void Copy(const CCustomProp& other) override;
  void GetSettingsText(CString& text) override;
  using CCustomProp::Load;
  using CCustomProp::Save;
  int Load(CFile* file) override;
  int Save(CFile* file) override;

 private:
  void Change(CString& field, const CString& value);

  std::u16string m_keyPath;
  CString m_dataSource;
  CString m_userName;
  CString m_password;
  DWORD m_loginTimeout = kDefaultLoginTimeout;
  int m_pendingGenerations = 0;
};

}  // namespace nx::odbc_common
