// Private profiles: settings in sections of a plain ini file (UTF-8), the file named by
// its path (UTF-16, backslashes allowed; a relative path is taken from the current
// folder). The file's format is ini_document.h's: sections and keys compare without case,
// values are trimmed and lose enclosing quotes. A missing file, section or key reads as
// the caller's default. Writes keep everything else in the file as it was and replace
// the file atomically; calls within the process are serialised.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/registry/ini_document.h"
#include "platform/win/types.h"

// Copies the key's value (or the default: null reads as empty, trailing blanks dropped)
// into `buffer` of `size` characters, cut to size - 1 characters, and returns the number
// of characters copied without the terminating zero. Listing sections or keys (a null
// section or key) is not supported: 0, an empty buffer and ERROR_INVALID_PARAMETER.
DWORD GetPrivateProfileString(const WCHAR* section, const WCHAR* key, const WCHAR* defaultValue, WCHAR* buffer,
                              DWORD size, const WCHAR* fileName);

// The key's value read as a decimal integer as the C runtime's strtol reads it (leading
// blanks, a sign, digits up to the first other character; "-5" gives -5 as an int, "12ab"
// gives 12, text without digits gives 0); the default when the key is missing or empty.
UINT GetPrivateProfileInt(const WCHAR* section, const WCHAR* key, INT defaultValue, const WCHAR* fileName);

// Sets the key's value, creating the file, the section and the key as needed. A null
// value deletes the key; a null key deletes the whole section. Names and values that
// would change the file's structure (line breaks; '=' in a key; ']' in a section) are
// refused with ERROR_INVALID_PARAMETER. FALSE when the file cannot be read or written.
BOOL WritePrivateProfileString(const WCHAR* section, const WCHAR* key, const WCHAR* value, const WCHAR* fileName);

namespace nx::registry {

// Writes the value as a decimal integer ("%d").
BOOL WriteProfileInt(const WCHAR* section, const WCHAR* key, int value, const WCHAR* fileName);

// The file as read once: its lookups answer as GetPrivateProfileString and
// GetPrivateProfileInt would have when it was read, so that a caller reading many keys reads
// and parses the file once (a file that cannot be read answers with the defaults).
class ProfileSnapshot {
 public:
  explicit ProfileSnapshot(const WCHAR* fileName);

  DWORD GetString(const WCHAR* section, const WCHAR* key, const WCHAR* defaultValue, WCHAR* buffer, DWORD size) const;
  UINT GetInt(const WCHAR* section, const WCHAR* key, INT defaultValue) const;

 private:
  std::optional<std::u16string> Find(const WCHAR* section, const WCHAR* key) const;

  std::optional<IniDocument> m_document;
};

struct ProfileKey {
  std::u16string key;
  std::u16string value;
};

// Sets each key of the section to its value, in order, as WritePrivateProfileString would one
// after the other, but reading and replacing the file once. A key whose name or value would
// change the file's structure is left out (the others are written) and the result is FALSE
// with ERROR_INVALID_PARAMETER; FALSE too when the file cannot be read or written.
BOOL WriteProfileKeys(const WCHAR* section, const std::vector<ProfileKey>& keys, const WCHAR* fileName);

}  // namespace nx::registry
