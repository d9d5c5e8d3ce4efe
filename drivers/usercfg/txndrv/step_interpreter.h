// Runs the steps of one transaction for the request a channel serves: frames built in the
// write buffer and sent, the wait for the response, tests, copies and jumps, function blocks
// inserted by name, and the marks on the tags the transaction serves. A run stops where it
// must wait (a response, a pause) and is continued from the same position; each Go To is paced
// on the channel's ticks, not slept. Frames go to the host whole; the channel paces them.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "common/values/datatype.h"
#include "drivers/usercfg/txndrv/frame_end.h"
#include "drivers/usercfg/txndrv/step_buffers.h"
#include "platform/mfc/cstring.h"
#include "platform/win/types.h"
#include "tools/txnedit/model/steps.h"
#include "tools/txnedit/model/tag.h"
#include "tools/txnedit/model/transaction.h"

class CDevice;
class CVariantValue;

namespace nx::txndrv {

class TxnGlobalData;
class TxnValueConverter;

// Where a run's bytes and messages go: the channel's port and the server's log in the
// driver, recorders in tests.
class TxnStepHost {
 public:
  virtual ~TxnStepHost() = default;
  // A frame of Transmit or Transmit Byte.
  virtual void Send(std::span<const BYTE> bytes, CDevice* device) = 0;
  // `line` 0 DTR, any other RTS; `state` 0 drop, any other raise.
  virtual void SetSerialLine(DWORD line, DWORD state) = 0;
  // A message of the driver's table, formatted with the address.
  virtual void LogMessage(UINT id, const WCHAR* address) = 0;
  // `eventType` 0 information, 1 warning, 2 error.
  virtual void LogText(const WCHAR* text, int eventType) = 0;
};

// What a run takes of the request it serves.
struct TxnRequestValues {
  CDevice* device = nullptr;
  BYTE deviceId = 0;
  DATATYPE dataType = DATATYPE_DEFAULT;
  CVariantValue* writeValue = nullptr;
  CVariantValue* cachedValue = nullptr;
};

class TxnStepInterpreter {
 public:
  static constexpr DWORD kGoToCostMs = 10;

  enum class State : BYTE { kIdle = 0, kRunning = 2, kWaiting = 3, kPausing = 4 };
  enum class Outcome : BYTE { kEnded, kFailed, kSuspended };

  TxnStepInterpreter(TxnStepHost& host, TxnValueConverter& converter, TxnGlobalData& globals);
  TxnStepInterpreter(const TxnStepInterpreter&) = delete;
  TxnStepInterpreter& operator=(const TxnStepInterpreter&) = delete;

  // The transaction the next run starts, with the profile it belongs to and the request; its
  // position is its first step (an unsolicited packet moves it, `SetPosition`).
  void Begin(txn::CTxnTransaction* transaction, txn::CTxnDeviceProfile* profile, const TxnRequestValues& request);
  void SetPosition(int step, int inner);
  // Runs from the position until a step waits or pauses (kSuspended), fails or the end.
  Outcome Run(bool clearWriteBuffer);
  // A tick during a pause; true when it is over and the caller runs on.
  bool AdvancePause(DWORD countedMs);
  // Leaves the waiting state once the response is whole.
  void ResponseArrived();
  // Drops the run (its request completed or failed from outside).
  void Reset();

  State GetState() const { return m_state; }
  bool Waiting() const { return m_state == State::kWaiting; }
  bool Suspended() const { return m_state == State::kWaiting || m_state == State::kPausing; }
  const TxnFrameEnd& FrameEnd() const { return m_frameEnd; }
  // Loads the frame-end settings of a Read Response (and applies its options); false for an
  // unknown frame kind.
  bool PrepareReadResponse(const txn::CTxnReadResponseCmd& step);
  bool LogTimeouts() const { return m_logTimeouts; }
  bool TakeClosePortRequest();
  TxnStepBuffers& Buffers() { return m_buffers; }
  txn::CTxnTransaction* Transaction() const { return m_transaction; }
  CTableObj* Owner() const { return m_owner; }
  // The owner's address: the device, the groups and block above it, its name, joined by '.'.
  CString OwnerAddress() const;
  static CString AddressOf(CTableObj* record);
  // The owner tag or every tag of the owner block.
  void ClearUpdatedMarks();
  // The steps of the named function block, copied into the step from the global profile;
  // null when the profile has no such block.
  txn::CTxnCommandTable* FunctionBlockSteps(txn::CTxnFunctionBlockCmd& step);

