/*
 * Reads and writes values of ini files through functions modelled on the Windows profile calls. A
 * read loads the whole file into a ProfileSnapshot and answers from that copy; a write goes
 * through Rewrite, which loads the file, edits the document and replaces the file. Both hold one
 * process-wide lock while they touch the file, so a read here does not fall into the middle of a
 * write, and two writes do not lose each other's changes.
 */
#include "platform/registry/profile.h"

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/paths/paths.h"
#include "platform/registry/ini_document.h"
#include "platform/registry/text_file.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/text/chars.h"
#include "platform/text/format.h"
#include "platform/text/numbers.h"
#include "platform/win/last_error.h"

namespace {

nx::sync::OrderedMutex& ProfileLock() {
  // Never deleted, so the lock still exists for calls made while static objects are being
  // destroyed.
  static auto* const lock = new nx::sync::OrderedMutex(nx::sync::LockLevel::kPlatformService);
  return *lock;
}

// The file's current content; nothing when it cannot be read for a reason other than
// not existing yet.
std::optional<nx::registry::IniDocument> ReadDocument(const std::string& osPath) {
  std::error_code error;
  if (!std::filesystem::exists(osPath, error)) {
    if (error) return std::nullopt;
    // A file that does not exist counts as an empty document, so the first write creates it.
    return nx::registry::IniDocument::Parse({});
  }
  const std::optional<std::string> content = nx::registry::ReadWholeFile(osPath);
  // A failed read must not pass for an empty document: Rewrite would then replace the file with
  // nothing but the new edit.
  if (!content) return std::nullopt;
  return nx::registry::IniDocument::Parse(*content);
}

bool Holds(std::u16string_view text, std::u16string_view forbidden) {
  return text.find_first_of(forbidden) != std::u16string_view::npos;
}

bool ChangesStructure(const WCHAR* section, const WCHAR* key, const WCHAR* value) {
  // A line break would add lines of its own, a ']' could end the header early, and an '=' in a key
  // moves the split: key "a=b" with value "c" would read back as key "a" with value "b=c". The
  // section must not be null; the callers check that first.
  return Holds(section, u"\r\n]") || (key != nullptr && Holds(key, u"\r\n=")) ||
         (value != nullptr && Holds(value, u"\r\n"));
}

// Reads the file, applies the edit and replaces the file with the result, all under the
// process's profile lock.
template <typename Edit>
BOOL Rewrite(const WCHAR* fileName, Edit edit) {
  const std::string osPath = nx::paths::ToOs(fileName);
  std::lock_guard lock(ProfileLock());
  std::optional<nx::registry::IniDocument> document = ReadDocument(osPath);
  if (!document) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // The edit changes only the document in memory, with the lock held; the file changes in
  // ReplaceFile alone.
  edit(*document);
  if (!nx::registry::ReplaceFile(osPath, document->Text())) {
    SetLastError(ERROR_WRITE_FAULT);
    return FALSE;
  }
  return TRUE;
}

}  // namespace

DWORD GetPrivateProfileString(const WCHAR* section, const WCHAR* key, const WCHAR* defaultValue, WCHAR* buffer,
                              DWORD size, const WCHAR* fileName) {
  // Each call reads and parses the file again. To get several values from the same state of the
  // file, use one ProfileSnapshot for all of them.
  return nx::registry::ProfileSnapshot(fileName).GetString(section, key, defaultValue, buffer, size);
}

UINT GetPrivateProfileInt(const WCHAR* section, const WCHAR* key, INT defaultValue, const WCHAR* fileName) {
  return nx::registry::ProfileSnapshot(fileName).GetInt(section, key, defaultValue);
}

