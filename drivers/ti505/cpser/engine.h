// The 505 serial driver's object for one channel: the client of the kit's serial master, which
// runs the request cycle (the send, the time-out counted in ticks, attempts). A request is one
// frame in the framing of its device's model (NITP or Transparent Byte) and one reply. Arrays
// go in parts of 5 (NITP) or 16 (Transparent Byte) elements, a part a step; a bit of a V or STW
// word is written as its whole word, from the block data while it is valid, else from a read of
// the word first. An error reply fails a write at once; to a read, error 2 or 17 deactivates
// the block and any other uses an attempt, as a reply of the wrong length, code or checksum does.
//
// Threads: those of kit::SerialChannel.
#pragma once

#include <cstdint>
#include <vector>

#include "drivers/kit/channel/serial_channel.h"
#include "drivers/protocols/ti505/nitp_frames.h"
#include "drivers/protocols/ti505/transparent_byte_frames.h"
#include "drivers/ti505/cpser/requests.h"
#include "platform/win/types.h"

class CScanTag;

namespace nx::ti505 {

class C505SerialChannel final : public kit::SerialChannel, private kit::SerialReceiver {
 public:
  // `useTheForce`: discrete points are written with their state alone (else 2 plus it).
  C505SerialChannel(kit::ChannelSlot slot, bool useTheForce);

  void DecodeTagValue(CScanTag* record) override;

 private:
  // What the transaction does.
  enum class Kind : std::uint8_t { Read, ReadWordFirst, Write };

  // The serial master's hooks.
  Taken Serve(CScanTag& record) override;
  Verdict OnFrame(kit::SerialMaster& master, std::size_t pending) override;
  void OnTimedOut(kit::SerialMaster& master) override;
  void Listen() override;
  Result Feed(std::uint8_t byte, std::size_t pending) override;

  Taken StartRead(CScanTag* record);
  Taken StartWrite(CScanTag* record);
  Taken Start(Kind kind);
  bool SetReadPart();
  bool SetWriteFrame(const std::uint8_t* wordRead);
  bool SetArrayWritePart();
  bool BuildFrame(const SerialRequest& request);
  Verdict SendNext();
  Ti505Reply Judge() const;
  Verdict OnGoodRead(const std::vector<std::uint8_t>& data);
  Verdict OnErrorReply(std::uint8_t errorCode);
  Verdict CompleteWrite();
  void LogReadError(std::uint8_t errorCode) const;
  void Fail();

  const bool m_useTheForce;
  Kind m_kind = Kind::Read;
  Framing m_framing = Framing::Nitp;
  SerialRequest m_request;
  std::vector<std::uint8_t> m_frame;
  // A read: its first element (a drum preset: its drum, from `m_firstStep`), its count and
  // where its data goes in the block.
  std::uint32_t m_first = 0;
  std::uint32_t m_count = 0;
  int m_firstStep = 0;
  // An array: the elements per part, and the part in progress.
  std::uint32_t m_partElements = 0;
  std::uint32_t m_part = 0;
  // What the block holds of the value once the write is done.
  std::vector<std::uint8_t> m_written;

  NitpReplyAssembler m_nitp;
  TransparentByteReplyAssembler m_transparent;
};

}  // namespace nx::ti505
