// The K-Sequence driver's object for one channel, on the DirectLOGIC drivers' station channel
// (the serial master's request cycle, the tag import between requests). Every attempt starts
// with the enquiry; once the station has answered it ('K', its station byte, ACK) the request
// frame goes from the receive path, then the station's ACK and reply, the driver's ACK, the
// station's EOT and the driver's closing EOT. A bit of a V word is written as its whole word:
// from the block data while it is valid, else from a read of the word first. A byte out of
// place makes the rest of the attempt's bytes of no use: the attempt ends with its time-out.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "drivers/adkoyo/common/station_channel.h"
#include "drivers/protocols/koyo/ksequence_frames.h"

namespace nx::ksequence {

class CKoyoSeqChannel final : public adkoyo::StationChannel {
 public:
  explicit CKoyoSeqChannel(kit::ChannelSlot slot);

  void DecodeTagValue(CScanTag* record) override;

 private:
  // What the station's next bytes answer; Spoilt: the attempt's bytes are of no use.
  enum class Stage : std::uint8_t { Enquiry, Request, Reply, Eot, Spoilt };

  // The station channel's hooks.
  Taken StartRead(CScanTag& record) override { return StartRead(record, Kind::Read); }
  Taken StartWrite(CScanTag& record) override;
  Verdict OnFrame(kit::SerialMaster& master, std::size_t pending) override;
  void Listen() override { ListenForEnquiry(); }
  void ListenAgain() override { ListenForEnquiry(); }
  Result Feed(std::uint8_t byte, std::size_t pending) override;

  void ListenForEnquiry();
  Result Spoil();
  Taken StartRead(CScanTag& record, Kind kind);
  bool SetWriteFrame(std::span<const std::uint8_t> word);
  Taken Start(CScanTag& record, Kind kind);
  Verdict OnEot();
  Verdict CompleteReadReply();
  Verdict WriteAfterRead();
  bool ReadReplyFits() const;

  Stage m_stage = Stage::Enquiry;
  std::size_t m_enquiryBytes = 0;
  std::array<std::uint8_t, 3> m_enquiry{};
  std::vector<std::uint8_t> m_request;
  std::uint8_t m_replyCode = 0;
  std::uint16_t m_readAddress = 0;
  std::size_t m_readBytes = 0;
  std::vector<std::uint8_t> m_written;
  koyo::KSequenceReplyAssembler m_assembler;
};

}  // namespace nx::ksequence
