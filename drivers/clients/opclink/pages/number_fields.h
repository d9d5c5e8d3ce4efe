// The whole-number fields of the driver's pages: an unsigned decimal edit with a text limit and
// a spin control beside it, bound to a member of the settings the page edits, and the range a
// value must lie in when the page is left.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/ui/control_messages.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/numeric_edit.h"

namespace nx::opclink::pages {

template <class S>
struct NumberField {
  UINT edit;
  UINT spin;  // 0: none
  int digits;
  UINT lowest;
  UINT highest;
  std::uint32_t S::*member;
  std::span<const UDACCEL> steps = {};  // the spin's steps by the seconds it is held; empty: its own
};

// The style of the fields' spins: they write their position into the edit beside them as a
// plain number, wrap around at either end and follow the arrow keys.
inline constexpr DWORD kNumberSpinStyle = UDS_WRAP | UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_NOTHOUSANDS;

// Turns the page's edits into unsigned decimal edits with their limits and gives each spin
// its range; `edits` holds one edit object per field.
template <class S>
void AttachNumberFields(CWnd& page, std::span<const NumberField<S>> fields, std::span<CNumericEdit> edits) {
  for (std::size_t i = 0; i < fields.size() && i < edits.size(); ++i) {
    edits[i].SubclassDlgItem(static_cast<int>(fields[i].edit), &page);
    edits[i].LimitText(fields[i].digits);
    if (auto* spin = page.GetDlgItemAs<CSpinButtonCtrl>(static_cast<int>(fields[i].spin))) {
      spin->SetBuddy(&edits[i]);
      spin->SetRange32(static_cast<int>(fields[i].lowest), static_cast<int>(fields[i].highest));
      if (!fields[i].steps.empty()) {
        std::vector<UDACCEL> steps(fields[i].steps.begin(), fields[i].steps.end());
        spin->SetAccel(static_cast<int>(steps.size()), steps.data());
      }
    }
  }
}

// Exchanges the fields with `copy`; when `checking`, each value read must lie in its range.
template <class S>
void ExchangeNumberFields(CDataExchange* dx, bool checking, std::span<const NumberField<S>> fields, S& copy) {
  for (const NumberField<S>& field : fields) {
    UINT value = copy.*field.member;
    DDX_Text(dx, static_cast<int>(field.edit), value);
    if (checking) DDV_MinMaxUInt(dx, value, field.lowest, field.highest);
    copy.*field.member = value;
  }
}

// The controls of the fields, edits and spins.
template <class S>
void EnableNumberFields(CWnd& page, std::span<const NumberField<S>> fields, bool enable) {
  for (const NumberField<S>& field : fields) {
    for (const UINT id : {field.edit, field.spin}) {
      if (id == 0) continue;
      if (CWnd* control = page.GetDlgItem(static_cast<int>(id))) control->EnableWindow(enable ? TRUE : FALSE);
    }
  }
}

}  // namespace nx::opclink::pages
