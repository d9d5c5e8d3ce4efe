// The pieces every recorder driver's tag generation is written with: a text of the module's
// table, a text formatted from one, the device's 8-bit text as it stands, the characters a tag
// name takes, and a generated entry of scan rate 100 ms with its data-type flag.
#pragma once

#include <cctype>
#include <string>
#include <string_view>

#include "drivers/kit/jobs/tag_builder.h"
#include "platform/mfc/cstring.h"

namespace nx::yokogawa::recorder {

// Every tag generated of scan rate 100 ms.
inline constexpr DWORD kGeneratedScanRateMs = 100;

inline CString GenerationText(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

template <typename... Args>
CString FormattedText(UINT id, const Args&... args) {
  CString text;
  text.Format(static_cast<const WCHAR*>(GenerationText(id)), args...);
  return text;
}

// The device's 8-bit text, a character a byte.
inline CString WidenedText(std::string_view text) {
  std::u16string wide;
  for (const char c : text) wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
  return CString(wide.c_str());
}

inline bool IsNameCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

inline GeneratedTagEntry GeneratedEntry(const CString& group, const CString& name, const CString& address,
                                        const CString& description, DATATYPE type, DWORD access, DWORD respect) {
  GeneratedTagEntry entry =
      kit::TagBuilder::Entry(group, name, address, description, type, kGeneratedScanRateMs, access);
  entry.respectFlag = respect;
  return entry;
}

}  // namespace nx::yokogawa::recorder