 private:
  struct Position {
    int step = 0;
    int inner = 0;
  };

  bool RunStep(txn::CTxnCommand& step);
  bool RunAction(txn::CTxnConditionalCmd& test, bool holds);
  bool ReportFailure(txn::CTxnCommand& step, UINT id);
  bool Passed(txn::CTxnCommand& step);
  bool GoToLabel(const CString& label);

  // Control, buffer and line steps.
  bool Pause(DWORD ms);
  bool ReadResponse(txn::CTxnReadResponseCmd& step);
  bool Transmit();
  bool TransmitByte(txn::CTxnCommand& step);
  bool LogEvent(const txn::CTxnLogEventCmd& step);
  bool CopyBuffer(txn::CTxnCopyBufferCmd& step);
  bool ModifyByte(txn::CTxnModifyByteCmd& step);
  bool SeekCharacter(txn::CTxnSeekCharacterCmd& step);
  bool MoveBufferPointer(txn::CTxnMoveBufferPointerCmd& step);
  bool HandleEscapes(txn::CTxnHandleEscapeCharactersCmd& step);
  bool DeactivateOwner();

  // Test, write and update steps.
  bool TestCharacter(txn::CTxnTestCharacterCmd& step);
  bool TestBit(txn::CTxnTestBitWithinByteCmd& step);
  bool TestCheckSum(txn::CTxnTestCheckSumCmd& step);
  bool TestDeviceId(txn::CTxnTestDeviceIdCmd& step);
  bool TestString(txn::CTxnTestStringCmd& step);
  bool CompareBuffer(txn::CTxnCompareBufferCmd& step);
  bool UpdateTag(txn::CTxnUpdateTagCmd& step);
  bool WriteCharacter(txn::CTxnWriteCharacterCmd& step);
  bool WriteString(txn::CTxnWriteStringCmd& step);
  bool WriteDeviceId(txn::CTxnWriteDeviceIdCmd& step);
  // Appends to the read or write buffer, or replaces a scratch or global buffer's content.
  bool WriteBytes(txn::CTxnCommand& step, const txn::BufferRef& to, std::span<const BYTE> bytes, UINT boundsId);
  bool WriteCheckSum(txn::CTxnWriteCheckSumCmd& step);
  bool WriteData(txn::CTxnWriteDataCmd& step);
  bool SetEventCounter(txn::CTxnSetEventCounterCmd& step);
  bool WriteEventCounter(txn::CTxnWriteEventCounterCmd& step);
  // The transaction whose event counter the step names; null (after 2541 where it applies)
  // when there is none.
  txn::CTxnTransaction* CounterOf(txn::CTxnCommand& step, DWORD blockCounter);
  // The checksum of the frame bytes [start, size - end) encoded in the format into the
  // conversion buffer; false for bounds (`boundsId`) or the format (`conversionId`).
  bool EncodeChecksum(txn::CTxnCommand& step, std::span<const BYTE> frame, const txn::CheckSumFields& fields,
                      txn::CTxnDataFormat format, UINT boundsId, UINT conversionId, std::span<const BYTE>& encoded);
  bool EncodeUnsigned(double value, txn::CTxnDataFormat format, std::span<const BYTE>& encoded);
  txn::CTxnTag* TargetTag(const CString& name) const;

  TxnStepHost& m_host;
  TxnValueConverter& m_converter;
  TxnGlobalData& m_globals;
  TxnStepBuffers m_buffers;
  std::vector<BYTE> m_conversion;
  std::vector<BYTE> m_copyA, m_copyB;

  txn::CTxnTransaction* m_transaction = nullptr;
  CTableObj* m_owner = nullptr;
  TxnRequestValues m_request;
  Position m_position;
  bool m_startPending = false;
  bool m_wentTo = false;
  State m_state = State::kIdle;
  TxnFrameEnd m_frameEnd;
  bool m_logTimeouts = true;
  bool m_closePortRequest = false;

  DWORD m_pauseMs = 0;
  DWORD m_pauseElapsed = 0;
};

}  // namespace nx::txndrv
