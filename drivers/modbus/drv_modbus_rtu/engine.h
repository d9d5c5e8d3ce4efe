// The Modbus serial driver's object for one channel: the request cycle on the timer's ticks
// (next request, transaction settings, inter-request delay, manual RTS, send, wait, retry) and
// on received bytes (the receive state machine, the checks of a whole answer, exceptions and
// bad frames), plus the Omni text transfers and the tag import that run on the same cycle.
//
// The framework serialises Tick, ReceiveByte and DecodeTagValue with its channel table lock,
// so the object needs no lock of its own. Time reaches it only as the ticks' elapsed
// milliseconds; bytes go out only through FwSendData.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "drivers/modbus/common/concept_tag_generation.h"
#include "drivers/modbus/drv_modbus_rtu/requests.h"
#include "drivers/protocols/modbus/framing.h"
#include "drivers/protocols/modbus/rtu_reply_assembler.h"
#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

class CChannel;
class CChannelContext;
class CDevice;
class CScanTag;
class CTagDatabaseContainer;

namespace modbus_rtu {

class COmniPacketTable;

// Driver-wide: exception codes 2 and 3 on reads are not address errors ("IgnoreADRErr").
void SetIgnoreAddressErrors(bool ignore);
bool IgnoreAddressErrors();

// Driver-wide: the folder that Omni path tags name their files in ("OmniTextFolder"; a
// relative setting is taken from the program folder; default "data/omni/" there). A path
// tag's value is resolved inside it and refused when it leads out.
void ReadOmniTextFolder();
std::u16string OmniTextFolder();

class CModbusChannel {
 public:
  CModbusChannel(CChannelContext* context, CChannel* channel);
  ~CModbusChannel();
  CModbusChannel(const CModbusChannel&) = delete;
  CModbusChannel& operator=(const CModbusChannel&) = delete;

  void Tick(DWORD elapsedMs);
  void ReceiveByte(BYTE byte, DWORD pending);
  void DecodeTagValue(CScanTag* record);
  void AutoGenerateTagDatabase(CDevice* device);

  // Omni transfer steps; kOmniNone when no transfer runs.
  enum OmniStep : int {
    kReportReadSend = 0,
    kReportReadWait = 1,
    kReportWriteSend = 2,
    kReportWriteWait = 3,
    kArchivePointerRead = 4,
    kArchivePointerWait = 5,
    kArchiveReadSend = 6,
    kArchiveReadWait = 7,
    kArchivePointerWrite = 8,
    kArchivePointerWriteWait = 9,
    kOmniNone = 10,
  };

 private:
  // The request cycle (engine.cpp).
  void WhileIdle();
  void StartNextRequest();
  bool ServeLocally(CScanTag* record);
  void StartWrite(CScanTag* record);
  void StartRead(CScanTag* record);
  void LoadTransactionSettings(CScanTag* record);
  void SendFrame();
  void WaitForAnswer(DWORD elapsedMs);
  void Timeout();
  void StartQuietLine();
  void LineNotQuiet();
  bool WaitForQuietLine(DWORD elapsedMs);
  bool SetFrame(const std::optional<Request>& request);
  void EndTransaction();

  // Answers (engine_receive.cpp).
  std::optional<std::span<const BYTE>> WithoutTcpHeader(std::span<const BYTE> frame) const;
  void ProcessResponse(DWORD pending);
  void ProcessWriteAnswer(BYTE function);
  void ProcessReadAnswer(std::span<const BYTE> data, BYTE function);
  void ContinueReadModifyWrite(std::span<const BYTE> data, DWORD pending);
  void BadFrame(bool badCrc, DWORD pending);
  void FinishAnswer(DWORD pending);

  // Outcomes and their messages (engine_outcomes.cpp).
  void HandleException(BYTE code);
  void ReportBlockError(UINT textId, BYTE code);
  void ReportUnexpectedResponse();
  void FailWrite(bool logFailure, bool updateDevice);
  void CompleteWrite();
  void DeliverReadData(std::span<const BYTE> data);

  // Omni text transfers and local Omni tags (engine_omni.cpp).
  void ReadLocalOmniTag(CScanTag* record);
  void WriteLocalOmniTag(CScanTag* record);
  bool StartOmniTextRead(CScanTag* record);
  void SendOmniStep();
  nx::modbus::PduSizer OmniReplySizer() const;
  void ProcessOmniResponse(DWORD pending);
  void OmniPacketReceived(std::span<const BYTE> text, bool archive);
  void OmniTextComplete();
  void EndOmniTransfer();
  void WriteOmniTextFile();
  COmniPacketTable* OmniTableOf(CScanTag* record);
  bool ServingOmniText() const;

  CChannelContext* const m_context;
  CChannel* const m_channel;

  // The transaction.
  CScanTag* m_record = nullptr;
  bool m_busy = false;
  bool m_isWrite = false;
  bool m_rmwPending = false;
  int m_attemptsLeft = 0;
  DWORD m_elapsed = 0;
  DWORD m_requestTimeout = 0;
  long m_delayLeft = 0;
  BYTE m_unit = 0;
  std::optional<Request> m_request;  // what the frame asks, for checking its answer
  std::array<BYTE, nx::modbus::kMaxAduLength> m_frame{};
  std::size_t m_frameLength = 0;

  // The answer being received; not listening: ready to send.
  nx::modbus::RtuReplyAssembler m_reply;
  bool m_retryPending = false;  // a bad frame: the attempt is counted as the next tick's time-out
  DWORD m_drainElapsed = 0;

  // After a time-out: the line must be silent for m_quietPeriod ms before the next frame.
  DWORD m_quietPeriod = 0;
  DWORD m_quietLeft = 0;
  DWORD m_quietSpent = 0;

  // Serial line and framing settings of the transaction.
  bool m_rtsManual = false;
  long m_rtsRaise = 0, m_rtsDrop = 0, m_rtsWait = 0;
  long m_rtsRaiseLeft = 0, m_rtsDropLeft = 0, m_rtsWaitLeft = 0;
  bool m_rtsDropDue = false;  // RTS is up after a send and falls once its drop time is over
  DWORD m_leadingBytes = 0;
  DWORD m_trailingBytes = 0;
  bool m_rejectRepeated = false;
  bool m_tcpFraming = false;
  std::uint16_t m_transactionId = 0;
  bool m_deactivateOnIllegalAddress = true;
  bool m_inTick = false;

  // Omni text transfer.
  int m_omniStep = kOmniNone;
  std::uint16_t m_omniPacket = 0;
  std::int32_t m_omniValue = 0;
  std::string m_omniText;
  bool m_omniMore = false;
  bool m_omniTextReady = false;  // an archive's text is whole; its pointer is being written back

  // Tag generation.
  std::unique_ptr<nx::modbus_import::ConceptTagGeneration> m_import;
};

}  // namespace modbus_rtu
