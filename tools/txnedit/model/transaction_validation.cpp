#include "tools/txnedit/model/transaction_validation.h"

#include "tools/txnedit/model/steps.h"

namespace nx::txn {
namespace {

// The function block's own transaction, or null.
CTxnTransaction* BlockTransaction(CTxnGlobalProfile& global, const CString& name) {
  auto* block = static_cast<CTxnFunctionBlock*>(global.GetFunctionBlocks().Find(name));
  return block != nullptr ? block->GetTransactions().FindKind(kTxnFunctionBlock) : nullptr;
}

const CTxnCommand* FirstBesideComments(const CTxnTransaction& transaction) {
  for (int i = 0; i < transaction.GetCommandCount(); ++i) {
    const CTxnCommand* step = transaction.GetAt(i);
    if (step->GetKind() != kStepComment) return step;
  }
  return nullptr;
}

bool WritesItself(const CTxnCommand& step) {
  switch (step.GetKind()) {
    case kStepWriteCharacter:
      return static_cast<const CTxnWriteCharacterCmd&>(step).destination.kind == kBufferWrite;
    case kStepWriteString:
      return static_cast<const CTxnWriteStringCmd&>(step).destination.kind == kBufferWrite;
    case kStepCopyBuffer:
      return static_cast<const CTxnCopyBufferCmd&>(step).destination.kind == kBufferWrite;
    case kStepWriteData:
      return static_cast<const CTxnWriteDataCmd&>(step).toWriteBuffer != 0;
    case kStepWriteDeviceId:
    case kStepWriteEventCounter:
      return true;
    default:
      return false;
  }
}

// One run of the check: the running flags and what it has found.
class Validation {
 public:
  Validation(CTxnTransaction& transaction, CTxnGlobalProfile& global)
      : m_transaction(transaction),
        m_global(global),
        m_freeRead(transaction.GetKind() == kTxnUnsolicited || transaction.GetKind() == kTxnFunctionBlock) {}

  std::vector<ValidationProblem> Run() {
    for (int i = 0; i < m_transaction.GetCommandCount(); ++i) FirstPass(i);
    for (int i = 0; i < m_transaction.GetCommandCount(); ++i) SecondPass(i);
    return std::move(m_problems);
  }

 private:
  // A broken rule: reported when the step was valid until now, then marked invalid.
  void Report(int index, UINT text) {
    CTxnCommand* step = m_transaction.GetAt(index);
    if (step->IsValid()) m_problems.push_back({text, index + 1});
    step->SetValid(false);
  }
  void Check(int index, bool holds, UINT text) {
    if (holds) {
      m_transaction.GetAt(index)->SetValid(true);
    } else {
      Report(index, text);
    }
  }
  // A buffer a test or compare looks at: the read buffer needs a read, the write buffer
  // something written; the others always hold something the step may look at.
  bool CheckBuffer(int index, DWORD kind, UINT readText, UINT writeText) {
    if (kind == kBufferRead && !m_read) {
      Report(index, readText);
      return false;
    }
    if (kind == kBufferWrite && !m_written) {
      Report(index, writeText);
      return false;
    }
    return true;
  }
  void CheckBufferStep(int index, DWORD kind, UINT readText, UINT writeText) {
    if (CheckBuffer(index, kind, readText, writeText)) m_transaction.GetAt(index)->SetValid(true);
  }

  void FirstPass(int index) {
    CTxnCommand& step = *m_transaction.GetAt(index);
    switch (step.GetKind()) {
      case kStepReadResponse: {
        const auto& read = static_cast<const CTxnReadResponseCmd&>(step);
        Check(index, m_transmitted || m_freeRead || read.clearRxBeforeRead == 0, kTransmitBeforeReadText);
        m_read = true;
        m_transmitted = false;
        break;
      }
      case kStepTestCharacter:
        CheckBufferStep(index, static_cast<const CTxnTestCharacterCmd&>(step).buffer.kind, kReadBeforeTestText,
                        kWriteBeforeTestText);
        break;
      case kStepTestString:
        CheckBufferStep(index, static_cast<const CTxnTestStringCmd&>(step).buffer.kind, kReadBeforeTestText,
                        kWriteBeforeTestText);
        break;
      case kStepTestBitWithinByte:
        CheckBufferStep(index, static_cast<const CTxnTestBitWithinByteCmd&>(step).buffer.kind, kReadBeforeTestText,
                        kWriteBeforeTestText);
        break;
      case kStepTestCheckSum:
      case kStepTestDeviceId:
      case kStepTestFrameLength:
        Check(index, m_read, kReadBeforeTestText);
        break;
      case kStepTransmit:
        Check(index, m_written, kWriteBeforeTransmitText);
        m_transmitted = true;
        m_written = false;
        m_read = false;
        break;
      case kStepTransmitByte:
        Check(index, m_written, kWriteBeforeTransmitText);
        m_transmitted = true;
        m_read = false;
        break;
      case kStepWriteCheckSum:
        Check(index, m_written, kWriteBeforeCheckSumText);
        break;
      case kStepModifyByte:
        Check(index, m_written, kWriteBeforeModifyText);
        break;
      case kStepHandleEscapeCharacters:
        CheckBufferStep(index, static_cast<const CTxnHandleEscapeCharactersCmd&>(step).bufferKind,
                        kReadBeforeEscapeText, kWriteBeforeEscapeText);
        break;
      case kStepCompareBuffer: {
        const auto& compare = static_cast<const CTxnCompareBufferCmd&>(step);
        if (CheckBuffer(index, compare.a.kind, kReadBeforeCompareText, kWriteBeforeCompareText) &&
            CheckBuffer(index, compare.b.kind, kReadBeforeCompareText, kWriteBeforeCompareText)) {
          step.SetValid(true);
        }
        break;
      }
      case kStepCacheWriteValue:
        Check(index, m_transmitted, kTransmitBeforeCacheText);
        break;
      case kStepFunctionBlock: {
        const CString& name = static_cast<const CTxnFunctionBlockCmd&>(step).functionBlockName;
        if (m_global.GetFunctionBlocks().Find(name) == nullptr) {
          // A block that is gone: invalid, and the step list's icon says so.
          step.SetValid(false);
          break;
        }
        step.SetValid(true);
        if (!m_written) m_written = WritesWriteBuffer(step, m_global);
        break;
      }
      case kStepWriteCharacter:
      case kStepWriteData:
      case kStepWriteDeviceId:
      case kStepWriteString:
      case kStepCopyBuffer:
      case kStepWriteEventCounter:
        step.SetValid(true);
        if (WritesItself(step)) m_written = true;
        break;
      case kStepContinue:
      case kStepGoTo:
      case kStepLabel:
      case kStepUpdateTag:
      case kStepSeekCharacter:
        break;
      default:
        step.SetValid(true);
        break;
    }
  }

