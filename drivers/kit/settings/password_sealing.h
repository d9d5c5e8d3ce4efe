// Secret settings sealed with the server's password protection (common/odbc): AES-256-GCM under
// the key in `keyPath`, which is made on first use and readable by the server's account only.
//
// Sealing takes a fresh nonce each time, so the same secret seals to another text each time; a
// secret that is still the one last opened or sealed seals to that same text again, so that a
// project saved twice without a change writes the same file.
#pragma once

#include <mutex>
#include <optional>
#include <string>

#include "common/odbc/password_protection.h"
#include "drivers/kit/settings/settings_schema.h"
#include "platform/sync/ordered_mutex.h"

namespace nx::kit {

class PasswordSealing final : public SecretSealing {
 public:
  explicit PasswordSealing(std::u16string keyPath) : m_protection(std::move(keyPath)) {}

  std::optional<CString> Seal(const CString& secret) override {
    std::lock_guard lock(m_mutex);
    if (m_last && m_last->secret == secret) return m_last->sealed;
    std::optional<CString> sealed = m_protection.Protect(secret);
    if (sealed) m_last = Pair{secret, *sealed};
    return sealed;
  }
  CString Open(const CString& stored) override {
    std::lock_guard lock(m_mutex);
    CString secret = m_protection.Unprotect(stored);
    // Only a text that opened is kept: a plain one (an older record's) is sealed on the next save.
    if (stored != secret) m_last = Pair{secret, stored};
    return secret;
  }

 private:
  struct Pair {
    CString secret;
    CString sealed;
  };
  // A leaf lock: the settings objects seal and open outside their own locks, from any thread.
  nx::sync::OrderedMutex m_mutex{nx::sync::LockLevel::kDriverLeaf};
  odbc::PasswordProtection m_protection;
  std::optional<Pair> m_last;
};

}  // namespace nx::kit
