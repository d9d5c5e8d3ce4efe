// The FX programming-port driver's object for one channel: the client of the kit's serial
// master, which runs the request cycle (the send, the time-out counted in ticks with a stalled
// tick counting 10 ms, attempts). A read is one frame of the block's bytes (or a text's) and its
// data answer; a Boolean is written with the force ON or OFF command, any other value with a
// write of its bytes, each answered by ACK.
//
// - A read answer whose count or sum is wrong uses an attempt; at the last the read fails (the
//   device's error set; message 2501 when only the count was wrong).
// - A first byte that is not the answer's (a NAK, noise) leaves the request to its time-out,
//   which starts again from that byte once: a line that goes on chattering cannot hold the
//   request longer.
// - After the last attempt an FX3U's port is closed, so that the next request opens it again.
// - With `updateMemMapOnWriteComplete` a written value also goes into its block's data, so a
//   read of the block shows it before the block is polled again.
//
// Threads: those of kit::SerialChannel.
#pragma once

#include <cstdint>
#include <vector>

#include "drivers/kit/channel/serial_channel.h"
#include "drivers/mitsubishi/common/fx_write_options.h"
#include "drivers/protocols/melsec/fx_program_port_frames.h"
#include "platform/win/types.h"

class CScanTag;

namespace nx::mitsubishi::fx_ser {

class CFxChannel final : public kit::SerialChannel, private kit::SerialReceiver {
 public:
  CFxChannel(kit::ChannelSlot slot, const FxWriteOptions& options);

  void DecodeTagValue(CScanTag* record) override;

 private:
  Taken Serve(CScanTag& record) override;
  Verdict OnFrame(kit::SerialMaster& master, std::size_t pending) override;
  void OnTimedOut(kit::SerialMaster& master) override;
  void Listen() override;
  Result Feed(std::uint8_t byte, std::size_t pending) override;

  Taken StartWrite(CScanTag* record);
  Taken Start(CScanTag* record, bool write);
  // The write's frame and what the block holds of the value once it is done; false when the
  // value cannot be sent.
  bool BuildWrite(CScanTag& record);
  Verdict OnReadAnswer();
  bool StoreRead(std::span<const std::uint8_t> data);
  void CompleteWrite();

  const FxWriteOptions m_options;
  bool m_write = false;
  std::vector<std::uint8_t> m_frame;
  std::vector<std::uint8_t> m_written;
  protocols::melsec::FxAnswerAssembler m_answer;
  bool m_unexpected = false;  // the answer's first byte was not one
};

}  // namespace nx::mitsubishi::fx_ser
