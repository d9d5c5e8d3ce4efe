// The step list's vocabulary: the insert command, name and dialog of each step kind, and the
// texts of a step's row.
#pragma once

#include <span>

#include "platform/mfc/cstring.h"
#include "platform/win/types.h"
#include "tools/txnedit/model/command.h"
#include "tools/txnedit/model/transaction.h"

namespace nx::txnedit {

struct StepKindEntry {
  UINT command;  // the insert command
  unsigned kind;
  const char16_t* name;
  bool hasDialog;
};

// Every kind but Continue, which exists only as a test step's action.
std::span<const StepKindEntry> StepKinds();
// Null when none has the command or kind.
const StepKindEntry* StepKindOfCommand(UINT command);
const StepKindEntry* StepKindOf(unsigned kind);

// The Step column: the 1-based row number in six places.
CString StepNumberText(int row);
// The Value/Format column; "Undefined" for an empty value, except for comments.
CString StepValueText(txn::CTxnCommand& step, txn::CTxnTransaction& transaction);
// The Command column: the kind's name; a comment or function block step shows it only beside
// a value.
CString StepCommandText(txn::CTxnCommand& step, const CString& value);

}  // namespace nx::txnedit
