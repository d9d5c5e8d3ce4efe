// The true and false actions of a test dialog: two combo boxes of the action kinds, each with
// a properties button that is enabled for Go To and Log Event alone. The selector works on
// copies of the step's actions in a two-entry table of its own (entry 0 the false action,
// entry 1 the true one); a new kind chosen replaces the copy by a new action with its
// defaults, and the properties button opens the Go To or Log Event dialog on the copy. Store
// hands the copies to the step; otherwise they are deleted with the selector.
#pragma once

#include "tools/txnedit/model/command.h"

namespace nx::txnedit::steps {

class CTxnStepDialog;

class ActionSelector {
 public:
  explicit ActionSelector(txn::CTxnConditionalCmd& step);

  void Attach(CTxnStepDialog& dialog);
  void FillLists(CTxnStepDialog& dialog) const;
  void ApplyRules(CTxnStepDialog& dialog) const;
  void Store(txn::CTxnConditionalCmd& step);

 private:
  void OnKindChosen(CTxnStepDialog& dialog, int entry);
  void OnProperties(CTxnStepDialog& dialog, int entry);

  txn::CTxnCommandTable m_actions;
};

}  // namespace nx::txnedit::steps
