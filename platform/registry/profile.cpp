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
  static auto* const lock = new nx::sync::OrderedMutex(nx::sync::LockLevel::kPlatformService);
  return *lock;
}

// The file's current content; nothing when it cannot be read for a reason other than
// not existing yet.
std::optional<nx::registry::IniDocument> ReadDocument(const std::string& osPath) {
  std::error_code error;
  if (!std::filesystem::exists(osPath, error)) {
    if (error) return std::nullopt;
    return nx::registry::IniDocument::Parse({});
  }
  const std::optional<std::string> content = nx::registry::ReadWholeFile(osPath);
  if (!content) return std::nullopt;
  return nx::registry::IniDocument::Parse(*content);
}

std::optional<std::u16string> Lookup(const WCHAR* section, const WCHAR* key, const WCHAR* fileName) {
  if (fileName == nullptr) return std::nullopt;
  const std::string osPath = nx::paths::ToOs(fileName);
  std::lock_guard lock(ProfileLock());
  const std::optional<std::string> content = nx::registry::ReadWholeFile(osPath);
  if (!content) return std::nullopt;
  return nx::registry::IniDocument::Parse(*content).Find(section, key);
}

bool Holds(std::u16string_view text, std::u16string_view forbidden) {
  return text.find_first_of(forbidden) != std::u16string_view::npos;
}

bool ChangesStructure(const WCHAR* section, const WCHAR* key, const WCHAR* value) {
  return Holds(section, u"\r\n]") || (key != nullptr && Holds(key, u"\r\n=")) ||
         (value != nullptr && Holds(value, u"\r\n"));
}

}  // namespace

DWORD GetPrivateProfileString(const WCHAR* section, const WCHAR* key, const WCHAR* defaultValue, WCHAR* buffer,
                              DWORD size, const WCHAR* fileName) {
  if (buffer == nullptr || size == 0) return 0;
  buffer[0] = 0;
  if (section == nullptr || key == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::u16string text;
  if (std::optional<std::u16string> value = Lookup(section, key, fileName)) {
    text = std::move(*value);
  } else if (defaultValue != nullptr) {
    text = defaultValue;
    while (!text.empty() && nx::text::IsSpace(text.back())) text.pop_back();
  }
  const DWORD copied = static_cast<DWORD>(std::min<std::size_t>(text.size(), size - 1));
  text.copy(buffer, copied);
  buffer[copied] = 0;
  return copied;
}

UINT GetPrivateProfileInt(const WCHAR* section, const WCHAR* key, INT defaultValue, const WCHAR* fileName) {
  if (section == nullptr || key == nullptr) return static_cast<UINT>(defaultValue);
  const std::optional<std::u16string> value = Lookup(section, key, fileName);
  if (!value || value->empty()) return static_cast<UINT>(defaultValue);
  return static_cast<UINT>(nx::text::ParseLong(*value).value);
}

BOOL WritePrivateProfileString(const WCHAR* section, const WCHAR* key, const WCHAR* value, const WCHAR* fileName) {
  if (section == nullptr || fileName == nullptr || ChangesStructure(section, key, value)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::string osPath = nx::paths::ToOs(fileName);
  std::lock_guard lock(ProfileLock());
  std::optional<nx::registry::IniDocument> document = ReadDocument(osPath);
  if (!document) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (key == nullptr) {
    document->EraseSection(section);
  } else if (value == nullptr) {
    document->EraseKey(section, key);
  } else {
    document->Set(section, key, value);
  }
  if (!nx::registry::ReplaceFile(osPath, document->Text())) {
    SetLastError(ERROR_WRITE_FAULT);
    return FALSE;
  }
  return TRUE;
}

namespace nx::registry {

BOOL WriteProfileInt(const WCHAR* section, const WCHAR* key, int value, const WCHAR* fileName) {
  const std::u16string text = text::Format(u"%d", value);
  return WritePrivateProfileString(section, key, text.c_str(), fileName);
}

}  // namespace nx::registry
