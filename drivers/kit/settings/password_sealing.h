// Secret settings sealed with the server's password protection (common/odbc): AES-256-GCM under
// the key in `keyPath`, which is made on first use and readable by the server's account only.
#pragma once

#include <optional>
#include <string>

#include "common/odbc/password_protection.h"
#include "drivers/kit/settings/settings_schema.h"

namespace nx::kit {

class PasswordSealing final : public SecretSealing {
 public:
  explicit PasswordSealing(std::u16string keyPath) : m_protection(std::move(keyPath)) {}

  std::optional<CString> Seal(const CString& secret) override { return m_protection.Protect(secret); }
  CString Open(const CString& stored) override { return m_protection.Unprotect(stored); }

 private:
  odbc::PasswordProtection m_protection;
};

}  // namespace nx::kit
