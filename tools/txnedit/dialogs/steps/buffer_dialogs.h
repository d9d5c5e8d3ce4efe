// The dialogs of the steps that work on the buffers or on the serial line: Copy Buffer, Modify
// Byte, Move Buffer Pointer, Seek Character, Handle Escape Characters and Control Serial Line.
#pragma once

#include "tools/txnedit/dialogs/steps/step_dialog.h"

namespace nx::txnedit::steps {

// The dialog of one of these kinds, or null for another kind.
StepDialogPtr MakeBufferStepDialog(unsigned kind, const StepDialogArgs& args);

}  // namespace nx::txnedit::steps
