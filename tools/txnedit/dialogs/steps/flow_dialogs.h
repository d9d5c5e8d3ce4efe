// The dialogs of the small steps: Go To, Label, Log Event, Pause, Comment and Function
// Block. Go To and Log Event also edit the test steps' actions.
#pragma once

#include "tools/txnedit/dialogs/steps/step_dialog.h"

namespace nx::txnedit::steps {

// The dialog of one of these kinds, or null for another kind.
StepDialogPtr MakeFlowStepDialog(unsigned kind, const StepDialogArgs& args);

}  // namespace nx::txnedit::steps
