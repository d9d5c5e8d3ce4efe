#include "drivers/usercfg/txndrv/step_interpreter.h"

#include <algorithm>
#include <utility>

#include "drivers/usercfg/txndrv/global_data.h"
#include "drivers/usercfg/txndrv/strings.h"
#include "drivers/vallib_3/variant_value.h"
#include "tools/txnedit/model/global_profile.h"
#include "tools/txnedit/model/model_types.h"

namespace nx::txndrv {
namespace {

using namespace txn;

bool IsActionKind(unsigned kind) {
  switch (kind) {
    case kStepClearRxBuffer:
    case kStepContinue:
    case kStepDeactivateTag:
    case kStepEnd:
    case kStepGoTo:
    case kStepInvalidateTag:
    case kStepLogEvent:
      return true;
    default:
      return false;
  }
}

template <class Each>
void ForEachOwnerTag(CTableObj* owner, Each&& each) {
  if (owner == nullptr) return;
  if (owner->GetType() == kTypeTag) {
    each(*static_cast<CTxnTag*>(owner));
  } else if (owner->GetType() == kTypeTagBlock) {
    CTxnTagTable& tags = static_cast<CTxnTagBlock*>(owner)->GetTags();
    for (int i = 0; i < tags.GetCount(); ++i) each(*tags.GetAt(i));
  }
}

}  // namespace

TxnStepInterpreter::TxnStepInterpreter(TxnStepHost& host, TxnValueConverter& converter, TxnGlobalData& globals)
    : m_host(host), m_converter(converter), m_globals(globals), m_buffers(globals) {
  m_conversion.reserve(kMaxBufferBytes);
}

void TxnStepInterpreter::Begin(CTxnTransaction* transaction, CTxnDeviceProfile* profile,
                               const TxnRequestValues& request) {
  m_transaction = transaction;
  m_owner = transaction != nullptr ? transaction->GetParent() : nullptr;
  m_buffers.SetProfile(profile);
  m_request = request;
  m_position = {};
  m_startPending = true;
  m_state = State::kRunning;
}

void TxnStepInterpreter::SetPosition(int step, int inner) { m_position = {step, inner}; }

void TxnStepInterpreter::Reset() {
  m_state = State::kIdle;
  m_transaction = nullptr;
  m_owner = nullptr;
}

TxnStepInterpreter::Outcome TxnStepInterpreter::Run(bool clearWriteBuffer) {
  auto fail = [this] {
    ClearUpdatedMarks();
    m_state = State::kIdle;
    return Outcome::kFailed;
  };
  if (m_transaction == nullptr) return fail();
  m_state = State::kRunning;
  m_logTimeouts = true;
  if (clearWriteBuffer) m_buffers.Write().clear();
  if (m_startPending) {
    m_startPending = false;
    m_buffers.Retransmit().clear();
    m_transaction->IncrementEventCounter();
    m_buffers.ResetPointers();
  }
  CTxnCommandTable& steps = m_transaction->GetCommands();
  if (steps.GetCount() == 0) return fail();
  while (m_position.step < steps.GetCount()) {
    CTxnCommand* step = steps.GetAt(m_position.step);
    if (step == nullptr) return fail();
    CTxnCommand* toRun = step;
    bool inBlock = false;
    bool lastInBlock = false;
    if (step->GetKind() == kStepFunctionBlock) {
      auto& block = static_cast<CTxnFunctionBlockCmd&>(*step);
      CTxnCommandTable* inner = m_position.inner == 0 ? FunctionBlockSteps(block) : &block.steps;
      if (inner == nullptr) {
        ReportFailure(*step, strings::kInvalidFunctionBlock);
        return fail();
      }
      toRun = inner->GetAt(m_position.inner);
      inBlock = true;
      lastInBlock = m_position.inner == inner->GetCount() - 1;
    }
    m_wentTo = false;
    if (toRun == nullptr || toRun->GetKind() < kFirstStepKind || toRun->GetKind() > kLastStepKind) return fail();
    if (toRun->GetKind() != kStepComment) {
      if (inBlock && toRun->GetKind() == kStepFunctionBlock) return fail();
      if (!RunStep(*toRun)) return fail();
    }
    if (!m_wentTo) {
      if (!inBlock) {
        ++m_position.step;
      } else if (lastInBlock) {
        m_position.inner = 0;
        ++m_position.step;
      } else {
        ++m_position.inner;
      }
    }
    if (Suspended()) return Outcome::kSuspended;
  }
  m_state = State::kIdle;
  return Outcome::kEnded;
}

bool TxnStepInterpreter::RunStep(CTxnCommand& step) {
  switch (step.GetKind()) {
    case kStepClearRxBuffer:
      m_buffers.Read().clear();
      return true;
    case kStepContinue:
    case kStepLabel:
      return true;
    case kStepDeactivateTag:
      return DeactivateOwner();
    case kStepEnd:
      m_position.step = m_transaction->GetCommandCount();
      m_wentTo = true;
      return true;
    case kStepGoTo:
      if (!GoToLabel(static_cast<CTxnGoToCmd&>(step).text)) return ReportFailure(step, strings::kGoToNoLabel);
      Pause(kGoToCostMs);
      return Passed(step);
    case kStepInvalidateTag:
      ClearUpdatedMarks();
      return true;
    case kStepLogEvent:
      return LogEvent(static_cast<CTxnLogEventCmd&>(step));
    case kStepReadResponse:
      return ReadResponse(static_cast<CTxnReadResponseCmd&>(step));
    case kStepTestCharacter:
      return TestCharacter(static_cast<CTxnTestCharacterCmd&>(step));
    case kStepTestCheckSum:
      return TestCheckSum(static_cast<CTxnTestCheckSumCmd&>(step));
    case kStepTestDeviceId:
      return TestDeviceId(static_cast<CTxnTestDeviceIdCmd&>(step));
    case kStepTransmit:
      return Transmit();
    case kStepUpdateTag:
      return UpdateTag(static_cast<CTxnUpdateTagCmd&>(step));
    case kStepWriteCharacter:
      return WriteCharacter(static_cast<CTxnWriteCharacterCmd&>(step));
    case kStepWriteCheckSum:
      return WriteCheckSum(static_cast<CTxnWriteCheckSumCmd&>(step));
    case kStepWriteData:
      return WriteData(static_cast<CTxnWriteDataCmd&>(step));
    case kStepWriteDeviceId:
      return WriteDeviceId(static_cast<CTxnWriteDeviceIdCmd&>(step));
    case kStepWriteString:
      return WriteString(static_cast<CTxnWriteStringCmd&>(step));
    case kStepPause:
      return Pause(static_cast<CTxnPauseCmd&>(step).milliseconds);
    case kStepCopyBuffer:
      return CopyBuffer(static_cast<CTxnCopyBufferCmd&>(step));
    case kStepModifyByte:
      return ModifyByte(static_cast<CTxnModifyByteCmd&>(step));
    case kStepClearTxBuffer:
      m_buffers.Write().clear();
      return true;
    case kStepClosePort:
      m_closePortRequest = true;
      return true;
    case kStepSeekCharacter:
      return SeekCharacter(static_cast<CTxnSeekCharacterCmd&>(step));
    case kStepMoveBufferPointer:
      return MoveBufferPointer(static_cast<CTxnMoveBufferPointerCmd&>(step));
    case kStepTestString:
      return TestString(static_cast<CTxnTestStringCmd&>(step));
    case kStepControlSerialLine: {
      const auto& line = static_cast<CTxnControlSerialLineCmd&>(step);
      m_host.SetSerialLine(line.line, line.assert);
      return true;
    }
    case kStepTestBitWithinByte:
      return TestBit(static_cast<CTxnTestBitWithinByteCmd&>(step));
    case kStepSetEventCounter:
      return SetEventCounter(static_cast<CTxnSetEventCounterCmd&>(step));
    case kStepWriteEventCounter:
      return WriteEventCounter(static_cast<CTxnWriteEventCounterCmd&>(step));
    case kStepHandleEscapeCharacters:
      return HandleEscapes(static_cast<CTxnHandleEscapeCharactersCmd&>(step));
    case kStepTestFrameLength: {
      auto& test = static_cast<CTxnTestFrameLengthCmd&>(step);
      return RunAction(test, m_buffers.Read().size() == test.expectedLength);
    }
    case kStepCompareBuffer:
      return CompareBuffer(static_cast<CTxnCompareBufferCmd&>(step));
    case kStepCacheWriteValue:
      if (m_request.cachedValue != nullptr && m_request.writeValue != nullptr) {
        m_request.cachedValue->Copy(*m_request.writeValue);
      }
      return true;
    case kStepClearRollingBuffer:
      if (m_buffers.Profile() != nullptr) m_buffers.Profile()->ClearRollingBuffer();
      return true;
    case kStepTransmitByte:
      return TransmitByte(step);
    default:
      return false;
  }
}

bool TxnStepInterpreter::RunAction(CTxnConditionalCmd& test, bool holds) {
  CTxnCommand* action = holds ? test.GetTrueAction() : test.GetFalseAction();
  if (action == nullptr || !IsActionKind(action->GetKind())) return false;
  return RunStep(*action);
}

bool TxnStepInterpreter::ReportFailure(CTxnCommand& step, UINT id) {
  if (step.GetStatusFlag() == 0) {
    m_host.LogMessage(id, OwnerAddress());
    step.SetStatusFlag(1);
  }
  return false;
}

bool TxnStepInterpreter::Passed(CTxnCommand& step) {
  step.SetStatusFlag(0);
  return true;
}

CTxnCommandTable* TxnStepInterpreter::FunctionBlockSteps(CTxnFunctionBlockCmd& step) {
  // Each entry into the block takes its current definition, so an editor run that changes the
  // global profile never pulls steps from under a block being run.
  const bool found = m_globals.WithProfile([&](CTxnGlobalProfile& profile) {
    auto* block = static_cast<CTxnFunctionBlock*>(profile.GetFunctionBlocks().Find(step.functionBlockName));
    if (block == nullptr) return false;
    CTxnTransaction* steps = block->GetTransactions().FindKind(kTxnFunctionBlock);
    if (steps == nullptr) return false;
    step.steps.DeleteAll();
    for (int i = 0; i < steps->GetCommandCount(); ++i) {
      CTxnCommand* copy = CTxnCommand::Clone(steps->GetAt(i));
      if (copy == nullptr || !step.steps.InsertCommand(copy, step.steps.GetCount())) {
        delete copy;
        return false;
      }
    }
    return true;
  });
  return found ? &step.steps : nullptr;
}

bool TxnStepInterpreter::GoToLabel(const CString& label) {
  m_wentTo = true;
  CTxnCommandTable& steps = m_transaction->GetCommands();
  for (int i = 0; i < steps.GetCount(); ++i) {
    CTxnCommand* step = steps.GetAt(i);
    if (step->GetKind() == kStepLabel && static_cast<CTxnLabelCmd*>(step)->text == label) {
      m_position = {i, 0};
      return true;
    }
    if (step->GetKind() != kStepFunctionBlock) continue;
    CTxnCommandTable* inner = FunctionBlockSteps(static_cast<CTxnFunctionBlockCmd&>(*step));
    if (inner == nullptr) continue;
    for (int j = 0; j < inner->GetCount(); ++j) {
      CTxnCommand* innerStep = inner->GetAt(j);
      if (innerStep->GetKind() == kStepLabel && static_cast<CTxnLabelCmd*>(innerStep)->text == label) {
        m_position = {i, j};
        return true;
      }
    }
  }
  return false;
}

CString TxnStepInterpreter::AddressOf(CTableObj* record) {
  std::vector<CTableObj*> chain;
  for (CTableObj* at = record; at != nullptr; at = at->GetParent()) chain.push_back(at);
  CString address;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!address.IsEmpty()) address += u".";
    address += (*it)->GetName();
  }
  return address;
}

