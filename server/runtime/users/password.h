// A user's password, kept only as a salted, slow hash (Argon2id through libsodium) of the
// whole typed text: every UTF-16 unit counts, at any length. The stored form cannot be
// turned back into the password.
//
// Older files kept one scrambled byte per character (the low byte of each unit XOR a key
// byte of a fixed base plus the character's index), at most 16 characters. Such a form is
// taken by LoadLegacy and hashed at once: its characters are the unscrambled bytes, so a
// password of characters above U+00FF that an older file held matches only as its low bytes
// did before.
#pragma once

#include <string>

#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

class CFile;

namespace nx::users {

class CPassword {
 public:
  // The legacy holder's capacity and key base.
  static constexpr UINT kLegacyMaxChars = 16;
  static constexpr BYTE kLegacyKeyBase = 0x5A;
  // The longest stored hash text, in bytes.
  static constexpr UINT kMaxStoredBytes = 128;

  // Hashes the text; an empty text removes the password. False when hashing fails (out
  // of memory), leaving the holder unchanged.
  bool Set(const CString& text);
  bool IsEmpty() const { return m_hash.empty(); }
  // True when a password is stored and the text is that password. Without a stored
  // password only an empty text matches.
  bool IsEqual(const CString& text) const;
  // The same stored hash (so the same setting, not merely the same password).
  bool operator==(const CPassword& other) const { return m_hash == other.m_hash; }

  // The current form: a 32-bit byte count, then the hash text. Load raises the int -1 for
  // a count above kMaxStoredBytes, a short read, or a hash whose form or cost this build
  // does not accept.
  void Load(CFile* file);
  void Save(CFile* file) const;
  // The legacy form: a 32-bit character count (at most 16), then the scrambled bytes.
  // Raises the int -1 for a longer count or a short read; a failed hash raises it too.
  void LoadLegacy(CFile* file);
  // Writes the legacy form of `text`; for tests of reading older files.
  static void SaveLegacy(CFile* file, const CString& text);

 private:
  std::string m_hash;
};

}  // namespace nx::users
