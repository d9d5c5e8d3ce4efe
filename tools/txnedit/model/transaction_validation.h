// The check of a transaction's step order: a response is read only after something was
// transmitted, a frame is transmitted only after something was written, tests look only at
// buffers that were filled, Go To and Seek Character name labels that exist, labels are
// unique and Update Tag names a tag. It only sets and clears the steps' valid flags; what it
// finds newly wrong it returns, for the editor to show. The driver saves and runs invalid
// steps all the same.
#pragma once

#include <vector>

#include "platform/win/types.h"
#include "tools/txnedit/model/global_profile.h"
#include "tools/txnedit/model/transaction.h"

namespace nx::txn {

// The texts of the problems (the editor's string table).
enum ValidationText : UINT {
  kUnsolicitedStartText = 10019,    // "First command in an unsolicited transaction must be a 'Read Response'."
  kTransmitBeforeReadText = 10020,  // "Must transmit before read in step"
  kReadBeforeTestText = 10021,
  kWriteBeforeTransmitText = 10022,
  kWriteBeforeCheckSumText = 10024,
  kLabelNotFoundText = 10025,
  kTagNotNamedText = 10026,
  kWriteBeforeModifyText = 10034,
  kWriteBeforeTestText = 10044,
  kDuplicateLabelText = 10046,
  kReadBeforeEscapeText = 10055,
  kWriteBeforeEscapeText = 10056,
  kWriteBeforeCompareText = 10072,
  kReadBeforeCompareText = 10073,
  kTransmitBeforeCacheText = 10077,
};

struct ValidationProblem {
  UINT text;
  int step;  // 1-based; 0 for the unsolicited start, which names no step
};

// Whether an unsolicited transaction starts (comments aside) with a Read Response, itself or
// as the first step of the function block its first step inserts.
bool CheckUnsolicitedStart(const CTxnTransaction& transaction, CTxnGlobalProfile& global);

// Marks every step valid or invalid. Returns the problems of the steps that were valid
// before, in step order (first pass before second), each once; a bad unsolicited start is
// returned every time. Function blocks are looked up by name in `global`.
std::vector<ValidationProblem> ValidateTransaction(CTxnTransaction& transaction, CTxnGlobalProfile& global);

// Whether the step puts something into the write buffer; a Function Block step counts when
// its block does (followed one level only).
bool WritesWriteBuffer(const CTxnCommand& step, CTxnGlobalProfile& global);

}  // namespace nx::txn
