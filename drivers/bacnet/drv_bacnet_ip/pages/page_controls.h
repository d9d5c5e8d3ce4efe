// Setting up the pages' controls: an edit's length and a drop-down list's texts.
#pragma once

#include "platform/ui/controls.h"

namespace nx::bacnet::pages {

inline void LimitEdit(CWnd& page, UINT id, int characters) {
  if (auto* edit = page.GetDlgItemAs<CEdit>(static_cast<int>(id))) edit->LimitText(characters);
}

// The list `id` filled with the driver's texts first, first + 1, ... (count of them).
inline void FillList(CWnd& page, UINT id, UINT firstText, int count) {
  auto* list = page.GetDlgItemAs<CComboBox>(static_cast<int>(id));
  if (list == nullptr) return;
  list->ResetContent();
  for (int i = 0; i < count; ++i) {
    CString text;
    text.LoadString(firstText + static_cast<UINT>(i));
    list->AddString(text);
  }
}

}  // namespace nx::bacnet::pages
