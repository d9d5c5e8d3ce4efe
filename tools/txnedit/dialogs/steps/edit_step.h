// Opening the dialog of a step by its kind, for the transaction view (Insert and Properties)
// and for the test dialogs' actions.
#pragma once

#include "tools/txnedit/model/command.h"

class CWnd;

namespace nx::txnedit::steps {

// Whether the kind has settings and so a dialog; the others are inserted as they are.
bool HasStepDialog(unsigned kind);

// Opens the kind's dialog on `step`, or with none on a new step of the kind that OK inserts
// into `table` at `insertAt`. True when OK changed the step (and inserted a new one); false on
// Cancel, for a kind without dialog, and when the table refused a new step (then deleted).
bool RunStepDialog(unsigned kind, txn::CTxnCommand* step, txn::CTxnCommandTable& table, int insertAt,
                   CWnd* parent = nullptr);

}  // namespace nx::txnedit::steps
