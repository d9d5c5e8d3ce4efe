// The DirectNet driver's object for one channel, on the DirectLOGIC drivers' station channel
// (the serial master's request cycle, the tag import between requests). Every attempt of a
// transfer starts with the enquiry; the station's acknowledgements move it on, and the header,
// the write data and the closing ACK and EOT go from the receive path at once as link bytes. A
// bit write whose word is not held valid by its block reads the word first and merges the bit
// into what that read returns.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "drivers/adkoyo/common/station_channel.h"
#include "drivers/protocols/koyo/directnet_frames.h"

namespace nx::directnet {

class CDirectNetChannel final : public adkoyo::StationChannel {
 public:
  explicit CDirectNetChannel(kit::ChannelSlot slot);

  void DecodeTagValue(CScanTag* record) override;

 private:
  // What the station's next byte answers.
  enum class Stage : std::uint8_t { Enquiry, Header, Data, Eot, WriteData };

  // The station channel's hooks.
  Taken StartRead(CScanTag& record) override;
  Taken StartWrite(CScanTag& record) override;
  Verdict OnFrame(kit::SerialMaster& master, std::size_t pending) override;
  void Listen() override { m_stage = Stage::Enquiry; }
  void ListenAgain() override { m_stage = Stage::Enquiry; }
  Result Feed(std::uint8_t byte, std::size_t pending) override;

  bool SetWriteData(std::span<const std::uint8_t> word);
  Taken Start(CScanTag& record, Kind kind, std::uint16_t address, std::size_t byteCount);
  Verdict OnHeaderAcknowledged();
  Verdict OnData();
  void Complete();

  Stage m_stage = Stage::Enquiry;
  std::array<std::uint8_t, 3> m_enquiry{};
  koyo::DirectNetTransfer m_transfer;
  std::vector<std::uint8_t> m_writeData;
  koyo::DirectNetDataAssembler m_assembler;
  std::uint8_t m_lastByte = 0;
  bool m_badTerminator = false;
};

}  // namespace nx::directnet
