/*
 * Finds a step's dialog by offering its kind to the dialog families one after another, and runs it
 * modally. HasStepDialog uses the same lookup without showing anything, so the two agree on which
 * kinds have a dialog.
 */
#include "tools/txnedit/dialogs/steps/edit_step.h"

#include "platform/ui/message_box.h"
#include "tools/txnedit/dialogs/steps/buffer_dialogs.h"
#include "tools/txnedit/dialogs/steps/flow_dialogs.h"
#include "tools/txnedit/dialogs/steps/read_update_dialogs.h"
#include "tools/txnedit/dialogs/steps/test_dialogs.h"
#include "tools/txnedit/dialogs/steps/write_dialogs.h"

namespace nx::txnedit::steps {
namespace {

StepDialogPtr MakeStepDialog(unsigned kind, const StepDialogArgs& args) {
  using Maker = StepDialogPtr (*)(unsigned, const StepDialogArgs&);
  for (Maker make :
       {MakeFlowStepDialog, MakeWriteStepDialog, MakeReadUpdateDialog, MakeTestStepDialog, MakeBufferStepDialog}) {
    if (StepDialogPtr dialog = make(kind, args)) return dialog;
  }
  return nullptr;
}

}  // namespace

bool HasStepDialog(unsigned kind) {
  txn::CTxnCommandTable probe;
  // Only builds and destroys the dialog; probe is declared first, so it outlives it.
  return MakeStepDialog(kind, {nullptr, &probe, 0, nullptr}) != nullptr;
}

bool RunStepDialog(unsigned kind, txn::CTxnCommand* step, txn::CTxnCommandTable& table, int insertAt, CWnd* parent) {
  // The dialogs downcast the step to their own command type, so a mismatch must stop here.
  if (step != nullptr && step->GetKind() != kind) return false;
  StepDialogPtr dialog = MakeStepDialog(kind, {step, &table, insertAt, parent});
  return dialog != nullptr && dialog->DoModal() == IDOK;
}

}  // namespace nx::txnedit::steps
