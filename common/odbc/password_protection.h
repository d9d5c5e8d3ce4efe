// Keeps data source passwords out of configuration files in the clear. A password is
// sealed with AES-256-GCM under a key kept in a file that only the server's account can
// read (created with mode 0600 on first use) and written as the marker "nxpw1:" followed
// by the base64 of nonce, cipher text and tag. Reading accepts the sealed form and, for
// files written before protection, any other text as the password itself.
#pragma once

#include <optional>
#include <string>

#include "platform/mfc/cstring.h"

namespace nx::odbc {

class PasswordProtection {
 public:
  explicit PasswordProtection(std::u16string keyPath) : m_keyPath(std::move(keyPath)) {}

  // The sealed text of a password (empty for an empty password), or nothing when the key
  // file can neither be read nor created.
  std::optional<CString> Protect(const CString& password);
  // The password a stored text stands for.
  CString Unprotect(const CString& stored);

  const std::u16string& KeyPath() const { return m_keyPath; }

 private:
  // Reads the key; with `create`, makes a new one when there is none.
  bool LoadKey(bool create);

  std::u16string m_keyPath;
  std::string m_key;
};

}  // namespace nx::odbc
