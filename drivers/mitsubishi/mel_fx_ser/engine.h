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
// The framework serialises Tick, ReceiveByte and DecodeTagValue with its channel table lock,
// so the object needs no lock of its own.
#pragma once

#include <cstdint>
#include <vector>

#include "drivers/kit/transport/channel_serial_port.h"
#include "drivers/kit/transport/serial_master.h"
#include "drivers/mitsubishi/common/fx_write_options.h"
#include "drivers/protocols/melsec/fx_program_port_frames.h"
#include "platform/win/types.h"

class CChannel;
class CChannelContext;
class CScanTag;

namespace nx::mitsubishi::fx_ser {

class CFxChannel final : private kit::SerialClient, private kit::SerialReceiver {
 public:
  CFxChannel(CChannelContext* context, CChannel* channel, const FxWriteOptions& options);
  // A request still in progress goes back to the framework.
  ~CFxChannel() override;
  CFxChannel(const CFxChannel&) = delete;
  CFxChannel& operator=(const CFxChannel&) = delete;

  void Tick(DWORD elapsedMs) { m_master.Tick(elapsedMs); }
  void ReceiveByte(BYTE byte, DWORD pending) { m_master.ReceiveByte(byte, pending); }
  void DecodeTagValue(CScanTag* record);

 private:
  Taken TakeNextRequest(kit::SerialMaster& master) override;
  Verdict OnFrame(kit::SerialMaster& master, std::size_t pending) override;
  void OnTimedOut(kit::SerialMaster& master) override;
  void OnSentWithoutReply(kit::SerialMaster& /*master*/) override { End(); }
  void Listen() override;
  void ListenAgain() override { Listen(); }
  Result Feed(std::uint8_t byte, std::size_t pending) override;

  Taken StartWrite(CScanTag* record);
  Taken Start(CScanTag* record, bool write);
  // The write's frame and what the block holds of the value once it is done; false when the
  // value cannot be sent.
  bool BuildWrite(CScanTag& record);
  Verdict OnReadAnswer();
  bool StoreRead(std::span<const std::uint8_t> data);
  void CompleteWrite();
  void End();

  CChannelContext* const m_context;
  const FxWriteOptions m_options;
  kit::ChannelSerialPort m_port;
  kit::SerialMaster m_master;

  CScanTag* m_record = nullptr;
  bool m_write = false;
  std::vector<std::uint8_t> m_frame;
  std::vector<std::uint8_t> m_written;
  protocols::melsec::FxAnswerAssembler m_answer;
  bool m_unexpected = false;  // the answer's first byte was not one
};

}  // namespace nx::mitsubishi::fx_ser
