// A device's settings of the user-configurable driver: its profile (the transactions and tags
// made in the editor), whether its tags are still to be generated from a new profile, its
// password and the unsolicited wait time. Kept in the binary project only. The password is
// stored sealed; the scrambled form of older records still reads. A copy (a property sheet's)
// shares the source's profile.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "drivers/kit/settings/password_sealing.h"
#include "drivers/kit/settings/schema_prop.h"
#include "tools/txnedit/model/device_profile.h"

namespace nx::txndrv {

inline constexpr int kLongestPassword = 15;
// Records of versions 2 and 3 hold the password as a u32 length (0 to 15) and its 8-bit
// characters, each XORed with the byte of this table at its place.
inline constexpr std::array<BYTE, kLongestPassword> kPasswordScrambleKey{0x5A, 0xC3, 0x17, 0x8E, 0x61, 0xF4, 0x2B, 0x99,
                                                                         0x3D, 0xA6, 0x70, 0x0F, 0xD2, 0x48, 0xB5};

struct TxnDeviceSettings {
  std::shared_ptr<txn::CTxnDeviceProfile> profile;
  bool tagGenerationPending = false;
  CString password;  // upper case, at most 15 characters; empty: no protection
  std::uint32_t waitTimeMs = 1000;
};

class CTxnDeviceProp final : public kit::SchemaProp<TxnDeviceSettings> {
 public:
  // Record versions: 0 the profile; 1 the generation request; 2 the scrambled password; 3 the
  // wait time; 4 the password sealed.
  static constexpr WORD kVersion = 4;

  // `keyPath`: the key file that seals the password.
  CTxnDeviceProp(CTableObj* device, std::u16string keyPath);

  std::shared_ptr<txn::CTxnDeviceProfile> GetProfile() { return Get().profile; }
  CTableObj* GetDevice() const { return GetOwner(); }

  bool IsTagGenerationPending() { return Get().tagGenerationPending; }
  void SetTagGenerationPending(bool pending) { ChangeMember(&TxnDeviceSettings::tagGenerationPending, pending); }

  bool HasPassword() { return !Get().password.IsEmpty(); }
  // Stored upper case; false (nothing changed) for more than 15 characters.
  bool SetPassword(const CString& password);
  // Logs in when the typed text matches the password in any mix of cases (or there is none).
  // A log-in and a log-out are logged with the device's name, never with the password.
  bool LogIn(const CString& typed);
  bool IsLoggedIn() const { return m_loggedIn; }
  // Logs in after the caller has checked the typed text against a password it holds (a page's
  // working copy, not applied yet).
  void MarkLoggedIn() { NoteLogIn(true); }
  void LogOut();

  std::uint32_t GetWaitTime() { return Get().waitTimeMs; }
  bool SetWaitTime(std::uint32_t ms) { return ChangeMember(&TxnDeviceSettings::waitTimeMs, ms); }
  // The unsolicited wait time against the tick count: when the last packet came, and whether
  // the wait time has passed since (tick arithmetic, so a wrap of the count is no fault).
  void MarkPacketReceived(DWORD nowTick);
  bool IsWaitTimeExpired(DWORD nowTick);

 private:
  kit::SecretSealing* Sealing() override { return &m_sealing; }
  void NoteLogIn(bool loggedIn);

  kit::PasswordSealing m_sealing;
  std::atomic<bool> m_loggedIn = false;
  DWORD m_lastPacketTick = 0;
};

}  // namespace nx::txndrv
