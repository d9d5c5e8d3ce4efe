// A page's spin button given its range and its acceleration steps in one call.
#pragma once

#include <span>
#include <vector>

#include "platform/ui/controls.h"
#include "platform/ui/window.h"

namespace nx::kit::pages {

// False when the page has no spin button of that ID.
inline bool SetSpinRange(CWnd& page, UINT spin, UINT lowest, UINT highest, std::span<const UDACCEL> steps = {}) {
  auto* control = page.GetDlgItemAs<CSpinButtonCtrl>(static_cast<int>(spin));
  if (control == nullptr) return false;
  control->SetRange32(static_cast<int>(lowest), static_cast<int>(highest));
  if (!steps.empty()) {
    std::vector<UDACCEL> table(steps.begin(), steps.end());
    control->SetAccel(static_cast<int>(table.size()), table.data());
  }
  return true;
}

}  // namespace nx::kit::pages
