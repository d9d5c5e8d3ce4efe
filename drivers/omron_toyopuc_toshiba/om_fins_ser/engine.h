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
// The framework serialises Tick, ReceiveByte and DecodeTagValue with its channel table lock,
// so the object needs no lock of its own.
#pragma once

#include <cstdint>
#include <string>

#include "drivers/kit/transport/channel_serial_port.h"
#include "drivers/kit/transport/serial_master.h"
#include "drivers/omron_toyopuc_toshiba/common/fins/fins_requests.h"
#include "drivers/omron_toyopuc_toshiba/common/fins_serial/last_device_ids.h"
#include "drivers/protocols/omron/hostlink_fins.h"
#include "platform/win/types.h"

class CChannel;
class CChannelContext;
class CScanTag;

namespace nx::omron::fins_ser {

class CFinsSerChannel final : private kit::SerialClient, private kit::SerialReceiver {
 public:
  CFinsSerChannel(CChannelContext* context, CChannel* channel, const FinsOptions& options);
  // A request still in progress goes back to the framework.
  ~CFinsSerChannel() override;
  CFinsSerChannel(const CFinsSerChannel&) = delete;
  CFinsSerChannel& operator=(const CFinsSerChannel&) = delete;

  void Tick(DWORD elapsedMs) { m_master.Tick(elapsedMs); }
  void ReceiveByte(BYTE byte, DWORD pending) { m_master.ReceiveByte(byte, pending); }
  void DecodeTagValue(CScanTag* record);

 private:
  // What the frame awaiting its response asks.
  enum class Kind : std::uint8_t { Read, ReadWord, Write, ModeChange };

  // The serial master's hooks.
  Taken TakeNextRequest(kit::SerialMaster& master) override;
  Verdict OnFrame(kit::SerialMaster& master, std::size_t pending) override;
  void OnTimedOut(kit::SerialMaster& master) override;
  void OnSentWithoutReply(kit::SerialMaster& master) override;
  void Listen() override;
  void ListenAgain() override { Listen(); }
  Result Feed(std::uint8_t byte, std::size_t pending) override;

  Taken Start(CScanTag* record, const FinsSerialId& id);
  void BuildFrame(std::uint16_t command, std::span<const std::uint8_t> parameters);
  bool SetFrame(const kit::SerialStep& step = {});
  Verdict SendNext(Kind kind);
  Verdict OnPassing();
  Verdict OnEndCode(std::uint8_t main, std::uint8_t sub);
  // Fails the request the device answered: a write with its message, a read without the
  // device's error.
  Verdict FailAnswered();
  void End();

  CChannelContext* const m_context;
  CChannel* const m_channel;
  const FinsOptions m_options;
  kit::ChannelSerialPort m_port;
  kit::SerialMaster m_master;

  CScanTag* m_record = nullptr;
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
