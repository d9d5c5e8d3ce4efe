// The settings of a channel of the ODBC client driver: the data source it names and the
// login to it, a field table on the kit's settings schema, kept in binary projects only.
// Every accessor takes the property's lock; a change marks it modified. A load into a
// channel in use reads the record through and keeps the settings as they are.
//
// The project record holds the password sealed (version 2); records of versions 0 and 1
// hold it as plain text and still load.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "common/odbc/connect_string.h"
#include "drivers/kit/settings/schema_prop.h"
#include "platform/mfc/cstring.h"

namespace nx::odbc_common {

inline constexpr std::uint32_t kDefaultLoginTimeout = 5;

struct OdbcChannelSettings {
  CString dataSource;
  CString userName;
  CString password;
  std::uint32_t loginTimeout = kDefaultLoginTimeout;
};

class COdbcChannelProp final : public kit::SchemaProp<OdbcChannelSettings> {
 public:
  static constexpr WORD kVersion = 2;
  static constexpr DWORD kDefaultLoginTimeout = nx::odbc_common::kDefaultLoginTimeout;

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

  // The settings and the pending generations of another property of this kind.
  void Copy(const CCustomProp& other) override;

 private:
  // Seals and opens the password with the key file read again each time, so that loads and
  // saves on several threads share no state.
  class KeyFileSealing final : public kit::SecretSealing {
   public:
    explicit KeyFileSealing(std::u16string keyPath) : m_keyPath(std::move(keyPath)) {}
    std::optional<CString> Seal(const CString& secret) override;
    CString Open(const CString& stored) override;

   private:
    const std::u16string m_keyPath;
  };

  void AppendSummaryPart(CString& text, const OdbcChannelSettings& settings) override;
  kit::SecretSealing* Sealing() override { return &m_sealing; }

  KeyFileSealing m_sealing;
  int m_pendingGenerations = 0;  // under the object's lock
};

}  // namespace nx::odbc_common
