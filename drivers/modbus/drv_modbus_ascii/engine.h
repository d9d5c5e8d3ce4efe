// The Modbus ASCII driver's object for one channel: the client of the kit's serial master,
// which runs the request cycle (manual RTS, send, time-out, attempts, the quiet line). The
// object takes the requests and builds their frames, receives replies with the protocol
// library's ASCII reply receiver and checks them (exceptions, the read-modify-write of register
// bits), and runs the tag import (which holds the requests) while the channel is idle.
//
// Threads: those of kit::SerialChannel. Time reaches the object only as the ticks' elapsed
// milliseconds; bytes go out only through the framework's port.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "drivers/kit/channel/import_serial_channel.h"
#include "drivers/modbus/drv_modbus_ascii/requests.h"
#include "drivers/protocols/modbus/ascii_framing.h"
#include "drivers/protocols/modbus/ascii_reply_receiver.h"
#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

class CDevice;
class CScanTag;

namespace nx::modbus_ascii {

class CModbusAsciiChannel final : public nx::kit::ImportSerialChannel, private nx::kit::SerialReceiver {
 public:
  explicit CModbusAsciiChannel(nx::kit::ChannelSlot slot);

  void DecodeTagValue(CScanTag* record) override;

 private:
  // The serial channel's hooks.
  Taken Serve(CScanTag& record) override;
  nx::kit::ImportRequest ImportOf(CDevice& device) const override;
  Verdict OnFrame(nx::kit::SerialMaster& master, std::size_t pending) override;
  void OnTimedOut(nx::kit::SerialMaster& master) override;
  void OnSentWithoutReply(nx::kit::SerialMaster& master) override;
  void Listen() override;
  void ListenAgain() override;
  Result Feed(std::uint8_t byte, std::size_t pending) override;

  // The request cycle.
  bool ServeWithoutTraffic(CScanTag* record);
  void LoadTransactionSettings(CScanTag* record);
  void StartWrite(CScanTag* record);
  void StartRead(CScanTag* record);
  bool SetFrame(const std::optional<nx::modbus::Request>& request);
  void EndTransaction();

  // Replies.
  Verdict ProcessReply();
  void HandleException(std::uint8_t code);
  void ProcessWriteReply();
  void ProcessReadReply(std::span<const std::uint8_t> data);
  void StoreWrittenValue();
  void FailWrite(bool logFailure, bool updateDevice);
  void FailRead(bool updateDevice);
  void ReportRange(UINT textId, int code);
  CString DeviceName() const;

  // The transaction (its request: Record()).
  bool m_isWrite = false;
  bool m_rmwRead = false;  // the read of a read-modify-write is under way
  std::optional<nx::modbus::Request> m_request;
  std::uint32_t m_firstBit = 0;  // coil block reads: where the coils go in the block's data
  std::uint32_t m_bitCount = 0;
  std::array<BYTE, nx::modbus::kAsciiMaxTextLength> m_frame{};
  std::size_t m_frameLength = 0;
  nx::modbus::AsciiReplyReceiver m_receiver;
  bool m_listenWrite = false;  // the shape of the reply awaited last: a write's, with its function
  std::uint8_t m_listenFunction = 0;
  BYTE m_unit = 0;
};

}  // namespace nx::modbus_ascii
