// The serial MELSEC driver's object for one channel: the client of the kit's serial master,
// which runs the request cycle (the send, the time-out counted in ticks, attempts). A request
// is one frame in its device's series (computer link format 1 on the A series, 4C format 5 on
// the Q series) and one answer; an A-series read answer is acknowledged (ACK, or NAK when it
// was bad) without awaiting anything back. A bit of a word is written as its whole word, from
// the block data while it is valid, else from a read of the word first; a write whose read
// failed fails unsent.
//
// The framework serialises Tick, ReceiveByte and DecodeTagValue with its channel table lock,
// so the object needs no lock of its own.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "drivers/kit/transport/channel_serial_port.h"
#include "drivers/kit/transport/serial_master.h"
#include "drivers/mitsubishi/mel_ser/requests.h"
#include "drivers/protocols/melsec/computer_link_frames.h"
#include "drivers/protocols/melsec/four_c_frames.h"
#include "platform/win/types.h"

class CChannel;
class CChannelContext;
class CScanTag;

namespace nx::mitsubishi {

class CMelSerialChannel final : private kit::SerialClient, private kit::SerialReceiver {
 public:
  CMelSerialChannel(CChannelContext* context, CChannel* channel);
  CMelSerialChannel(const CMelSerialChannel&) = delete;
  CMelSerialChannel& operator=(const CMelSerialChannel&) = delete;

  void Tick(DWORD elapsedMs) { m_master.Tick(elapsedMs); }
  void ReceiveByte(BYTE byte, DWORD pending) { m_master.ReceiveByte(byte, pending); }
  void DecodeTagValue(CScanTag* record);

 private:
  // What the transaction does: a read, the read of a word a bit write goes into, a write.
  enum class Kind : std::uint8_t { Read, PreRead, Write };

  Taken TakeNextRequest(kit::SerialMaster& master) override;
  Verdict OnFrame(kit::SerialMaster& master, std::size_t pending) override;
  void OnTimedOut(kit::SerialMaster& master) override;
  void OnSentWithoutReply(kit::SerialMaster& master) override;
  void Listen() override;
  void ListenAgain() override { Listen(); }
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
  void End();

  CChannelContext* const m_context;
  kit::ChannelSerialPort m_port;
  kit::SerialMaster m_master;

  CScanTag* m_record = nullptr;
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
