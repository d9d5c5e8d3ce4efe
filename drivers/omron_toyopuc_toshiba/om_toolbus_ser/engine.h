// The Toolbus driver's object for one channel: the client of the kit's serial master, which
// runs the request cycle (the send, the time-out counted in ticks, attempts, the quiet line
// after a time-out). A request is a FINS command in a peripheral-port frame and one response.
//
// - The start-up exchange (0xAC 0x01 both ways) goes first as a step of its own: before the
//   first request, before a request whose device's unit, network or node changed since the
//   last frame to its device number, and after a failure that marks the link (spent attempts,
//   an error end code, a read whose sum stays wrong).
// - Each frame carries the next service ID of an 8-bit counter.
// - A bit of an area without bit access is written as its whole word, read first as a step of
//   its own unless ReadOnceModifyWrite holds the word already.
// - A write refused in RUN mode fails at once (2514); a wrong sum uses an attempt and, at the
//   last, fails with its own message (2516, 2517); any other error end code is reported once
//   per tag and fails the request with the device's error.
//
// Threads: those of kit::SerialChannel.
#pragma once

#include <cstdint>

#include "drivers/kit/channel/serial_channel.h"
#include "drivers/omron_toyopuc_toshiba/common/fins/fins_requests.h"
#include "drivers/omron_toyopuc_toshiba/common/fins_serial/last_device_ids.h"
#include "drivers/protocols/omron/toolbus_frames.h"
#include "platform/win/types.h"

class CScanTag;

namespace nx::omron::toolbus {

class CToolbusChannel final : public kit::SerialChannel, private kit::SerialReceiver {
 public:
  CToolbusChannel(kit::ChannelSlot slot, const FinsOptions& options);

  void DecodeTagValue(CScanTag* record) override;

 private:
  // What the frame awaiting its answer asks.
  enum class Kind : std::uint8_t { StartUp, Read, ReadWord, Write };

  // The serial master's hooks.
  Taken Serve(CScanTag& record) override;
  Verdict OnFrame(kit::SerialMaster& master, std::size_t pending) override;
  void OnTimedOut(kit::SerialMaster& master) override;
  void Listen() override;
  Result Feed(std::uint8_t byte, std::size_t pending) override;

  Kind KindOfRequest() const;
  // The request's frame (a new service ID) as the next to go.
  Verdict SendRequest();
  Verdict OnChecksumError();
  Verdict OnEndCode(std::uint8_t main, std::uint8_t sub);
  void Fail();

  const FinsOptions m_options;
  Kind m_kind = Kind::Read;
  FinsRequest m_request;
  ToolbusRoute m_route;
  FinsBytes m_frame;
  std::uint8_t m_serviceId = 0;
  bool m_startUpNeeded = true;
  bool m_startUpAnswerBegun = false;  // the 0xAC of the answer came
  LastDeviceIds m_lastIds;            // another ID than last: the start-up exchange goes first
  ToolbusResponseAssembler m_response;
};

}  // namespace nx::omron::toolbus
