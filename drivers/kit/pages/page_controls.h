// Pieces of drivers' page dialog templates: the page size, control styles, an edit with its
// spin button, block size rows, and joining the pieces into one control list.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <utility>
#include <vector>

#include "platform/ui/control_messages.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog_template.h"

namespace nx::kit::pages {

using nx::ui::ControlTemplate;

inline constexpr DWORD kCheckBox = BS_AUTOCHECKBOX | WS_TABSTOP;
// The ID of a static text no code reaches.
inline constexpr WORD kStaticLabel = 0xFFFF;
inline constexpr DWORD kNumberEdit = ES_NUMBER | ES_AUTOHSCROLL | WS_TABSTOP | WS_BORDER;
inline constexpr DWORD kSpin = UDS_SETBUDDYINT | UDS_AUTOBUDDY | UDS_NOTHOUSANDS | UDS_ALIGNRIGHT | UDS_ARROWKEYS;
inline constexpr SIZE kPageSize{340, 240};

// One edit with its spin button at `top`; the edit comes just before the spin button, which
// takes it as its buddy.
constexpr std::array<ControlTemplate, 2> EditWithSpin(UINT edit, UINT spin, LONG top) {
  return {ControlTemplate{WC_EDIT, edit, u"", kNumberEdit, {160, top, 230, top + 22}},
          ControlTemplate{UPDOWN_CLASS, spin, u"", kSpin, {230, top, 246, top + 22}}};
}

// The parts of a dialog template joined in their order.
template <std::size_t... N>
constexpr std::array<ControlTemplate, (N + ...)> Join(const std::array<ControlTemplate, N>&... parts) {
  std::array<ControlTemplate, (N + ...)> joined{};
  auto next = joined.begin();
  ((next = std::copy(parts.begin(), parts.end(), next)), ...);
  return joined;
}

// Block size rows of (edit, spin button) IDs, 30 pixels apart from the top of the page.
template <std::size_t N>
constexpr std::array<ControlTemplate, 2 * N> BlockSizeControls(const std::array<std::pair<UINT, UINT>, N>& rows) {
  std::array<ControlTemplate, 2 * N> controls{};
  for (std::size_t i = 0; i < N; ++i) {
    const auto row = EditWithSpin(rows[i].first, rows[i].second, static_cast<LONG>(10 + 30 * i));
    controls[2 * i] = row[0];
    controls[2 * i + 1] = row[1];
  }
  return controls;
}

// An edit's length limit.
inline void LimitEdit(CWnd& page, UINT id, int characters) {
  if (auto* edit = page.GetDlgItemAs<CEdit>(static_cast<int>(id))) edit->LimitText(characters);
}

// The drop-down list `id` filled with the driver's texts, in their order.
inline void FillList(CWnd& page, UINT id, std::span<const UINT> texts) {
  auto* list = page.GetDlgItemAs<CComboBox>(static_cast<int>(id));
  if (list == nullptr) return;
  list->ResetContent();
  for (const UINT text : texts) {
    CString item;
    item.LoadString(text);
    list->AddString(item);
  }
}

// The drop-down list `id` filled with the driver's texts first, first + 1, ... (count of them).
inline void FillList(CWnd& page, UINT id, UINT firstText, int count) {
  std::vector<UINT> texts;
  for (int i = 0; i < count; ++i) texts.push_back(firstText + static_cast<UINT>(i));
  FillList(page, id, texts);
}

}  // namespace nx::kit::pages