CString TxnStepInterpreter::OwnerAddress() const { return AddressOf(m_owner); }

void TxnStepInterpreter::ClearUpdatedMarks() {
  ForEachOwnerTag(m_owner, [](CTxnTag& tag) { tag.SetUpdated(false); });
}

bool TxnStepInterpreter::DeactivateOwner() {
  if (m_owner == nullptr) return true;
  if (m_owner->GetType() == kTypeTag) static_cast<CTxnTag*>(m_owner)->SetDeactivateMark(true);
  if (m_owner->GetType() == kTypeTagBlock) static_cast<CTxnTagBlock*>(m_owner)->SetDeactivateMark(true);
  return true;
}

bool TxnStepInterpreter::Pause(DWORD ms) {
  m_state = State::kPausing;
  m_pauseMs = ms;
  m_pauseElapsed = 0;
  return true;
}

bool TxnStepInterpreter::AdvancePause(DWORD countedMs) {
  if (m_state != State::kPausing) return false;
  m_pauseElapsed += countedMs;
  if (m_pauseElapsed < m_pauseMs) return false;
  m_state = State::kRunning;
  return true;
}

bool TxnStepInterpreter::Transmit() {
  std::vector<BYTE>& write = m_buffers.Write();
  if (write.empty()) return true;
  m_host.Send(write, m_request.device);
  m_buffers.Retransmit() = write;
  write.clear();
  return true;
}

bool TxnStepInterpreter::TransmitByte(CTxnCommand& step) {
  std::vector<BYTE>& write = m_buffers.Write();
  if (write.empty()) return ReportFailure(step, strings::kTransmitByteEmpty);
  m_buffers.Retransmit().assign(1, write.front());
  write.erase(write.begin());
  m_host.Send(m_buffers.Retransmit(), m_request.device);
  return Passed(step);
}

bool TxnStepInterpreter::TakeClosePortRequest() { return std::exchange(m_closePortRequest, false); }

bool TxnStepInterpreter::PrepareReadResponse(const CTxnReadResponseCmd& step) {
  if (step.clearRxBeforeRead != 0) m_buffers.Read().clear();
  m_logTimeouts = step.logTimeoutErrors != 0;
  return m_frameEnd.Load(step);
}

bool TxnStepInterpreter::ReadResponse(CTxnReadResponseCmd& step) {
  if (!PrepareReadResponse(step)) return false;
  m_state = State::kWaiting;
  return true;
}

void TxnStepInterpreter::ResponseArrived() {
  if (m_state == State::kWaiting) m_state = State::kRunning;
}

}  // namespace nx::txndrv
