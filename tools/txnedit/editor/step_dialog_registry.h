// Where the step list finds the dialog of a step kind. The step dialogs register themselves
// by kind; a kind that has a dialog but none registered opens nothing.
#pragma once

#include <functional>

#include "platform/ui/window.h"
#include "tools/txnedit/editor/editor_document.h"
#include "tools/txnedit/model/transaction.h"

namespace nx::txnedit {

struct StepDialogRequest {
  CGADocument& document;
  txn::CTxnTransaction& transaction;  // whose step table the dialog edits
  txn::CTxnCommand* step;             // null: a new step, made and inserted at `index` on OK
  unsigned kind;
  int index;
  CWnd* parent;
};

// IDOK when the step was changed or inserted, anything else when nothing changed.
using StepDialogOpener = std::function<INT_PTR(const StepDialogRequest& request)>;

// Replaces the kind's opener (an empty one: none).
void RegisterStepDialog(unsigned kind, StepDialogOpener opener);
// Null when the kind has none.
const StepDialogOpener* FindStepDialog(unsigned kind);

}  // namespace nx::txnedit
