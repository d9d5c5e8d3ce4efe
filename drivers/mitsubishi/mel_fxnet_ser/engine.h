// The FX Net driver's object for one channel: the client of the kit's serial master, which runs
// the request cycle (the send, the time-out counted in ticks, attempts). A request is one frame
// of the computer link to one station and one answer; a read answer is acknowledged (ACK, or
// NAK when it was bad) without awaiting anything back, a write answer is not. A frame the port
// takes only in part is offered again until the time-out. An answer that opens with a byte no
// answer opens with ends the request one time-out after that byte, whatever follows it.
//
// The framework serialises Tick, ReceiveByte and DecodeTagValue with its channel table lock,
// so the object needs no lock of its own.
#pragma once

#include <cstdint>
#include <vector>

#include "drivers/kit/transport/channel_serial_port.h"
#include "drivers/kit/transport/serial_master.h"
#include "drivers/mitsubishi/common/fx_write_options.h"
#include "drivers/mitsubishi/mel_fxnet_ser/requests.h"
#include "drivers/protocols/melsec/computer_link_frames.h"
#include "platform/win/types.h"

class CChannel;
class CChannelContext;
class CScanTag;

namespace nx::mitsubishi {

class CFxNetChannel final : private kit::SerialClient, private kit::SerialReceiver {
 public:
  CFxNetChannel(CChannelContext* context, CChannel* channel, const FxWriteOptions& options);
  // A request still in progress goes back to the framework.
  ~CFxNetChannel() override;
  CFxNetChannel(const CFxNetChannel&) = delete;
  CFxNetChannel& operator=(const CFxNetChannel&) = delete;

  void Tick(DWORD elapsedMs) { m_master.Tick(elapsedMs); }
  void ReceiveByte(BYTE byte, DWORD pending) { m_master.ReceiveByte(byte, pending); }
  void DecodeTagValue(CScanTag* record);

 private:
  Taken TakeNextRequest(kit::SerialMaster& master) override;
  Verdict OnFrame(kit::SerialMaster& master, std::size_t pending) override;
  void OnTimedOut(kit::SerialMaster& master) override;
  void OnSentWithoutReply(kit::SerialMaster& master) override;
  void Listen() override;
  void ListenAgain() override { Listen(); }
  Result Feed(std::uint8_t byte, std::size_t pending) override;

  Taken Start(CScanTag* record, const std::vector<std::uint8_t>& frame);
  Verdict OnReadAnswer();
  Verdict OnWriteAnswer();
  bool RouteAgrees() const;
  void LogErrorCode(std::uint8_t code);
  void End();

  CChannelContext* const m_context;
  const FxWriteOptions m_options;
  kit::ChannelSerialPort m_port;
  kit::SerialMaster m_master;

  CScanTag* m_record = nullptr;
  bool m_write = false;
  std::uint8_t m_station = 0;
  FxNetRead m_read;
  std::vector<std::uint8_t> m_written;

  protocols::melsec::ComputerLinkAnswerAssembler m_link;
  bool m_opened = false;   // the answer's first byte has come
  bool m_chatter = false;  // it was none an answer opens with: the rest is not heard
};

}  // namespace nx::mitsubishi
