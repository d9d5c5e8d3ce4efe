// The Modbus ASCII driver's object for one channel: the request cycle on the timer's ticks
// (next request, transaction settings, manual RTS, send, wait, retry) and on received
// characters (the ASCII reply receiver, the checks of a whole reply, exceptions, the read-modify
// -write of register bits), plus the tag import that runs while the channel is idle.
//
// The framework serialises Tick, ReceiveByte and DecodeTagValue with its channel table lock,
// so the object needs no lock of its own. Time reaches it only as the ticks' elapsed
// milliseconds; bytes go out only through FwSendData.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "drivers/modbus/common/concept_tag_generation.h"
#include "drivers/modbus/drv_modbus_ascii/requests.h"
#include "drivers/protocols/modbus/ascii_framing.h"
#include "drivers/protocols/modbus/ascii_reply_receiver.h"
#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

class CChannel;
class CChannelContext;
class CDevice;
class CScanTag;

namespace modbus_ascii {

class CModbusAsciiChannel {
 public:
  CModbusAsciiChannel(CChannelContext* context, CChannel* channel);
  ~CModbusAsciiChannel();
  CModbusAsciiChannel(const CModbusAsciiChannel&) = delete;
  CModbusAsciiChannel& operator=(const CModbusAsciiChannel&) = delete;

  void Tick(DWORD elapsedMs);
  void ReceiveByte(BYTE byte, DWORD pending);
  void DecodeTagValue(CScanTag* record);
  void AutoGenerateTagDatabase(CDevice* device);

 private:
  // The request cycle.
  void TakeNextRequest();
  bool ServeWithoutTraffic(CScanTag* record);
  void LoadTransactionSettings(CScanTag* record);
  void StartWrite(CScanTag* record);
  void StartRead(CScanTag* record);
  bool SetFrame(const std::optional<nx::modbus::Request>& request);
  void WaitForReply(DWORD elapsedMs);
  void Send(DWORD elapsedMs);
  void Timeout();
  void EndTransaction();

  // Replies.
  void ProcessReply();
  void HandleException(std::uint8_t code);
  void ProcessWriteReply();
  void ProcessReadReply(std::span<const std::uint8_t> data);
  void StoreWrittenValue();
  void FailWrite(bool logFailure, bool updateDevice);
  void FailRead(bool updateDevice);
  void ReportRange(UINT textId, int code);
  CString DeviceName() const;

  CChannelContext* const m_context;
  CChannel* const m_channel;

  // The transaction.
  CScanTag* m_record = nullptr;
  bool m_busy = false;
  bool m_isWrite = false;
  bool m_rmwRead = false;  // the read of a read-modify-write is under way
  std::optional<nx::modbus::Request> m_request;
  std::uint32_t m_firstBit = 0;  // coil block reads: where the coils go in the block's data
  std::uint32_t m_bitCount = 0;
  std::array<BYTE, nx::modbus::kAsciiMaxTextLength> m_frame{};
  std::size_t m_frameLength = 0;
  nx::modbus::AsciiReplyReceiver m_receiver;
  bool m_awaiting = false;  // a reply is awaited (the frame has gone out)
  DWORD m_elapsed = 0;
  DWORD m_requestTimeout = 0;
  int m_attemptsLeft = 0;
  BYTE m_unit = 0;

  // Manual RTS.
  bool m_rtsManual = false;
  long m_rtsRaise = 0, m_rtsDrop = 0, m_rtsWait = 0;
  long m_rtsRaiseLeft = 0, m_rtsDropLeft = 0, m_rtsWaitLeft = 0;
  bool m_rtsRaised = false;

  // Tag generation.
  std::unique_ptr<nx::modbus_import::ConceptTagGeneration> m_import;
};

}  // namespace modbus_ascii
