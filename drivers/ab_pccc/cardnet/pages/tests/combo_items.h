// The texts of a combo box's entries, for the channel page tests.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/controls.h"

namespace nx::cardnet::pages::testing {

inline std::vector<std::u16string> Items(CWnd& page, UINT id) {
  std::vector<std::u16string> items;
  auto* list = page.GetDlgItemAs<CComboBox>(static_cast<int>(id));
  for (int i = 0; list != nullptr && i < list->GetCount(); ++i) {
    CString text;
    list->GetLBText(i, text);
    items.emplace_back(std::u16string_view(text));
  }
  return items;
}

}  // namespace nx::cardnet::pages::testing
