// Between the configuration's CStrings and the std::u16string texts of the ODBC layer.
#pragma once

#include <string>

#include "platform/mfc/cstring.h"

namespace nx::tablogger {

inline std::u16string ToU16(const CString& text) {
  return std::u16string(static_cast<const WCHAR*>(text), static_cast<size_t>(text.GetLength()));
}
inline CString ToCString(const std::u16string& text) { return CString(text.c_str(), static_cast<int>(text.size())); }

}  // namespace nx::tablogger
