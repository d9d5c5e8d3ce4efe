// The client's texts from its resource module, loaded by number and formatted with the
// arguments their numbers name (common/contract/tarvelres_ids.h).
#pragma once

#include <string>

#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

namespace nx::opctarvel {

// Uses `module` for every later text; null: every text is empty.
void UseTextModule(HMODULE module);
HMODULE TextModule();
CString Text(UINT id);

template <typename... Arguments>
CString FormatText(UINT id, Arguments... arguments) {
  CString text;
  text.Format(static_cast<const WCHAR*>(Text(id)), arguments...);
  return text;
}

// A text for an argument of FormatText.
inline const WCHAR* Arg(const std::u16string& text) { return text.c_str(); }
inline const WCHAR* Arg(const CString& text) { return static_cast<const WCHAR*>(text); }

}  // namespace nx::opctarvel
