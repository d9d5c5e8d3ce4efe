// The serial MELSEC driver's object for one channel: the client of the kit's serial master,
// which runs the request cycle (the send, the time-out counted in ticks, attempts). A request
// is one frame in its device's series (computer link format 1 on the A series, 4C format 5 on
// the Q series) and one answer; an A-series read answer is acknowledged (ACK, or NAK when it
// was bad) without awaiting anything back. A bit of a word is written as its whole word, from
// the block data while it is valid, else from a read of the word first; a write whose read
// failed fails unsent.
//
// Threads: those of kit::SerialChannel.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "drivers/kit/channel/serial_channel.h"
#include "drivers/mitsubishi/mel_ser/requests.h"
#include "drivers/protocols/melsec/computer_link_frames.h"
#include "drivers/protocols/melsec/four_c_frames.h"
#include "platform/win/types.h"

class CChannel;
class CChannelContext;
class CScanTag;

namespace nx::mitsubishi {

class CMelSerialChannel final : public kit::SerialChannel, private kit::SerialReceiver {
 public:
  explicit CMelSerialChannel(kit::ChannelSlot slot);

  void DecodeTagValue(CScanTag* record) override;

 private:
  // What the transaction does: a read, the read of a word a bit write goes into, a write.
  enum class Kind : std::uint8_t { Read, PreRead, Write };

  Taken Serve(CScanTag& record) override;
  Verdict OnFrame(kit::SerialMaster& master, std::size_t pending) override;
  void Listen() override;
  Result Feed(std::uint8_t byte, std::size_t pending) override;

  void LoadSettings(CScanTag* record);
  Taken StartRead(CScanTag* record);
  Taken StartWrite(CScanTag* record);
  Taken Start(CScanTag* record, Kind kind);
  bool BuildWrite(const std::uint8_t* wordRead);
  void BuildFrame();

  Verdict OnComputerLinkAnswer();
  Verdict OnComputerLinkWriteAnswer();
  Verdict OnFourCAnswer();
  Verdict OnGoodRead(std::span<const std::uint8_t> data);
  Verdict AttemptOr(bool report, bool deviceError);
  void FailRead(bool report, bool deviceError);
  void FailWrite(bool deviceError);
  void Deactivate();
  bool LogUnlessInError(UINT id, int code);

  Kind m_kind = Kind::Read;
  SerialRoute m_route;
  bool m_firstWordLow = true;
  SerialRequest m_request;
  std::vector<std::uint8_t> m_frame;
  bool m_bitUnits = false;
  // What the block holds of the value once the write is done.
  std::vector<std::uint8_t> m_written;

  protocols::melsec::ComputerLinkAnswerAssembler m_link;
  protocols::melsec::FourCAnswerAssembler m_fourC;
};

}  // namespace nx::mitsubishi
