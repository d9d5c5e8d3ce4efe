// The serial driver's object for one channel: the client of the kit's serial master, which runs
// the request cycle (manual RTS, the send, the time-out counted in ticks with its stalled-tick
// clamp, attempts, the quiet line and the late-reply window). The object frames the family's
// requests as Modbus RTU or ASCII (the channel's protocol), assembles the replies with the
// protocol library's RTU assembler or ASCII receiver, checks them (exceptions, the read before
// a bit write) and completes the requests, and runs the tag import while the channel holds its
// requests.
//
// Threads: those of kit::SerialChannel. Time reaches the object only as the ticks' elapsed
// milliseconds; bytes go out only through the framework's port.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "drivers/kit/channel/import_serial_channel.h"
#include "drivers/plc_protocols/common/virel/settings.h"
#include "drivers/protocols/modbus/ascii_framing.h"
#include "drivers/protocols/modbus/ascii_reply_receiver.h"
#include "drivers/protocols/modbus/pdu.h"
#include "drivers/protocols/modbus/rtu_reply_assembler.h"
#include "platform/win/types.h"

class CDevice;
class CScanTag;

namespace nx::virel_serial {

class CVirelSerialChannel final : public kit::ImportSerialChannel, private kit::SerialReceiver {
 public:
  explicit CVirelSerialChannel(kit::ChannelSlot slot);

  void DecodeTagValue(CScanTag* record) override;

 private:
  // The serial channel's hooks.
  Taken Serve(CScanTag& record) override;
  kit::ImportRequest ImportOf(CDevice& device) const override;
  Verdict OnFrame(kit::SerialMaster& master, std::size_t pending) override;
  void OnTimedOut(kit::SerialMaster& master) override;
  void Listen() override;
  void ListenAgain() override;
  Result Feed(std::uint8_t byte, std::size_t pending) override;

  // The request cycle.
  bool ServeWithoutTraffic(CScanTag& record);
  void StartWrite(CScanTag& record);
  bool SetFrame(const std::optional<modbus::Request>& request);
  void EndTransaction();

  // Replies.
  std::optional<std::span<const std::uint8_t>> ReplyPdu(bool& failNow);
  Verdict Judge(std::span<const std::uint8_t> pdu);
  void HandleException(std::uint8_t code);
  void CompleteWrite();
  void CompleteRead(std::span<const std::uint8_t> data);
  void FailNow();
  void LogRange(UINT textId, int code);

  const virel::SerialProtocol m_protocol;
  BYTE m_unit = 0;
  BYTE m_answeringUnit = 0;  // the station of the reply in hand
  bool m_isWrite = false;
  bool m_readPhase = false;  // the read of a bit write's register is under way
  std::optional<modbus::Request> m_request;
  std::array<BYTE, modbus::kAsciiMaxTextLength> m_frame{};
  modbus::RtuReplyAssembler m_rtu;
  modbus::AsciiReplyReceiver m_ascii;
  std::array<BYTE, modbus::kAsciiMaxBinaryLength> m_binary{};  // an ASCII reply decoded
  bool m_listenWrite = false;
  std::uint8_t m_listenFunction = 0;
};

}  // namespace nx::virel_serial
