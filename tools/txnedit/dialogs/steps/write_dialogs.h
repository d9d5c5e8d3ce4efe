// The dialogs of the steps that put bytes into a buffer (Write Character, Write String, Write
// Data, Write Check Sum, Write Device ID) and of the event counter steps (Write Event
// Counter, Set Event Counter).
#pragma once

#include "tools/txnedit/dialogs/steps/step_dialog.h"

namespace nx::txnedit::steps {

// The dialog of one of these kinds, or null for another kind.
StepDialogPtr MakeWriteStepDialog(unsigned kind, const StepDialogArgs& args);

}  // namespace nx::txnedit::steps
