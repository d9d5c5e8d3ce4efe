// The UDC serial driver's object for one channel: the client of the kit's serial master, which
// runs the request cycle (manual RTS, send, time-out, attempts, the quiet line). The object
// takes the requests and builds their RTU frames (the Modbus reads and writes, the group
// functions 20 and 21), assembles replies with the protocol library's RTU reply assembler and
// checks them before anything of them is used.
//
// A device busy with a request (exception 5) pauses the channel for 300 ms: a read of one tag
// is asked again after the pause while its attempts last, a block read fails and the next
// request waits out the pause, a write the device took is done.
//
// Threads: those of kit::SerialChannel. Time reaches the object only as the ticks' elapsed
// milliseconds; bytes go out only through the framework's port.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "drivers/kit/channel/serial_channel.h"
#include "drivers/protocols/modbus/framing.h"
#include "drivers/protocols/modbus/pdu.h"
#include "drivers/protocols/modbus/rtu_reply_assembler.h"
#include "platform/win/types.h"

namespace nx::udc_ser {

class CUdcSerChannel final : public nx::kit::SerialChannel, private nx::kit::SerialReceiver {
 public:
  explicit CUdcSerChannel(nx::kit::ChannelSlot slot);

  void DecodeTagValue(CScanTag* record) override;

 private:
  // What the frame in flight does for its request.
  enum class Phase : std::uint8_t { Read, BitRead, Write };

  Taken Serve(CScanTag& record) override;
  Verdict OnFrame(nx::kit::SerialMaster& master, std::size_t pending) override;
  void OnRetry(nx::kit::SerialMaster& master) override;
  void Listen() override;
  void ListenAgain() override;
  Result Feed(std::uint8_t byte, std::size_t pending) override;

  Taken StartTransaction(CScanTag& record, Phase phase, const std::optional<nx::modbus::Request>& request);
  bool SetFrame(const nx::modbus::Request& request);
  Verdict HandleException(std::uint8_t code);
  Verdict HandleWriteException(std::uint8_t code);
  Verdict ContinueBitWrite(std::span<const BYTE> data);
  Verdict DeliverRead(std::span<const BYTE> data);
  Verdict Finish();
  void ReportBlockError(UINT textId, std::uint8_t code);

  Phase m_phase = Phase::Read;
  BYTE m_unit = 0;
  std::optional<nx::modbus::Request> m_request;
  std::array<BYTE, nx::modbus::kMaxAduLength> m_frame{};
  std::size_t m_frameLength = 0;
  nx::modbus::RtuReplyAssembler m_reply;
  // The device was busy: the frame goes again after the pause (set on the retry).
  bool m_busyRetry = false;
  // The pause before the next request's first frame.
  std::uint32_t m_pauseMs = 0;
};

}  // namespace nx::udc_ser
