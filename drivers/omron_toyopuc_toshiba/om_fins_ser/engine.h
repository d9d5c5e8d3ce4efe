// The FINS serial driver's object for one channel: the client of the kit's serial master, which
// runs the request cycle (the send, the time-out counted in ticks, attempts, the quiet line
// after a time-out). A request is a FINS command in a Host Link frame and one response.
//
// - The first request to a device, and one whose device's unit, network or node changed since
//   the last frame to its device number, goes after the abort frame, which gets no answer.
// - A bit of an area without bit access (bit code 0x80 or more) is written as its whole word:
//   read first as a step of its own, or, with ReadOnceModifyWrite and the word read once, from
//   the word the tag holds.
// - A write the controller refuses in RUN mode (0x22/0x06) switches it to MONITOR mode and goes
//   again, once per write and only while the device's setting allows it; refused again, or
//   with the setting off, the write fails.
// - A response whose FCS does not match uses an attempt, whatever its end codes; any other
//   non-zero end code is reported once per tag and fails the request.
//
// Threads: those of kit::SerialChannel.
#pragma once

#include <cstdint>
#include <string>

#include "drivers/kit/channel/serial_channel.h"
#include "drivers/omron_toyopuc_toshiba/common/fins/fins_requests.h"
#include "drivers/omron_toyopuc_toshiba/common/fins_serial/last_device_ids.h"
#include "drivers/protocols/omron/hostlink_fins.h"
#include "platform/win/types.h"

class CScanTag;

namespace nx::omron::fins_ser {

class CFinsSerChannel final : public kit::SerialChannel, private kit::SerialReceiver {
 public:
  CFinsSerChannel(kit::ChannelSlot slot, const FinsOptions& options);

  void DecodeTagValue(CScanTag* record) override;

 private:
  // What the frame awaiting its response asks.
  enum class Kind : std::uint8_t { Read, ReadWord, Write, ModeChange };

  // The serial master's hooks.
  Taken Serve(CScanTag& record) override;
  Verdict OnFrame(kit::SerialMaster& master, std::size_t pending) override;
  void OnSentWithoutReply(kit::SerialMaster& master) override;
  void Listen() override;
  Result Feed(std::uint8_t byte, std::size_t pending) override;

  void BuildFrame(std::uint16_t command, std::span<const std::uint8_t> parameters);
  Verdict SendNext(Kind kind);
  Verdict OnPassing();
  Verdict OnEndCode(std::uint8_t main, std::uint8_t sub);
  // Fails the request the device answered: a write with its message, a read without the
  // device's error.
  Verdict FailAnswered();
  // The frame built as the transaction's next; false when it does not fit (the request failed).
  bool SendFrame();

  const FinsOptions m_options;
  Kind m_kind = Kind::Read;
  FinsRequest m_request;
  HostLinkRoute m_route;
  std::string m_frame;
  bool m_abortSent = false;  // the abort frame went; the request's frame follows
  bool m_switchAllowed = false;
  LastDeviceIds m_lastIds;  // another ID than last: the abort frame goes first
  HostLinkResponseAssembler m_response;
};

}  // namespace nx::omron::fins_ser