BOOL WritePrivateProfileString(const WCHAR* section, const WCHAR* key, const WCHAR* value, const WCHAR* fileName) {
  // The null check has to come first, because ChangesStructure makes a string view of the section.
  if (section == nullptr || fileName == nullptr || ChangesStructure(section, key, value)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return Rewrite(fileName, [&](nx::registry::IniDocument& document) {
    // The key is looked at before the value: a null key erases the whole section whatever the
    // value is, and a null value erases just the key.
    if (key == nullptr) {
      document.EraseSection(section);
    } else if (value == nullptr) {
      document.EraseKey(section, key);
    } else {
      document.Set(section, key, value);
    }
  });
}

namespace nx::registry {

ProfileSnapshot::ProfileSnapshot(const WCHAR* fileName) {
  if (fileName == nullptr) return;
  const std::string osPath = paths::ToOs(fileName);
  std::lock_guard lock(ProfileLock());
  // If the file cannot be read, the document stays unset and lookups find nothing, so callers get
  // their defaults. The lock covers only the reading; later lookups use the parsed copy and do not
  // see changes to the file.
  if (const std::optional<std::string> content = ReadWholeFile(osPath)) m_document = IniDocument::Parse(*content);
}

std::optional<std::u16string> ProfileSnapshot::Find(const WCHAR* section, const WCHAR* key) const {
  return m_document ? m_document->Find(section, key) : std::nullopt;
}

DWORD ProfileSnapshot::GetString(const WCHAR* section, const WCHAR* key, const WCHAR* defaultValue, WCHAR* buffer,
                                 DWORD size) const {
  // With no room even for the terminator, nothing is written.
  if (buffer == nullptr || size == 0) return 0;
  buffer[0] = 0;
  if (section == nullptr || key == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::u16string text;
  // A key that is present with an empty value gives an empty string, not the default. The default
  // loses its trailing spaces but keeps leading ones.
  if (std::optional<std::u16string> value = Find(section, key)) {
    text = std::move(*value);
  } else if (defaultValue != nullptr) {
    text = defaultValue;
    while (!text.empty() && text::IsSpace(text.back())) text.pop_back();
  }
  // Leaves one place for the terminator: "hello" with size 4 gives "hel" and returns 3. Size is at
  // least 1 here, so the subtraction cannot wrap.
  const DWORD copied = static_cast<DWORD>(std::min<std::size_t>(text.size(), size - 1));
  text.copy(buffer, copied);
  buffer[copied] = 0;
  return copied;
}

UINT ProfileSnapshot::GetInt(const WCHAR* section, const WCHAR* key, INT defaultValue) const {
  if (section == nullptr || key == nullptr) return static_cast<UINT>(defaultValue);
  const std::optional<std::u16string> value = Find(section, key);
  // Unlike in GetString, an empty value counts as missing. A negative default passes through the
  // unsigned result: -1 becomes 4294967295 and is -1 again when cast to INT.
  if (!value || value->empty()) return static_cast<UINT>(defaultValue);
  return static_cast<UINT>(text::ParseLong(*value).value);
}

BOOL WriteProfileInt(const WCHAR* section, const WCHAR* key, int value, const WCHAR* fileName) {
  const std::u16string text = text::Format(u"%d", value);
  return WritePrivateProfileString(section, key, text.c_str(), fileName);
}

BOOL WriteProfileKeys(const WCHAR* section, const std::vector<ProfileKey>& keys, const WCHAR* fileName) {
  if (section == nullptr || fileName == nullptr || ChangesStructure(section, nullptr, nullptr)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  bool refused = false;
  // All keys go into one Rewrite, so the file is read and replaced once and no other write of this
  // process comes between them.
  const BOOL written = Rewrite(fileName, [&](IniDocument& document) {
    for (const ProfileKey& key : keys) {
      if (ChangesStructure(section, key.key.c_str(), key.value.c_str())) {
        // A refused key does not stop the others. They are still written, so FALSE with
        // ERROR_INVALID_PARAMETER can mean that part of the keys is in the file.
        refused = true;
      } else {
        document.Set(section, key.key, key.value);
      }
    }
  });
  // Checked before refused, so that the error code set by Rewrite is not overwritten.
  if (!written) return FALSE;
  if (refused) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return TRUE;
}

}  // namespace nx::registry
