// The dialogs of the two steps every read transaction is built around: Read Response (how
// the end of a received frame is recognised and where its data lies) and Update Tag (which
// tag takes a value, from which buffer and position).
#pragma once

#include "tools/txnedit/dialogs/steps/step_dialog.h"

namespace nx::txnedit::steps {

// The dialog of one of these kinds, or null for another kind.
StepDialogPtr MakeReadUpdateDialog(unsigned kind, const StepDialogArgs& args);

}  // namespace nx::txnedit::steps
