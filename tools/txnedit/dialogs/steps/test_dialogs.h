// The dialogs of the conditional steps: Test Character, Test Bit Within Byte, Test String,
// Test Check Sum, Test Device ID, Test Frame Length and Compare Buffer, each with its true
// and false actions.
#pragma once

#include "tools/txnedit/dialogs/steps/step_dialog.h"

namespace nx::txnedit::steps {

// The dialog of one of these kinds, or null for another kind.
StepDialogPtr MakeTestStepDialog(unsigned kind, const StepDialogArgs& args);

}  // namespace nx::txnedit::steps
