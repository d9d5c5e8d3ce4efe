// The FX Net driver's object for one channel: the client of the kit's serial master, which runs
// the request cycle (the send, the time-out counted in ticks, attempts). A request is one frame
// of the computer link to one station and one answer; a read answer is acknowledged (ACK, or
// NAK when it was bad) without awaiting anything back, a write answer is not. A frame the port
// takes only in part is offered again until the time-out. An answer that opens with a byte no
// answer opens with ends the request one time-out after that byte, whatever follows it.
//
// Threads: those of kit::SerialChannel.
#pragma once

#include <cstdint>
#include <vector>

#include "drivers/kit/channel/serial_channel.h"
#include "drivers/mitsubishi/common/fx_write_options.h"
#include "drivers/mitsubishi/mel_fxnet_ser/requests.h"
#include "drivers/protocols/melsec/computer_link_frames.h"
#include "platform/win/types.h"

class CScanTag;

namespace nx::mitsubishi {

class CFxNetChannel final : public kit::SerialChannel, private kit::SerialReceiver {
 public:
  CFxNetChannel(kit::ChannelSlot slot, const FxWriteOptions& options);

  void DecodeTagValue(CScanTag* record) override;

 private:
  Taken Serve(CScanTag& record) override;
  Verdict OnFrame(kit::SerialMaster& master, std::size_t pending) override;
  void OnTimedOut(kit::SerialMaster& master) override;
  void Listen() override;
  Result Feed(std::uint8_t byte, std::size_t pending) override;

  Taken Start(CScanTag* record, const std::vector<std::uint8_t>& frame);
  Verdict OnReadAnswer();
  Verdict OnWriteAnswer();
  bool RouteAgrees() const;
  void LogErrorCode(std::uint8_t code);

  const FxWriteOptions m_options;
  bool m_write = false;
  std::uint8_t m_station = 0;
  FxNetRead m_read;
  std::vector<std::uint8_t> m_written;

  protocols::melsec::ComputerLinkAnswerAssembler m_link;
  bool m_opened = false;   // the answer's first byte has come
  bool m_chatter = false;  // it was none an answer opens with: the rest is not heard
};

}  // namespace nx::mitsubishi
