// A CString's text as the ODBC layer takes it.
#pragma once

#include <string>

#include "platform/mfc/cstring.h"

namespace nx::odbc_common {

inline std::u16string WideText(const CString& text) {
  return std::u16string(text, static_cast<size_t>(text.GetLength()));
}

}  // namespace nx::odbc_common