  // Label and tag names are compared with case, as the driver finds them.
  bool HasLabel(const CString& name, int except) const {
    for (int i = 0; i < m_transaction.GetCommandCount(); ++i) {
      const CTxnCommand* step = m_transaction.GetAt(i);
      if (i != except && step->GetKind() == kStepLabel && static_cast<const CTxnLabelCmd*>(step)->text == name)
        return true;
    }
    return false;
  }

  void SecondPass(int index) {
    CTxnCommand& step = *m_transaction.GetAt(index);
    switch (step.GetKind()) {
      case kStepGoTo:
        Check(index, HasLabel(static_cast<const CTxnGoToCmd&>(step).text, -1), kLabelNotFoundText);
        break;
      case kStepSeekCharacter: {
        const CString& label = static_cast<const CTxnSeekCharacterCmd&>(step).failureLabel;
        Check(index, label.IsEmpty() || HasLabel(label, -1), kLabelNotFoundText);
        break;
      }
      case kStepLabel: {
        const CString& name = static_cast<const CTxnLabelCmd&>(step).text;
        if (!HasLabel(name, index)) {
          step.SetValid(true);
        } else if (HasEarlierLabel(name, index)) {
          // The earlier of the two has said it already.
          step.SetValid(false);
        } else {
          Report(index, kDuplicateLabelText);
        }
        break;
      }
      case kStepUpdateTag:
        Check(index, !static_cast<const CTxnUpdateTagCmd&>(step).tagName.IsEmpty(), kTagNotNamedText);
        break;
      default:
        break;
    }
  }

  bool HasEarlierLabel(const CString& name, int index) const {
    for (int i = 0; i < index; ++i) {
      const CTxnCommand* step = m_transaction.GetAt(i);
      if (step->GetKind() == kStepLabel && static_cast<const CTxnLabelCmd*>(step)->text == name) return true;
    }
    return false;
  }

  CTxnTransaction& m_transaction;
  CTxnGlobalProfile& m_global;
  const bool m_freeRead;  // unsolicited and function-block transactions read without transmitting
  bool m_written = false;
  bool m_read = false;
  bool m_transmitted = false;
  std::vector<ValidationProblem> m_problems;
};

}  // namespace

bool CheckUnsolicitedStart(const CTxnTransaction& transaction, CTxnGlobalProfile& global) {
  const CTxnCommand* first = FirstBesideComments(transaction);
  if (first == nullptr || first->GetKind() == kStepReadResponse) return true;
  if (first->GetKind() != kStepFunctionBlock) return false;
  const CTxnTransaction* block =
      BlockTransaction(global, static_cast<const CTxnFunctionBlockCmd*>(first)->functionBlockName);
  if (block == nullptr) return true;
  const CTxnCommand* inner = FirstBesideComments(*block);
  return inner == nullptr || inner->GetKind() == kStepReadResponse;
}

bool WritesWriteBuffer(const CTxnCommand& step, CTxnGlobalProfile& global) {
  if (step.GetKind() != kStepFunctionBlock) return WritesItself(step);
  const CTxnTransaction* block =
      BlockTransaction(global, static_cast<const CTxnFunctionBlockCmd&>(step).functionBlockName);
  if (block == nullptr) return false;
  for (int i = 0; i < block->GetCommandCount(); ++i) {
    if (WritesItself(*block->GetAt(i))) return true;
  }
  return false;
}

std::vector<ValidationProblem> ValidateTransaction(CTxnTransaction& transaction, CTxnGlobalProfile& global) {
  if (transaction.GetKind() == kTxnUnsolicited && !CheckUnsolicitedStart(transaction, global)) {
    for (int i = 0; i < transaction.GetCommandCount(); ++i) transaction.GetAt(i)->SetValid(false);
    return {{kUnsolicitedStartText, 0}};
  }
  return Validation(transaction, global).Run();
}

}  // namespace nx::txn
