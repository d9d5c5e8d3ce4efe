// A CString's text as a view, embedded zeros kept, for code that reads it with the standard
// library.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/mfc/cstring.h"

inline std::u16string_view ViewOf(const CString& text) {
  return {static_cast<const WCHAR*>(text), static_cast<std::size_t>(text.GetLength())};
}
