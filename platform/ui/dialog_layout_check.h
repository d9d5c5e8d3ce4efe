// A check of a dialog template's drawn layout, as a user would see it in the dialog font: a
// control that stands outside the dialog, two shown controls that overlap, and a caption
// (its mnemonic marks left out, broken into lines in a label and in a button of BS_MULTILINE)
// wider or taller than the control that draws it. Group boxes may hold other controls; a
// combo box counts as its closed field; an up-down beside its edit and a hidden control
// (shown instead of another) overlap nothing.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/dialog_template.h"

namespace nx::ui {

struct LayoutFault {
  UINT dialog;
  UINT control;
  std::string what;
};

std::vector<LayoutFault> CheckDialogLayout(const DialogTemplate& form);

// The faults of every dialog template of the module, each as "dialog D, control C: what".
std::vector<std::string> CheckDialogLayouts(HINSTANCE module);

}  // namespace nx::ui
